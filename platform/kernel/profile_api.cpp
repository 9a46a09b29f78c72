// The profile functions of the API, over the files of profile_store.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/profile_file.h"
#include "kernel/profile_store.h"
#include "w16/kernel.h"

namespace w16::kernel {
namespace {

// Names are trimmed as the reader trims them, so a name written with blanks
// around it is found again rather than added a second time.
std::string_view TrimmedName(const char* name) {
  std::string_view text = name;
  size_t begin = text.find_first_not_of(" \t\v\f");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\v\f") - begin + 1);
}

ProfileFile Read(LPCSTR file) {
  std::optional<ProfileLocation> location = LocateProfile(file);
  return location ? ReadProfile(*location) : ProfileFile{};
}

int16_t CopyText(std::string_view text, LPSTR buffer, int16_t bufferSize) {
  size_t count = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int16_t>(count);
}

// Names each followed by a NUL, and one more NUL after the last. A list that
// does not fit is cut and still ends with two NULs.
int16_t CopyList(const std::vector<std::string>& names, LPSTR buffer, int16_t bufferSize) {
  std::string list;
  for (const std::string& name : names) list.append(name).push_back('\0');
  size_t size = static_cast<size_t>(bufferSize);
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<int16_t>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return static_cast<int16_t>(size - 2);
}

// Numbers in control.ini: leading blanks, an optional '-', then the decimal
// digits up to the first non-digit, kept to 16 bits; what follows is ignored,
// so "50 pixels" reads as 50 and a value never fails to read.
UINT ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = static_cast<UINT>(value * 10 + (text[i] - '0'));
  }
  return negative ? static_cast<UINT>(-value) : value;
}

// What the reader could not read back: a line break anywhere, a ']' in a
// section name, a key that would read as a comment, a header or another key.
bool Writable(std::string_view section, const char* key, const char* value) {
  auto hasBreak = [](std::string_view text) { return text.find_first_of("\r\n") != text.npos; };
  if (hasBreak(section) || section.find(']') != section.npos) return false;
  if (key) {
    std::string_view k = TrimmedName(key);
    if (hasBreak(k) || k.find('=') != k.npos) return false;
    if (!k.empty() && (k.front() == ';' || k.front() == '[')) return false;
  }
  return !value || !hasBreak(value);
}

}  // namespace
}  // namespace w16::kernel

using namespace w16::kernel;

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file) {
  UINT fallback = static_cast<UINT>(defaultValue);
  if (!section || !key) return fallback;
  try {
    std::optional<std::string> value = Read(file).Value(TrimmedName(section), TrimmedName(key));
    return value ? ParseNumber(*value) : fallback;
  } catch (...) {
    return fallback;
  }
}

int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int16_t bufferSize, LPCSTR file) {
  if (!buffer || bufferSize <= 0) return 0;
  try {
    ProfileFile profile = Read(file);
    if (!section) return CopyList(profile.SectionNames(), buffer, bufferSize);
    if (!key) return CopyList(profile.KeyNames(TrimmedName(section)), buffer, bufferSize);
    std::optional<std::string> value = profile.Value(TrimmedName(section), TrimmedName(key));
    return CopyText(value ? *value : (defaultValue ? defaultValue : ""), buffer, bufferSize);
  } catch (...) {
    buffer[0] = '\0';
    return 0;
  }
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return FALSE;
  try {
    std::string_view name = TrimmedName(section);
    std::optional<ProfileLocation> location = LocateProfile(file);
    if (!location || !Writable(name, key, value)) return FALSE;
    bool written = UpdateProfile(*location, [&](ProfileFile& profile) {
      if (!key) {
        profile.RemoveSection(name);
      } else if (!value) {
        profile.RemoveKey(name, TrimmedName(key));
      } else {
        profile.SetValue(name, TrimmedName(key), value);
      }
    });
    return written ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

int16_t WritePrivateProfileStringIf(LPCSTR section, LPCSTR key, LPCSTR expected, LPCSTR value,
                                    LPCSTR file) {
  if (!section || !key || !expected) return PROFILE_NOT_WRITTEN;
  try {
    std::string_view name = TrimmedName(section);
    std::optional<ProfileLocation> location = LocateProfile(file);
    if (!location || !Writable(name, key, value)) return PROFILE_NOT_WRITTEN;
    bool held = false;
    // An edit that changes nothing writes nothing: a key that no longer
    // holds what the caller saw is left as it is.
    bool written = UpdateProfile(*location, [&](ProfileFile& profile) {
      std::optional<std::string> now = profile.Value(name, TrimmedName(key));
      held = lstrcmpi(now ? now->c_str() : "", expected) == 0;
      if (!held) return;
      if (value) {
        profile.SetValue(name, TrimmedName(key), value);
      } else {
        profile.RemoveKey(name, TrimmedName(key));
      }
    });
    if (!written) return PROFILE_NOT_WRITTEN;
    return held ? PROFILE_WRITTEN : PROFILE_CHANGED;
  } catch (...) {
    return PROFILE_NOT_WRITTEN;
  }
}

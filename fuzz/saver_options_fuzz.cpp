// The setting options of a command line ("--count 20", "--flag",
// "--no-flag") on any text, against a small settings table of its own:
// accepted values are in range, the line left over is never longer and
// holds none of them, and a refusal says why in a whole, printable message.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"

namespace {
WORD Count, Flag, Wide;
}  // namespace

const SAVERSETTING SaverSettings[] = {
    {"Count", 7, SettingField(Count), 0, SETTING_NUMBER, "count", 500},
    {"Flag", 1, SettingField(Flag), 0, SETTING_CHECK_BOX, "flag", 1},
    {"Wide", 0, SettingField(Wide), 0, SETTING_NUMBER, "wide", 65535},
    {nullptr, 0, nullptr, 0, SETTING_NUMBER, nullptr, 0},
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A command line is text up to its terminator, and at most what a 16-bit
  // program is given.
  std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
  text = text.c_str();
  std::vector<char> line(text.begin(), text.end());
  line.push_back('\0');
  char error[128];
  std::memset(error, 'X', sizeof error);
  Count = 7, Flag = 1, Wide = 0;
  BOOL taken = TakeSaverOptions(line.data(), error, sizeof error);
  if (std::memchr(error, '\0', sizeof error) == nullptr) std::abort();
  for (const char* c = error; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) std::abort();
  if (!taken) {
    if (error[0] == '\0') std::abort();
    return 0;
  }
  std::string left = line.data();
  if (left.size() > text.size()) std::abort();
  ApplySaverOptions();
  if (Count > 500 || Flag > 1) std::abort();
  // Nothing that names a setting is left as a word of its own (past the
  // 63rd word the rest of the line is one word, kept as it is).
  int words = 0;
  for (size_t i = 0; i < text.size(); ++i)
    words +=
        text[i] != ' ' && text[i] != '\t' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t');
  if (words >= 64) return 0;
  for (const char* option : {"--count", "--flag", "--no-flag", "--wide"}) {
    for (size_t at = left.find(option); at != std::string::npos; at = left.find(option, at + 1)) {
      size_t end = at + std::strlen(option);
      bool wordStart = at == 0 || left[at - 1] == ' ' || left[at - 1] == '\t';
      bool wordEnd =
          end == left.size() || left[end] == ' ' || left[end] == '\t' || left[end] == '=';
      if (wordStart && wordEnd) std::abort();
    }
  }
  return 0;
}

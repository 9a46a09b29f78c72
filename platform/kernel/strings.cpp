// Text helpers of the platform, in code page 1252.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "w16/kernel.h"

namespace {

// Upper case as the platform maps it: a-z, and the accented small letters
// 0xE0-0xFE except the division sign 0xF7.
unsigned char UpperOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  return c;
}

}  // namespace

int16_t lstrlen(LPCSTR text) {
  return text ? static_cast<int16_t>(std::strlen(text)) : 0;
}

int16_t lstrcmpi(LPCSTR a, LPCSTR b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    unsigned char ca = UpperOf(static_cast<unsigned char>(*a));
    unsigned char cb = UpperOf(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest) return dest;
  std::strcpy(dest, src ? src : "");
  return dest;
}

LPSTR AnsiUpper(LPSTR text) {
  if (!text) return text;
  for (char* p = text; *p; ++p) *p = static_cast<char>(UpperOf(static_cast<unsigned char>(*p)));
  return text;
}

// The formats of the old platform: 16-bit %d %i %u %x %X %c, 32-bit with the
// l prefix, %s; flags '-' and '0', a width. The old function wrote at most
// 1024 characters.
int16_t wsprintf(LPSTR buffer, LPCSTR format, ...) {
  if (!buffer || !format) return 0;
  std::string out;
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    ++p;
    bool left = false, zero = false;
    for (; *p == '-' || *p == '0'; ++p) (*p == '-' ? left : zero) = true;
    int width = 0;
    for (; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
    bool isLong = false;
    if (*p == 'l') {
      isLong = true;
      ++p;
    }
    std::string field;
    char tmp[32];
    switch (*p) {
      case 'd':
      case 'i': {
        int v = va_arg(args, int);
        long long value = isLong ? static_cast<int32_t>(v) : static_cast<int16_t>(v);
        std::snprintf(tmp, sizeof tmp, "%lld", value);
        field = tmp;
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned v = va_arg(args, unsigned);
        unsigned long long value = isLong ? static_cast<uint32_t>(v) : static_cast<uint16_t>(v);
        std::snprintf(tmp, sizeof tmp, *p == 'u' ? "%llu" : (*p == 'x' ? "%llx" : "%llX"), value);
        field = tmp;
        break;
      }
      case 'c':
        field = static_cast<char>(va_arg(args, int));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        field = s ? s : "";
        break;
      }
      case '%':
        field = "%";
        break;
      case '\0':
        --p;
        break;
      default:
        field = *p;
        break;
    }
    if (static_cast<int>(field.size()) < width) {
      std::string pad(static_cast<size_t>(width) - field.size(), zero && !left ? '0' : ' ');
      field = left ? field + std::string(pad.size(), ' ') : pad + field;
    }
    out += field;
  }
  va_end(args);
  if (out.size() > 1024) out.resize(1024);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int16_t>(out.size());
}

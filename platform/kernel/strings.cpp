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

int16_t lstrlen(LPCSTR text) { return text ? static_cast<int16_t>(std::strlen(text)) : 0; }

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

namespace {

// One conversion of a format: flags '-' and '0', a width, the l prefix and
// the conversion character.
struct Field {
  bool left = false, zero = false, isLong = false;
  int width = 0;
  char conversion = 0;
};

// Reads the conversion that starts at p (just past the '%'); returns where
// its conversion character is.
const char* ReadField(const char* p, Field* field) {
  for (; *p == '-' || *p == '0'; ++p) (*p == '-' ? field->left : field->zero) = true;
  for (; *p >= '0' && *p <= '9'; ++p) field->width = field->width * 10 + (*p - '0');
  if (*p == 'l') {
    field->isLong = true;
    ++p;
  }
  field->conversion = *p;
  return p;
}

// The field of one conversion, taking its argument from args; 16-bit
// numbers unless l.
std::string FormatField(const Field& field, va_list* args) {
  char tmp[32];
  switch (field.conversion) {
    case 'd':
    case 'i': {
      int v = va_arg(*args, int);
      long long value = field.isLong ? static_cast<int32_t>(v) : static_cast<int16_t>(v);
      std::snprintf(tmp, sizeof tmp, "%lld", value);
      return tmp;
    }
    case 'u':
    case 'x':
    case 'X': {
      unsigned v = va_arg(*args, unsigned);
      unsigned long long value = field.isLong ? static_cast<uint32_t>(v) : static_cast<uint16_t>(v);
      const char* f =
          field.conversion == 'u' ? "%llu" : (field.conversion == 'x' ? "%llx" : "%llX");
      std::snprintf(tmp, sizeof tmp, f, value);
      return tmp;
    }
    case 'c':
      return std::string(1, static_cast<char>(va_arg(*args, int)));
    case 's': {
      const char* s = va_arg(*args, const char*);
      return s ? s : "";
    }
    case '\0':
      return "";
    default:  // '%' and anything unknown stand for themselves
      return std::string(1, field.conversion);
  }
}

std::string Padded(std::string text, const Field& field) {
  if (static_cast<int>(text.size()) >= field.width) return text;
  size_t pad = static_cast<size_t>(field.width) - text.size();
  if (field.left) return text + std::string(pad, ' ');
  return std::string(pad, field.zero ? '0' : ' ') + text;
}

}  // namespace

// The formats wsprintf knows: 16-bit %d %i %u %x %X %c, 32-bit with the
// l prefix, %s; flags '-' and '0', a width. It writes at most 1024
// characters, the size programs give its buffer.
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
    Field field;
    p = ReadField(p + 1, &field);
    out += Padded(FormatField(field, &args), field);
    if (*p == '\0') break;  // a format that ends inside a conversion
  }
  va_end(args);
  if (out.size() > 1024) out.resize(1024);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int16_t>(out.size());
}

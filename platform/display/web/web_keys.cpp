/*
 * Turns the code and key strings of a page's keyboard event into a virtual key and a code page
 * 1252 byte. KeyOf first reduces the key string to the one character it types, or 0 for a named
 * key; that number then helps pick the virtual key and, unless a control case applies, becomes the
 * byte. The functions keep no state, and 0 means "none" throughout.
 */
#include "display/web/web_keys.h"

#include "w16/user.h"

namespace w16::web {

namespace {

struct CodeName {
  std::string_view code;
  uint16_t vk;
};

// Keys the public header has no name for.
constexpr uint16_t kVkClear = 0x0C, kVkPause = 0x13, kVkCapital = 0x14, kVkSnapshot = 0x2C,
                   kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60,
                   kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E,
                   kVkDivide = 0x6F, kVkNumLock = 0x90, kVkScroll = 0x91;

// Keys whose position names them, whatever the layout.
constexpr CodeName kCodes[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Pause", kVkPause},
    {"CapsLock", kVkCapital},
    {"PrintScreen", kVkSnapshot},
    {"MetaLeft", kVkLWin},
    {"MetaRight", kVkRWin},
    {"OSLeft", kVkLWin},
    {"OSRight", kVkRWin},
    {"ContextMenu", kVkApps},
    {"NumpadMultiply", kVkMultiply},
    {"NumpadAdd", kVkAdd},
    {"NumpadSubtract", kVkSubtract},
    {"NumpadDivide", kVkDivide},
    {"NumLock", kVkNumLock},
    {"ScrollLock", kVkScroll},
    // Punctuation keys of a US layout.
    {"Semicolon", 0xBA},
    {"Equal", 0xBB},
    {"Comma", 0xBC},
    {"Minus", 0xBD},
    {"Period", 0xBE},
    {"Slash", 0xBF},
    {"Backquote", 0xC0},
    {"BracketLeft", 0xDB},
    {"Backslash", 0xDC},
    {"BracketRight", 0xDD},
    {"Quote", 0xDE},
    {"IntlBackslash", 0xE2},
};

// Keypad keys without NumLock: the page names them by what they do.
constexpr CodeName kKeypadMoves[] = {
    {"Home", VK_HOME},      {"End", VK_END},          {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},
    {"ArrowLeft", VK_LEFT}, {"ArrowRight", VK_RIGHT}, {"ArrowUp", VK_UP},   {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},  {"Delete", VK_DELETE},    {"Clear", kVkClear},
};

// Characters 0x80-0x9F of code page 1252, as Unicode (0: unassigned).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The one character a key value stands for; 0 when it names a key
// ("Enter", "Dead") or is not one well-formed UTF-8 character.
uint32_t SingleCharacter(std::string_view s) {
  if (s.empty()) return 0;
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  // The lead byte tells how many bytes the character takes, and the string must be exactly that
  // long. "Enter" fails here: its first byte asks for one byte and there are five.
  size_t length = b(0) < 0x80           ? 1
                  : (b(0) >> 5) == 0x6  ? 2
                  : (b(0) >> 4) == 0xE  ? 3
                  : (b(0) >> 3) == 0x1E ? 4
                                        : 0;
  if (length == 0 || s.size() != length) return 0;
  if (length == 1) return b(0);
  // Keeps the lead byte's payload bits, to which each following byte adds six. For "é", bytes C3
  // A9, the mask is 0x1F and leaves 3; then 3 << 6 | 0x29 gives 0xE9.
  uint32_t u = b(0) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    u = (u << 6) | (b(i) & 0x3F);
  }
  return u;
}

// Matches the whole name exactly; 0 can stand for "not found" because no table entry has key 0.
uint16_t Find(const CodeName* table, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].code == name) return table[i].vk;
  return 0;
}

// The order of the tests matters: a typed Latin letter wins over the key's position, so code
// "KeyQ" typing "a" gives 'A'. The position decides only when no such letter was typed, as on a
// Cyrillic layout.
uint16_t VirtualKeyOf(std::string_view code, std::string_view key, uint32_t typed) {
  // Letters follow the layout, as the key's own symbol does on X11.
  if (typed >= 'a' && typed <= 'z') return static_cast<uint16_t>(typed - 'a' + 'A');
  if (typed >= 'A' && typed <= 'Z') return static_cast<uint16_t>(typed);
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return code[3];
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5];
  // A digit typed means NumLock is in effect: "Numpad7" with "7" gives 0x60 + 7 = 0x67, while the
  // same code with "Home" gives VK_HOME.
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
    if (typed >= '0' && typed <= '9') return static_cast<uint16_t>(kVkNumpad0 + (code[6] - '0'));
    return Find(kKeypadMoves, std::size(kKeypadMoves), key);
  }
  // Any single character counts as the decimal key, since some layouts type a comma here.
  if (code == "NumpadDecimal")
    return typed ? kVkDecimal : Find(kKeypadMoves, std::size(kKeypadMoves), key);
  // "F12" gives n = 12 and so VK_F1 + 11. Numbers above 24, or a non-digit after the first digit,
  // give no key.
  if (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 24 ? static_cast<uint16_t>(VK_F1 + n - 1) : 0;
  }
  // AltGr types the third level, as ISO_Level3_Shift does.
  if (key == "AltGraph") return VK_MENU;
  return Find(kCodes, std::size(kCodes), code);
}

}  // namespace

// ASCII from the space on and 0xA0 to 0xFF keep their value; the rest is searched for in the
// table, where the index gives the byte: 0x2122 stands at 25 and becomes 0x99. Control characters
// give 0.
uint8_t Cp1252OfUnicode(uint32_t u) {
  if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
  for (int i = 0; i < 32; ++i) {
    // Without the test for 0, a u of 0, which KeyOf passes for named keys, would match the first
    // unassigned entry and come out as 0x81.
    if (kCp1252High[i] != 0 && kCp1252High[i] == u) return static_cast<uint8_t>(0x80 + i);
  }
  return 0;
}

// Named keys are compared by their string, as typed is 0 for them. With ctrl, characters 0x40 to
// 0x7E keep their low five bits, so "c" (0x63) gives 3; others, such as digits, type what they do
// without it.
KeyMeaning KeyOf(std::string_view code, std::string_view key, bool ctrl) {
  KeyMeaning m;
  uint32_t typed = SingleCharacter(key);
  m.vk = VirtualKeyOf(code, key, typed);
  // The control characters the keys type on X11.
  if (key == "Enter")
    m.ch = '\r';
  else if (key == "Tab")
    m.ch = '\t';
  else if (key == "Backspace")
    m.ch = '\b';
  else if (key == "Escape")
    m.ch = 0x1B;
  else if (ctrl && typed >= 0x40 && typed < 0x7F)
    m.ch = static_cast<uint8_t>(typed & 0x1F);
  else if (ctrl && typed == ' ')
    m.ch = 0;
  else
    m.ch = Cp1252OfUnicode(typed);
  return m;
}

}  // namespace w16::web

/*
 * Translates keysyms into virtual keys and code page 1252 characters, and 1252 text into UTF-8.
 * Virtual keys are computed for the contiguous keysym ranges first and looked up in a table after
 * that. A character comes from the typed ASCII byte if there is one, else from the keysym read as
 * Latin-1, Unicode or a legacy symbol, and those three share one Unicode to 1252 step. That step
 * searches the table of bytes 0x80 to 0x9F by value, while the UTF-8 direction indexes the same
 * table by byte. No function keeps state between calls.
 */
#include "display/x11/x11_keys.h"

// Dashes, quotes and the like live in the keysym groups that are off by default.
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include "w16/user.h"

namespace w16::x11 {

namespace {

struct KeyName {
  unsigned long keysym;
  uint16_t vk;
};

// Keys the public header has no name for.
constexpr uint16_t kVkClear = 0x0C, kVkPause = 0x13, kVkCapital = 0x14, kVkSnapshot = 0x2C,
                   kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60,
                   kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSeparator = 0x6C, kVkSubtract = 0x6D,
                   kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkNumLock = 0x90, kVkScroll = 0x91;

// Searched from the top by VirtualKeyOf, after it has dealt with letters, digits, keypad digits
// and function keys, which is why those are absent. Left and right Shift, Control and Alt share
// one code, so the side is lost, while the two Super keys stay apart.
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_KP_Space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, kVkClear},
    {XK_Pause, kVkPause},
    {XK_Caps_Lock, kVkCapital},
    {XK_Print, kVkSnapshot},
    {XK_Super_L, kVkLWin},
    {XK_Super_R, kVkRWin},
    {XK_Menu, kVkApps},
    {XK_KP_Multiply, kVkMultiply},
    {XK_KP_Add, kVkAdd},
    {XK_KP_Separator, kVkSeparator},
    {XK_KP_Subtract, kVkSubtract},
    {XK_KP_Decimal, kVkDecimal},
    {XK_KP_Divide, kVkDivide},
    {XK_Num_Lock, kVkNumLock},
    {XK_Scroll_Lock, kVkScroll},
    // Punctuation keys of a US layout.
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_less, 0xE2},
};

// Characters 0x80-0x9F of code page 1252, as Unicode (0: unassigned).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Keysyms from before Unicode keysyms whose character 1252 has.
constexpr struct {
  unsigned long keysym;
  uint16_t unicode;
} kLegacyKeysyms[] = {
    {XK_Scaron, 0x0160},
    {XK_Zcaron, 0x017D},
    {XK_scaron, 0x0161},
    {XK_zcaron, 0x017E},
    {XK_OE, 0x0152},
    {XK_oe, 0x0153},
    {XK_Ydiaeresis, 0x0178},
    {XK_function, 0x0192},
    {XK_emdash, 0x2014},
    {XK_endash, 0x2013},
    {XK_ellipsis, 0x2026},
    {XK_trademark, 0x2122},
    {XK_leftsinglequotemark, 0x2018},
    {XK_rightsinglequotemark, 0x2019},
    {XK_leftdoublequotemark, 0x201C},
    {XK_rightdoublequotemark, 0x201D},
    {XK_permille, 0x2030},
    {XK_enfilledcircbullet, 0x2022},
    {XK_dagger, 0x2020},
    {XK_doubledagger, 0x2021},
    {XK_singlelowquotemark, 0x201A},
    {XK_doublelowquotemark, 0x201E},
    {XK_EuroSign, 0x20AC},
};

// Printable ASCII and 0xA0 to 0xFF have the same value in Unicode and 1252, so only the block
// between needs a search: U+2122 sits at index 25 and gives 0x80 + 25 = 0x99. Control characters,
// 0x7F and whatever 1252 lacks give 0.
uint8_t Cp1252OfUnicode(uint32_t u) {
  if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
  for (int i = 0; i < 32; ++i) {
    // Without the test for 0, u = 0 would match the unassigned entry at index 1 and come out as
    // 0x81.
    if (kCp1252High[i] != 0 && kCp1252High[i] == u) return static_cast<uint8_t>(0x80 + i);
  }
  return 0;
}

}  // namespace

uint16_t VirtualKeyOf(unsigned long keysym) {
  // Both cases of a letter give the capital's code: XK_a and XK_A each become 0x41.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<uint16_t>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<uint16_t>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<uint16_t>(keysym);
  // With NumLock on, the 7 of the keypad arrives as XK_KP_7 and gives 0x60 + 7 = 0x67; with it off
  // it arrives as XK_KP_Home, which the table turns into VK_HOME.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    return static_cast<uint16_t>(kVkNumpad0 + (keysym - XK_KP_0));
  }
  if (keysym >= XK_F1 && keysym <= XK_F24) {
    return static_cast<uint16_t>(VK_F1 + (keysym - XK_F1));
  }
  for (const KeyName& k : kKeys) {
    if (k.keysym == keysym) return k.vk;
  }
  return 0;
}

uint8_t Cp1252Of(unsigned long keysym, const char* text, int length) {
  // XLookupString gives Delete the byte 0x7F, which the ASCII test below would let through as a
  // character, so this has to come first.
  if (keysym == XK_Delete || keysym == XK_KP_Delete) return 0;
  // Control characters (Return, Tab, Backspace, Escape, Ctrl+letter) and
  // ASCII come as typed; Xlib already applied Shift, Lock and Control.
  if (length == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
    return static_cast<uint8_t>(text[0]);
  }
  // From here on the keysym alone decides, whatever encoding the bytes in text have. Latin-1
  // keysyms equal their Unicode values.
  if (keysym >= 0x20 && keysym <= 0xFF) return Cp1252OfUnicode(static_cast<uint32_t>(keysym));
  // Unicode keysyms hold the code point in their low 24 bits: 0x010020AC is U+20AC and gives 0x80.
  if ((keysym & 0xFF000000UL) == 0x01000000UL) {
    return Cp1252OfUnicode(static_cast<uint32_t>(keysym & 0x00FFFFFFUL));
  }
  for (const auto& k : kLegacyKeysyms) {
    if (k.keysym == keysym) return Cp1252OfUnicode(k.unicode);
  }
  return 0;
}

std::string Utf8OfCp1252(const std::string& text) {
  std::string out;
  // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and miss the
  // table.
  for (unsigned char c : text) {
    uint32_t u = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
    if (u == 0) u = 0xFFFD;
    // Table entries have 16 bits, so three bytes are enough: 0xE9 becomes C3 A9, and 0x80 becomes
    // U+20AC, then E2 82 AC.
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace w16::x11

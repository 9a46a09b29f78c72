/*
 * Checks the conversions from X keysyms and typed text to virtual keys and code page 1252, and
 * from captions to UTF-8, without an X server. Each test walks a table and calls one plain
 * function per row. The rows are checked with EXPECT, so a failing one does not hide those after
 * it.
 */
#include "display/x11/x11_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "w16/user.h"

namespace w16::x11 {
namespace {

TEST(X11Keys, KeysymsGiveVirtualKeys) {
  // Both cases of a letter, left and right modifiers, and the keypad's Enter and Delete share one
  // code with their twins; a keysym without a virtual key gives 0.
  const struct {
    unsigned long keysym;
    uint16_t vk;
  } cases[] = {
      {XK_a, 'A'},
      {XK_z, 'Z'},
      {XK_Q, 'Q'},
      {XK_0, '0'},
      {XK_9, '9'},
      {XK_F1, VK_F1},
      {XK_F4, VK_F4},
      {XK_F12, 0x7B},
      {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN},
      {XK_Escape, VK_ESCAPE},
      {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB},
      {XK_BackSpace, VK_BACK},
      {XK_Left, VK_LEFT},
      {XK_Up, VK_UP},
      {XK_Right, VK_RIGHT},
      {XK_Down, VK_DOWN},
      {XK_Home, VK_HOME},
      {XK_End, VK_END},
      {XK_Delete, VK_DELETE},
      {XK_KP_Delete, VK_DELETE},
      {XK_Shift_L, VK_SHIFT},
      {XK_Shift_R, VK_SHIFT},
      {XK_Control_L, VK_CONTROL},
      {XK_Control_R, VK_CONTROL},
      {XK_Alt_L, VK_MENU},
      {XK_Alt_R, VK_MENU},
      {XK_space, VK_SPACE},
      {XK_KP_1, 0x61},
      {XK_Hyper_L, 0},
      {XK_adiaeresis, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(X11Keys, TypedTextBecomesCodePage1252) {
  // Text can overrule the keysym: XK_a with \x01 gives 1, though Delete gives 0 despite its text.
  // Without text the keysym decides: 0x1002026 is 0x1000000 plus U+2026, which is 0x85 in the code
  // page.
  const struct {
    unsigned long keysym;
    const char* text;
    uint8_t ch;
  } cases[] = {
      {XK_a, "a", 'a'},          {XK_A, "A", 'A'},
      {XK_Return, "\r", '\r'},   {XK_BackSpace, "\b", '\b'},
      {XK_Escape, "\x1b", 0x1B}, {XK_a, "\x01", 0x01},  // Ctrl+A
      {XK_eacute, "\xe9", 0xE9}, {XK_EuroSign, "", 0x80},
      {XK_Scaron, "", 0x8A},     {0x1002026UL, "", 0x85},  // Unicode keysym: ellipsis
      {0x1000416UL, "", 0},                                // Cyrillic: not in 1252
      {XK_Delete, "\x7f", 0},    {XK_F1, "", 0},
      {XK_Left, "", 0},
  };
  for (const auto& c : cases) {
    int length = static_cast<int>(std::char_traits<char>::length(c.text));
    EXPECT_EQ(Cp1252Of(c.keysym, c.text, length), c.ch) << std::hex << c.keysym;
  }
}

// Window titles: the caption's code page 1252 as the UTF-8 of _NET_WM_NAME.
TEST(X11Keys, CaptionsBecomeUtf8Titles) {
  // The space after \x80 matters: a hex escape takes in every hex digit that follows, so \x805
  // would be a single escape.
  const struct {
    std::string cp1252;
    std::string utf8;
  } cases[] = {
      {"Screen Saver", "Screen Saver"},
      {"Caf\xe9", "Caf\xc3\xa9"},                // Latin-1 half
      {"\x80 5", "\xe2\x82\xac 5"},              // the euro sign
      {"Wait\x85", "Wait\xe2\x80\xa6"},          // ellipsis
      {std::string("\x81", 1), "\xef\xbf\xbd"},  // unassigned
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8OfCp1252(c.cp1252), c.utf8) << c.cp1252;
}

}  // namespace
}  // namespace w16::x11

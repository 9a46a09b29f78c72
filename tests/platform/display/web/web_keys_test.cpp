// A page's key events mean what the same keys mean on X11: the same virtual
// keys and the same typed characters.
#include "display/web/web_keys.h"

#include <gtest/gtest.h>

#include "w16/user.h"

namespace w16::web {
namespace {

TEST(WebKeys, KeyEventsGiveTheX11VirtualKeyAndCharacter) {
  const struct {
    const char* code;
    const char* key;
    bool ctrl;
    uint16_t vk;
    uint8_t ch;
  } cases[] = {
      {"KeyA", "a", false, 'A', 'a'},
      {"KeyA", "A", false, 'A', 'A'},  // Shift or Caps Lock
      {"KeyQ", "a", false, 'A', 'a'},  // a layout with A where US has Q
      {"KeyA", "a", true, 'A', 0x01},  // Ctrl+A types a control character
      {"BracketLeft", "[", true, 0xDB, 0x1B},
      {"Digit1", "!", false, '1', '!'},  // Shift+1: the key is still 1
      {"Digit0", "0", false, '0', '0'},
      {"Enter", "Enter", false, VK_RETURN, '\r'},
      {"NumpadEnter", "Enter", false, VK_RETURN, '\r'},
      {"Tab", "Tab", false, VK_TAB, '\t'},
      {"Backspace", "Backspace", false, VK_BACK, '\b'},
      {"Escape", "Escape", false, VK_ESCAPE, 0x1B},
      {"Space", " ", false, VK_SPACE, ' '},
      {"Space", " ", true, VK_SPACE, 0},
      {"Delete", "Delete", false, VK_DELETE, 0},
      {"ArrowLeft", "ArrowLeft", false, VK_LEFT, 0},
      {"Home", "Home", false, VK_HOME, 0},
      {"F1", "F1", false, VK_F1, 0},
      {"F12", "F12", false, VK_F1 + 11, 0},
      {"F24", "F24", false, VK_F1 + 23, 0},
      {"F25", "F25", false, 0, 0},
      {"ShiftLeft", "Shift", false, VK_SHIFT, 0},
      {"ControlRight", "Control", false, VK_CONTROL, 0},
      {"AltLeft", "Alt", false, VK_MENU, 0},
      {"AltRight", "AltGraph", false, VK_MENU, 0},
      {"Numpad7", "7", false, 0x67, '7'},      // NumLock on
      {"Numpad7", "Home", false, VK_HOME, 0},  // NumLock off
      {"NumpadDecimal", ".", false, 0x6E, '.'},
      {"NumpadDecimal", "Delete", false, VK_DELETE, 0},
      {"Semicolon", ";", false, 0xBA, ';'},
      {"Quote", "\"", false, 0xDE, '"'},
      {"KeyE", "\xC3\xA9", false, 'E', 0xE9},        // é, from a dead key or a layout
      {"Digit4", "\xE2\x82\xAC", false, '4', 0x80},  // the euro sign is 0x80 in 1252
      {"KeyE", "Dead", false, 'E', 0},
      {"Unidentified", "\xE2\x98\x83", false, 0, 0},  // a snowman: nothing 1252 has
      {"KeyA", "\xC3", false, 'A', 0},                // a cut-off character types nothing
      {"", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    KeyMeaning m = KeyOf(c.code, c.key, c.ctrl);
    EXPECT_EQ(m.vk, c.vk) << c.code << " " << c.key << (c.ctrl ? " ctrl" : "");
    EXPECT_EQ(m.ch, c.ch) << c.code << " " << c.key << (c.ctrl ? " ctrl" : "");
  }
}

}  // namespace
}  // namespace w16::web

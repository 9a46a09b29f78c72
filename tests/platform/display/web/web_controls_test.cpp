// The page takes the active window's controls as JSON: every field, and
// text of any bytes escaped so that the page reads code page 1252 back.
#include "display/web/web_controls.h"

#include <gtest/gtest.h>

namespace w16::web {
namespace {

TEST(WebControls, ControlsBecomeJsonWithTheirTextEscaped) {
  ControlState edit;
  edit.id = 7;
  edit.kind = ControlState::Kind::kEdit;
  edit.text = std::string("a\"b\\c\x01\xE9", 7);
  edit.left = 1;
  edit.top = 2;
  edit.right = 30;
  edit.bottom = 14;
  edit.focused = true;
  edit.password = true;
  edit.selectionStart = 1;
  edit.selectionEnd = 3;
  ControlState box;
  box.kind = ControlState::Kind::kCheckBox;
  box.text = "&Quarter";
  box.enabled = false;
  box.checked = 2;
  // The whole string is compared, so the order of the fields counts too. Flags are written as 0 or
  // 1, checked keeps its number 2, and fields left unset show their defaults: the edit is enabled
  // without being told so.
  EXPECT_EQ(
      ControlsJson({edit, box}),
      "[{\"kind\":\"edit\",\"text\":\"a\\\"b\\\\c\\u0001\\u00e9\",\"id\":7,\"left\":1,\"top\":2,"
      "\"right\":30,\"bottom\":14,\"enabled\":1,\"focused\":1,\"password\":1,\"checked\":0,"
      "\"selectionStart\":1,\"selectionEnd\":3},"
      "{\"kind\":\"checkbox\",\"text\":\"&Quarter\",\"id\":0,\"left\":0,\"top\":0,\"right\":0,"
      "\"bottom\":0,\"enabled\":0,\"focused\":0,\"password\":0,\"checked\":2,"
      "\"selectionStart\":0,\"selectionEnd\":0}]");
  EXPECT_EQ(ControlsJson({}), "[]");
}

TEST(WebControls, TheActiveWindowIsItsCaptionAndFrameOrNull) {
  TopLevelWindow saver{.id = 1, .caption = "Dripfall"};
  TopLevelWindow prompt{.id = 2, .caption = "Pass\xE9", .framed = true};
  // The window is picked by its id, not its place in the list; an id that no window has, such as 0
  // below, gives null.
  EXPECT_EQ(ActiveWindowJson({saver, prompt}, 2), "{\"caption\":\"Pass\\u00e9\",\"framed\":1}");
  EXPECT_EQ(ActiveWindowJson({saver, prompt}, 1), "{\"caption\":\"Dripfall\",\"framed\":0}");
  EXPECT_EQ(ActiveWindowJson({saver}, 0), "null");
}

}  // namespace
}  // namespace w16::web

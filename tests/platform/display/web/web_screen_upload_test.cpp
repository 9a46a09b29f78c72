// What a page drawing with WebGL is sent: the changed rectangle of the
// screen's own pixels, gathered over the frames since the last send, and the
// palette only when a colour in it moved.
#include "display/web/web_screen_upload.h"

#include <gtest/gtest.h>

namespace w16::web {
namespace {

void Frame(ScreenUpload& upload, Screen& screen) {
  upload.Note(screen);
  screen.ClearDirty();
}

TEST(WebScreenUpload, SendsAllOfANewScreenThenWhatFramesChanged) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(8, 6, 24));
  ScreenUpload upload;
  Frame(upload, screen);
  ScreenUpload::Changes first = upload.Take(screen);
  EXPECT_EQ(first.pixels, (DirtyRect{0, 0, 8, 6}));
  EXPECT_EQ(first.palette, nullptr) << "true colour has no palette";
  EXPECT_TRUE(upload.Take(screen).empty());

  screen.MarkDirty(1, 1, 2, 2);
  Frame(upload, screen);
  screen.MarkDirty(5, 3, 7, 4);
  Frame(upload, screen);
  EXPECT_EQ(upload.Take(screen).pixels, (DirtyRect{1, 1, 7, 4})) << "the union of both frames";

  ASSERT_TRUE(screen.Reset(4, 4, 24));
  EXPECT_EQ(upload.Take(screen).pixels, (DirtyRect{0, 0, 4, 4})) << "a new size is all new";
}

TEST(WebScreenUpload, SendsThePaletteWhenAColourMoved) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(4, 4, 8));
  ScreenUpload upload;
  Frame(upload, screen);
  ScreenUpload::Changes first = upload.Take(screen);
  ASSERT_NE(first.palette, nullptr) << "a new 256-colour screen brings its palette";
  EXPECT_EQ(first.palette[0], RgbaOf(screen.ColourOf(0)));

  screen.PaletteChanged();
  EXPECT_TRUE(upload.Take(screen).empty()) << "a new version with the same colours";

  screen.systemPalette()[100] = PALETTEENTRY{10, 20, 30, 0};
  screen.PaletteChanged();
  ScreenUpload::Changes moved = upload.Take(screen);
  EXPECT_TRUE(moved.pixels.empty()) << "no pixel is sent again for a palette step";
  ASSERT_NE(moved.palette, nullptr);
  // R, G, B, A in memory: the word A<<24 | B<<16 | G<<8 | R.
  EXPECT_EQ(moved.palette[100], 0xFF1E140Au);
}

}  // namespace
}  // namespace w16::web

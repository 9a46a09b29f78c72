// What SetPixel leaves in the screen's record of changes: a pixel set again
// to the value it took earlier in the frame is not written or logged again
// (a wide ribbon's fan comes round over its own pixels), while a pixel whose
// value does change is, whatever else its tile holds.
#include "core/screen.h"
#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

TEST(SetPixelRecord, OnlyPixelsThatChangeAreLoggedAgain) {
  const struct {
    const char* what;
    int x, y;
    COLORREF colour;
    size_t logged;
    COLORREF first;  // what (10, 10) holds afterwards
  } cases[] = {
      {"the same pixel, the same colour", 10, 10, RGB(255, 0, 0), 1, RGB(255, 0, 0)},
      {"the same pixel, another colour", 10, 10, RGB(0, 0, 255), 2, RGB(0, 0, 255)},
      {"its neighbour in the tile, the same colour", 11, 10, RGB(255, 0, 0), 2, RGB(255, 0, 0)},
  };
  for (int depth : {8, 24}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth << ": " << c.what);
      ScreenSession session(64, 32, depth);
      ScreenDC dc;
      w16::Screen& screen = w16::TheScreen();
      screen.ClearDirty();
      SetPixel(dc, 10, 10, RGB(255, 0, 0));
      SetPixel(dc, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), c.colour);
      EXPECT_EQ(screen.tiles().loggedPixels().size(), c.logged);
      EXPECT_EQ(GetPixel(dc, 10, 10), c.first);
      EXPECT_EQ(GetPixel(dc, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.colour);
    }
  }
}

}  // namespace

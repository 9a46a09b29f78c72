// Drawing objects: bitmap creation limits, selection rules, deletion of
// selected and stock objects, and the reset between sessions.
#include "gdi/reset.h"
#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

// Runs at both depths because the surface must take the screen's depth, and a size that is refused
// must give handle 0 rather than an empty bitmap.
TEST(GdiObjects, CompatibleBitmapIsZeroFilledAtTheScreenDepthOrNotMadeAtAll) {
  for (int depth : {8, 24}) {
    ScreenSession session(4, 4, depth);
    ScreenDC screen;
    HDC mem = CreateCompatibleDC(screen);
    // Zero and negative extents are refused. 32767 by 32767 has valid signs but would need about a
    // gigabyte even at one byte a pixel, so it is refused for its size.
    const struct {
      int16_t w, h;
      bool made;
    } cases[] = {
        {1, 1, true},   {3, 2, true},       {0, 5, false},         {5, 0, false},
        {-1, 4, false}, {4, -32768, false}, {32767, 32767, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " depth " << depth);
      HBITMAP b = CreateCompatibleBitmap(mem, c.w, c.h);
      EXPECT_EQ(b != 0, c.made);
      if (!b) continue;
      // Looks behind the handle at the object itself, to check the surface's depth and stored
      // pixels directly.
      auto* bitmap = w16::gdi::Find<w16::gdi::BitmapObject>(b, w16::ObjectKind::Bitmap);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->surface.depth(), depth);
      EXPECT_EQ(bitmap->surface.width(), c.w);
      EXPECT_TRUE(SurfaceIs(bitmap->surface, [](int, int) { return 0u; }));
      EXPECT_TRUE(DeleteObject(b));
    }
    EXPECT_EQ(CreateCompatibleBitmap(0, 2, 2), 0);
    DeleteDC(mem);
  }
}

// A bitmap belongs to one context at a time. While it is selected, another context cannot take it
// and it cannot be deleted.
TEST(GdiObjects, SelectedBitmapCannotBeDeletedOrSelectedTwice) {
  ScreenSession session(4, 4, 8);
  HDC a = CreateCompatibleDC(0);
  HDC b = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 2, 2);
  // The bitmap the context started with is kept because selecting it again is what releases the
  // new one.
  HGDIOBJ original = SelectObject(a, bitmap);
  ASSERT_NE(original, 0);
  EXPECT_EQ(SelectObject(b, bitmap), 0);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(a, original), bitmap);
  EXPECT_NE(SelectObject(b, bitmap), 0);
  // Deleting the context lets its bitmap go.
  EXPECT_TRUE(DeleteDC(b));
  // Succeeds because deleting the context released the bitmap. The second call then meets a dead
  // handle and fails.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
  // A window context has no bitmap to replace.
  ScreenDC screen;
  // The refused selection must not leave the bitmap marked as in use, which the deletion after it
  // proves.
  HBITMAP other = CreateCompatibleBitmap(screen, 2, 2);
  EXPECT_EQ(SelectObject(screen, other), 0);
  EXPECT_TRUE(DeleteObject(other));
  DeleteDC(a);
}

TEST(GdiObjects, SelectObjectReturnsWhatItReplaced) {
  ScreenSession session(4, 4, 8);
  HDC dc = CreateCompatibleDC(0);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
  // Nothing has been selected in the new context yet, so the handles returned here also pin its
  // defaults: white brush, black pen and system font.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, 0), 0);
  EXPECT_EQ(SelectObject(0, brush), 0);
  HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SelectObject(dc, palette), 0);  // palettes go through SelectPalette
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));
  DeleteDC(dc);
}

TEST(GdiObjects, StockObjectsSurviveDeletion) {
  ScreenSession session(2, 2, 24);
  // Deleting a stock object reports success but does nothing: the same index must still give the
  // same handle afterwards.
  for (int16_t index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,
                        NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, 0) << index;
    EXPECT_TRUE(DeleteObject(stock)) << index;
    EXPECT_EQ(GetStockObject(index), stock) << index;
  }
  ScreenDC screen;
  RECT r{0, 0, 2, 2};
  // An unchanged handle could still name a dead object, so one of the brushes is used to paint.
  EXPECT_EQ(FillRect(screen, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))), 1);
  EXPECT_EQ(ScreenSurface().Get(1, 1), 0x808080u);
  // Index 9 is a gap in the stock numbering; the other two lie outside it.
  EXPECT_EQ(GetStockObject(9), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(200), 0);
}

TEST(GdiObjects, DeleteObjectRefusesWhatIsNoObject) {
  ScreenSession session(2, 2, 8);
  ScreenDC screen;
  EXPECT_FALSE(DeleteObject(0));
  EXPECT_FALSE(DeleteObject(0x7FFE));
  EXPECT_FALSE(DeleteObject(3));
  EXPECT_FALSE(DeleteObject(screen));  // contexts go through ReleaseDC or DeleteDC
  EXPECT_FALSE(DeleteDC(screen));
  // The first release ends the context, so the second finds nothing to release and returns 0.
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(ReleaseDC(0, screen), 0);
  // The context was released by hand above, so the wrapper must not keep its handle.
  screen.dc = 0;
}

TEST(GdiObjects, DeletedBrushFallsBackToTheDefault) {
  ScreenSession session(2, 1, 24);
  ScreenDC screen;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(screen, red);
  EXPECT_TRUE(PatBlt(screen, 0, 0, 1, 1, PATCOPY));
  // Unlike a selected bitmap, a selected brush can be deleted. The context then paints with the
  // default white brush, while the pixel already drawn stays red.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(PatBlt(screen, 1, 0, 1, 1, PATCOPY));
  EXPECT_EQ(ScreenSurface().Get(0, 0), 0xFF0000u);
  EXPECT_EQ(ScreenSurface().Get(1, 0), 0xFFFFFFu);
}

TEST(GdiObjects, ResetFreesEverythingAndRemakesTheStock) {
  ScreenSession session(4, 4, 8);
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  // The bitmap is left selected, a state in which DeleteObject would refuse it, so the reset has
  // to free it regardless.
  SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  w16::ResetGdi();
  // A live context reports one plane; 0 shows that the handle no longer names a context.
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 0);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(brush));
  HDC fresh = CreateCompatibleDC(0);
  ASSERT_NE(fresh, 0);
  RECT r{0, 0, 1, 1};
  // The stock brush is fetched again after the reset, since handles from before it are not to be
  // relied on.
  EXPECT_EQ(FillRect(fresh, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_TRUE(DeleteDC(fresh));
}

TEST(GdiObjects, PensAreCheckedWhenMade) {
  ScreenSession session(2, 2, 8);
  // Styles -1 and 6 are out of the accepted range and give no pen, while a width of 0 is accepted.
  EXPECT_EQ(CreatePen(-1, 1, 0), 0);
  EXPECT_EQ(CreatePen(6, 1, 0), 0);
  HPEN wide = CreatePen(PS_SOLID, 0, 0);
  EXPECT_NE(wide, 0);
  EXPECT_TRUE(DeleteObject(wide));
}

}  // namespace

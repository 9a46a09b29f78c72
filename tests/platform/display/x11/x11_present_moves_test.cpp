// Blocks moved on the screen are repeated on the window by the X server, a
// block moved straight up or down in columns: what the window shows
// afterwards, read back from a private Xvfb, is the screen pixel for pixel.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/screen.h"
#include "display/x11/x11_backend.h"
#include "support/xvfb.h"

namespace w16 {
namespace {

using w16::testing::Xvfb;

constexpr int kServerWidth = 640, kServerHeight = 400;

struct MoveCase {
  int scale;
  DirtyRect from;
  int dx, dy;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << "scale " << c.scale << ", " << c.from.right - c.from.left << " x "
      << c.from.bottom - c.from.top << " moved by " << c.dx << "," << c.dy;
}

class X11PresentMovesTest : public ::testing::TestWithParam<MoveCase> {
 protected:
  static void SetUpTestSuite() {
    if (const char* d = std::getenv("DISPLAY")) savedDisplay_ = d;
    server_ = new Xvfb(kServerWidth, kServerHeight);
    started_ = server_->Start();
    if (started_ == Xvfb::Started::Yes) setenv("DISPLAY", server_->name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    if (!savedDisplay_.empty()) {
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    unsetenv("W16_SCALE");
  }
  void SetUp() override {
    if (started_ == Xvfb::Started::NotInstalled) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_EQ(started_, Xvfb::Started::Yes) << "Xvfb is installed but would not start";
    probe_ = XOpenDisplay(server_->name().c_str());
    ASSERT_NE(probe_, nullptr);
  }
  void TearDown() override {
    backend_.reset();
    if (probe_) XCloseDisplay(probe_);
  }

  // Window pixels that differ from the colour of the screen pixel under
  // them, once the server has handled everything sent.
  int WrongPixels(const Screen& screen, int scale) {
    XSync(probe_, False);
    backend_->WaitUntil(backend_->Now() + 50);
    const Surface& s = screen.surface();
    XImage* image = XGetImage(probe_, backend_->window(), 0, 0, s.width() * scale,
                              s.height() * scale, AllPlanes, ZPixmap);
    if (!image) return -1;
    int wrong = 0;
    for (int y = 0; y < s.height() * scale; ++y) {
      for (int x = 0; x < s.width() * scale; ++x) {
        const uint32_t shown = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        wrong += shown != screen.ColourOf(s.Get(x / scale, y / scale));
      }
    }
    XDestroyImage(image);
    return wrong;
  }

  static Xvfb* server_;
  static Xvfb::Started started_;
  static std::string savedDisplay_;
  Display* probe_ = nullptr;
  std::unique_ptr<X11Backend> backend_;
};

Xvfb* X11PresentMovesTest::server_ = nullptr;
Xvfb::Started X11PresentMovesTest::started_ = Xvfb::Started::Failed;
std::string X11PresentMovesTest::savedDisplay_;

TEST_P(X11PresentMovesTest, TheWindowShowsTheScreenAfterTheMove) {
  const MoveCase& c = GetParam();
  setenv("W16_SCALE", std::to_string(c.scale).c_str(), 1);
  std::string error;
  backend_ = CreateX11Backend({}, &error);
  ASSERT_NE(backend_, nullptr) << error;
  Screen screen;
  ASSERT_TRUE(screen.Reset(backend_->screenWidth(), backend_->screenHeight(), 8));
  ASSERT_GT(screen.width(), c.from.right + c.dx);
  Surface& s = screen.surface();
  // The static colours in a pattern that no two neighbouring rows or
  // columns share, so a column or a row out of place shows.
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) s.Set(x, y, static_cast<uint32_t>((x + 3 * y) % 10));
  }
  screen.MarkAllDirty();
  backend_->Present(screen);
  ASSERT_EQ(WrongPixels(screen, c.scale), 0) << "the first frame";

  const int w = c.from.right - c.from.left, h = c.from.bottom - c.from.top;
  std::vector<uint32_t> block(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) block[size_t(y) * w + x] = s.Get(c.from.left + x, c.from.top + y);
  }
  const int toX = c.from.left + c.dx, toY = c.from.top + c.dy;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.Set(toX + x, toY + y, block[size_t(y) * w + x]);
  }
  screen.MarkMoved(c.from, toX, toY);
  ASSERT_EQ(screen.tiles().moves().size(), 1u) << "kept as a move";
  backend_->Present(screen);
  EXPECT_EQ(WrongPixels(screen, c.scale), 0);
}

// Wider than a column of the copy (256 window pixels) and narrower; down,
// up and sideways (which is one copy); scaled.
INSTANTIATE_TEST_SUITE_P(Moves, X11PresentMovesTest,
                         ::testing::Values(MoveCase{1, DirtyRect{10, 5, 610, 390}, 0, 1},
                                           MoveCase{1, DirtyRect{10, 5, 610, 390}, 0, -1},
                                           MoveCase{1, DirtyRect{300, 20, 400, 300}, 0, 7},
                                           MoveCase{1, DirtyRect{10, 5, 600, 390}, 3, 1},
                                           MoveCase{1, DirtyRect{20, 5, 610, 390}, -3, -1},
                                           MoveCase{2, DirtyRect{5, 2, 305, 195}, 0, 1}));

}  // namespace
}  // namespace w16

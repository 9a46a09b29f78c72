// Frames the X11 backend presents, against a private X server: the screen
// with and without shared memory, palette moves, repeated moves, random
// frames, exposure. Results are read back from the server, so they show what
// a user would see.
#include "support/x11_backend_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/screen.h"
#include "display/x11/x11_image.h"
#include "display/x11/x11_image_memory.h"
#include "support/xvfb.h"
#include "w16/user.h"

namespace w16 {
namespace {

using w16::testing::CommandExists;
using w16::testing::X11BackendTest;
using w16::testing::Xvfb;

TEST_F(X11BackendTest, PresentShowsTheScreenWithAndWithoutSharedMemory) {
  enum Memory { kShared, kPrepared, kPlain };
  for (Memory memory : {kShared, kPrepared, kPlain}) {
    SCOPED_TRACE(memory == kShared     ? "shared memory"
                 : memory == kPrepared ? "prepared memory"
                                       : "plain puts");
    X11Options options;
    options.scale = 2;
    options.sharedMemory = memory != kPlain;
    if (memory == kPrepared) options.imageMemory = X11PrepareImageMemory(kWidth, kHeight);
    X11Backend& b = Open(options);
    Window w = b.window();
    Screen screen;
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 8));
    screen.surface().Set(10, 20, 1);  // static colour 1: (128, 0, 0)
    screen.MarkAllDirty();
    b.Present(screen);
    EXPECT_TRUE(screen.dirty().empty());
    // Every emulated pixel is a 2 x 2 square.
    EXPECT_TRUE(PixelBecomes(w, 20, 40, 0x800000));
    EXPECT_EQ(PixelAt(w, 21, 41), 0x800000u);
    EXPECT_EQ(PixelAt(w, 22, 40), 0x000000u);
    EXPECT_EQ(PixelAt(w, 19, 40), 0x000000u);

    // A palette change recolours what is shown, with nothing marked dirty.
    screen.systemPalette()[1] = PALETTEENTRY{0, 0, 255, 0};
    screen.PaletteChanged();
    b.Present(screen);
    EXPECT_TRUE(PixelBecomes(w, 20, 40, 0x0000FF));

    // Otherwise only the dirty part is shown again.
    screen.surface().Set(0, 0, 1);  // not marked
    screen.surface().Set(100, 100, 1);
    screen.MarkDirty(100, 100, 101, 101);
    b.Present(screen);
    EXPECT_TRUE(PixelBecomes(w, 201, 201, 0x0000FF));
    EXPECT_EQ(PixelAt(w, 0, 0), 0x000000u);

    // True colour goes straight through.
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 24));
    screen.surface().Set(5, 5, 0x123456);
    b.Present(screen);
    EXPECT_TRUE(PixelBecomes(w, 11, 11, 0x123456));
    EXPECT_EQ(PixelAt(w, 201, 201), 0x000000u);  // the old picture is gone
    backend_.reset();
  }
}

TEST_F(X11BackendTest, PaletteMovesRecolourOnlyWhatHoldsTheSlotsThatMoved) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    X11Options options;
    options.scale = scale;
    X11Backend& b = Open(options);
    Window w = b.window();
    Screen screen;
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 8));
    auto& palette = screen.systemPalette();
    palette[20] = PALETTEENTRY{255, 0, 0, 0};
    palette[21] = PALETTEENTRY{0, 255, 0, 0};
    screen.PaletteChanged();
    // A pixel set one by one, a block written by a copy, and a pixel of a
    // slot that will not move.
    screen.surface().Set(7, 9, 20);
    screen.MarkPixel(7, 9, 20);
    for (int y = 30; y < 34; ++y) {
      for (int x = 40; x < 44; ++x) screen.surface().Set(x, y, 20);
    }
    screen.MarkDirty(40, 30, 44, 34);
    screen.surface().Set(60, 5, 21);
    screen.MarkPixel(60, 5, 21);
    b.Present(screen);
    auto at = [&](int x, int y) { return PixelAt(w, x * scale, y * scale); };
    ASSERT_TRUE(Eventually([&] { return at(7, 9) == 0xFF0000u && at(43, 33) == 0xFF0000u; }));
    EXPECT_EQ(at(60, 5), 0x00FF00u);

    // Pixels changed behind the record's back show only what the record
    // says may move.
    screen.surface().Set(100, 100, 20);  // never marked
    palette[20] = PALETTEENTRY{0, 0, 255, 0};
    screen.PaletteChanged();
    b.Present(screen);
    EXPECT_TRUE(Eventually([&] { return at(7, 9) == 0x0000FFu && at(40, 30) == 0x0000FFu; }));
    EXPECT_EQ(at(60, 5), 0x00FF00u);
    EXPECT_EQ(at(100, 100), 0x000000u);

    // A static fill over them leaves nothing to move.
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) screen.surface().Set(x, y, 0);
    }
    screen.MarkFilled(DirtyRect{0, 0, screen.width(), screen.height()}, 0);
    b.Present(screen);
    EXPECT_TRUE(Eventually([&] { return at(7, 9) == 0u && at(60, 5) == 0u; }));
    palette[20] = PALETTEENTRY{255, 255, 255, 0};
    screen.PaletteChanged();
    screen.surface().Set(7, 9, 20);  // behind the record's back again
    b.Present(screen);
    b.WaitUntil(b.Now() + 50);
    EXPECT_EQ(at(7, 9), 0u);
    backend_.reset();
  }
}

TEST_F(X11BackendTest, FullScreenPaletteGoesThroughAColormapWhereAllowed) {
  struct Case {
    const char* name;
    const char* setting;  // W16_COLORMAP
    bool compositor;      // something owns _NET_WM_CM_S0
    bool preview;
    bool colormap;
  };
  const Case cases[] = {
      {"full screen", nullptr, false, false, true},
      {"turned off", "off", false, false, false},
      {"a compositor runs", "auto", true, false, false},
      {"a preview window", nullptr, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setting)
      setenv("W16_COLORMAP", c.setting, 1);
    else
      unsetenv("W16_COLORMAP");
    Window owner = 0;
    Atom cm = XInternAtom(probe_, "_NET_WM_CM_S0", False);
    if (c.compositor) {
      owner = XCreateSimpleWindow(probe_, root_, 0, 0, 1, 1, 0, 0, 0);
      XSetSelectionOwner(probe_, cm, owner, CurrentTime);
      XSync(probe_, False);
    }
    X11Options options;
    options.paletteColormap = true;
    if (c.preview) options.windowSize = std::make_pair(64, 48);
    X11Backend& b = Open(options);
    Window w = b.window();
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(probe_, w, &a));
    EXPECT_EQ(a.visual->c_class == DirectColor, c.colormap);

    Screen screen;
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 8));
    screen.systemPalette()[30] = PALETTEENTRY{255, 0, 0, 0};
    screen.PaletteChanged();
    screen.surface().Set(5, 6, 30);
    screen.MarkPixel(5, 6, 30);
    b.Present(screen);
    ASSERT_TRUE(Eventually([&] { return ShownAt(w, 5, 6) == 0xFF0000u; }));
    uint32_t held = PixelAt(w, 5, 6);
    // The colour moves; with a colormap the window's pixel stays as it was.
    screen.systemPalette()[30] = PALETTEENTRY{0, 0, 255, 0};
    screen.PaletteChanged();
    b.Present(screen);
    EXPECT_TRUE(Eventually([&] { return ShownAt(w, 5, 6) == 0x0000FFu; }));
    EXPECT_EQ(PixelAt(w, 5, 6) == held, c.colormap);
    EXPECT_EQ(ShownAt(w, 20, 20), 0u);
    backend_.reset();
    if (owner) XDestroyWindow(probe_, owner);
  }
  setenv("W16_COLORMAP", "sometimes", 1);
  std::string error;
  X11Options options;
  options.paletteColormap = true;
  EXPECT_EQ(CreateX11Backend(options, &error), nullptr);
  EXPECT_NE(error.find("W16_COLORMAP"), std::string::npos) << error;
  unsetenv("W16_COLORMAP");
}

TEST_F(X11BackendTest, MovesAreRepeatedOnTheWindowAndTheImageCatchesUp) {
  X11Backend& b = Open({});
  Window w = b.window();
  Screen screen;
  ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 8));
  Surface& s = screen.surface();
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) s.Set(x, y, (x / 8 + y / 8) % 2 ? 1 : 2);
  }
  screen.MarkAllDirty();
  b.Present(screen);
  auto shows = [&](int x, int y) {
    return PixelAt(w, x, y) == (s.Get(x, y) == 1 ? 0x800000u : 0x008000u);
  };
  ASSERT_TRUE(Eventually([&] { return shows(5, 5) && shows(13, 5); }));

  // A block moved down and right by three pixels.
  Surface before;
  ASSERT_TRUE(before.Allocate(s.width(), s.height(), 8));
  std::memcpy(before.bytes(), s.bytes(), static_cast<size_t>(s.stride()) * s.height());
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) s.Set(103 + x, 103 + y, before.Get(100 + x, 100 + y));
  }
  screen.MarkMoved(DirtyRect{100, 100, 150, 140}, 103, 103);
  ASSERT_EQ(screen.tiles().moves().size(), 1u);
  b.Present(screen);
  EXPECT_TRUE(Eventually([&] { return shows(103, 103) && shows(152, 142) && shows(120, 130); }));

  // A pixel set in the moved block: the image did not hold the block, so
  // its tile is converted whole before it is sent.
  s.Set(120, 130, 4);  // (0, 0, 128)
  screen.MarkPixel(120, 130, 4);
  b.Present(screen);
  EXPECT_TRUE(PixelBecomes(w, 120, 130, 0x000080));
  for (int x = 112; x < 128; ++x) EXPECT_TRUE(x == 120 || shows(x, 130)) << x;
  backend_.reset();
}

// Random drawing on the program's screen, recorded as the platform records
// it: the whole screen filled now and then, and a few of fills, scattered
// single pixels, blocks moved a few pixels (as a dragged block is) and
// free slots changing colour. The same seed draws the same frames.
class RandomDrawing {
 public:
  RandomDrawing(Screen& screen, int depth) : screen_(screen), s_(screen.surface()), depth_(depth) {
    for (int slot = 10; slot < 246; ++slot) screen_.systemPalette()[slot] = AnyColour();
    screen_.PaletteChanged();
  }

  int Pick(int n) { return int(random_() % unsigned(n)); }

  void Frame() {
    if (Pick(6) == 0) {  // the whole screen filled with a static colour, mostly black
      uint32_t v = Pick(2) ? 0 : depth_ == 24 ? random_() & 0xFFFFFF : uint32_t(Pick(10));
      Fill(DirtyRect{0, 0, s_.width(), s_.height()}, v);
    }
    for (int op = 0, ops = 1 + Pick(4); op < ops; ++op) {
      int x = Pick(s_.width() - 40), y = Pick(s_.height() - 40);
      int w = 1 + Pick(39), h = 1 + Pick(39);
      switch (Pick(4)) {
        case 0:
          Fill(DirtyRect{x, y, x + w, y + h}, uint32_t(Slot()));
          break;
        case 1:
          ScatterPixels();
          break;
        case 2:
          Move(DirtyRect{x, y, x + w, y + h});
          break;
        default:
          RecolourFreeSlots();
          break;
      }
    }
  }

 private:
  PALETTEENTRY AnyColour() {
    return PALETTEENTRY{uint8_t(Pick(256)), uint8_t(Pick(256)), uint8_t(Pick(256)), 0};
  }
  // A pixel value: a free or a static slot, or any colour at depth 24.
  int Slot() {
    if (depth_ == 24) return int(random_() & 0xFFFFFF);
    return Pick(3) ? 10 + Pick(20) : Pick(10);
  }

  void Fill(const DirtyRect& r, uint32_t v) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s_.Set(x, y, v);
    }
    screen_.MarkFilled(r, v);
  }

  void ScatterPixels() {
    for (int k = 0; k < 30; ++k) {
      int px = Pick(s_.width()), py = Pick(s_.height()), v = Slot();
      s_.Set(px, py, uint32_t(v));
      screen_.MarkPixel(px, py, uint32_t(v));
    }
  }

  void Move(const DirtyRect& from) {
    int w = from.right - from.left, h = from.bottom - from.top;
    int dx = Pick(7) - 3, dy = Pick(7) - 3;
    int tx = std::clamp(from.left + dx, 0, s_.width() - w);
    int ty = std::clamp(from.top + dy, 0, s_.height() - h);
    block_.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) block_[size_t(y) * w + x] = s_.Get(from.left + x, from.top + y);
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s_.Set(tx + x, ty + y, block_[size_t(y) * w + x]);
    }
    screen_.MarkMoved(from, tx, ty);
  }

  void RecolourFreeSlots() {
    for (int k = 0; k < 5; ++k) screen_.systemPalette()[10 + Pick(20)] = AnyColour();
    screen_.PaletteChanged();
  }

  Screen& screen_;
  Surface& s_;
  const int depth_;
  std::mt19937 random_{11};
  std::vector<uint32_t> block_;
};

// Whether every window pixel shows the colour of the screen pixel under it
// (scale window pixels a side each), read back from the server: through
// the colormap's channel tables where the window has one (slot i is i in
// every channel), read again each time.
class WindowMatch {
 public:
  WindowMatch(Display* probe, Window window, const Screen& screen, int scale)
      : probe_(probe), window_(window), screen_(screen), scale_(scale) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(probe_, window_, &attributes)) {
      colormap_ = attributes.visual->c_class == DirectColor ? attributes.colormap : 0;
    }
  }

  bool Shows() {
    const Surface& s = screen_.surface();
    XImage* image = XGetImage(probe_, window_, 0, 0, s.width() * scale_, s.height() * scale_,
                              AllPlanes, ZPixmap);
    if (!image) return false;
    ReadColours();
    wrong_ = 0;
    for (int y = 0; y < s.height() * scale_; ++y) {
      for (int x = 0; x < s.width() * scale_; ++x) {
        uint32_t got = ColourOf(uint32_t(XGetPixel(image, x, y)));
        if (got != screen_.ColourOf(s.Get(x / scale_, y / scale_)) && wrong_++ == 0) {
          firstX_ = x, firstY_ = y;
        }
      }
    }
    XDestroyImage(image);
    return wrong_ == 0;
  }

  std::string Wrong() const {
    return std::to_string(wrong_) + " pixels wrong, the first at window pixel " +
           std::to_string(firstX_) + "," + std::to_string(firstY_);
  }

 private:
  void ReadColours() {
    if (!colormap_) return;
    XColor entries[256];
    for (unsigned i = 0; i < 256; ++i) entries[i].pixel = i << 16 | i << 8 | i;
    XQueryColors(probe_, colormap_, entries, 256);
    for (int i = 0; i < 256; ++i) {
      red_[i] = entries[i].red >> 8;
      green_[i] = entries[i].green >> 8;
      blue_[i] = entries[i].blue >> 8;
    }
  }
  uint32_t ColourOf(uint32_t pixel) const {
    if (!colormap_) return pixel & 0xFFFFFF;
    return red_[pixel >> 16 & 255] << 16 | green_[pixel >> 8 & 255] << 8 | blue_[pixel & 255];
  }

  Display* probe_;
  Window window_;
  const Screen& screen_;
  int scale_;
  Colormap colormap_ = 0;
  uint32_t red_[256] = {}, green_[256] = {}, blue_[256] = {};
  int wrong_ = 0, firstX_ = -1, firstY_ = -1;
};

// Frame after frame of random drawing (fills, single pixels, moves, palette
// changes), the window must show exactly what the screen holds, whichever
// way each part reached it: sent as image, repeated by the server, drawn as
// points or recoloured; and again after part of it was covered and
// uncovered.
TEST_F(X11BackendTest, RandomFramesShowExactlyTheScreen) {
  struct Case {
    const char* name;
    int scale;
    bool colormap;  // full screen, palette changes through the window's colormap
    int depth;
  };
  // Scaled up, a lone pixel is a square of points or (from 3) of lines.
  for (const Case& c :
       {Case{"scale 1", 1, false, 8}, Case{"scale 2", 2, false, 8}, Case{"scale 3", 3, false, 8},
        Case{"colormap", 1, true, 8}, Case{"depth 24", 1, false, 24}}) {
    SCOPED_TRACE(c.name);
    X11Options options;
    options.scale = c.scale;
    options.paletteColormap = c.colormap;
    unsetenv("W16_COLORMAP");
    X11Backend& b = Open(options);
    Window w = b.window();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(probe_, w, &attributes));
    ASSERT_EQ(attributes.visual->c_class == DirectColor, c.colormap);
    // The program's own screen: exposures are answered from it at once.
    Screen& screen = TheScreen();
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), c.depth));
    RandomDrawing drawing(screen, c.depth);
    WindowMatch window(probe_, w, screen, c.scale);
    for (int frame = 0; frame < 40; ++frame) {
      SCOPED_TRACE(frame);
      drawing.Frame();
      b.Present(screen);
      ASSERT_TRUE(Eventually([&] { return window.Shows(); })) << window.Wrong();
      if (frame % 5 == 4) {
        int cx = drawing.Pick(screen.width() * c.scale - 60);
        int cy = drawing.Pick(screen.height() * c.scale - 60);
        Window cover = MakeWindow(cx, cy, 60, 60, 0x123456, true);
        ASSERT_TRUE(PixelBecomes(root_, cx + 1, cy + 1, 0x123456));
        XDestroyWindow(probe_, cover);
        XSync(probe_, False);
        ASSERT_TRUE(Eventually([&] { return window.Shows(); }))
            << "after an exposure: " << window.Wrong();
      }
    }
    backend_.reset();
  }
}

// Palette steps on a converted window, as Lumiweave's trails make them:
// lit pixels scattered over the screen (alone, in short runs, close
// together and far apart in one row of tiles, at the edges), the free slots
// turned a few places a step and new pixels drawn in the same frames. What
// the server shows must be exactly the screen after every step: a changed
// pixel the put leaves out of its clip stays in its old colour.
TEST_F(X11BackendTest, PaletteStepsShowEveryScatteredPixelInItsNewColour) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    X11Options options;
    options.scale = scale;
    X11Backend& b = Open(options);
    Window w = b.window();
    Screen screen;
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 8));
    auto& palette = screen.systemPalette();
    for (int slot = 10; slot < 246; ++slot) {
      palette[slot] = PALETTEENTRY{BYTE(slot), BYTE(255 - slot), BYTE(slot * 7), 0};
    }
    screen.PaletteChanged();
    b.Present(screen);  // black, and from now on the lit pixels are listed
    const int width = screen.width(), height = screen.height();
    auto lit = [&](int x, int y, int slot) {
      screen.surface().Set(x, y, uint32_t(slot));
      screen.MarkPixel(x, y, uint32_t(slot));
    };
    for (int i = 0; i < 400; ++i) lit(i * 37 % width, i * 53 % height, 10 + i % 110);
    for (int x = 100; x < 110; ++x) lit(x, 7, 10 + x % 17);    // a short run
    lit(3, 40, 30), lit(60, 40, 31), lit(width - 20, 40, 32);  // one row: near, then far
    lit(width - 1, height - 1, 40), lit(0, height - 1, 41), lit(width - 1, 0, 42);
    WindowMatch window(probe_, w, screen, scale);
    b.Present(screen);
    ASSERT_TRUE(Eventually([&] { return window.Shows(); })) << window.Wrong();
    for (int step = 0; step < 6; ++step) {
      SCOPED_TRACE(step);
      std::rotate(palette.begin() + 10, palette.begin() + 13, palette.begin() + 120);
      screen.PaletteChanged();
      if (step % 2 == 1) {
        for (int i = 0; i < 20; ++i) lit((i * 71 + step) % width, (i * 29 + step) % height, 50);
      }
      b.Present(screen);
      ASSERT_TRUE(Eventually([&] { return window.Shows(); })) << window.Wrong();
    }
    backend_.reset();
  }
}

TEST_F(X11BackendTest, ImageIsSharedWhenTheServerOffersIt) {
  Visual* visual = DefaultVisual(probe_, 0);
  int depth = DefaultDepth(probe_, 0);
  x11::X11Image image;
  std::string error;
  ASSERT_TRUE(image.Create(probe_, visual, depth, 33, 7, true, &error)) << error;
  EXPECT_TRUE(image.shared());
  EXPECT_GE(image.stride(), 33);
  ASSERT_TRUE(image.Create(probe_, visual, depth, 33, 7, false, &error)) << error;
  EXPECT_FALSE(image.shared());
  EXPECT_FALSE(image.Create(probe_, visual, depth, 0, 7, true, &error));

  // Prepared memory is used when it is large enough, and left when not.
  x11::ImageMemory small(33 * 4 * 6);
  ASSERT_TRUE(image.Create(probe_, visual, depth, 33, 7, true, &error, &small)) << error;
  EXPECT_TRUE(image.shared());
  int shmid;
  char* address;
  EXPECT_TRUE(small.Take(33 * 4 * 6, &shmid, &address));
  shmctl(shmid, IPC_RMID, nullptr);
  shmdt(address);
  x11::ImageMemory large(33 * 4 * 7);
  ASSERT_TRUE(image.Create(probe_, visual, depth, 33, 7, true, &error, &large)) << error;
  EXPECT_TRUE(image.shared());
  EXPECT_FALSE(large.Take(1, &shmid, &address));

  // A fresh image is black; drawn on, Clear makes it black again.
  auto black = [&image] {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixels()[y * image.stride() + x] != 0) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(black());
  image.pixels()[3 * image.stride() + 5] = 0xFFFFFF;
  image.Clear();
  EXPECT_TRUE(black());
}

TEST_F(X11BackendTest, ExposedPartsAreShownAgain) {
  X11Backend& b = Open({});
  Screen screen;
  ASSERT_TRUE(screen.Reset(kWidth, kHeight, 24));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) screen.surface().Set(x, y, 0x00FF00);
  }
  b.Present(screen);
  ASSERT_TRUE(PixelBecomes(b.window(), 50, 50, 0x00FF00));
  Window cover = MakeWindow(40, 40, 60, 60, 0xFF0000, true);
  ASSERT_TRUE(PixelBecomes(root_, 50, 50, 0xFF0000));
  XDestroyWindow(probe_, cover);
  XSync(probe_, False);
  EXPECT_TRUE(PixelBecomes(b.window(), 50, 50, 0x00FF00));
}

TEST_F(X11BackendTest, ClearsAndLonePixelsDrawnByTheServerSurviveExposure) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    X11Options options;
    options.scale = scale;
    X11Backend& b = Open(options);
    Window w = b.window();
    // The program's own screen: exposures are answered from it at once.
    Screen& screen = TheScreen();
    ASSERT_TRUE(screen.Reset(b.screenWidth(), b.screenHeight(), 8));
    screen.systemPalette()[20] = PALETTEENTRY{255, 0, 0, 0};
    screen.PaletteChanged();
    auto setAll = [&](uint8_t slot) {
      for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) screen.surface().Set(x, y, slot);
      }
    };
    auto at = [&](int x, int y) { return PixelAt(w, x * scale, y * scale); };
    setAll(20);
    screen.MarkAllDirty();
    b.Present(screen);
    ASSERT_TRUE(Eventually([&] { return at(100, 100) == 0xFF0000u; }));

    // A fill of the whole screen, then a pixel alone in its tile.
    setAll(0);
    screen.MarkFilled(DirtyRect{0, 0, screen.width(), screen.height()}, 0);
    screen.surface().Set(7, 9, 20);
    screen.MarkPixel(7, 9, 20);
    b.Present(screen);
    ASSERT_TRUE(Eventually([&] { return at(100, 100) == 0u && at(7, 9) == 0xFF0000u; }));
    EXPECT_EQ(at(8, 9), 0u);

    // Covered and uncovered, the window is put together from the screen.
    Window cover = MakeWindow(0, 0, 200, 200, 0x00FF00, true);
    ASSERT_TRUE(PixelBecomes(root_, 7 * scale, 9 * scale, 0x00FF00));
    XDestroyWindow(probe_, cover);
    XSync(probe_, False);
    EXPECT_TRUE(Eventually([&] { return at(7, 9) == 0xFF0000u && at(20, 20) == 0u; }));
    EXPECT_EQ(at(100, 100), 0u);
    backend_.reset();
  }
}

}  // namespace
}  // namespace w16

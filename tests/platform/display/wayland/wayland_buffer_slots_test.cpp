#include "display/wayland/wayland_buffer_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace w16::wayland {
namespace {

// A frame of 70 x 37 pixels: cells (16 x 8) and regions (64 x 64) cut at
// its edges.
constexpr int kW = 70, kH = 37;

// A compositor as far as buffers go: it keeps the buffers it was given
// (the last `holds` of them) and its own copy of the surface, which takes
// only the damage of each commit from the buffer committed.
struct Compositor {
  size_t holds = 0;
  std::deque<int> held;
  std::vector<uint32_t> copy = std::vector<uint32_t>(size_t(kW) * kH, 0);

  void Commit(BufferSlots& slots, int slot, const std::vector<DirtyRect>& damage) {
    for (const DirtyRect& r : damage)
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          copy[size_t(y) * kW + x] = slots.pixels(slot)[size_t(y) * kW + x];
    held.push_back(slot);
    while (held.size() > holds) {
      slots.SetBusy(held.front(), false);
      held.pop_front();
    }
  }
};

// Draws a frame of random areas and lone pixels, in few colours so that
// much of it is as it was, straight into a buffer as the backend does and
// into one image that holds every frame (the truth).
struct Painter {
  std::vector<uint32_t> truth = std::vector<uint32_t>(size_t(kW) * kH, 0);
  std::mt19937 random{7};

  void Set(uint32_t* pixels, int x, int y) {
    truth[size_t(y) * kW + x] = pixels[size_t(y) * kW + x] = 1 + random() % 3;
  }
  void Area(BufferSlots& slots, uint32_t* pixels, const DirtyRect& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Set(pixels, x, y);
    if (random() % 2) {
      slots.Changed(r);
    } else {
      slots.Drawn(r);
    }
  }
  // The first frame is drawn whole, as the backend's first is.
  void Frame(BufferSlots& slots, uint32_t* pixels, bool first) {
    if (first) {
      Area(slots, pixels, DirtyRect{0, 0, kW, kH});
      return;
    }
    for (int i = int(random() % 3); i > 0; --i) {
      int x0 = int(random() % kW), y0 = int(random() % kH);
      int x1 = x0 + 1 + int(random() % (kW - x0)), y1 = y0 + 1 + int(random() % (kH - y0));
      Area(slots, pixels, DirtyRect{x0, y0, x1, y1});
    }
    for (int i = int(random() % 6); i > 0; --i) {
      int x = int(random() % kW), y = int(random() % kH);
      Set(pixels, x, y);
      slots.ChangedPixel(x, y);
    }
  }
};

// Frames drawn straight into the buffer each gets: the buffer committed and
// what the compositor made of the damage both show every frame exactly.
TEST(WaylandBufferSlots, EveryFrameCommittedAndItsDamageShowTheWholeFrame) {
  const struct {
    const char* what;
    size_t holds;
  } cases[] = {
      {"releasing each buffer as it takes it (one buffer serves)", 0},
      {"keeping the last buffer until the next comes (two alternate)", 1},
      {"keeping the last two (a third buffer is made)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<uint32_t>> memory(4, std::vector<uint32_t>(size_t(kW) * kH, 0xDEAD));
    BufferSlots slots;
    slots.Reset(kW, kH);
    slots.Add(memory[0].data());
    slots.Add(memory[1].data());
    Compositor compositor;
    compositor.holds = c.holds;
    Painter painter;
    std::vector<DirtyRect> damage;
    for (int frame = 1; frame <= 60; ++frame) {
      int slot = slots.Begin();
      if (slot < 0) {
        slot = slots.Add(memory[size_t(slots.size())].data());
        ASSERT_EQ(slots.Begin(), slot);
      }
      uint32_t* pixels = slots.pixels(slot);
      painter.Frame(slots, pixels, frame == 1);
      if (slots.Finish(&damage)) {
        ASSERT_TRUE(slots.busy(slot));
        EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + size_t(kW) * kH), painter.truth)
            << "buffer " << slot << " at frame " << frame;
        compositor.Commit(slots, slot, damage);
      }
      EXPECT_EQ(compositor.copy, painter.truth) << "the damage of frame " << frame;
    }
    EXPECT_EQ(slots.size(), int(c.holds) + 1 < 2 ? 2 : int(c.holds) + 1);
  }
}

// What the compositor is told: the cells' runs, one rectangle down rows of
// cells whose runs are alike, the lone pixels of a region as their box.
TEST(WaylandBufferSlots, DamageIsTheChangedCellsInFewRectangles) {
  const struct {
    const char* what;
    std::vector<DirtyRect> areas;
    std::vector<std::pair<int, int>> pixels;
    std::vector<DirtyRect> damage;
  } cases[] = {
      {"a tall strip is one rectangle", {{20, 3, 40, 37}}, {}, {{16, 0, 48, 37}}},
      {"two strips side by side stay two",
       {{0, 0, 10, 30}, {40, 0, 50, 30}},
       {},
       {{0, 0, 16, 32}, {32, 0, 64, 32}}},
      {"a step down starts a rectangle",
       {{0, 0, 16, 16}, {0, 16, 32, 24}},
       {},
       {{0, 0, 16, 16}, {0, 16, 32, 24}}},
      {"a row's runs merge only with the runs alike above",
       {{0, 0, 70, 8}, {0, 8, 16, 16}, {48, 8, 70, 16}},
       {},
       {{0, 0, 70, 8}, {0, 8, 16, 16}, {48, 8, 70, 16}}},
      {"lone pixels of a region go as their box, each region its own",
       {},
       {{3, 5}, {9, 30}, {66, 2}},
       {{3, 5, 10, 31}, {66, 2, 67, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> memory(size_t(kW) * kH);
    BufferSlots slots;
    slots.Reset(kW, kH);
    slots.Add(memory.data());
    std::vector<DirtyRect> damage;
    // The first frame: everything.
    ASSERT_EQ(slots.Begin(), 0);
    slots.Changed(DirtyRect{0, 0, kW, kH});
    ASSERT_TRUE(slots.Finish(&damage));
    EXPECT_EQ(damage, (std::vector<DirtyRect>{{0, 0, kW, kH}}));
    slots.SetBusy(0, false);
    ASSERT_EQ(slots.Begin(), 0);
    for (const DirtyRect& r : c.areas) slots.Changed(r);
    for (auto [x, y] : c.pixels) slots.ChangedPixel(x, y);
    ASSERT_TRUE(slots.Finish(&damage));
    EXPECT_EQ(damage, c.damage);
  }
}

// What a frame drew in another buffer than the last is compared with it:
// what it drew as it was is no change; a frame that changed nothing is not
// committed.
TEST(WaylandBufferSlots, WhatAFrameDrewAsItWasIsNoChange) {
  std::vector<uint32_t> a(size_t(kW) * kH, 5), b(size_t(kW) * kH, 5);
  BufferSlots slots;
  slots.Reset(kW, kH);
  slots.Add(a.data());
  slots.Add(b.data());
  std::vector<DirtyRect> damage;
  ASSERT_EQ(slots.Begin(), 0);
  slots.Drawn(DirtyRect{0, 0, kW, kH});
  ASSERT_TRUE(slots.Finish(&damage)) << "the first frame is all news";
  ASSERT_EQ(slots.Begin(), 1) << "the compositor holds buffer 0";
  b[size_t(20) * kW + 40] = 6;
  slots.Drawn(DirtyRect{0, 0, kW, kH});
  ASSERT_TRUE(slots.Finish(&damage));
  EXPECT_EQ(damage, (std::vector<DirtyRect>{{32, 16, 48, 24}}));
  slots.SetBusy(0, false);
  ASSERT_EQ(slots.Begin(), 0);
  EXPECT_EQ(a[size_t(20) * kW + 40], 6u) << "brought up to date";
  slots.Drawn(DirtyRect{0, 0, kW, kH});
  EXPECT_FALSE(slots.Finish(&damage));
  EXPECT_FALSE(slots.busy(0));
}

// Comparing that finds everything changed stops for the next 32 frames.
TEST(WaylandBufferSlots, ComparingStopsWhileItFindsTooLittleTheSame) {
  std::vector<uint32_t> a(size_t(kW) * kH), b(size_t(kW) * kH);
  BufferSlots slots;
  slots.Reset(kW, kH);
  slots.Add(a.data());
  slots.Add(b.data());
  std::vector<DirtyRect> damage;
  // Two buffers in turn, the compositor keeping the last: each frame
  // redraws everything, in a new colour (all changed) or not (the same).
  auto frame = [&](bool changes) {
    int slot = slots.Begin();
    EXPECT_GE(slot, 0);
    if (slot < 0) return size_t(0);
    if (changes) std::fill_n(slots.pixels(slot), size_t(kW) * kH, slots.pixels(slot)[0] + 1);
    slots.Drawn(DirtyRect{0, 0, kW, kH});
    bool committed = slots.Finish(&damage);
    if (committed) slots.SetBusy(1 - slot, false);
    return committed ? damage.size() : size_t(0);
  };
  frame(true);
  frame(true);  // compared: nothing the same, so the next are not
  for (int i = 0; i < 32; ++i) EXPECT_EQ(frame(false), 1u) << "frame " << i << " sent whole";
  EXPECT_EQ(frame(false), 0u) << "compared again, and nothing changed";
}

// Which buffer a frame gets: none while the compositor holds all; the last
// frame's own when it is back, so that nothing need be copied.
TEST(WaylandBufferSlots, TheLastFramesBufferWhenFreeNoneWhileAllAreHeld) {
  std::vector<uint32_t> a(size_t(kW) * kH), b(size_t(kW) * kH);
  BufferSlots slots;
  slots.Reset(kW, kH);
  slots.Add(a.data());
  slots.Add(b.data());
  std::vector<DirtyRect> damage;
  for (int slot : {0, 1}) {
    ASSERT_EQ(slots.Begin(), slot);
    slots.pixels(slot)[0] = 1 + uint32_t(slot);
    slots.Changed(DirtyRect{0, 0, kW, kH});
    ASSERT_TRUE(slots.Finish(&damage));
  }
  EXPECT_EQ(slots.Begin(), -1);
  slots.SetBusy(0, false);
  ASSERT_EQ(slots.Begin(), 0);
  EXPECT_FALSE(slots.Finish(&damage)) << "a frame that changed nothing";
  EXPECT_FALSE(slots.busy(0));
  slots.SetBusy(1, false);
  EXPECT_EQ(slots.Begin(), 1) << "the buffer holding the last frame";
}

}  // namespace
}  // namespace w16::wayland

// The two shared-memory buffers a surface shows, in turn. The compositor
// reads a buffer until it releases it, so a frame is drawn into whichever
// one it has given back; a single buffer attached again was never released.
// Each buffer keeps which cells of the frame (16 x 8 pixels, the frame planner's
// tiles and bands) changed since
// it was last shown, so it is brought up to date from the frame image by
// copying only those, and the compositor is told only those.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rect.h"

struct wl_buffer;
struct wl_shm;

namespace w16::wayland {

class Buffers {
 public:
  Buffers() = default;
  ~Buffers();
  Buffers(const Buffers&) = delete;
  Buffers& operator=(const Buffers&) = delete;

  // Two XRGB8888 buffers of width x height; false with a message.
  bool Create(wl_shm* shm, int width, int height, std::string* error);
  // Every buffer must take this area (screen pixels) from the frame image.
  void Changed(const DirtyRect& rect);
  // Every buffer must take this pixel (x, y) from the frame image: a lone
  // pixel is copied alone, and told to the compositor within the box of the
  // lone pixels of its 64 x 64 region.
  void ChangedPixel(int x, int y);
  // A released buffer brought up to date from image (width pixels a row),
  // with the areas copied in *shown; null while the compositor holds both.
  wl_buffer* Next(const uint32_t* image, std::vector<DirtyRect>* shown);

 private:
  struct Slot {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    bool busy = false;
    std::vector<uint8_t> stale;  // a cell changed since the buffer was last filled
    std::vector<uint32_t> lone;  // lone pixels changed since then, y << 16 | x
  };
  // Past this many lone pixels a buffer takes their cells instead.
  static constexpr size_t kMaxPixels = 65536;
  static constexpr int kRegionShift = 6;
  void AddPixelDamage(const Slot& s, std::vector<DirtyRect>* shown);
  std::vector<DirtyRect> regionBoxes_;  // working memory, a box a region
  static constexpr int kCellWidth = 16, kCellHeight = 8;
  Slot slots_[2];
  void* memory_ = nullptr;
  size_t size_ = 0;
  int width_ = 0, height_ = 0;
  int cellsX_ = 0, cellsY_ = 0;
};

}  // namespace w16::wayland

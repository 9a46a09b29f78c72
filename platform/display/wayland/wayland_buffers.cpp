#include "display/wayland/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace w16::wayland {

namespace {

const wl_buffer_listener kReleaseListener = {
    .release = [](void* data, wl_buffer*) { *static_cast<bool*>(data) = false; },
};

}  // namespace

Buffers::~Buffers() {
  for (Slot& s : slots_)
    if (s.buffer) wl_buffer_destroy(s.buffer);
  if (memory_) munmap(memory_, size_);
}

bool Buffers::Create(wl_shm* shm, int width, int height, std::string* error) {
  width_ = width;
  height_ = height;
  cellsX_ = (width + kCellWidth - 1) / kCellWidth;
  cellsY_ = (height + kCellHeight - 1) / kCellHeight;
  size_t one = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  size_ = one * 2;
  int fd = memfd_create("w16-frame", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    *error = std::string("cannot make the frame's shared memory: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    close(fd);
    *error = std::string("cannot map the frame's shared memory: ") + std::strerror(errno);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size_));
  for (int i = 0; i < 2; ++i) {
    Slot& s = slots_[i];
    s.pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory_) + one * i);
    s.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * i), width, height,
                                         width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(s.buffer, &kReleaseListener, &s.busy);
    s.stale.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_), 1);
  }
  wl_shm_pool_destroy(pool);
  close(fd);
  return true;
}

void Buffers::Changed(const DirtyRect& rect) {
  DirtyRect r = Intersect(rect, DirtyRect{0, 0, width_, height_});
  if (r.empty()) return;
  int x0 = r.left / kCellWidth, x1 = (r.right - 1) / kCellWidth;
  int y0 = r.top / kCellHeight, y1 = (r.bottom - 1) / kCellHeight;
  for (Slot& s : slots_) {
    for (int y = y0; y <= y1; ++y) {
      uint8_t* row = s.stale.data() + static_cast<size_t>(y) * static_cast<size_t>(cellsX_);
      std::fill(row + x0, row + x1 + 1, uint8_t{1});
    }
  }
}

void Buffers::ChangedPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  for (Slot& s : slots_) {
    if (s.lone.size() < kMaxPixels) {
      s.lone.push_back(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
    } else {
      s.stale[static_cast<size_t>(y / kCellHeight) * static_cast<size_t>(cellsX_) +
              static_cast<size_t>(x / kCellWidth)] = 1;
    }
  }
}

void Buffers::AddPixelDamage(const Slot& s, std::vector<DirtyRect>* shown) {
  int regionsX = (width_ >> kRegionShift) + 1, regionsY = (height_ >> kRegionShift) + 1;
  regionBoxes_.assign(static_cast<size_t>(regionsX) * static_cast<size_t>(regionsY), DirtyRect{});
  for (uint32_t p : s.lone) {
    int x = static_cast<int>(p & 0xFFFF), y = static_cast<int>(p >> 16);
    DirtyRect& box =
        regionBoxes_[static_cast<size_t>(y >> kRegionShift) * static_cast<size_t>(regionsX) +
                     static_cast<size_t>(x >> kRegionShift)];
    box = Union(box, DirtyRect{x, y, x + 1, y + 1});
  }
  for (const DirtyRect& box : regionBoxes_)
    if (!box.empty()) shown->push_back(box);
}

wl_buffer* Buffers::Next(const uint32_t* image, std::vector<DirtyRect>* shown) {
  shown->clear();
  for (Slot& s : slots_) {
    if (s.busy) continue;
    // Each row's runs of changed cells, copied and told as one rectangle.
    for (int cy = 0; cy < cellsY_; ++cy) {
      uint8_t* row = s.stale.data() + static_cast<size_t>(cy) * static_cast<size_t>(cellsX_);
      for (int cx = 0; cx < cellsX_;) {
        if (!row[cx]) {
          ++cx;
          continue;
        }
        int end = cx;
        while (end < cellsX_ && row[end]) row[end++] = 0;
        DirtyRect r{cx * kCellWidth, cy * kCellHeight, std::min(end * kCellWidth, width_),
                    std::min((cy + 1) * kCellHeight, height_)};
        for (int y = r.top; y < r.bottom; ++y) {
          size_t at =
              static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(r.left);
          std::memcpy(s.pixels + at, image + at, static_cast<size_t>(r.right - r.left) * 4);
        }
        shown->push_back(r);
        cx = end;
      }
    }
    for (uint32_t p : s.lone) {
      size_t at = static_cast<size_t>(p >> 16) * static_cast<size_t>(width_) + (p & 0xFFFF);
      s.pixels[at] = image[at];
    }
    AddPixelDamage(s, shown);
    s.lone.clear();
    s.busy = true;
    return s.buffer;
  }
  return nullptr;
}

}  // namespace w16::wayland

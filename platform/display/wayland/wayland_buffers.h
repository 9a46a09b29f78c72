// The shared-memory buffers a surface shows. The compositor reads a buffer
// until it releases it, so a frame is drawn into one it has given back
// (wayland_buffer_slots.h says which); two to begin with, a third and a
// fourth made when the compositor holds all there are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "display/wayland/wayland_buffer_slots.h"

struct wl_buffer;
struct wl_shm;

namespace w16::wayland {

class Buffers {
 public:
  Buffers() = default;
  ~Buffers();
  Buffers(const Buffers&) = delete;
  Buffers& operator=(const Buffers&) = delete;

  // XRGB8888 buffers of width x height; false with a message.
  bool Create(wl_shm* shm, int width, int height, std::string* error);
  // The pixels (width a row) the next frame is drawn into, holding the
  // last frame; null while the compositor holds every buffer there may be.
  uint32_t* Begin();
  // What the frame drew (wayland_buffer_slots.h): an area, perhaps much of
  // it as it was; an area known to have changed; a lone pixel.
  void Drawn(const DirtyRect& rect) { slots_.Drawn(rect); }
  void Changed(const DirtyRect& rect) { slots_.Changed(rect); }
  void ChangedPixel(int x, int y) { slots_.ChangedPixel(x, y); }
  // The buffer drawn since Begin, with what it changed in *damage; null
  // when it changed nothing (it is not to be committed).
  wl_buffer* Finish(std::vector<DirtyRect>* damage);

 private:
  struct Shm {
    Buffers* owner = nullptr;
    int slot = 0;
    wl_buffer* buffer = nullptr;
    void* memory = nullptr;
  };
  static constexpr int kMaxBuffers = 4;
  bool Add(std::string* error);
  static void Release(void* data, wl_buffer*);

  wl_shm* shm_ = nullptr;
  BufferSlots slots_;
  std::vector<std::unique_ptr<Shm>> shm_buffers_;
  int drawing_ = -1;
  size_t size_ = 0;  // bytes a buffer
  int width_ = 0, height_ = 0;
};

}  // namespace w16::wayland

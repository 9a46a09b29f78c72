/*
 * Gives each slot of BufferSlots its memory, shared with the compositor as a wl_buffer. A frame
 * goes through Begin, the drawing and its marks, then Finish; the slot becomes free again in
 * Release, which runs when the connection's events are dispatched.
 */
#include "display/wayland/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace w16::wayland {

// Has to run while the display is still connected, as wl_buffer_destroy uses the connection.
Buffers::~Buffers() {
  for (const std::unique_ptr<Shm>& b : shm_buffers_) {
    if (b->buffer) wl_buffer_destroy(b->buffer);
    if (b->memory) munmap(b->memory, size_);
  }
}

bool Buffers::Create(wl_shm* shm, int width, int height, std::string* error) {
  shm_ = shm;
  width_ = width;
  height_ = height;
  size_ = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  slots_.Reset(width, height);
  return Add(error) && Add(error);
}

void Buffers::Release(void* data, wl_buffer*) {
  auto* b = static_cast<Shm*>(data);
  b->owner->slots_.SetBusy(b->slot, false);
}

bool Buffers::Add(std::string* error) {
  static const wl_buffer_listener kReleaseListener = {.release = &Buffers::Release};
  int fd = memfd_create("w16-frame", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    *error = std::string("cannot make the frame's shared memory: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    *error = std::string("cannot map the frame's shared memory: ") + std::strerror(errno);
    return false;
  }
  auto b = std::make_unique<Shm>();
  b->owner = this;
  b->memory = memory;
  // The slot index is also the index in shm_buffers_, which Finish relies on; both lists grow
  // together here.
  b->slot = slots_.Add(static_cast<uint32_t*>(memory));
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size_));
  b->buffer =
      wl_shm_pool_create_buffer(pool, 0, width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888);
  wl_buffer_add_listener(b->buffer, &kReleaseListener, b.get());
  // The buffer keeps the pool's memory alive, and the mapping outlasts its descriptor, so both can
  // go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  shm_buffers_.push_back(std::move(b));
  return true;
}

uint32_t* Buffers::Begin() {
  drawing_ = slots_.Begin();
  if (drawing_ < 0 && slots_.size() < kMaxBuffers) {
    // A compositor that keeps what it shows until the next frame has come
    // may hold both while the next is drawn.
    std::string error;
    // The new slot is stale everywhere, so this second Begin copies the whole last frame into it.
    // If Add fails, the caller just gets null.
    if (Add(&error)) drawing_ = slots_.Begin();
  }
  return drawing_ >= 0 ? slots_.pixels(drawing_) : nullptr;
}

wl_buffer* Buffers::Finish(std::vector<DirtyRect>* damage) {
  int slot = drawing_;
  drawing_ = -1;
  // slots_.Finish has marked the slot busy, so the buffer returned must be committed, or no
  // release will free it.
  if (slot < 0 || !slots_.Finish(damage)) return nullptr;
  return shm_buffers_[static_cast<size_t>(slot)]->buffer;
}

}  // namespace w16::wayland

/*
 * Asks the compositor for one frame of an output and turns it into packed RGB bytes at the size
 * the caller wants. CopyOutput starts the capture and runs round trips, while the listener
 * callbacks fill a Copy on its stack. The buffer event allocates shared memory and requests the
 * copy into it, and a later ready or failed event ends the wait. Only then are the pixels read,
 * resampled and released.
 */
#include "display/wayland/wayland_screen_copy.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "display/x11/x11_grab_resample.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace w16::wayland {

namespace {

// State shared between CopyOutput and the callbacks, which reach it through the listener's data
// pointer. Either done or failed ends the wait; error is set wherever failed is.
struct Copy {
  wl_shm* shm = nullptr;
  uint32_t format = 0;
  int width = 0, height = 0, stride = 0;
  void* pixels = nullptr;
  size_t size = 0;
  wl_buffer* buffer = nullptr;
  bool yInvert = false;
  bool done = false, failed = false;
  std::string error;
};

Copy* Of(void* data) { return static_cast<Copy*>(data); }

void OnBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width,
              uint32_t height, uint32_t stride) {
  Copy* c = Of(data);
  c->format = format;
  c->width = static_cast<int>(width);
  c->height = static_cast<int>(height);
  c->stride = static_cast<int>(stride);
  // Widened before multiplying, so the product is not formed in 32 bits: 7680 bytes a row by 1080
  // rows gives 8294400.
  c->size = static_cast<size_t>(stride) * height;
  int fd = memfd_create("w16-screen-copy", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(c->size)) != 0) {
    if (fd >= 0) close(fd);
    c->failed = true;
    c->error = std::string("no memory for the copy: ") + std::strerror(errno);
    return;
  }
  c->pixels = mmap(nullptr, c->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (c->pixels == MAP_FAILED) {
    // Null rather than MAP_FAILED, since CopyOutput unmaps whatever is not null.
    c->pixels = nullptr;
    close(fd);
    c->failed = true;
    c->error = std::string("no memory for the copy: ") + std::strerror(errno);
    return;
  }
  wl_shm_pool* pool = wl_shm_create_pool(c->shm, fd, static_cast<int32_t>(c->size));
  c->buffer = wl_shm_pool_create_buffer(pool, 0, c->width, c->height, c->stride, format);
  // The buffer keeps the pool's memory alive and the mapping outlasts its descriptor, so both
  // handles can go before the compositor has written a pixel.
  wl_shm_pool_destroy(pool);
  close(fd);
  zwlr_screencopy_frame_v1_copy(frame, c->buffer);
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    .buffer = OnBuffer,
    .flags =
        [](void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
          Of(data)->yInvert = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
        },
    .ready = [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t,
                uint32_t) { Of(data)->done = true; },
    .failed =
        [](void* data, zwlr_screencopy_frame_v1*) {
          Of(data)->failed = true;
          Of(data)->error = "the compositor would not copy the output";
        },
    .damage = [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
    .buffer_done = [](void*, zwlr_screencopy_frame_v1*) {},
};

}  // namespace

bool CopyOutput(Client& client, const Output& output, int width, int height,
                std::vector<uint8_t>* rgb, std::string* error) {
  if (!client.screencopy) {
    *error = "the compositor has no screen copy (wlr-screencopy)";
    return false;
  }
  Copy c;
  c.shm = client.shm;
  zwlr_screencopy_frame_v1* frame =
      zwlr_screencopy_manager_v1_capture_output(client.screencopy, 0, output.output);
  zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &c);
  // One round trip may only bring the buffer event; ready follows once the compositor has filled
  // the buffer, so this repeats until an outcome is recorded.
  while (!c.done && !c.failed) {
    if (!client.Roundtrip()) {
      c.failed = true;
      c.error = "the compositor closed the connection";
    }
  }
  zwlr_screencopy_frame_v1_destroy(frame);
  x11::PixelFormat format;
  if (!c.failed) {
    // These formats hold red in the low byte: the word 0x00332211 has red 0x11 and blue 0x33.
    // Green sits in the same place in all four formats, so its mask is left alone.
    if (c.format == WL_SHM_FORMAT_XBGR8888 || c.format == WL_SHM_FORMAT_ABGR8888) {
      format.redMask = 0x0000FF;
      format.blueMask = 0xFF0000;
    } else if (c.format != WL_SHM_FORMAT_XRGB8888 && c.format != WL_SHM_FORMAT_ARGB8888) {
      c.failed = true;
      c.error = "the copy came in a pixel format w16 does not read";
    }
  }
  if (!c.failed) {
    rgb->assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    const auto* pixels = static_cast<const uint32_t*>(c.pixels);
    // The resampler steps through 32-bit words, not bytes: a stride of 7680 becomes 1920.
    ptrdiff_t stride = c.stride / 4;
    // An inverted copy has its bottom row first. Starting at the last row with a negative stride
    // reads it top down without moving any pixels.
    if (c.yInvert) {
      pixels += stride * (c.height - 1);
      stride = -stride;
    }
    x11::BandResampler resample(c.width, c.height, format, width, height, rgb->data());
    resample.Rows(pixels, stride, 0, 0, height);
  }
  // Failures after the capture began come through here too, so each resource is tested: a failure
  // may have come before it existed.
  if (c.buffer) wl_buffer_destroy(c.buffer);
  if (c.pixels) munmap(c.pixels, c.size);
  if (c.failed) *error = c.error;
  return !c.failed;
}

}  // namespace w16::wayland

/*
 * Feeds indexed frames to libcgif, whose output goes through a callback into a replacement file
 * that is committed only in Finish. Open builds the whole state in an Impl and stores it last, so
 * a non-null impl_ means a recording is under way. AddFrame may then be called repeatedly until
 * Finish or Abandon ends it. Without libcgif, a second set of methods takes over in which Open
 * reports the lack and nothing is recorded.
 */
#include "picture/gif_recorder_encoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef W16_HAVE_CGIF
#include <cgif.h>
#endif

#include "kernel/replacement_file.h"
#include "picture/output_path.h"

namespace w16 {

#ifdef W16_HAVE_CGIF

// Its address is handed to the encoder as the callback's context, so it must stay in one place on
// the heap; moving the owning pointer does not move it.
struct GifEncoder::Impl {
  std::string path;
  kernel::ReplacementFile replacement;
  FILE* file =
      nullptr;  // on a descriptor of its own, closed before the replacement is put in place
  CGIF* gif = nullptr;
  int width = 0, height = 0;
  int frames = 0;
  bool writeFailed = false;
  int writeErrno = 0;
  std::vector<uint8_t> palette;  // padded to two entries at least

  // Called by libcgif for each piece of output. errno is saved at once, because later calls could
  // overwrite it before Problem makes the message.
  static int Write(void* context, const uint8_t* data, const size_t size) {
    Impl* self = static_cast<Impl*>(context);
    if (std::fwrite(data, 1, size, self->file) == size) return 0;
    self->writeFailed = true;
    self->writeErrno = errno;
    return -1;
  }

  // A failed write is reported ahead of the encoder's code, since it is the underlying cause and
  // says more.
  std::string Problem(int result) const {
    if (writeFailed) return path + ": cannot write: " + std::strerror(writeErrno);
    return path + ": GIF encoder failed (code " + std::to_string(result) + ")";
  }

  // Closing the encoder can still write through the callback, so it must come before the file is
  // closed. Pointers are reset as they go, which lets this run after a partial Open or after
  // Finish has closed things itself.
  void Discard() {
    if (gif) cgif_close(gif);
    gif = nullptr;
    if (file) std::fclose(file);
    file = nullptr;
    replacement.Discard();
  }
};

GifEncoder::GifEncoder() = default;
GifEncoder::~GifEncoder() { Abandon(); }

bool GifEncoder::Open(const std::string& path, int width, int height, std::string* error) {
  Abandon();
  // GIF stores its width and height in 16 bits each.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    *error = path + ": a GIF cannot be " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->width = width;
  impl->height = height;
  std::string target;
  mode_t mode = 0;
  if (!ResolveOutputPath(path, &target, &mode, error) ||
      !impl->replacement.Begin(target, mode, error))
    return false;
  // The stream gets a duplicate descriptor, so that fclose later closes only the copy and the
  // replacement keeps its own for the commit.
  int fd = dup(impl->replacement.fd());
  impl->file = fd < 0 ? nullptr : fdopen(fd, "wb");
  // The message is made before close, which could change errno. A descriptor that fdopen did not
  // take over has to be closed by hand.
  if (!impl->file) {
    *error = path + ": cannot create: " + std::strerror(errno);
    if (fd >= 0) close(fd);
    impl->Discard();
    return false;
  }
  CGIF_Config config{};
  // No global colour table is needed, as each frame brings its own palette.
  config.attrFlags = CGIF_ATTR_IS_ANIMATED | CGIF_ATTR_NO_GLOBAL_TABLE;
  config.width = uint16_t(width);
  config.height = uint16_t(height);
  config.numLoops = CGIF_INFINITE_LOOP;
  config.pWriteFn = &Impl::Write;
  config.pContext = impl.get();
  impl->gif = cgif_newgif(&config);
  if (!impl->gif) {
    *error = impl->Problem(CGIF_ERROR);
    impl->Discard();
    return false;
  }
  // Reached only when each step has worked; the failures above leave impl_ null, as Abandon left
  // it.
  impl_ = std::move(impl);
  return true;
}

// Without an open recording this returns false and leaves error untouched.
bool GifEncoder::AddFrame(const uint8_t* indices, const uint8_t* palette, int entries,
                          int transparent, uint16_t delayCs, std::string* error) {
  if (!impl_) return false;
  impl_->palette.assign(palette, palette + entries * 3);
  // A palette of one entry, as in the recorder's filler frames, is padded with black to two.
  if (entries < 2) impl_->palette.resize(6, 0);
  CGIF_FrameConfig frame{};
  frame.pLocalPalette = impl_->palette.data();
  frame.numLocalPaletteEntries = uint16_t(impl_->palette.size() / 3);
  frame.pImageData = const_cast<uint8_t*>(indices);  // copied, never written
  frame.attrFlags = CGIF_FRAME_ATTR_USE_LOCAL_TABLE;
  if (transparent >= 0) {
    frame.attrFlags |= CGIF_FRAME_ATTR_HAS_SET_TRANS;
    frame.transIndex = uint8_t(transparent);
  }
  frame.genFlags = CGIF_FRAME_GEN_USE_DIFF_WINDOW;  // only the rectangle that changed is stored
  frame.delay = delayCs;
  int result = cgif_addframe(impl_->gif, &frame);
  if (result != CGIF_OK) {
    *error = impl_->Problem(result);
    return false;
  }
  ++impl_->frames;
  return true;
}

bool GifEncoder::Finish(std::string* error) {
  if (!impl_) {
    *error = "no recording is open";
    return false;
  }
  if (impl_->frames == 0) {
    *error = impl_->path + ": nothing was recorded";
    Abandon();
    return false;
  }
  // Closing may write the remaining output, so an error can first appear here. The pointer is
  // cleared so that Discard does not close the encoder twice.
  int result = cgif_close(impl_->gif);
  impl_->gif = nullptr;
  bool ok = result == CGIF_OK && !impl_->writeFailed;
  if (!ok) *error = impl_->Problem(result);
  // Pushes out buffered data, so that a full disk, for example, is noticed before the file is put
  // in place.
  if (ok && std::fflush(impl_->file) != 0) {
    ok = false;
    *error = impl_->path + ": cannot write: " + std::strerror(errno);
  }
  // The stream is closed whether or not something failed earlier, but only the first problem is
  // reported.
  if (std::fclose(impl_->file) != 0 && ok) {
    ok = false;
    *error = impl_->path + ": cannot write: " + std::strerror(errno);
  }
  impl_->file = nullptr;
  // The commit comes last, after encoding, flushing and closing have succeeded; otherwise Abandon
  // discards the replacement.
  if (ok) ok = impl_->replacement.Commit(error);
  Abandon();
  return ok;
}

void GifEncoder::Abandon() {
  if (impl_) impl_->Discard();
  impl_.reset();
}

#else  // built without libcgif

// Empty, but it has to be a complete type for the unique_ptr to be destroyed.
struct GifEncoder::Impl {};
GifEncoder::GifEncoder() = default;
GifEncoder::~GifEncoder() = default;

bool GifEncoder::Open(const std::string& path, int, int, std::string* error) {
  *error = path + ": cannot record GIFs: this build has no GIF encoder (libcgif was not found)";
  return false;
}
bool GifEncoder::AddFrame(const uint8_t*, const uint8_t*, int, int, uint16_t, std::string*) {
  return false;
}
bool GifEncoder::Finish(std::string* error) {
  *error = "no recording is open";
  return false;
}
void GifEncoder::Abandon() {}

#endif

}  // namespace w16

/*
 * Turns successive screen states into GIF frames. How long a frame lasts is known only when a
 * different one follows, so AddFrame captures into incoming_, compares it with pending_, and
 * writes pending_ with the time that has passed; Close writes the one still held. Without a
 * successful Open, AddFrame does nothing and Close fails. A failed write sets failed_, after which
 * no more frames are taken and Close abandons the file.
 */
#include "display/gif_recorder.h"

#include <algorithm>

#include "display/palette_reduce.h"

namespace w16 {

bool GifRecorder::Open(const std::string& path, int width, int height, std::string* error) {
  open_ = failed_ = havePending_ = false;
  error_.clear();
  lastScreen_ = nullptr;
  if (!encoder_.Open(path, width, height, &error_)) {
    if (error) *error = error_;
    return false;
  }
  open_ = true;
  width_ = width;
  height_ = height;
  return true;
}

void GifRecorder::Capture(const Screen& screen, Frame* frame) const {
  const Surface& s = screen.surface();
  frame->depth = s.empty() ? 8 : s.depth();
  int w = s.empty() ? 0 : std::min(width_, s.width()), h = s.empty() ? 0 : std::min(height_, s.height());
  size_t count = size_t(width_) * height_;
  if (frame->depth == 8) {
    // Frame objects are reused and operator== compares every member, so what the other depth left
    // behind is emptied here and zeroed below.
    frame->colours.clear();
    frame->indices.assign(count, 0);
    for (int y = 0; y < h; ++y) std::copy_n(s.row8(y), w, &frame->indices[size_t(y) * width_]);
    for (size_t i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = screen.systemPalette()[i];
      frame->palette[i * 3] = e.peRed, frame->palette[i * 3 + 1] = e.peGreen, frame->palette[i * 3 + 2] = e.peBlue;
    }
    // Padding shows black whatever slot 0 holds.
    if (w < width_ || h < height_) frame->palette[0] = frame->palette[1] = frame->palette[2] = 0;
  } else {
    frame->indices.clear();
    frame->palette.fill(0);
    frame->colours.assign(count, 0);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = s.row32(y);
      uint32_t* out = &frame->colours[size_t(y) * width_];
      // Drops the top byte, so pixels that differ only there compare equal.
      for (int x = 0; x < w; ++x) out[x] = row[x] & 0xFFFFFF;
    }
  }
}

void GifRecorder::AddFrame(const Screen& screen, uint32_t timeMs) {
  if (!open_ || failed_) return;
  // Nothing drawn since the last look means the same frame.
  if (havePending_ && &screen == lastScreen_ && screen.changeCount() == lastChangeCount_) return;
  lastScreen_ = &screen;
  lastChangeCount_ = screen.changeCount();
  if (!havePending_) {
    Capture(screen, &pending_);
    timeline_.Start(timeMs);
    havePending_ = true;
    return;
  }
  Capture(screen, &incoming_);
  // The timeline is not advanced here, so this time still counts towards the pending frame.
  if (incoming_ == pending_) return;  // drawn, but nothing changed
  uint32_t delay = 0;
  // When Advance returns false, the pending frame is dropped unwritten and the incoming one takes
  // its place.
  if (timeline_.Advance(timeMs, &delay)) Write(pending_, delay);
  std::swap(pending_, incoming_);
}

void GifRecorder::Write(const Frame& frame, uint32_t delayCs) {
  const uint8_t* indices = frame.indices.data();
  const uint8_t* palette = frame.palette.data();
  int entries = 256;
  std::vector<uint8_t> chosen;
  if (frame.depth != 8) {
    rgb_.resize(frame.colours.size() * 3);
    for (size_t i = 0; i < frame.colours.size(); ++i) {
      rgb_[i * 3] = uint8_t(frame.colours[i] >> 16);
      rgb_[i * 3 + 1] = uint8_t(frame.colours[i] >> 8);
      rgb_[i * 3 + 2] = uint8_t(frame.colours[i]);
    }
    std::vector<PaletteColour> colours = ReducePalette(rgb_.data(), frame.colours.size(), 256);
    indexed_.resize(frame.colours.size());
    DitherToPalette(rgb_.data(), width_, height_, colours, indexed_.data(), width_);
    for (const PaletteColour& c : colours) chosen.insert(chosen.end(), {c.r, c.g, c.b});
    indices = indexed_.data();
    palette = chosen.data();
    entries = int(colours.size());
  }
  // A delay beyond what one frame can hold is carried by repeats of it.
  do {
    // A delay of 70000 is written as 65535 and then 4465; a delay of 0 still writes the frame
    // once.
    uint16_t part = uint16_t(std::min<uint32_t>(delayCs, 65535));
    if (!encoder_.AddFrame(indices, palette, entries, part, &error_)) {
      failed_ = true;
      return;
    }
    delayCs -= part;
  } while (delayCs > 0);
}

bool GifRecorder::Close(uint32_t endTimeMs) {
  if (!open_) {
    error_ = "no recording is open";
    return false;
  }
  open_ = false;
  // This write can itself set failed_, so the flag is tested again below.
  if (havePending_ && !failed_) Write(pending_, timeline_.Finish(endTimeMs));
  havePending_ = false;
  pending_ = incoming_ = Frame{};
  if (failed_) {
    encoder_.Abandon();
    return false;
  }
  return encoder_.Finish(&error_);
}

}  // namespace w16

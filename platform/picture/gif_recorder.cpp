/*
 * Turns captured screens into the frames of a GIF. AddFrame holds the latest distinct capture in
 * pending_, because its delay is known only when a different one arrives or Close ends the
 * recording; Write then hands it to encoder_. Write compares it with shown_, the colours written
 * last, and marks unchanged pixels transparent where a palette slot is free for that. An encoder
 * failure sets failed_, after which AddFrame does nothing and Close returns false until Open
 * starts afresh.
 */
#include "picture/gif_recorder.h"

#include <algorithm>

#include "picture/palette_reduce.h"

namespace w16 {

bool GifRecorder::Open(const std::string& path, int width, int height, std::string* error) {
  open_ = failed_ = havePending_ = haveShown_ = false;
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

// The frame is width_ by height_ whatever the screen's size: a larger surface is cropped at the
// right and bottom, a smaller one padded. Frames are reused, so the pixel buffer of the other
// depth is cleared to leave no old contents in it.
void GifRecorder::Capture(const Screen& screen, Frame* frame) const {
  const Surface& s = screen.surface();
  frame->depth = s.empty() ? 8 : s.depth();
  int w = s.empty() ? 0 : std::min(width_, s.width()),
      h = s.empty() ? 0 : std::min(height_, s.height());
  size_t count = size_t(width_) * height_;
  if (frame->depth == 8) {
    frame->colours.clear();
    frame->indices.assign(count, 0);  // padding: slot 0 is the static black
    for (int y = 0; y < h; ++y) std::copy_n(s.row8(y), w, &frame->indices[size_t(y) * width_]);
    for (size_t i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = screen.systemPalette()[i];
      frame->palette[i * 3] = e.peRed, frame->palette[i * 3 + 1] = e.peGreen,
                         frame->palette[i * 3 + 2] = e.peBlue;
    }
  } else {
    frame->indices.clear();
    frame->palette.fill(0);
    frame->colours.assign(count, 0);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = s.row32(y);
      uint32_t* out = &frame->colours[size_t(y) * width_];
      // Drops the top byte, so the result compares directly with the 0xRRGGBB values Write builds
      // from a palette.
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
  if (incoming_ == pending_) return;  // drawn, but nothing changed
  uint32_t delay = 0;
  // If Advance returns false, pending_ is not written and the newer capture takes its place.
  if (timeline_.Advance(timeMs, &delay)) Write(pending_, delay);
  std::swap(pending_, incoming_);
  if (failed_) pending_ = incoming_ = Frame{};
}

void GifRecorder::LetGo() {
  // At once, not when the run ends: the unfinished file would hold its
  // space on the disk all that time, failing other writes there too.
  failed_ = true;
  encoder_.Abandon();
  havePending_ = haveShown_ = false;
  shown_ = colours_ = {};
  changed_ = indexed_ = rgb_ = changedRgb_ = {};
}

void GifRecorder::Write(const Frame& frame, uint32_t delayCs) {
  size_t count = size_t(width_) * height_;
  if (frame.depth == 8) {
    colours_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* c = &frame.palette[size_t(frame.indices[i]) * 3];
      colours_[i] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
  } else {
    colours_ = frame.colours;
  }
  changed_.resize(count);
  // Colours are compared, not indices: a palette change alone can alter a pixel, and two slots may
  // hold the same colour. The first frame counts as changed throughout.
  for (size_t i = 0; i < count; ++i) changed_[i] = !haveShown_ || colours_[i] != shown_[i];

  std::vector<uint8_t> palette;
  int transparent = -1;
  if (frame.depth == 8) {
    transparent = IndexChanged(frame);
    palette.assign(frame.palette.begin(), frame.palette.end());
  } else {
    transparent = QuantiseChanged(frame, &palette);
  }
  uint16_t part = uint16_t(std::min<uint32_t>(delayCs, 65535));
  if (!encoder_.AddFrame(indexed_.data(), palette.data(), int(palette.size() / 3), transparent,
                         part, &error_)) {
    LetGo();
    return;
  }
  // Taken over only after the encoder accepted the frame, since the next comparison must be
  // against what was written.
  std::swap(shown_, colours_);
  haveShown_ = true;
  // A delay beyond what one frame can hold goes on in frames that change nothing.
  std::fill(indexed_.begin(), indexed_.end(), 0);
  const uint8_t black[3] = {0, 0, 0};
  // A delay of 150000 is written as 65535, 65535 and 18930. part never exceeds delayCs, so the
  // unsigned subtraction cannot wrap.
  for (delayCs -= part; delayCs > 0; delayCs -= part) {
    part = uint16_t(std::min<uint32_t>(delayCs, 65535));
    if (!encoder_.AddFrame(indexed_.data(), black, 1, 0, part, &error_)) {
      LetGo();
      return;
    }
  }
}

int GifRecorder::IndexChanged(const Frame& frame) {
  // Any slot that no changed pixel uses can stand for "unchanged".
  std::array<bool, 256> used{};
  for (size_t i = 0; i < changed_.size(); ++i) {
    if (changed_[i]) used[frame.indices[i]] = true;
  }
  auto spare = std::find(used.begin(), used.end(), false);
  // With changed pixels in slots 0, 1 and 3 this gives 2. If they use all 256, -1 makes the loop
  // below write the real index of unchanged pixels too.
  int transparent = spare == used.end() ? -1 : int(spare - used.begin());
  indexed_.resize(changed_.size());
  for (size_t i = 0; i < changed_.size(); ++i) {
    indexed_[i] = changed_[i] || transparent < 0 ? frame.indices[i] : uint8_t(transparent);
  }
  return transparent;
}

int GifRecorder::QuantiseChanged(const Frame& frame, std::vector<uint8_t>* palette) {
  size_t count = frame.colours.size();
  rgb_.resize(count * 3);
  changedRgb_.clear();
  for (size_t i = 0; i < count; ++i) {
    uint8_t c[3] = {uint8_t(frame.colours[i] >> 16), uint8_t(frame.colours[i] >> 8),
                    uint8_t(frame.colours[i])};
    std::copy_n(c, 3, &rgb_[i * 3]);
    if (changed_[i]) changedRgb_.insert(changedRgb_.end(), c, c + 3);
  }
  // 255 colours for the changed pixels and one more for the rest.
  std::vector<PaletteColour> colours =
      ReducePalette(changedRgb_.data(), changedRgb_.size() / 3, 255);
  if (colours.empty()) colours.push_back(PaletteColour{});
  // At most 255 colours are asked for, so this index is at most 255 and fits a byte; the black
  // entry appended last gives it its place in the palette.
  int transparent = int(colours.size());
  indexed_.assign(count, uint8_t(transparent));
  DitherToPalette(rgb_.data(), width_, height_, colours, indexed_.data(), width_, changed_.data());
  palette->clear();
  for (const PaletteColour& c : colours) palette->insert(palette->end(), {c.r, c.g, c.b});
  palette->insert(palette->end(), {0, 0, 0});
  return transparent;
}

bool GifRecorder::Close(uint32_t endTimeMs) {
  if (!open_) {
    error_ = "no recording is open";
    return false;
  }
  open_ = false;
  // The last frame has no successor, so the end time gives its delay. This write can fail as well,
  // which is why failed_ is tested after it.
  if (havePending_ && !failed_) Write(pending_, timeline_.Finish(endTimeMs));
  havePending_ = haveShown_ = false;
  pending_ = incoming_ = Frame{};
  shown_ = colours_ = {};
  if (failed_) {
    encoder_.Abandon();
    return false;
  }
  return encoder_.Finish(&error_);
}

}  // namespace w16

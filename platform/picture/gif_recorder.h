// Records the screen as an animated GIF, one frame whenever it has changed.
// Each frame stores only the pixels that changed, the rest transparent.
// Depth 8 frames carry the system palette exactly; depth 24 frames get a
// palette of their own for the changed pixels (median cut) and are dithered
// onto it. Only the latest frames are held, so memory stays the same however
// long it runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/screen.h"
#include "picture/gif_recorder_encoder.h"
#include "picture/gif_recorder_timeline.h"

namespace w16 {

class GifRecorder {
 public:
  // Frames are width x height: a screen of another size is cropped or
  // padded with black at the right and bottom.
  bool Open(const std::string& path, int width, int height, std::string* error);
  // The screen as it is at timeMs (ms, never decreasing).
  void AddFrame(const Screen& screen, uint32_t timeMs);
  // Writes the last frame, shown until endTimeMs, and puts the file in place.
  // On failure error() says why and no file is left.
  bool Close(uint32_t endTimeMs);

  bool isOpen() const { return open_; }
  // A write failed: nothing more is recorded, and Close reports why.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    int depth = 8;
    std::vector<uint8_t> indices;  // depth 8
    std::array<uint8_t, 768> palette{};
    std::vector<uint32_t> colours;  // depth 24, 0x00RRGGBB
    bool operator==(const Frame&) const = default;
  };
  void Capture(const Screen& screen, Frame* frame) const;
  void Write(const Frame& frame, uint32_t delayCs);
  // Gives up a recording that could not be written, file and memory.
  void LetGo();
  int IndexChanged(const Frame& frame);  // returns the transparent index or -1
  int QuantiseChanged(const Frame& frame, std::vector<uint8_t>* palette);

  GifEncoder encoder_;
  GifTimeline timeline_;
  bool open_ = false;
  bool failed_ = false;
  std::string error_;
  int width_ = 0, height_ = 0;
  bool havePending_ = false;
  Frame pending_, incoming_;
  const Screen* lastScreen_ = nullptr;
  uint64_t lastChangeCount_ = 0;
  std::vector<uint32_t> shown_;  // each pixel's colour as last written, before dithering
  bool haveShown_ = false;
  std::vector<uint32_t> colours_;  // scratch: the frame being written, as colours
  std::vector<uint8_t> changed_, indexed_, rgb_, changedRgb_;
};

}  // namespace w16

// Records the screen as an animated GIF, one frame whenever it has changed.
// Depth 8 frames carry the system palette exactly; depth 24 frames get a
// palette of their own (median cut) and are dithered onto it. Only the
// latest frame is held, so memory stays the same however long it runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/gif_recorder_encoder.h"
#include "display/gif_recorder_timeline.h"
#include "display/screen.h"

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
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    int depth = 8;
    std::vector<uint8_t> indices;   // depth 8
    std::array<uint8_t, 768> palette{};
    std::vector<uint32_t> colours;  // depth 24, 0x00RRGGBB
    bool operator==(const Frame&) const = default;
  };
  void Capture(const Screen& screen, Frame* frame) const;
  void Write(const Frame& frame, uint32_t delayCs);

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
  std::vector<uint8_t> rgb_, indexed_;  // scratch for depth 24 frames
};

}  // namespace w16

// Writes indexed frames to an animated GIF that loops forever. The file
// appears when complete, never in part (kernel/replacement_file.h), and only
// where a regular file or nothing was (picture/output_path.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace w16 {

class GifEncoder {
 public:
  GifEncoder();
  ~GifEncoder();  // an encoder not finished is abandoned, leaving no file
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  bool Open(const std::string& path, int width, int height, std::string* error);
  // A width x height frame of palette indices; palette holds entries RGB
  // triples (1 to 256). Pixels of index transparent (unless it is -1) keep
  // what the frame before showed. The delay is in hundredths of a second.
  bool AddFrame(const uint8_t* indices, const uint8_t* palette, int entries, int transparent,
                uint16_t delayCs, std::string* error);
  bool Finish(std::string* error);
  void Abandon();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace w16

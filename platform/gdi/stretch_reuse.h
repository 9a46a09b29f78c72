// The last stretch result, kept so that the same source stretched again the
// same way (the shrinking effects lay one snapshot down two or four times)
// is laid down from it instead of being combined again. It holds the
// combined source pixels of each destination pixel, before the raster
// operation, so a copy and an inverted copy share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/screen_tiles.h"
#include "core/surface.h"

namespace w16::gdi {

// Everything the combined pixels depend on. The source's stamp moves on with
// every write to it and every new allocation, so a key that matches names
// the same pixels.
struct StretchKey {
  Surface::Stamp source;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;  // on the source surface
  int width = 0, height = 0;
  int16_t mode = 0;
  DirtyRect area;  // the destination pixels whose source is on the surface, relative to the corner
  bool operator==(const StretchKey&) const = default;
};

class StretchReuse {
 public:
  // The kept result for key, null when none is: row key.area.top first,
  // each row from column key.area.left, stride() bytes apart.
  const uint8_t* Find(const StretchKey& key) const {
    return valid_ && key == key_ ? data_.get() : nullptr;
  }
  // Memory for a new result of key, forgetting the old one; the caller fills
  // every row of key.area and then calls Filled. Null when the result would
  // take more than limit bytes (the buffer is then freed) or the memory
  // cannot be had.
  uint8_t* Begin(const StretchKey& key, int bytesPerPixel, size_t limit);
  void Filled() { valid_ = true; }
  ptrdiff_t stride() const { return stride_; }
  size_t capacity() const { return capacity_; }

 private:
  StretchKey key_;
  bool valid_ = false;
  std::unique_ptr<uint8_t[]> data_;
  size_t capacity_ = 0;
  ptrdiff_t stride_ = 0;
};

// The one kept result, bounded by one screen's worth of pixels.
StretchReuse& LastStretch();

}  // namespace w16::gdi

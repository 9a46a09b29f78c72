#include "gdi/stretch_reuse.h"

#include <new>

namespace w16::gdi {

uint8_t* StretchReuse::Begin(const StretchKey& key, int bytesPerPixel, size_t limit) {
  valid_ = false;
  size_t rowBytes = static_cast<size_t>(key.area.right - key.area.left) * bytesPerPixel;
  size_t bytes = rowBytes * static_cast<size_t>(key.area.bottom - key.area.top);
  // A buffer past the limit (kept from a larger screen) goes as well, so
  // that no more than one screen's worth stays held.
  if (bytes > limit || capacity_ > limit) {
    data_.reset();
    capacity_ = 0;
    if (bytes > limit) return nullptr;
  }
  if (bytes > capacity_) {
    data_.reset(new (std::nothrow) uint8_t[bytes]);
    capacity_ = data_ ? bytes : 0;
    if (!data_) return nullptr;
  }
  key_ = key;
  stride_ = static_cast<ptrdiff_t>(rowBytes);
  return data_.get();
}

StretchReuse& LastStretch() {
  static StretchReuse reuse;
  return reuse;
}

}  // namespace w16::gdi

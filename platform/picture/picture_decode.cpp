/*
 * Picks a decoder by the first bytes of the data and hands it a pixel limit worked out from the
 * target screen. The output is cleared before decoding and again after a failure, so a decoder
 * that stops half way leaves no partial picture.
 */
#include "picture/picture_decode.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_decoders.h"

namespace w16 {

long long MaxPicturePixels(PictureTarget target) {
  constexpr long long kFloor = 4096LL * 4096, kCeiling = 8192LL * 8192;
  // Widened before multiplying; a negative side counts as zero. 1920 x 1080 gives 2073600, and 16
  // times that, 33177600, lies between the two limits.
  long long screen =
      std::max(0LL, static_cast<long long>(target.width)) * std::max(0, target.height);
  return std::clamp(16 * screen, kFloor, kCeiling);
}

std::string TooLarge(long long width, long long height, long long maxPixels) {
  return "picture too large (" + std::to_string(width) + "x" + std::to_string(height) +
         ", more than " + std::to_string(maxPixels) + " pixels)";
}

bool DecodePicture(const uint8_t* data, size_t size, PictureTarget target, RgbImage* out,
                   std::string* reason) {
  *out = RgbImage{};
  long long maxPixels = MaxPicturePixels(target);
  // The length is tested first, so memcmp never reads past short data.
  auto starts = [&](const char* magic, size_t n) {
    return size >= n && std::memcmp(data, magic, n) == 0;
  };
  bool ok;
  if (starts("\x89PNG\r\n\x1a\n", 8))
    ok = DecodePng(data, size, maxPixels, out, reason);
  else if (starts("\xff\xd8\xff", 3))
    ok = DecodeJpeg(data, size, target, maxPixels, out, reason);
  else if (starts("BM", 2))
    ok = DecodeBmp(data, size, maxPixels, out, reason);
  else {
    *reason = "not a PNG, JPEG or BMP picture";
    ok = false;
  }
  if (!ok) *out = RgbImage{};
  return ok;
}

}  // namespace w16

// Picture decoding and fitting on any bytes: a picture decoded is whole and
// within the limit for its screen, and fits any screen without fault.
#include <cstdlib>

#include "picture/picture_decode.h"
#include "picture/picture_scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (w16::PictureTarget screen : {w16::PictureTarget{64, 48}, w16::PictureTarget{}}) {
    w16::RgbImage picture;
    std::string reason;
    if (!w16::DecodePicture(data, size, screen, &picture, &reason)) {
      if (reason.empty() || !picture.rgb.empty()) std::abort();
      continue;
    }
    long long pixels = static_cast<long long>(picture.width) * picture.height;
    if (picture.empty() || pixels > w16::MaxPicturePixels(screen) ||
        picture.rgb.size() != size_t(pixels) * 3)
      std::abort();
    if (pixels <= 1 << 20) {
      w16::RgbImage fitted = w16::ScaleToCover(picture, 37, 23);
      if (fitted.rgb.size() != 37u * 23 * 3) std::abort();
    }
  }
  return 0;
}

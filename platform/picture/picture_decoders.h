// The decoder for each picture format, behind DecodePicture. Each checks the
// size the picture claims against maxPixels before it decodes its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/picture.h"
#include "picture/picture_decode.h"

namespace w16 {

bool DecodePng(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
               std::string* reason);
bool DecodeJpeg(const uint8_t* data, size_t size, PictureTarget target, long long maxPixels,
                RgbImage* out, std::string* reason);
bool DecodeBmp(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
               std::string* reason);

// "picture too large (WxH, more than N pixels)"
std::string TooLarge(long long width, long long height, long long maxPixels);

}  // namespace w16

// Decoding desktop pictures: a 4000x3000 photo-like JPEG at full size and
// for the screens it is reduced for, and a PNG of the same picture.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "picture/picture_decode.h"

namespace {

// Encodes one synthetic picture as JPEG and as PNG in memory, then times decoding those bytes for
// the screen size given in the benchmark arguments. Jpeg and Png each encode on first use and keep
// the result in a function-local static. Their bytes are passed as an argument to Decode, so the
// encoding is finished before its timed loop starts.
constexpr int kWidth = 4000, kHeight = 3000;

std::vector<uint8_t> PhotoLike() {
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      // Red is a smooth wave from 28 to 228, green changes from pixel to pixel, and blue climbs
      // from 0 to 254 down the picture.
      p[0] = uint8_t(128 + 100 * std::sin(x * 0.01) * std::cos(y * 0.013));
      p[1] = uint8_t((x ^ y) & 0xFF);
      p[2] = uint8_t(y * 255 / kHeight);
    }
  return rgb;
}

const std::vector<uint8_t>& Jpeg() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> rgb = PhotoLike();
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, the library allocates one and enlarges it as needed. Pointer and size
    // are final only after jpeg_finish_compress, and the caller must free the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = &rgb[size_t(info.next_scanline) * kWidth * 3];
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
  }();
  return bytes;
}

const std::vector<uint8_t>& Png() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> rgb = PhotoLike();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = kHeight;
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no memory to write to, this call only reports the size needed; the second one writes
    // the file and updates size to the bytes used.
    png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
  }();
  return bytes;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  w16::PictureTarget screen{int(state.range(0)), int(state.range(1))};
  for (auto _ : state) {
    // A new picture and reason for each pass, so no pixel buffer carries over and allocating it
    // counts towards the time.
    w16::RgbImage picture;
    std::string reason;
    if (!w16::DecodePicture(bytes.data(), bytes.size(), screen, &picture, &reason))
      state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(picture.rgb.data());
  }
}

void BM_DecodeJpeg4000x3000(benchmark::State& state) { Decode(state, Jpeg()); }
void BM_DecodePng4000x3000(benchmark::State& state) { Decode(state, Png()); }

}  // namespace

// 0x0: no screen known, so full size, as for 3840x2160, which half would not
// cover; 1920x1080 takes half (2000x1500), 640x480 a quarter (1000x750).
BENCHMARK(BM_DecodeJpeg4000x3000)
    ->ArgNames({"w", "h"})
    ->Args({0, 0})
    ->Args({3840, 2160})
    ->Args({1920, 1080})
    ->Args({640, 480})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng4000x3000)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

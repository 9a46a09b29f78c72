// Desktop pictures and recordings at common screen sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "display/x11/x11_grab_resample.h"
#include "picture/builtin_picture.h"
#include "picture/gif_recorder.h"
#include "picture/palette_reduce.h"
#include "picture/picture_show.h"

namespace {

// Times building, showing, palette-reducing, dithering, resampling and recording pictures. Hash
// feeds Noise, Noise feeds PhotoLike, and Picture keeps finished inputs so that benchmarks asking
// for the same kind and size share one copy. Inputs are made before the timed loop; what stands
// inside the loop is measured. The hash uses wrapping unsigned arithmetic and no random state, so
// a given size yields the same photo-like pixels on every run.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// Value noise in 0..65535 at (x, y) for a lattice of cell pixels.
int Noise(int x, int y, int cell, uint32_t seed) {
  int cx = x / cell, cy = y / cell, fx = x % cell, fy = y % cell;
  auto v = [&](int i, int j) { return int(Hash(uint32_t(cx + i), uint32_t(cy + j), seed) >> 16); };
  // Blends the corners along x, then the two results along y. Corner values are below 65536, so
  // the products fit an int while cell is at most 32768.
  int top = v(0, 0) + (v(1, 0) - v(0, 0)) * fx / cell;
  int bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * fx / cell;
  return top + (bottom - top) * fy / cell;
}

// A picture with the colour statistics of a photograph: broad smooth areas of
// many hues, finer detail on top, and a little grain on every pixel.
w16::RgbImage PhotoLike(int width, int height) {
  w16::RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        int v = 0, weight = 0;
        // Cells shrink to a third as the weight halves: at width 1920 they start 480, 160, 53 with
        // weights 8, 4, 2. A width under 8 would run no octave and leave weight zero for the
        // division below.
        for (int octave = 0, cell = width / 4, w = 8; octave < 5 && cell > 1;
             ++octave, cell /= 3, w /= 2) {
          v += Noise(x, y, cell, uint32_t(octave * 3 + c)) * w;
          weight += w;
        }
        int grain = int(Hash(uint32_t(x), uint32_t(y), 99u + uint32_t(c)) % 9) - 4;
        // Stretches the contrast about middle grey: 32768 gives 150 - 22 = 128, while the extremes
        // land at -22 and 277 before grain and need the clamp.
        p[c] = uint8_t(std::clamp(v / weight * 300 / 65536 - 22 + grain, 0, 255));
      }
    }
  }
  return image;
}

// Made on first request and kept until exit. Inserting into a map does not move its elements, so
// references returned earlier stay valid.
const w16::RgbImage& Picture(int kind, int width, int height) {
  static std::map<std::tuple<int, int, int>, w16::RgbImage> made;
  auto key = std::make_tuple(kind, width, height);
  auto it = made.find(key);
  if (it == made.end()) {
    it = made.emplace(key, kind == 0 ? w16::BuiltInDesktopPicture(width, height)
                                     : PhotoLike(width, height))
             .first;
  }
  return it->second;
}

void BM_BuiltInPicture1080p(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(w16::BuiltInDesktopPicture(1920, 1080));
}
BENCHMARK(BM_BuiltInPicture1080p)->Unit(benchmark::kMillisecond);

// Args: picture (0 built-in, 1 photo-like), width, height.
void BM_ShowPictureDepth8(benchmark::State& state) {
  int width = int(state.range(1)), height = int(state.range(2));
  const w16::RgbImage& picture = Picture(int(state.range(0)), width, height);
  w16::Screen screen;
  screen.Reset(width, height, 8);
  for (auto _ : state) w16::ShowPictureOnScreen(picture, screen);
}
BENCHMARK(BM_ShowPictureDepth8)
    ->ArgNames({"photo", "w", "h"})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Args({1, 3840, 2160})
    ->Unit(benchmark::kMillisecond);

void BM_ReducePalette(benchmark::State& state) {
  int width = int(state.range(1)), height = int(state.range(2));
  const w16::RgbImage& picture = Picture(int(state.range(0)), width, height);
  for (auto _ : state)
    benchmark::DoNotOptimize(w16::ReducePalette(picture.rgb.data(), size_t(width) * height, 236));
}
BENCHMARK(BM_ReducePalette)
    ->ArgNames({"photo", "w", "h"})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

void BM_DitherToPalette(benchmark::State& state) {
  int width = int(state.range(1)), height = int(state.range(2));
  const w16::RgbImage& picture = Picture(int(state.range(0)), width, height);
  // Reduced once, ahead of the loop, so the dithering is timed alone.
  std::vector<w16::PaletteColour> palette =
      w16::ReducePalette(picture.rgb.data(), size_t(width) * height, 256);
  std::vector<uint8_t> indices(size_t(width) * height);
  for (auto _ : state)
    w16::DitherToPalette(picture.rgb.data(), width, height, palette, indices.data(), width);
}
BENCHMARK(BM_DitherToPalette)
    ->ArgNames({"photo", "w", "h"})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

// The desktop grab's resample: 32-bit X pixels of the desktop (Args) to RGB
// at 1920 x 1080, in strips of 1 MB as they come from the server.
void BM_ResampleDesktopTo1080p(benchmark::State& state) {
  int w = int(state.range(0)), h = int(state.range(1));
  std::vector<uint32_t> pixels(size_t(w) * h);
  const w16::RgbImage& photo = Picture(1, w, h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &photo.rgb[i * 3];
    pixels[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  std::vector<uint8_t> rgb(size_t(1920) * 1080 * 3);
  // 1 MB of 4-byte pixels holds 136 whole source rows at width 1920 and 68 at 3840.
  int rows = (1 << 20) / (w * 4);
  for (auto _ : state) {
    w16::x11::BandResampler resampler(w, h, w16::x11::PixelFormat{}, 1920, 1080, rgb.data());
    for (int y0 = 0; y0 < 1080;) {
      // Grows the strip while the source rows it needs still fit. Starting at y0 + 1 keeps the
      // outer loop advancing even if a single output row needs more.
      int top = resampler.SourceTop(y0), y1 = y0 + 1;
      while (y1 < 1080 && resampler.SourceBottom(y1) - top <= rows) ++y1;
      resampler.Rows(pixels.data() + size_t(top) * w, w, top, y0, y1);
      y0 = y1;
    }
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_ResampleDesktopTo1080p)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

// A recording of a depth 8 screen in which a few columns move each frame.
void BM_RecordFrame640x480(benchmark::State& state) {
  w16::Screen screen;
  screen.Reset(640, 480, 8);
  w16::ShowPictureOnScreen(w16::BuiltInDesktopPicture(640, 480), screen);
  w16::GifRecorder recorder;
  std::string error;
  // Never closed: the unfinished file is removed when the recorder goes.
  std::string path = (std::filesystem::temp_directory_path() / "w16-bench-record.gif").string();
  if (!recorder.Open(path, 640, 480, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  uint32_t now = 0;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      // now / 33 is the frame number, so the ten columns stand 61 apart and step 37 a frame: 0,
      // 61, 122 at first, then 37, 98, 159, wrapping at 640.
      int x = int(now / 33 * 37 + uint32_t(k) * 61) % 640;
      // Shifts the column down two pixels. Working from the bottom reads each source pixel before
      // it is overwritten; from the top, the first two rows would repeat all the way down.
      for (int y = 479; y >= 2; --y) screen.surface().Set(x, y, screen.surface().Get(x, y - 2));
    }
    screen.MarkAllDirty();
    recorder.AddFrame(screen, now += 33);
  }
}
BENCHMARK(BM_RecordFrame640x480)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

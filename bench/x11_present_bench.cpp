// The cost of showing a frame on X11 without the server: turning a full
// 8-bit screen into 32-bit pixels, next to a plain copy of the bytes the
// result takes. The pair table (two indices looked up at once) is the
// alternative the backend does not use; it stays here so the choice can be
// measured again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "display/frame/convert.h"

namespace {

using w16::DirtyRect;
using w16::Surface;

// Page-aligned like the shared-memory segment the backend converts into.
struct Image {
  Image(int w, int h) : pixels(static_cast<uint32_t*>(std::aligned_alloc(4096, Bytes(w, h)))) {}
  ~Image() { std::free(pixels); }
  static size_t Bytes(int w, int h) {
    return (static_cast<size_t>(w) * h * 4 + 4095) / 4096 * 4096;
  }
  uint32_t* data() { return pixels; }
  uint32_t* pixels;
};

Surface RandomScreen(int w, int h, int depth) {
  Surface s;
  s.Allocate(w, h, depth);
  std::mt19937 random(1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.Set(x, y, random() & (depth == 8 ? 0xFF : 0xFFFFFF));
  }
  return s;
}

w16::x11::IndexLut Lut() {
  std::array<PALETTEENTRY, 256> palette;
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
  }
  return w16::x11::BuildIndexLut(palette, w16::x11::PixelFormat{});
}

void SetBytes(benchmark::State& state, int w, int h, int scale) {
  state.SetBytesProcessed(state.iterations() * int64_t{w} * h * scale * scale * 4);
}

// args: width, height, scale
void BM_ConvertIndexed(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int scale = static_cast<int>(state.range(2));
  Surface s = RandomScreen(w, h, 8);
  auto lut = Lut();
  Image out(w * scale, h * scale);
  for (auto _ : state) {
    w16::x11::ConvertIndexed(s, DirtyRect{0, 0, w, h}, lut.data(), out.data(), w * scale, scale);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h, scale);
}

// Two indices at a time through a 65536-entry table of pixel pairs (scale 1).
void BM_ConvertIndexedPairTable(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Surface s = RandomScreen(w, h, 8);
  auto lut = Lut();
  std::vector<uint64_t> pairs(65536);
  for (int i = 0; i < 65536; ++i) {
    uint8_t bytes[2];
    uint16_t key = static_cast<uint16_t>(i);
    std::memcpy(bytes, &key, 2);
    uint32_t two[2] = {lut[bytes[0]], lut[bytes[1]]};
    std::memcpy(&pairs[i], two, 8);
  }
  Image out(w, h);
  for (auto _ : state) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = s.row8(y);
      uint32_t* row = out.data() + static_cast<size_t>(y) * w;
      int x = 0;
      for (; x + 8 <= w; x += 8) {
        uint64_t v;
        std::memcpy(&v, in + x, 8);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
          std::memcpy(row + x + 2 * k, &pairs[(v >> (16 * k)) & 0xFFFF], 8);
      }
      for (; x < w; ++x) row[x] = lut[in[x]];
    }
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h, 1);
}

void BM_ConvertDirect(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int scale = static_cast<int>(state.range(2));
  Surface s = RandomScreen(w, h, 24);
  Image out(w * scale, h * scale);
  for (auto _ : state) {
    w16::x11::ConvertDirect(s, DirtyRect{0, 0, w, h}, w16::x11::PixelFormat{}, out.data(),
                            w * scale, scale);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h, scale);
}

// The floor: copying as many bytes as the converted frame has.
void BM_Memcpy(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int scale = static_cast<int>(state.range(2));
  size_t bytes = static_cast<size_t>(w) * scale * h * scale * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetBytes(state, w, h, scale);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 1})->Args({3840, 2160, 1})->Args({1920, 1080, 2});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ConvertIndexed)->Apply(Sizes);
BENCHMARK(BM_ConvertIndexedPairTable)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertDirect)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();

// Block and stretch copies against a plain memcpy of the same bytes. Each
// copy is registered next to its memcpy twin; compare bytes_per_second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "startup/session_start.h"
#include "w16/w16.h"

namespace {

struct Screen {
  HDC screen = 0, mem = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
  Screen(int width, int height, int depth, int bitmapWidth, int bitmapHeight) {
    w16::SessionOptions options;
    options.width = width;
    options.height = height;
    options.depth = depth;
    w16::BeginSession(std::move(options));
    w16::Surface& s = w16::TheScreen().surface();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) s.Set(x, y, (x * 7 + y * 13) & 0xFFFFFF);
    screen = GetDC(0);
    mem = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, static_cast<int16_t>(bitmapWidth),
                                    static_cast<int16_t>(bitmapHeight));
    previous = SelectObject(mem, bitmap);
  }
  ~Screen() {
    SelectObject(mem, previous);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    w16::EndSession();
  }
};

int64_t Bytes(int width, int height, int depth) {
  return int64_t{width} * height * (depth == 8 ? 1 : 4);
}

// Args: width, height, depth of the copied block.
void BitBltBlock(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int depth = static_cast<int>(state.range(2));
  Screen s(1920, 1080, depth, w, h);
  for (auto _ : state) {
    BitBlt(s.mem, 0, 0, w, h, s.screen, 400, 300, SRCCOPY);  // lift
    BitBlt(s.screen, 403, 301, w, h, s.mem, 0, 0, SRCCOPY);  // lay down
  }
  state.SetBytesProcessed(state.iterations() * 2 * Bytes(w, h, depth));
}

void MemcpyTwin(benchmark::State& state, int64_t bytes) {
  std::unique_ptr<uint8_t[]> a(new uint8_t[bytes]), b(new uint8_t[bytes]);
  std::memset(a.get(), 1, bytes);
  std::memset(b.get(), 2, bytes);
  for (auto _ : state) {
    std::memcpy(b.get(), a.get(), bytes);
    benchmark::ClobberMemory();
    std::memcpy(a.get(), b.get(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 2 * bytes);
}

void MemcpyBlock(benchmark::State& state) {
  MemcpyTwin(state, Bytes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                          static_cast<int>(state.range(2))));
}

// Args: screen width, height, depth. The whole screen halved in both axes.
void ShrinkHalf(benchmark::State& state, DWORD rop) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int depth = static_cast<int>(state.range(2));
  Screen s(w, h, depth, w, h);
  BitBlt(s.mem, 0, 0, w, h, s.screen, 0, 0, SRCCOPY);
  for (auto _ : state) {
    StretchBlt(s.screen, 0, 0, w / 2, h / 2, s.mem, 0, 0, w, h, rop);
    StretchBlt(s.screen, w / 2, h / 2, w / 2, h / 2, s.mem, 0, 0, w, h, rop);
  }
  // Bytes read from the source, as the memcpy twin copies.
  state.SetBytesProcessed(state.iterations() * 2 * Bytes(w, h, depth));
}
void ShrinkHalfCopy(benchmark::State& state) { ShrinkHalf(state, SRCCOPY); }
void ShrinkHalfInvert(benchmark::State& state) { ShrinkHalf(state, NOTSRCCOPY); }

// Args: screen width, height, depth. The whole screen lifted into a bitmap,
// as the shrinking effects take their snapshot: into one kept bitmap, or
// into a new one each time.
void LiftScreen(benchmark::State& state, bool fresh) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int depth = static_cast<int>(state.range(2));
  Screen s(w, h, depth, w, h);
  for (auto _ : state) {
    if (fresh) {
      HBITMAP b =
          CreateCompatibleBitmap(s.screen, static_cast<int16_t>(w), static_cast<int16_t>(h));
      HGDIOBJ old = SelectObject(s.mem, b);
      BitBlt(s.mem, 0, 0, w, h, s.screen, 0, 0, SRCCOPY);
      SelectObject(s.mem, old);
      DeleteObject(b);
    } else {
      BitBlt(s.mem, 0, 0, w, h, s.screen, 0, 0, SRCCOPY);
    }
  }
  state.SetBytesProcessed(state.iterations() * 2 * Bytes(w, h, depth));
}
void LiftScreenKept(benchmark::State& state) { LiftScreen(state, false); }
void LiftScreenFresh(benchmark::State& state) { LiftScreen(state, true); }

void MemcpyScreen(benchmark::State& state) {
  MemcpyTwin(state, Bytes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                          static_cast<int>(state.range(2))));
}

}  // namespace

int main(int argc, char** argv) {
  // A 150x50 block and a full-height strip, lifted and laid down again, then
  // the whole screen halved; each beside a memcpy of the same bytes.
  const std::vector<int64_t> blocks[] = {
      {150, 50, 8}, {150, 50, 24}, {16, 1080, 8}, {16, 1080, 24}};
  for (const auto& a : blocks) {
    benchmark::RegisterBenchmark("BitBltBlock", BitBltBlock)->Args(a);
    benchmark::RegisterBenchmark("MemcpyBlock", MemcpyBlock)->Args(a);
  }
  const std::vector<int64_t> screens[] = {
      {1920, 1080, 8}, {1920, 1080, 24}, {3840, 2160, 8}, {3840, 2160, 24}};
  for (const auto& a : screens) {
    benchmark::RegisterBenchmark("ShrinkHalfCopy", ShrinkHalfCopy)->Args(a);
    benchmark::RegisterBenchmark("ShrinkHalfInvert", ShrinkHalfInvert)->Args(a);
    benchmark::RegisterBenchmark("LiftScreenKept", LiftScreenKept)->Args(a);
    benchmark::RegisterBenchmark("LiftScreenFresh", LiftScreenFresh)->Args(a);
    benchmark::RegisterBenchmark("MemcpyScreen", MemcpyScreen)->Args(a);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

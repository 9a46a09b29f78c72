// The drawing calls a saver tick makes, at 1920 x 1080 x 8: Lumiweave's
// scattered SetPixel calls through a realized palette of reserved entries,
// and Dripfall's per-tick context and bitmap set-up and its smudge tick. /cold evicts the
// caches before every tick, as a sleep between ticks on a busy machine does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "startup/session_start.h"
#include "w16/w16.h"

namespace {

struct Session {
  Session(int width, int height, int depth) {
    w16::SessionOptions options;
    options.width = width;
    options.height = height;
    options.depth = depth;
    w16::BeginSession(std::move(options));
  }
  ~Session() { w16::EndSession(); }
};

void EvictCaches() {
  static std::vector<uint8_t> junk(64 << 20, 1);
  for (size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<uint8_t>(junk[i] + 1);
  benchmark::ClobberMemory();
}

// One tick of points like Lumiweave's: ten substeps of three bodies, each
// point with seven turns about the centre, a fan of three and four mirrors.
std::vector<POINT> TickPoints(int w, int h, int tick) {
  std::vector<POINT> points;
  for (int sub = 0; sub < 10; ++sub) {
    for (int body = 0; body < 3; ++body) {
      double t = (tick * 10 + sub) * 0.003 + body * 2.1;
      double x = w * 0.3 * std::sin(t * 1.3), y = h * 0.3 * std::sin(t * 0.9 + body);
      for (int turn = 0; turn < 21; ++turn) {
        double a = (turn / 3) * (2 * M_PI / 7) + (turn % 3) * (M_PI / 90);
        int px = static_cast<int>(w / 2 + std::cos(a) * x + std::sin(a) * y);
        int py = static_cast<int>(h / 2 - std::sin(a) * x + std::cos(a) * y);
        points.push_back(POINT{static_cast<int16_t>(px), static_cast<int16_t>(py)});
        points.push_back(POINT{static_cast<int16_t>(w - px), static_cast<int16_t>(py)});
        points.push_back(POINT{static_cast<int16_t>(px), static_cast<int16_t>(h - py)});
        points.push_back(POINT{static_cast<int16_t>(w - px), static_cast<int16_t>(h - py)});
      }
    }
  }
  return points;
}

HPALETTE ReservedPalette() {
  std::vector<uint8_t> memory(sizeof(LOGPALETTE) + 110 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(memory.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 110;
  for (int i = 0; i < 110; ++i) {
    lp->palPalEntry[i] =
        PALETTEENTRY{static_cast<BYTE>(i * 2), 0, static_cast<BYTE>(255 - i), PC_RESERVED};
  }
  return CreatePalette(lp);
}

// Arg: cold. Items are SetPixel calls.
void BM_SetPixelTick(benchmark::State& state) {
  bool cold = state.range(0) != 0;
  Session session(1920, 1080, 8);
  HDC dc = GetDC(0);
  HPALETTE palette = ReservedPalette();
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  std::vector<std::vector<POINT>> ticks;
  for (int t = 0; t < 64; ++t) ticks.push_back(TickPoints(1920, 1080, t));
  int64_t calls = 0;
  int tick = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    const auto& points = ticks[size_t(tick++ % 64)];
    int index = tick % 110;
    for (const POINT& p : points) SetPixel(dc, p.x, p.y, PALETTEINDEX(index));
    calls += static_cast<int64_t>(points.size());
    state.PauseTiming();
    w16::TheScreen().ClearDirty();  // as a present would
    state.ResumeTiming();
  }
  state.SetItemsProcessed(calls);
  ReleaseDC(0, dc);
}

// Dripfall's tick: a window context, a compatible bitmap and context, a
// block lifted and laid down one pixel lower, and all of it released.
void BM_DripfallTickSetup(benchmark::State& state) {
  bool cold = state.range(0) != 0;
  Session session(1920, 1080, 8);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    HDC dc = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, 64, 64, dc, 500, 300, SRCCOPY);
    BitBlt(dc, 500, 301, 64, 64, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    ReleaseDC(0, dc);
  }
}

// Dripfall's smudge tick at its default settings: a 150 x 50 block lifted
// and laid down one step along, fifty times.
void BM_SmudgeTick(benchmark::State& state) {
  bool cold = state.range(0) != 0;
  Session session(1920, 1080, 8);
  w16::Surface& s = w16::TheScreen().surface();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) s.Set(x, y, (x * 7 + y * 13) & 0xFF);
  int bx = 300, by = 200;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    HDC dc = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 150, 50);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    for (int i = 0; i < 50; ++i) {
      BitBlt(mem, 0, 0, 150, 50, dc, static_cast<int16_t>(bx), static_cast<int16_t>(by), SRCCOPY);
      bx = (bx + 1) % 1700;
      by = (by + 1) % 1000;
      BitBlt(dc, static_cast<int16_t>(bx + 1), static_cast<int16_t>(by), 150, 50, mem, 0, 0,
             SRCCOPY);
      bx = (bx + 1) % 1700;
      by = (by + 1) % 1000;
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    ReleaseDC(0, dc);
    state.PauseTiming();
    w16::TheScreen().ClearDirty();  // as a present would
    state.ResumeTiming();
  }
}

// Cold runs have a fixed count: evicting the caches takes longer than a tick.
void Warm(benchmark::internal::Benchmark* b) {
  b->Arg(0)->ArgName("cold")->Unit(benchmark::kMicrosecond);
}
void Cold(benchmark::internal::Benchmark* b) {
  b->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond)->Iterations(300);
}

BENCHMARK(BM_SmudgeTick)->Apply(Warm);
BENCHMARK(BM_SmudgeTick)->Apply(Cold);
BENCHMARK(BM_SetPixelTick)->Apply(Warm);
BENCHMARK(BM_SetPixelTick)->Apply(Cold);
BENCHMARK(BM_DripfallTickSetup)->Apply(Warm);
BENCHMARK(BM_DripfallTickSetup)->Apply(Cold);

}  // namespace

BENCHMARK_MAIN();

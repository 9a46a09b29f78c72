// Lumiweave's frames as the X11 backend presents them: the real saver run
// headless at its default settings, thirty frames (ticks) taken from 10 s
// in, each replayed through planning and conversion; next to a memcpy of
// the bytes a frame sends, and the planning alone as a colormap display
// does it. /cold evicts the caches before every frame.
// With DISPLAY set, the frames are also sent to that X server.
#include "present_replay.h"

namespace {

const std::vector<present_replay::Frame>& Frames(int w, int h) {
  static std::vector<present_replay::Frame> frames1080, frames2160;
  auto& frames = w > 1920 ? frames2160 : frames1080;
  if (frames.empty()) frames = present_replay::Capture(w, h, 8, 8000, 9600, 30);
  return frames;
}

// Args: width, height, cold.
void BM_LumiweavePresent(benchmark::State& state) {
  present_replay::Replay(state, Frames(int(state.range(0)), int(state.range(1))),
                         state.range(2) != 0);
}

// The same sent to the X server of DISPLAY (a screen of at least that size),
// in bands of tiles; and as the backend sends a palette step, in one put
// clipped to the tiles that changed.
void BM_LumiweavePresentToServer(benchmark::State& state) {
  present_replay::Replay(state, Frames(int(state.range(0)), int(state.range(1))),
                         state.range(2) != 0, true);
}
void BM_LumiweavePresentToServerClipped(benchmark::State& state) {
  present_replay::Replay(state, Frames(int(state.range(0)), int(state.range(1))),
                         state.range(2) != 0, true, false, true);
}

// Planning alone, as a full-screen colormap display does it: the palette
// costs nothing there and lone pixels go as points, so most tiles are
// neither converted nor sent.
void BM_LumiweavePlanPoints(benchmark::State& state) {
  const auto& frames = Frames(int(state.range(0)), int(state.range(1)));
  if (frames.empty()) {
    state.SkipWithError("the program showed no frames");
    return;
  }
  const w16::TileRecord& first = frames[0].tiles;
  std::vector<uint64_t> stale(size_t(first.tilesY()) * first.wordsPerRow());
  std::vector<uint64_t> forced(stale.size());
  w16::x11::PresentPlan plan;
  size_t next = 0;
  for (auto _ : state) {
    const present_replay::Frame& f = frames[next++ % frames.size()];
    w16::x11::PlanPresent(f.tiles, nullptr, f.surface->width(), f.surface->height(), &plan,
                          w16::x11::ImageState{&stale, &forced, false, nullptr, true, false});
    benchmark::DoNotOptimize(plan.put.data());
  }
}

void BM_LumiweaveMemcpy(benchmark::State& state) {
  present_replay::MemcpyOfSent(state, Frames(int(state.range(0)), int(state.range(1))),
                               state.range(2) != 0);
}

void Warm(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 0})->Args({3840, 2160, 0});
  b->ArgNames({"w", "h", "cold"})->Unit(benchmark::kMicrosecond);
}
// Cold runs have a fixed count: evicting the caches takes longer than a frame.
void Cold(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 1})->Args({3840, 2160, 1});
  b->ArgNames({"w", "h", "cold"})->Unit(benchmark::kMicrosecond)->Iterations(200);
}

BENCHMARK(BM_LumiweavePresent)->Apply(Warm);
BENCHMARK(BM_LumiweavePresent)->Apply(Cold);
BENCHMARK(BM_LumiweavePlanPoints)->Apply(Warm);
BENCHMARK(BM_LumiweaveMemcpy)->Apply(Warm);
BENCHMARK(BM_LumiweaveMemcpy)->Apply(Cold);
BENCHMARK(BM_LumiweavePresentToServer)->Apply(Warm);
BENCHMARK(BM_LumiweavePresentToServer)->Apply(Cold);
BENCHMARK(BM_LumiweavePresentToServerClipped)->Apply(Warm);
BENCHMARK(BM_LumiweavePresentToServerClipped)->Apply(Cold);

}  // namespace

BENCHMARK_MAIN();

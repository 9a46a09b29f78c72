// Dripfall's frames as the X11 backend presents them: the real saver run
// headless at its default settings, thirty melt frames taken from 5 s in and
// thirty smudge frames from a run without the melt, each replayed through
// planning and conversion; next to a memcpy of the bytes a frame sends.
// With DISPLAY set the frames also go to that X server, the melt both with
// its moves repeated by the server and with them converted and sent.
#include "present_replay.h"

namespace {

enum Phase { kMelt, kSmudge };

const std::vector<present_replay::Frame>& Frames(Phase phase) {
  static std::vector<present_replay::Frame> frames[2];
  if (frames[phase].empty()) {
    frames[phase] = present_replay::Capture(
        1920, 1080, 8, 5000, 8100, 30, phase == kMelt ? "" : "[ScreenSaver.Dripfall]\nMelt=0\n");
  }
  return frames[phase];
}

// Args: phase, cold.
void BM_DripfallPresent(benchmark::State& state) {
  present_replay::Replay(state, Frames(Phase(state.range(0))), state.range(1) != 0);
}

void BM_DripfallMemcpy(benchmark::State& state) {
  present_replay::MemcpyOfSent(state, Frames(Phase(state.range(0))), state.range(1) != 0);
}

// Only the conversions of the frames (planned once beforehand): what the
// backend's ConvertIndexed costs on the runs of tiles a frame changes.
// Args: phase, cold, scale.
void BM_DripfallConvert(benchmark::State& state) {
  const auto& frames = Frames(Phase(state.range(0)));
  if (frames.empty()) {
    state.SkipWithError("the program showed no frames");
    return;
  }
  bool cold = state.range(1) != 0;
  std::vector<std::vector<w16::DirtyRect>> plans;
  for (const auto& f : frames) {
    w16::x11::PresentPlan plan;
    w16::x11::PlanPresent(f.tiles, nullptr, f.surface->width(), f.surface->height(), &plan);
    plans.push_back(plan.convert);
  }
  int scale = static_cast<int>(state.range(2));
  present_replay::Image image(frames[0].surface->width() * scale,
                              frames[0].surface->height() * scale);
  auto lut = w16::x11::BuildIndexLut(frames[0].palette, w16::x11::PixelFormat{});
  int64_t pixels = 0;
  size_t next = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      present_replay::EvictCaches();
      state.ResumeTiming();
    }
    for (const w16::DirtyRect& r : plans[next]) {
      w16::x11::ConvertIndexed(*frames[next].surface, r, lut.data(), image.pixels, image.width,
                               scale);
      pixels += int64_t{r.right - r.left} * (r.bottom - r.top) * scale * scale;
    }
    benchmark::ClobberMemory();
    next = (next + 1) % frames.size();
  }
  state.SetBytesProcessed(pixels * 4);
  state.counters["rects"] = benchmark::Counter(double(plans[0].size()));
}

// Args: phase, moves repeated by the server.
void BM_DripfallPresentToServer(benchmark::State& state) {
  present_replay::Replay(state, Frames(Phase(state.range(0))), false, true, state.range(1) != 0);
}

// Cold runs have a fixed count: evicting the caches takes longer than a frame.
void Warm(benchmark::internal::Benchmark* b) {
  b->Args({kMelt, 0})->Args({kSmudge, 0})->ArgNames({"smudge", "cold"});
  b->Unit(benchmark::kMicrosecond);
}
void Cold(benchmark::internal::Benchmark* b) {
  b->Args({kMelt, 1})->Args({kSmudge, 1})->ArgNames({"smudge", "cold"});
  b->Unit(benchmark::kMicrosecond)->Iterations(300);
}

BENCHMARK(BM_DripfallPresent)->Apply(Warm);
BENCHMARK(BM_DripfallPresent)->Apply(Cold);
BENCHMARK(BM_DripfallConvert)
    ->Args({kMelt, 0, 1})
    ->Args({kSmudge, 0, 1})
    ->Args({kSmudge, 0, 2})
    ->ArgNames({"smudge", "cold", "scale"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DripfallConvert)
    ->Args({kMelt, 1, 1})
    ->Args({kSmudge, 1, 1})
    ->Args({kSmudge, 1, 2})
    ->ArgNames({"smudge", "cold", "scale"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_DripfallMemcpy)->Apply(Warm);
BENCHMARK(BM_DripfallMemcpy)->Apply(Cold);
BENCHMARK(BM_DripfallPresentToServer)
    ->Args({kMelt, 0})
    ->Args({kMelt, 1})
    ->ArgNames({"smudge", "moves"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

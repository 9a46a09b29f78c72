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
        1920, 1080, 8, 5000, 8100, 30,
        phase == kMelt ? "" : "[ScreenSaver.Dripfall]\nMelt=0\n");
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
BENCHMARK(BM_DripfallMemcpy)->Apply(Warm);
BENCHMARK(BM_DripfallMemcpy)->Apply(Cold);
BENCHMARK(BM_DripfallPresentToServer)
    ->Args({kMelt, 0})
    ->Args({kMelt, 1})
    ->ArgNames({"smudge", "moves"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

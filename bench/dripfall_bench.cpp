// How fast each Dripfall effect and a whole default tick run on screens of
// four sizes, each beside a plain memcpy of the bytes that effect has to
// move, so the numbers read as a fraction of memory speed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "host/host.h"
#include "savers/dripfall/dripfall.h"
#include "startup/session_start.h"

namespace {

struct ScreenSize {
  int width, height, depth;
  std::string Name() const {
    return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  }
  size_t BytesPerPixel() const { return depth == 8 ? 1 : 4; }
};

constexpr ScreenSize kSizes[] = {
    {640, 480, 8}, {1920, 1080, 8}, {1920, 1080, 24}, {3840, 2160, 24}};
constexpr uint16_t kMeltSeed = 5;  // any seed: the same strip on every call

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A session with a busy picture, the default settings and the program's
// state as a run would have it after its melt phase.
HWND StartSession(const ScreenSize& size, bool saverWindow) {
  w16::SessionOptions options;
  options.width = size.width;
  options.height = size.height;
  options.depth = size.depth;
  options.profileDir = "/nonexistent-dripfall-bench";  // no control.ini: defaults
  options.module = &w16ProgramModule;
  const HINSTANCE instance = w16::BeginSession(std::move(options));
  SaverInstance = instance;
  LoadString(instance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
  LoadSaverStrings();
  ReadDripfallSettings();

  w16::Surface& s = w16::TheScreen().surface();
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) s.Set(x, y, static_cast<uint32_t>(x * 2654435761u ^ y));
  }

  HWND hwnd;
  if (saverWindow) {
    char noSwitch[] = "";
    CreateSaverWindow(instance, 0, SW_SHOW, noSwitch);
    hwnd = SaverWindow;
  } else {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "DripfallBench";
    RegisterClass(&wc);
    hwnd = CreateWindowEx(0, "DripfallBench", "", WS_POPUP | WS_VISIBLE, 0, 0,
                          static_cast<int16_t>(size.width), static_cast<int16_t>(size.height), 0, 0,
                          instance, nullptr);
    ReadScreenSize();
    DripfallState.blockX = static_cast<int16_t>(size.width / 3);
    DripfallState.blockY = static_cast<int16_t>(size.height / 3);
    DripfallState.stepX = DripfallState.stepY = 1;
  }
  DripfallState.tickCount = 32767;  // past the melt phase
  return hwnd;
}

// The bytes an effect reads and writes through its copies.
size_t SmudgeBytes(const ScreenSize& size) {
  const DRIPFALLSETTINGS& s = DripfallSettings;
  return 2u * s.speed * s.blockWidth * s.blockHeight * size.BytesPerPixel();
}

size_t MeltBytes(const ScreenSize& size) {
  w16crt::srand(kMeltSeed);
  const int first = w16crt::rand(), second = w16crt::rand();
  const int a = first % (size.width - 50), b = second % size.width;
  const size_t stripWidth = static_cast<size_t>(a > b ? a - b : b - a);
  return 2u * stripWidth * size.height * size.BytesPerPixel();
}

size_t WholeScreenBytes(const ScreenSize& size) {
  return 2u * size.width * size.height * size.BytesPerPixel();
}

void RunEffect(benchmark::State& state, ScreenSize size, void (*effect)(HWND),
               size_t (*bytes)(const ScreenSize&), bool seedEachCall) {
  HWND hwnd = StartSession(size, false);
  const size_t moved = bytes(size);
  for (auto _ : state) {
    if (seedEachCall) w16crt::srand(kMeltSeed);
    effect(hwnd);
    benchmark::ClobberMemory();
    // A present takes the record of changes after every tick, so every
    // tick's lay-downs are checked as moves.
    state.PauseTiming();
    w16::TheScreen().ClearDirty();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * moved));
  w16::EndSession();
}

// A default tick after the melt phase, through the window procedure: the
// three rare-effect draws and, nearly always, the smudge block.
void RunDefaultTick(benchmark::State& state, ScreenSize size) {
  HWND hwnd = StartSession(size, true);
  const size_t moved = SmudgeBytes(size);
  for (auto _ : state) {
    SendMessage(hwnd, WM_TIMER, SAVER_TIMER_ID, 0);
    benchmark::ClobberMemory();
    state.PauseTiming();
    w16::TheScreen().ClearDirty();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * moved));
  w16::EndSession();
}

void RunMemcpy(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

struct EffectBench {
  const char* name;
  void (*effect)(HWND);
  size_t (*bytes)(const ScreenSize&);
  bool seedEachCall;
};

const EffectBench kEffects[] = {
    {"SmudgeBlock", DrawSmudgeBlock, SmudgeBytes, false},
    {"Melt", DrawMelt, MeltBytes, true},
    {"Quarter", DrawQuarter, WholeScreenBytes, false},
    {"VerticalSplit", DrawVerticalSplit, WholeScreenBytes, false},
    {"HorizontalSplit", DrawHorizontalSplit, WholeScreenBytes, false},
};

void RegisterAll() {
  for (const ScreenSize& size : kSizes) {
    // The byte counts depend on the default settings, known once a session runs.
    StartSession(size, false);
    for (const EffectBench& e : kEffects) {
      const std::string name = std::string(e.name) + "/" + size.Name();
      benchmark::RegisterBenchmark(name.c_str(), RunEffect, size, e.effect, e.bytes, e.seedEachCall)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((name + "/memcpy").c_str(), RunMemcpy, e.bytes(size))
          ->Unit(benchmark::kMicrosecond);
    }
    const std::string tick = "DefaultTick/" + size.Name();
    benchmark::RegisterBenchmark(tick.c_str(), RunDefaultTick, size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((tick + "/memcpy").c_str(), RunMemcpy, SmudgeBytes(size))
        ->Unit(benchmark::kMicrosecond);
    w16::EndSession();
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

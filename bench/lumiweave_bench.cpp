// One Lumiweave tick on a palette display: ten substeps of three bodies,
// each plotted with 13-fold symmetry, a fan of RibbonWidth points and four
// mirrored copies, then the palette animated.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/session.h"
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"
#include "startup/session_start.h"

namespace {

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void BM_LumiweaveTick(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  w16::SessionOptions options;
  options.width = width;
  options.height = height;
  options.depth = 8;
  options.module = &w16ProgramModule;
  HINSTANCE instance = w16::BeginSession(std::move(options));

  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "LumiweaveBench";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(WS_EX_TOPMOST, "LumiweaveBench", "", WS_POPUP | WS_VISIBLE, 0, 0,
                               static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 0,
                               instance, nullptr);
  LumiweaveState = LUMIWEAVESTATE{};
  StartCluster();
  BuildLumiweavePalette();
  LumiweaveState.paletteOffset = 3.0;
  LumiweaveState.RibbonWidth = static_cast<WORD>(state.range(2));

  for (auto _ : state) {
    // A new cluster picks its own symmetry and copies; keep the costliest.
    LumiweaveState.symmetryOrder = 13;
    LumiweaveState.rotateCopies = 1;
    LumiweaveState.mirrorCopies = 1;
    LumiweaveTick(window);
  }
  // Pixels set per tick: 10 substeps, 3 bodies, 13 rotations, the fan, 4 mirrors.
  state.counters["pixels/tick"] = 10.0 * 3 * 13 * std::max<int64_t>(state.range(2), 1) * 4;
  DeleteObject(LumiweaveState.paletteHandle);
  DestroyWindow(window);
  w16::EndSession();
}

BENCHMARK(BM_LumiweaveTick)
    ->ArgNames({"width", "height", "ribbon"})
    ->ArgsProduct({{640}, {480}, {3, 30, 180}})
    ->ArgsProduct({{1920}, {1080}, {3, 30, 180, 1000, 32768}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Desktop pictures and recordings at a common screen size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "display/builtin_picture.h"
#include "display/gif_recorder.h"
#include "display/picture_show.h"

namespace {

void BM_BuiltInPicture1080p(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(w16::BuiltInDesktopPicture(1920, 1080));
}
BENCHMARK(BM_BuiltInPicture1080p)->Unit(benchmark::kMillisecond);

void BM_ShowPictureDepth8At1080p(benchmark::State& state) {
  w16::RgbImage picture = w16::BuiltInDesktopPicture(1920, 1080);
  w16::Screen screen;
  screen.Reset(1920, 1080, 8);
  for (auto _ : state) w16::ShowPictureOnScreen(picture, screen);
}
BENCHMARK(BM_ShowPictureDepth8At1080p)->Unit(benchmark::kMillisecond);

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
      int x = int(now / 33 * 37 + uint32_t(k) * 61) % 640;
      for (int y = 479; y >= 2; --y) screen.surface().Set(x, y, screen.surface().Get(x, y - 2));
    }
    screen.MarkAllDirty();
    recorder.AddFrame(screen, now += 33);
  }
}
BENCHMARK(BM_RecordFrame640x480)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

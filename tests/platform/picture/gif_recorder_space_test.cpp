// A recording that runs out of space: it is given up at once, its unfinished
// file closed and removed then, not when the run ends, so the space is free
// for whatever else the run writes. The limit on a file's size stands in for
// a full disk (each write past it fails with EFBIG).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/screen.h"
#include "picture/gif_recorder.h"

namespace w16 {
namespace {

namespace fs = std::filesystem;

// Descriptors of this process open on something in folder, a file removed
// from it (an unnamed temporary) included.
int OpenIn(const fs::path& folder) {
  int count = 0;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    fs::path target = fs::read_symlink(fd.path(), error);
    if (!error && target.string().rfind(folder.string() + "/", 0) == 0) ++count;
  }
  return count;
}

// Exits 0 when the recording failed and held nothing open once it had.
[[noreturn]] void RecordPastTheLimit(const fs::path& folder) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{64 << 10, 64 << 10};
  setrlimit(RLIMIT_FSIZE, &limit);
  GifRecorder recorder;
  std::string error;
  if (!recorder.Open((folder / "run.gif").string(), 200, 150, &error)) std::_Exit(10);
  Screen screen;
  screen.Reset(200, 150, 24);
  uint32_t noise = 12345;
  for (uint32_t frame = 0; frame < 400 && !recorder.failed(); ++frame) {
    for (int y = 0; y < 150; ++y) {
      for (int x = 0; x < 200; ++x) {
        noise = noise * 1103515245 + 12345;
        screen.surface().Set(x, y, noise >> 8 & 0xFFFFFF);
      }
    }
    screen.MarkAllDirty();
    recorder.AddFrame(screen, frame * 100);
  }
  if (!recorder.failed()) std::_Exit(11);
  if (OpenIn(folder) != 0) std::_Exit(12);  // still held while the run goes on
  if (recorder.Close(50000)) std::_Exit(13);
  if (recorder.error().find("cannot write") == std::string::npos) std::_Exit(14);
  if (fs::exists(folder / "run.gif")) std::_Exit(15);
  std::_Exit(0);
}

TEST(GifRecorderSpace, ARecordingThatRunsOutOfSpaceLetsGoAtOnce) {
  std::string pattern = (fs::temp_directory_path() / "w16-gif-space-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path folder = fs::canonical(pattern);
  // In a child of its own: the size limit would hold this process too.
  EXPECT_EXIT(RecordPastTheLimit(folder), ::testing::ExitedWithCode(0), "");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace w16

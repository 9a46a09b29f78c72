// W16_INPUT names something that is not a script to read: a device that
// never ends, a FIFO nobody writes to, a file too large to be one. Each stops
// the program before it starts, with a message and exit status 2, instead
// of running out of memory or waiting for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

class InputScriptBounds : public TempFolderTest {};

TEST_F(InputScriptBounds, WhatIsNotAScriptFileStopsTheProgramBeforeItStarts) {
  ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", Path("zero-link.txt"));
  // Sparse: a few bytes on disk, larger than any script may be.
  std::string large = WriteFile("large.txt", "100 key A\n");
  ASSERT_EQ(truncate(large.c_str(), off_t{17} << 20), 0);
  const struct {
    const char* behaviour;
    std::string script;
    const char* says;
  } cases[] = {
      {"a device that never ends", "/dev/zero", "a device"},
      {"a link to such a device", Path("zero-link.txt"), "a device"},
      {"a FIFO with no writer", Path("fifo.txt"), "a FIFO"},
      {"a file past the size limit", large, "larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    ChildRun run = RunChild(W16_BUILD_DIR "/test_saver", {"/s"},
                            {"W16_DISPLAY=headless", "W16_PROFILE_DIR=" + dir_.string(),
                             "W16_RUN=2s", "W16_SCREEN=160x120x24", "W16_INPUT=" + c.script},
                            10000);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_EQ(run.errors.rfind("w16: W16_INPUT: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace w16::testing

// Setting options given to a real program, headless: they change what the
// run draws, and control.ini keeps what it held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

class SettingOptionsProgram : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (!HasFatalFailure()) WriteFile("control.ini", kStored);
  }

  // The screen as Dripfall left it after `run`, as PNG bytes.
  std::string Snapshot(const std::string& run, std::vector<std::string> arguments) {
    const fs::path shot = dir_ / ("shot-" + run + ".png");
    ChildRun child = RunChild(
        W16_BUILD_DIR "/sludger", arguments,
        {"W16_DISPLAY=headless", "W16_SCREEN=120x90x24", "W16_EPOCH=7",
         "W16_PROFILE_DIR=" + dir_.string(), "W16_RUN=" + run, "W16_SNAPSHOT=" + shot.string()});
    EXPECT_EQ(child.status, 124) << child.errors;
    return Read(shot);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  static constexpr char kStored[] = "[ScreenSaver.Dripfall]\nspeed=50\nMelt=1\n";
};

// Every effect switched off and the block stopped: three seconds later the
// screen is still the picture it started with, while the stored settings
// (speed 50, melt on) would have changed it from the first tick.
TEST_F(SettingOptionsProgram, OptionsHoldForTheRunAndControlIniIsUnchanged) {
  const std::vector<std::string> still = {"/s",
                                          "--speed",
                                          "0",
                                          "--no-melt",
                                          "--no-quarter",
                                          "--no-vertical-split",
                                          "--no-horizontal-split"};
  const std::string start = Snapshot("50ms", {"/s"});
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(Snapshot("3s", still), start) << "the options stopped every effect";
  EXPECT_NE(Snapshot("3s", {"/s"}), start) << "the stored settings move the picture";
  EXPECT_EQ(Read(dir_ / "control.ini"), kStored);
}

TEST_F(SettingOptionsProgram, ABadOptionStopsTheProgramWithStatusTwo) {
  ChildRun child =
      RunChild(W16_BUILD_DIR "/sludger", {"/s", "--speed", "10000"},
               {"W16_DISPLAY=headless", "W16_PROFILE_DIR=" + dir_.string(), "W16_RUN=3s"});
  EXPECT_EQ(child.status, 2);
  EXPECT_EQ(child.errors, "Dripfall: --speed: '10000' is not a number from 0 to 9999\n");
  EXPECT_EQ(Read(dir_ / "control.ini"), kStored);
}

}  // namespace
}  // namespace w16::testing

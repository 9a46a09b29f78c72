// Whole runs of the program through its message loop on the virtual clock:
// WinMain in run mode until the run limit stops it.
#include <gtest/gtest.h>

#include "dripfall_fixture.h"
#include "dripfall_model.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

class HeadlessRunTest : public DripfallTest {
 protected:
  struct Run {
    std::vector<uint32_t> start, end;
    int16_t ticks;
  };
  Run RunSaver(int32_t epoch, uint32_t ms) {
    StartSession({64, 48, 24}, epoch, ms);
    WriteSetting("BlockWidth", "20");
    WriteSetting("BlockHeight", "12");
    FillUnique();
    Run run{Pixels(), {}, 0};
    char runSwitch[] = "/s";
    WinMain(instance_, 0, runSwitch, SW_SHOW);
    run.end = Pixels();
    run.ticks = DripfallState.tickCount;
    return run;
  }
};

// 30 s of 100 ms ticks: the same picture every time, and the one the model
// draws from the same start.
TEST_F(HeadlessRunTest, FixedEpochGivesTheSameRunEveryTime) {
  const Run first = RunSaver(1000009, 30000);
  const Run second = RunSaver(1000009, 30000);
  EXPECT_EQ(first.ticks, 300);
  EXPECT_EQ(second.ticks, 300);
  EXPECT_NE(first.end, first.start);
  EXPECT_EQ(first.end, second.end);

  ModelSettings settings;
  settings.blockWidth = 20;
  settings.blockHeight = 12;
  DripfallModel model(64, 48, 24, first.start, settings, 1000009);
  for (int i = 0; i < first.ticks; ++i) model.Tick();
  EXPECT_EQ(first.end, model.pixels());
}

TEST_F(HeadlessRunTest, AnotherEpochGivesAnotherRun) {
  EXPECT_NE(RunSaver(1000009, 5000).end, RunSaver(1000010, 5000).end);
}

}  // namespace
}  // namespace dripfall_test

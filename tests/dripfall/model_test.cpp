// The saver against the plain model, tick by tick, pixel for pixel, over
// whole runs from the window's creation on.
#include <gtest/gtest.h>

#include <string>

#include "dripfall_fixture.h"
#include "dripfall_model.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

struct RunCase {
  const char* name;
  ScreenSize size;
  int32_t epoch;
  ModelSettings settings;
  int ticks;
  bool expectRareEffects;
};

// The test framework finds this by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ModelTest : public DripfallTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  // Negative values go in as their unsigned 16-bit form, -1 as 65535, which the saver reads back
  // as signed.
  void WriteSettings(const ModelSettings& s) {
    const std::pair<const char*, int> values[] = {
        {"speed", s.speed},           {"Wobble", s.wobble},          {"Melt", s.melt},
        {"Quarter", s.quarter},       {"Vertical", s.vertical},      {"Horizontal", s.horizontal},
        {"BlockWidth", s.blockWidth}, {"BlockHeight", s.blockHeight}};
    for (const auto& [key, value] : values) {
      WriteSetting(key, std::to_string(static_cast<uint16_t>(value)).c_str());
    }
  }
};

TEST_P(ModelTest, SaverMatchesTheModelEveryTick) {
  const RunCase& c = GetParam();
  // The restart puts the settings back to their defaults, so the case's own are written after it.
  StartSession(c.size, c.epoch);
  WriteSettings(c.settings);
  FillUnique();
  // Takes the picture before the window is created, so that both runs start from the same pixels.
  DripfallModel model(c.size.width, c.size.height, c.size.depth, Pixels(), c.settings, c.epoch);
  HWND hwnd = CreateDripfallWindow();

  for (int tick = 0; tick < c.ticks; ++tick) {
    Tick(hwnd);
    model.Tick();
    // Comparing after each tick makes a failure name the first tick that differs, not a picture
    // many effects later.
    SCOPED_TRACE(testing::Message() << "tick " << tick);
    ASSERT_EQ(DripfallState.blockX, model.blockX());
    ASSERT_EQ(DripfallState.blockY, model.blockY());
    ASSERT_EQ(DripfallState.stepX, model.stepX());
    ASSERT_EQ(DripfallState.stepY, model.stepY());
    const std::vector<uint32_t> pixels = Pixels();
    // Goes pixel by pixel so a failure gives column and row: index 130 on a 64-wide screen is 2,2.
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(pixels[i], model.pixels()[i])
          << "pixel " << i % c.size.width << "," << i / c.size.width;
    }
  }
  const DripfallModel::Counts& n = model.counts();
  EXPECT_GT(n.smudge, 0);
  // Holds only if the case runs for at least half the screen height in ticks, 60 for 120 rows; the
  // smudge needs more than that when melt is on.
  EXPECT_EQ(n.melt, c.settings.melt ? c.size.height / 2 : 0);
  if (c.expectRareEffects) {
    EXPECT_GT(n.vertical, 0);
    EXPECT_GT(n.horizontal, 0);
    EXPECT_GT(n.quarter, 0);
  }
}

ModelSettings Block(int width, int height, ModelSettings s = {}) {
  s.blockWidth = width;
  s.blockHeight = height;
  return s;
}

// With no melt the choosing draws begin at tick 0, and with no wobble a smudge adds none of its
// own. Seven repetitions carry the block 14 pixels along each axis unless it turns.
ModelSettings Steady(ModelSettings s) {
  s.melt = 0;
  s.wobble = 0;
  s.speed = 7;
  return s;
}

// Epoch 1000009 makes every rare effect happen within 300 ticks here.
INSTANTIATE_TEST_SUITE_P(
    Runs, ModelTest,
    ::testing::Values(
        RunCase{"SmallBlockAllEffects", {64, 48, 24}, 1000009, Block(20, 12), 300, true},
        RunCase{"DefaultsBlockLargerThanScreen", {64, 48, 8}, 1234, ModelSettings{}, 300, false},
        RunCase{"NoMeltSteadyBlock", {64, 48, 24}, 77, Steady(Block(9, 5)), 300, false},
        RunCase{"BlockAsWideAsTheScreen", {64, 48, 24}, 5, Block(64, 10), 120, false},
        RunCase{"LargerScreen", {160, 120, 24}, 1000042, Block(40, 30), 200, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dripfall_test

// The saver run headless on the platform against the independent model of
// its drawing, compared pixel for pixel after every tick, across several
// clusters and all four combinations of copy flags.
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "lumiweave_fixture.h"
#include "model/weave_model.h"

namespace lumiweave_test {
namespace {

// Runs the saver and the independent model in step, one timer tick at a time, and stops at the
// first pixel whose colour differs. A case gives the screen depth, the RibbonWidth and the number
// of ticks; depth 8 puts the model in palette mode, any other depth in fixed colours. RibbonWidth
// goes into the profile before the saver window is created, because creation reads it.
struct ModelCase {
  int depth;
  unsigned ribbonWidth;
  int ticks;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << "depth " << c.depth << ", RibbonWidth " << c.ribbonWidth << ", " << c.ticks << " ticks";
}

class ModelTest : public LumiweaveTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(ModelTest, PlatformRunMatchesTheModelAfterEveryTick) {
  const ModelCase& c = GetParam();
  constexpr int kWidth = 640, kHeight = 480;
  Start(kWidth, kHeight, c.depth);
  WriteSetting("RibbonWidth", std::to_string(c.ribbonWidth).c_str());
  CreateSaver();

  weave_model::Model model({kWidth, kHeight, c.depth == 8, c.ribbonWidth});
  std::set<std::pair<bool, bool>> flagsSeen;
  for (int tick = 1; tick <= c.ticks; ++tick) {
    PumpTicks(1);
    model.Tick();
    flagsSeen.insert({model.rotating(), model.mirroring()});
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t expected = model.Shown(x, y);
        // ASSERT ends the run at the first difference; EXPECT could report up to 307200 pixels for
        // one tick.
        ASSERT_EQ(Shown(x, y), expected) << "tick " << tick << " pixel " << x << "," << y
                                         << " (cluster " << model.clustersStarted() << ")";
        lit += expected != 0;
      }
    }
    if (tick == 1) {
      EXPECT_GT(lit, 0) << "the first tick draws";
    }
  }
  EXPECT_GE(model.clustersStarted(), 5);
  // The set holds (rotating, mirroring) pairs, so 4 is its largest size.
  EXPECT_EQ(flagsSeen.size(), 4u) << "every combination of rotation and mirroring";
}

INSTANTIATE_TEST_SUITE_P(Runs, ModelTest,
                         testing::Values(ModelCase{24, 3, 130}, ModelCase{24, 0, 130},
                                         ModelCase{8, 3, 130}, ModelCase{8, 1, 130},
                                         ModelCase{24, 200, 130}, ModelCase{8, 181, 130}),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                           return "Depth" + std::to_string(info.param.depth) + "Ribbon" +
                                  std::to_string(info.param.ribbonWidth);
                         });

}  // namespace
}  // namespace lumiweave_test

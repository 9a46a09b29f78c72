// How a cluster begins and how its bodies pull on one another.
#include <set>

#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

using ClusterTest = LumiweaveTest;

struct Range {
  int low, high;
};

// The ranges follow from the start formula, a fixed share of the side plus a random part. For x of
// body 0, 640 * 24 / 50 = 307 and the random part is at most 639 / 50 = 12, which gives 307 to
// 319; body 2 starts from 640 * 26 / 50 = 332.
TEST_F(ClusterTest, BodiesStartAtRestNearTheCentreOf640x480) {
  Start(640, 480);
  const Range x[3] = {{307, 319}, {307, 319}, {332, 344}};
  const Range y[3] = {{230, 239}, {249, 258}, {230, 239}};
  std::set<int> orders;
  for (int cluster = 0; cluster < 200; ++cluster) {
    StartCluster();
    const LUMIWEAVESTATE& s = LumiweaveState;
    ASSERT_EQ(s.bodyCount, 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "cluster " << cluster << " body " << i);
      EXPECT_GE(s.bodyX[i], x[i].low);
      EXPECT_LE(s.bodyX[i], x[i].high);
      EXPECT_GE(s.bodyY[i], y[i].low);
      EXPECT_LE(s.bodyY[i], y[i].high);
      EXPECT_EQ(s.bodyX[i], static_cast<int>(s.bodyX[i])) << "a whole pixel";
      EXPECT_EQ(s.bodyVX[i], 0);
      EXPECT_EQ(s.bodyVY[i], 0);
    }
    EXPECT_EQ(s.screenWidth, 640);
    EXPECT_EQ(s.screenHeight, 480);
    EXPECT_EQ(s.colourPhase, 1.0);
    EXPECT_EQ(s.escaped, 0);
    EXPECT_EQ(s.pullBase, 8);
    orders.insert(s.symmetryOrder);
  }
  // 200 clusters must bring up each of the twelve orders and nothing outside 2 to 13. Start seeds
  // the generator with 1, so the outcome does not vary from run to run.
  EXPECT_EQ(orders, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

// Past 1260 pixels D * 26 no longer fits 16 bits; the bodies must still start
// near the centre.
TEST_F(ClusterTest, BodiesStartNearTheCentreOfLargeScreens) {
  // 1260 * 26 = 32760 still fits a signed 16-bit integer and 1261 * 26 = 32786 does not, so the
  // first two sizes stand on either side of the limit.
  const struct {
    int width, height;
  } screens[] = {{1260, 1260}, {1261, 1080}, {1920, 1080}, {2560, 1600}, {3840, 2160}};
  const int percentX[3] = {24, 24, 26};
  const int percentY[3] = {24, 26, 24};
  for (const auto& screen : screens) {
    Start(screen.width, screen.height);
    for (int cluster = 0; cluster < 20; ++cluster) {
      StartCluster();
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << " body " << i);
        const int x0 = screen.width * percentX[i] / 50;
        const int y0 = screen.height * percentY[i] / 50;
        EXPECT_GE(LumiweaveState.bodyX[i], x0);
        // The random part is at most (width - 1) / 50, so width / 50 + 1 is an exclusive bound: at
        // 3840 the part ends at 76 and the bound is x0 + 77.
        EXPECT_LT(LumiweaveState.bodyX[i], x0 + screen.width / 50 + 1);
        EXPECT_GE(LumiweaveState.bodyY[i], y0);
        EXPECT_LT(LumiweaveState.bodyY[i], y0 + screen.height / 50 + 1);
      }
    }
    w16::EndSession();
  }
}

TEST_F(ClusterTest, CopyFlagsRepeatWithPeriodFour) {
  Start();
  // Rotation flips with every cluster, mirroring only when rotation comes on. From both off, four
  // clusters give 1 1, 0 1, 1 0 and 0 0; eight show the pattern repeat.
  const int expected[8][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const auto& flags : expected) {
    StartCluster();
    EXPECT_EQ(LumiweaveState.rotateCopies != 0, flags[0] != 0);
    EXPECT_EQ(LumiweaveState.mirrorCopies != 0, flags[1] != 0);
  }
}

TEST_F(ClusterTest, SameSequenceOfClustersInEveryRun) {
  int orders[2][12];
  EXTENDED firstX[2][12];
  for (int run = 0; run < 2; ++run) {
    // Start clears the state and seeds the generator again, so the second run must draw the same
    // numbers as the first.
    Start();
    for (int cluster = 0; cluster < 12; ++cluster) {
      StartCluster();
      orders[run][cluster] = LumiweaveState.symmetryOrder;
      firstX[run][cluster] = LumiweaveState.bodyX[0];
    }
    w16::EndSession();
  }
  for (int cluster = 0; cluster < 12; ++cluster) {
    EXPECT_EQ(orders[0][cluster], orders[1][cluster]);
    EXPECT_EQ(firstX[0][cluster], firstX[1][cluster]);
  }
}

// Two bodies, so that the pull of one pair can be read off exactly.
void PlaceTwoBodies(EXTENDED x0, EXTENDED y0, EXTENDED x1, EXTENDED y1, int order) {
  LUMIWEAVESTATE& s = LumiweaveState;
  s.bodyCount = 2;
  s.pullBase = 8;
  s.symmetryOrder = static_cast<int16_t>(order);
  s.bodyX[0] = x0, s.bodyY[0] = y0, s.bodyX[1] = x1, s.bodyY[1] = y1;
  // Bodies at rest stay put in the next step's move, so the velocities that step leaves are the
  // pull alone.
  for (int i = 0; i < 2; ++i) s.bodyVX[i] = s.bodyVY[i] = 0;
}

TEST_F(ClusterTest, PullIsEqualAndOppositeAndOfSizeFOverR) {
  Start();
  // dx 3, dy 4: r2 = 25, f = 8 * 2 = 16.
  PlaceTwoBodies(100, 100, 103, 104, 2);
  StepCluster();
  const LUMIWEAVESTATE& s = LumiweaveState;
  // The comparison is exact, so the product is taken before the division; another order could
  // round differently. The value is 1.92.
  EXPECT_EQ(s.bodyVX[0], EXTENDED(16) * 3 / 25);
  EXPECT_EQ(s.bodyVY[0], EXTENDED(16) * 4 / 25);
  EXPECT_EQ(s.bodyVX[1], -s.bodyVX[0]);
  EXPECT_EQ(s.bodyVY[1], -s.bodyVY[0]);
  // The move comes first, with the velocities from before the pull.
  EXPECT_EQ(s.bodyX[0], 100);
  StepCluster();
  EXPECT_EQ(s.bodyX[0], 100 + EXTENDED(16) * 3 / 25);
}

TEST_F(ClusterTest, BodiesAtOnePlaceDoNotPullEachOther) {
  Start();
  PlaceTwoBodies(200, 150, 200, 150, 13);
  StepCluster();
  const LUMIWEAVESTATE& s = LumiweaveState;
  // r2 is 0 here. A division by it would leave NaN, which fails every EXPECT_EQ.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s.bodyVX[i], 0);
    EXPECT_EQ(s.bodyVY[i], 0);
    EXPECT_EQ(s.bodyX[i], 200);
  }
}

TEST_F(ClusterTest, ThirdBodyStillPullsACoincidentPair) {
  Start();
  LUMIWEAVESTATE& s = LumiweaveState;
  PlaceTwoBodies(50, 60, 50, 60, 5);
  // PlaceTwoBodies sets the count to 2, so the third body has to be added after it.
  s.bodyCount = 3;
  s.bodyX[2] = 60, s.bodyY[2] = 60, s.bodyVX[2] = s.bodyVY[2] = 0;
  StepCluster();
  // f = 40, dx = 10, r2 = 100: a pull of 4 on each of the pair, 8 on the third.
  EXPECT_EQ(s.bodyVX[0], 4);
  EXPECT_EQ(s.bodyVX[1], 4);
  EXPECT_EQ(s.bodyVX[2], -8);
  EXPECT_EQ(s.bodyVY[0], 0);
}

}  // namespace
}  // namespace lumiweave_test

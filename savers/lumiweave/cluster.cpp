// The cluster: how it begins and how its bodies move.
#include "savers/lumiweave/lumiweave.h"

namespace {

// (D * p) / 50 + (r % D) / 50. The 16-bit form of this overflows on screens
// wider or taller than 1260 pixels, so it is computed in 32 bits: the result
// is the same wherever the 16-bit form did not overflow, and always lies
// within the screen (below 54 % of D).
int16_t StartCoordinate(int16_t d, int32_t p) {
  int32_t r = w16crt::rand();
  if (d <= 0) return 0;
  return static_cast<int16_t>((int32_t{d} * p) / 50 + (r % d) / 50);
}

}  // namespace

void StartCluster() {
  LUMIWEAVESTATE& s = LumiweaveState;
  s.bodyCount = 3;
  s.symmetryOrder = static_cast<int16_t>(w16crt::rand() % 12 + 2);
  s.rotateCopies = !s.rotateCopies;
  if (s.rotateCopies) s.mirrorCopies = !s.mirrorCopies;
  s.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  s.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (int16_t i = 0; i < s.bodyCount; ++i) {
    s.bodyVX[i] = 0;
    s.bodyVY[i] = 0;
  }
  // Bodies 0, 1 and 2 start near (48 %, 48 %), (48 %, 52 %) and (52 %, 48 %).
  static constexpr int32_t kPercentX[3] = {24, 24, 26};
  static constexpr int32_t kPercentY[3] = {24, 26, 24};
  for (int16_t i = 0; i < s.bodyCount; ++i) {
    s.bodyX[i] = StartCoordinate(s.screenWidth, kPercentX[i]);
    s.bodyY[i] = StartCoordinate(s.screenHeight, kPercentY[i]);
  }
  s.colourPhase = 1.0;
  s.escaped = 0;
  s.pullBase = 8;
}

void StepCluster() {
  LUMIWEAVESTATE& s = LumiweaveState;
  EXTENDED* x = s.bodyX;
  EXTENDED* y = s.bodyY;
  for (int16_t i = 0; i < s.bodyCount; ++i) {
    x[i] += s.bodyVX[i];
    y[i] += s.bodyVY[i];
  }
  // Equal and opposite pulls of size f / r; two bodies at one place pull by
  // f * 0 / 1, that is not at all.
  const EXTENDED f = s.pullBase * s.symmetryOrder;
  for (int16_t a = 0; a < s.bodyCount - 1; ++a) {
    for (int16_t j = a + 1; j < s.bodyCount; ++j) {
      EXTENDED dx = x[j] - x[a];
      EXTENDED dy = y[j] - y[a];
      EXTENDED r2 = dx * dx + dy * dy;
      if (r2 == 0) r2 = 1;
      s.bodyVX[a] += f * dx / r2;
      s.bodyVX[j] += f * (x[a] - x[j]) / r2;
      s.bodyVY[a] += f * dy / r2;
      s.bodyVY[j] += f * (y[a] - y[j]) / r2;
    }
  }
}

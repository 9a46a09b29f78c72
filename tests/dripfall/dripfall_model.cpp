/*
 * Plays a run on a row-major pixel array. Construction seeds the generator and draws the block's
 * start; from then on each tick either melts a strip or draws numbers to pick one effect. One
 * generator serves the start, the choice and the effects, so a draw added, dropped or moved
 * changes what follows it.
 */
#include "dripfall_model.h"

#include <algorithm>

namespace dripfall_test {

namespace {

// A block as wide as the screen leaves no range, 64 - 64 = 0, and starts at 0. A wider one gives a
// negative divisor, whose remainder is still 0 or more: 100 % -86 is 14.
int RemainderOrZero(int value, int divisor) { return divisor == 0 ? 0 : value % divisor; }

}  // namespace

DripfallModel::DripfallModel(int width, int height, int depth, std::vector<uint32_t> picture,
                             ModelSettings settings, int32_t epoch)
    : w_(width),
      h_(height),
      mask_(depth == 8 ? 0xFFu : 0xFFFFFFu),
      px_(std::move(picture)),
      s_(settings),
      rng_(static_cast<uint32_t>(epoch) & 0xFFFFu) {
  blockX_ = RemainderOrZero(Rand(), w_ - s_.blockWidth);
  blockY_ = RemainderOrZero(Rand(), h_ - s_.blockHeight);
}

int DripfallModel::Rand() {
  rng_ = rng_ * 214013u + 2531011u;
  return static_cast<int>((rng_ >> 16) & 0x7FFF);
}

void DripfallModel::Tick() {
  const int t = ticks_;
  // On a 48-row screen ticks 0 to 23 melt. The count stops at 32767, so it can't wrap and start
  // the melt again.
  if (ticks_ < 32767) ++ticks_;
  if (t < h_ / 2 && s_.melt) {
    ++counts_.melt;
    Melt();
    return;
  }
  // The draw stands before the switch, so a disabled effect still uses up its number. A vertical
  // hit costs one draw, a smudge three.
  if (Rand() % 500 == 499 && s_.vertical) {
    ++counts_.vertical;
    VerticalSplit();
  } else if (Rand() % 500 == 499 && s_.horizontal) {
    ++counts_.horizontal;
    HorizontalSplit();
  } else if (Rand() % 500 == 499 && s_.quarter) {
    ++counts_.quarter;
    Quarter();
  } else {
    ++counts_.smudge;
    Smudge();
  }
}

void DripfallModel::Melt() {
  const int first = Rand();
  const int second = Rand();
  const int a = w_ > 50 ? first % (w_ - 50) : 0;
  const int b = second % w_;
  for (int x = std::min(a, b); x < std::max(a, b); ++x) {
    const uint32_t bottom = At(x, h_ - 1);
    // Goes from the bottom up, so each pixel is read before it is overwritten.
    for (int y = h_ - 1; y > 0; --y) At(x, y) = At(x, y - 1);
    At(x, 0) = bottom;
  }
}

void DripfallModel::LiftBlock(std::vector<uint32_t>* block) {
  const int bw = s_.blockWidth, bh = s_.blockHeight;
  for (int j = 0; j < bh; ++j) {
    for (int i = 0; i < bw; ++i) {
      if (Inside(blockX_ + i, blockY_ + j)) (*block)[j * bw + i] = At(blockX_ + i, blockY_ + j);
    }
  }
}

void DripfallModel::LayBlock(const std::vector<uint32_t>& block, int jx, int jy) {
  const int bw = s_.blockWidth, bh = s_.blockHeight;
  for (int j = 0; j < bh; ++j) {
    for (int i = 0; i < bw; ++i) {
      const int x = blockX_ + jx + i, y = blockY_ + jy + j;
      if (Inside(x, y)) At(x, y) = block[j * bw + i];
    }
  }
}

void DripfallModel::Smudge() {
  const int bw = s_.blockWidth, bh = s_.blockHeight;
  if (bw <= 0 || bh <= 0) return;
  // Shared by the tick's repetitions: a block pixel that a later lift can't reach keeps what an
  // earlier one put there.
  std::vector<uint32_t> block(static_cast<size_t>(bw) * bh, 0);
  for (int rep = 0; rep < s_.speed; ++rep) {
    // A block wider than the screen can meet both tests; the later one wins, so at -2 it turns
    // right.
    if (blockX_ > w_ - bw - 1) stepX_ = -1;
    if (blockX_ < 0) stepX_ = 1;
    if (blockY_ > h_ - bh - 1) stepY_ = -1;
    if (blockY_ < 0) stepY_ = 1;
    LiftBlock(&block);
    blockX_ += stepX_;
    blockY_ += stepY_;
    int jx = 0, jy = 0;
    if (s_.wobble) {
      jx = Rand() % 4 - 2;
      jy = Rand() % 4 - 2;
    }
    LayBlock(block, jx, jy);
    blockX_ += stepX_;
    blockY_ += stepY_;
  }
}

void DripfallModel::LayCopy(const std::vector<uint32_t>& snapshot, int left, int top, bool halveX,
                            bool halveY, bool invert) {
  const int cw = halveX ? w_ / 2 : w_;
  const int ch = halveY ? h_ / 2 : h_;
  auto src = [&](int x, int y) { return snapshot[static_cast<size_t>(y) * w_ + x]; };
  for (int j = 0; j < ch; ++j) {
    for (int i = 0; i < cw; ++i) {
      const int sx = halveX ? 2 * i : i;
      const int sy = halveY ? 2 * j : j;
      uint32_t v = src(sx, sy);
      if (halveX) v &= src(sx + 1, sy);
      if (halveY) v &= src(sx, sy + 1);
      if (halveX && halveY) v &= src(sx + 1, sy + 1);
      // At depth 8, 0xF0 and 0x3C merge to 0x30, which inverts to 0xCF.
      At(left + i, top + j) = invert ? ~v & mask_ : v;
    }
  }
}

void DripfallModel::Quarter() {
  // Copied first, because the first copy overwrites pixels the others still read.
  const std::vector<uint32_t> snapshot = px_;
  LayCopy(snapshot, 0, 0, true, true, false);
  LayCopy(snapshot, w_ / 2, 0, true, true, true);
  LayCopy(snapshot, 0, h_ / 2, true, true, true);
  LayCopy(snapshot, w_ / 2, h_ / 2, true, true, false);
}

void DripfallModel::VerticalSplit() {
  const std::vector<uint32_t> snapshot = px_;
  LayCopy(snapshot, 0, 0, false, true, false);
  LayCopy(snapshot, 0, h_ / 2, false, true, true);
}

void DripfallModel::HorizontalSplit() {
  const std::vector<uint32_t> snapshot = px_;
  LayCopy(snapshot, 0, 0, true, false, false);
  LayCopy(snapshot, w_ / 2, 0, true, false, true);
}

}  // namespace dripfall_test

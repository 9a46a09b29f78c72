// A second, deliberately plain rendering of the Dripfall saver: the same
// behaviour written directly on a pixel array, with its own generator and
// no platform calls, to check the saver against.
//
// Where the saver relies on the platform, the model states the platform's
// rule itself: a lift that reaches past the screen leaves those block pixels
// as they were (zero in the tick's fresh block buffer), a shrink by two ANDs
// the two pixels it merges on each halved axis, and an inverted copy flips
// every bit within the depth. Only even screen sides are modelled: an odd
// side makes the shrink's pixel choice the platform's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dripfall_test {

struct ModelSettings {
  int speed = 50;
  int wobble = 1;
  int melt = 1;
  int quarter = 1;
  int vertical = 1;
  int horizontal = 1;
  int blockWidth = 150;
  int blockHeight = 50;
};

class DripfallModel {
 public:
  // The run as the saver window's creation starts it, over `picture`.
  DripfallModel(int width, int height, int depth, std::vector<uint32_t> picture,
                ModelSettings settings, int32_t epoch);

  void Tick();

  const std::vector<uint32_t>& pixels() const { return px_; }
  int blockX() const { return blockX_; }
  int blockY() const { return blockY_; }
  int stepX() const { return stepX_; }
  int stepY() const { return stepY_; }

  struct Counts {
    int melt = 0, vertical = 0, horizontal = 0, quarter = 0, smudge = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  int Rand();
  uint32_t& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  void Melt();
  void Smudge();
  // One drag of the smudge block: lift it, step, lay it down jittered.
  void LiftBlock(std::vector<uint32_t>* block);
  void LayBlock(const std::vector<uint32_t>& block, int jx, int jy);
  // Lays the snapshot shrunk into the rectangle, halving the marked axes.
  void LayCopy(const std::vector<uint32_t>& snapshot, int left, int top, bool halveX, bool halveY,
               bool invert);
  void Quarter();
  void VerticalSplit();
  void HorizontalSplit();

  int w_, h_;
  uint32_t mask_;
  std::vector<uint32_t> px_;
  ModelSettings s_;
  uint32_t rng_;
  int blockX_ = 0, blockY_ = 0, stepX_ = 1, stepY_ = 1;
  int ticks_ = 0;
  Counts counts_;
};

}  // namespace dripfall_test

// A second, deliberately plain reading of how the Lumiweave saver draws:
// its own generator, its own cluster and palette, its own framebuffer. It
// shares no code with the saver, so the two agreeing pixel for pixel says
// the saver does what its description says.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "w16/extended.h"

namespace weave_model {

// The coprocessor's extended real: the hardware's own where there is one,
// so that the saver built on the software form is checked against it.
#if W16_HARDWARE_EXTENDED
using Real = long double;
#else
using Real = EXTENDED;
#endif

struct Options {
  int width = 640;
  int height = 480;
  bool paletteMode = false;  // a palette display (depth 8) or fixed colours
  unsigned ribbonWidth = 3;
};

class Model {
 public:
  explicit Model(const Options& options);

  // One timer tick; afterwards whatever the tick invalidated has been
  // painted black, as the next paint does before the next tick.
  void Tick();

  // The colour a pixel shows, 0xRRGGBB.
  uint32_t Shown(int x, int y) const;
  int clustersStarted() const { return clusters_; }
  int symmetry() const { return symmetry_; }
  bool rotating() const { return rotate_; }
  bool mirroring() const { return mirror_; }

 private:
  struct Rgb {
    uint8_t r, g, b;
  };

  int Random();
  void NewCluster();
  void Move();
  void Substep();
  int ColourFor(int body);
  void Rotations(int x, int y, int colour);
  void Fan(int x, int y, int colour);
  void Reflections(int x, int y, int colour);
  void Dot(int x, int y, int colour);

  Options o_;
  uint32_t seed_ = 1;
  std::vector<int> pixels_;  // fixed colours: 0xRRGGBB; palette: entry, or -1 for black
  std::array<Rgb, 110> palette_{};
  std::array<Rgb, 110> working_{};

  bool rotate_ = false;
  bool mirror_ = false;
  bool escapedNow_ = false;
  bool eraseDue_ = false;
  int symmetry_ = 0;
  int clusters_ = 0;
  double phase_ = 0;
  double offset_ = 3.0;
  std::array<Real, 3> x_{}, y_{}, vx_{}, vy_{};
};

}  // namespace weave_model

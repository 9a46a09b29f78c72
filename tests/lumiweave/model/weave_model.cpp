/*
 * Simulates three mutually attracting bodies and plots their paths as symmetric patterns in a
 * pixel buffer. Tick runs ten substeps; each one plots the bodies through Rotations, Fan,
 * Reflections and Dot, then moves them or, once one has strayed too far, starts a new cluster. In
 * palette mode pixels hold palette indices that Shown resolves on reading, so cycling the palette
 * recolours what is already drawn; otherwise they hold the colours themselves.
 */
#include "weave_model.h"

#include <algorithm>
#include <cmath>

namespace weave_model {

namespace {

// sin and cos of 2 pi / n, to nine decimals, by n.
constexpr double kSin[14] = {0,           0,           0,           0.866025403, 1.0,
                             0.951056516, 0.866025403, 0.781831482, 0.707106781, 0.642787609,
                             0.587785252, 0.540640817, 0.5,         0.464723172};
constexpr double kCos[14] = {1,           1,           -1.0,        -0.5,        0.0,
                             0.309016994, 0.5,         0.623489801, 0.707106781, 0.766044443,
                             0.809016994, 0.841253532, 0.866025403, 0.885456025};
// A turn of two degrees, the step between neighbouring copies in Fan.
constexpr double kFanCos = 0.999390827;
constexpr double kFanSin = 0.034899496;

// Indices 1 to 6 of the default palette.
constexpr uint32_t kDefaultColours[7] = {0,        0x800000, 0x008000, 0x808000,
                                         0x000080, 0x800080, 0x008080};

// Toward zero; what does not fit 16 signed bits (or is no number) is -32768.
int Trunc16(Real v) {
  using std::isnan, std::trunc;
  Real t = trunc(v);
  if (isnan(t) || t < -32768 || t > 32767) return -32768;
  return static_cast<int>(t);
}

int Wrap16(int v) { return ((v + 32768) & 0xFFFF) - 32768; }

}  // namespace

Model::Model(const Options& options) : o_(options) {
  // Palette index 0 is a real colour (red), so -1 marks a pixel not drawn yet.
  pixels_.assign(static_cast<size_t>(o_.width) * o_.height, o_.paletteMode ? -1 : 0);
  for (int i = 0; i < 110; ++i) {
    Rgb c{0, 0, 0};
    if (i <= 17)
      c = {255, 0, 0};
    else if (i >= 37 && i <= 54)
      c = {0, 255, 0};
    else if (i >= 74 && i <= 90)
      c = {0, 0, 255};
    palette_[i] = c;
    working_[i] = c;
  }
  NewCluster();
}

int Model::Random() {
  seed_ = seed_ * 214013u + 2531011u;
  return static_cast<int>((seed_ >> 16) & 0x7FFF);
}

void Model::NewCluster() {
  ++clusters_;
  // Gives 2 to 13, which keeps the lookups in kSin and kCos within their 14 entries.
  symmetry_ = Random() % 12 + 2;
  rotate_ = !rotate_;
  // Mirroring flips on every second cluster, so four clusters go through all combinations of the
  // two flags.
  if (rotate_) mirror_ = !mirror_;
  const int percent[3][2] = {{24, 24}, {24, 26}, {26, 24}};
  for (int b = 0; b < 3; ++b) {
    vx_[b] = vy_[b] = 0;
    int rx = Random();
    // Integer arithmetic: at width 640 the first body starts at 307 plus 0 to 12.
    x_[b] = o_.width * percent[b][0] / 50 + (rx % o_.width) / 50;
    int ry = Random();
    y_[b] = o_.height * percent[b][1] / 50 + (ry % o_.height) / 50;
  }
  phase_ = 1.0;
  escapedNow_ = false;
}

void Model::Move() {
  for (int b = 0; b < 3; ++b) {
    x_[b] += vx_[b];
    y_[b] += vy_[b];
  }
  const Real f = 8 * symmetry_;
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& p : pairs) {
    int a = p[0], j = p[1];
    Real dx = x_[j] - x_[a];
    Real dy = y_[j] - y_[a];
    Real r2 = dx * dx + dy * dy;
    // Bodies at the same spot have dx and dy of 0, so a divisor of 1 leaves their velocities
    // unchanged instead of dividing by zero.
    if (r2 == 0) r2 = 1;
    vx_[a] += (f * dx) / r2;
    vx_[j] += (f * (x_[a] - x_[j])) / r2;
    vy_[a] += (f * dy) / r2;
    vy_[j] += (f * (y_[a] - y_[j])) / r2;
  }
}

int Model::ColourFor(int body) {
  if (o_.paletteMode) {
    phase_ = 72 * (body - 1) + offset_;
    int e = Trunc16(phase_) % 110;
    // Body 0 with offset 3 gives -69, whose remainder is negative; adding 110 makes it entry 41.
    return e < 0 ? e + 110 : e;
  }
  phase_ += 0.01;
  // Phase 1.x gives colour 2 only at the start of a cluster; later rounds run from 2.0 and give 3,
  // 4, 5, 6, 1.
  if (Trunc16(phase_) > 6) phase_ = 2.0;
  return Trunc16(phase_) % 6 + 1;
}

void Model::Dot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= o_.width || y >= o_.height) return;
  pixels_[static_cast<size_t>(y) * o_.width + x] =
      o_.paletteMode ? colour : static_cast<int>(kDefaultColours[colour]);
}

void Model::Reflections(int x, int y, int colour) {
  const int w = o_.width, h = o_.height;
  Dot(x, y, colour);
  if (mirror_) {
    Dot(Wrap16(w - x), Wrap16(h - y), colour);
    Dot(x, Wrap16(h - y), colour);
    Dot(Wrap16(w - x), y, colour);
    return;
  }
  const int hx = x / 2, hy = y / 2;
  Dot(hx, hy, colour);
  Dot(Wrap16(w / 2 + hx), hy, colour);
  Dot(hx, Wrap16(h / 2 + hy), colour);
  Dot(Wrap16(w / 2 + hx), Wrap16(h / 2 + hy), colour);
}

void Model::Fan(int x, int y, int colour) {
  Reflections(x, y, colour);
  if (o_.ribbonWidth <= 1) return;
  // Widths 0 and 1 have already returned; from 32769 the cast goes negative and no further copies
  // are drawn.
  const int copies = static_cast<int16_t>(o_.ribbonWidth - 1);
  const double cx = o_.width / 2, cy = o_.height / 2;
  double u = x, v = y;
  for (int k = 0; k < copies; ++k) {
    double nu = cx + kFanCos * (u - cx) + kFanSin * (v - cy);
    double nv = cy - kFanSin * (u - cx) + kFanCos * (v - cy);
    Reflections(Trunc16(nu), Trunc16(nv), colour);
    // Carries the unrounded position forward, so truncation to pixels does not build up from copy
    // to copy.
    u = nu;
    v = nv;
  }
}

void Model::Rotations(int x, int y, int colour) {
  Fan(x, y, colour);
  if (!rotate_) return;
  const double cx = o_.width / 2, cy = o_.height / 2;
  const double sn = kSin[symmetry_], cs = kCos[symmetry_];
  double u = x, v = y;
  for (int k = 1; k < symmetry_; ++k) {
    double nu = cx + cs * (u - cx) + sn * (v - cy);
    double nv = cy - sn * (u - cx) + cs * (v - cy);
    Fan(Trunc16(nu), Trunc16(nv), colour);
    u = nu;
    v = nv;
  }
}

void Model::Substep() {
  const Real w = o_.width, h = o_.height;
  for (int b = 0; b < 3; ++b) {
    bool inside = x_[b] >= -w && x_[b] <= w && y_[b] >= -h && y_[b] <= h;
    // Only the first body found outside is skipped; a later one in the same substep is still
    // plotted.
    if (!inside && !escapedNow_) {
      escapedNow_ = true;
      continue;
    }
    int colour = ColourFor(b);
    Rotations(Trunc16(x_[b]), Trunc16(y_[b]), colour);
  }
  if (escapedNow_) {
    eraseDue_ = true;
    NewCluster();
  } else {
    Move();
  }
  offset_ += 1.0;
  if (offset_ >= 110.0) offset_ = 3.0;
  for (unsigned k = 0; k < o_.ribbonWidth; ++k) {
    Rgb top = working_[109];
    // Runs downward so each entry is read before it is overwritten; entries 0 and 1 stay out of
    // the cycle.
    for (int i = 109; i > 2; --i) working_[i] = working_[i - 1];
    working_[2] = top;
  }
  if (o_.paletteMode) {
    for (int i = 1; i < 110; ++i) palette_[i] = working_[i - 1];
  }
}

void Model::Tick() {
  for (int s = 0; s < 10; ++s) Substep();
  // Waits for the tenth substep, so points the new cluster has plotted in this tick are wiped too.
  if (eraseDue_) {
    std::fill(pixels_.begin(), pixels_.end(), o_.paletteMode ? -1 : 0);
    eraseDue_ = false;
  }
}

uint32_t Model::Shown(int x, int y) const {
  int p = pixels_[static_cast<size_t>(y) * o_.width + x];
  if (!o_.paletteMode) return static_cast<uint32_t>(p);
  if (p < 0) return 0;
  const Rgb& c = palette_[p];
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace weave_model

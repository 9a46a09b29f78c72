/*
 * Paints a landscape into an RGB image with integer arithmetic, working from back to front so that
 * later layers cover earlier ones. BuiltInDesktopPicture allocates the image, fills in a Layout
 * with the heights that divide the picture, and hands both to the painters in a fixed order. The
 * sun's halo and the rays read back what is already there and blend with it, so moving a step
 * changes the result. Variety comes from hashing grid positions rather than from a random source,
 * which keeps the pixels the same for a given size.
 */
#include "picture/builtin_picture.h"

#include <algorithm>
#include <array>

namespace w16 {
namespace {

// Integer arithmetic throughout, so the picture is the same on every machine.

struct Colour {
  int r, g, b;
};

// Each channel moves in a straight line, rounded towards a by the division: from 18 to 70 at t =
// 500 of 1000 gives 18 + 52 * 500 / 1000 = 44. den must not be zero, and t outside 0 to den would
// leave the range between the two colours.
Colour Mix(Colour a, Colour b, int t, int den) {  // a at t = 0, b at t = den
  return Colour{a.r + (b.r - a.r) * t / den, a.g + (b.g - a.g) * t / den,
                a.b + (b.b - a.b) * t / den};
}
// Only the upper end is clamped, so num and den must be positive; 250 at 7/8 becomes 218.
Colour Scale(Colour c, int num, int den) {
  return Colour{std::min(255, c.r * num / den), std::min(255, c.g * num / den),
                std::min(255, c.b * num / den)};
}

// The multiplications wrap as unsigned numbers do, so the result is the same everywhere. Callers
// cut one result into several bit ranges to make separate choices, and the salt keeps painters
// that share coordinates from repeating each other's pattern.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t salt) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// A sine of a phase in 1/65536 turns, from -1024 to 1024 (two parabolas).
int Wave(uint32_t phase) {
  // The position within the half turn. At its middle, 16384, the product 4 * 16384 * 16384 / 32768
  // is 32768, which scales to the peak of 1024.
  int64_t half = phase & 0x7FFF;
  int v = int(4 * half * (32768 - half) / 32768 * 1024 / 32768);
  // Bit 15 selects the second, negative half. Higher bits are ignored, so callers may multiply a
  // phase and let it run past a full turn.
  return (phase & 0x8000) ? -v : v;
}

// Draws into an image it only refers to, so the image must outlive it and already have its pixels
// allocated.
class Canvas {
 public:
  explicit Canvas(RgbImage& image) : img_(image) {}
  int width() const { return img_.width; }
  int height() const { return img_.height; }
  void Set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
    uint8_t* p = img_.pixel(x, y);
    p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
  }
  // Unlike Set this has no bounds check; its callers pass only positions they have already
  // confined to the picture.
  Colour Get(int x, int y) const {
    const uint8_t* p = img_.pixel(x, y);
    return Colour{p[0], p[1], p[2]};
  }
  // The rectangle is clipped before the loops, so shapes may hang over an edge, and an empty or
  // inverted rectangle draws nothing.
  void Fill(int left, int top, int right, int bottom, Colour c) {  // right, bottom exclusive
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, img_.width), bottom = std::min(bottom, img_.height);
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Set(x, y, c);
    }
  }

 private:
  RgbImage& img_;
};

// Positions are given in thousandths of the size, so Y(550) of 480 rows is 264. Unit gives feature
// sizes from the height, with a minimum that keeps divisors and loop steps above zero in tiny
// pictures.
struct Layout {
  int w, h;
  int horizon;  // where the sky meets the land
  int rainbowTop, tilesTop;
  int Y(int permille) const { return h * permille / 1000; }
  int X(int permille) const { return w * permille / 1000; }
  int Unit(int divisor, int least) const { return std::max(least, h / divisor); }
};

void PaintSky(Canvas& c, const Layout& l) {
  const std::array<Colour, 4> stops = {
      {{18, 22, 82}, {70, 48, 150}, {215, 80, 135}, {255, 178, 96}}};
  for (int y = 0; y < l.horizon; ++y) {
    // t runs from 0 to just under 3000, a thousand for each gap between the four stops. With a
    // horizon of 264, row 132 gives 1500, halfway between the second and third stops.
    int t = y * 3000 / std::max(1, l.horizon);
    Colour base =
        Mix(stops[size_t(t / 1000)], stops[size_t(std::min(3, t / 1000 + 1))], t % 1000, 1000);
    // Divides the sky into 40 bands and darkens every second one, which puts hard edges into the
    // gradient.
    if ((y * 40 / std::max(1, l.horizon)) % 2) base = Scale(base, 7, 8);
    for (int x = 0; x < l.w; ++x) c.Set(x, y, base);
  }
  // Stars, thinning towards the horizon.
  int cell = l.Unit(40, 3), arm = l.Unit(400, 1) - 1;
  const std::array<Colour, 3> starColours = {{{255, 255, 255}, {255, 240, 170}, {170, 230, 255}}};
  for (int cy = 0; cy * cell < l.horizon * 3 / 4; ++cy) {
    for (int cx = 0; cx * cell < l.w; ++cx) {
      uint32_t h = Hash(uint32_t(cx), uint32_t(cy), 1);
      // About one cell in three is a candidate. The top four bits, 0 to 15, must then reach a
      // limit that grows with depth: 0 in the first row, 8 halfway down, where half the candidates
      // drop out.
      if (h % 3 != 0 || int(h >> 28) < cy * cell * 16 / std::max(1, l.horizon)) continue;
      // The shifts clear the top bits, so the conversion to int stays non-negative and the
      // remainder lies within the cell.
      int x = cx * cell + int(h >> 8) % cell, y = cy * cell + int(h >> 16) % cell;
      Colour s = starColours[(h >> 4) % 3];
      // Two crossing strokes form a plus. Below 800 rows arm is 0 and the star is a single pixel.
      c.Fill(x - arm, y, x + arm + 1, y + 1, s);
      c.Fill(x, y - arm, x + 1, y + arm + 1, s);
    }
  }
}

void PaintClouds(Canvas& c, const Layout& l) {
  const int spots[][3] = {
      {120, 90, 160}, {420, 60, 120}, {560, 200, 200}, {230, 300, 140}, {880, 120, 150}};
  Colour body{250, 205, 215}, shade{196, 118, 160};
  int rowH = l.Unit(40, 2);
  for (const auto& s : spots) {
    int x = l.X(s[0]), y = l.Y(s[1]) * l.horizon / std::max(1, l.Y(550)), len = l.X(s[2]);
    for (int k = 0; k < 3; ++k) {
      // Makes the middle bar the longest: for a length of 100 the insets are 20, 5 and 30, leaving
      // widths of 60, 90 and 40.
      int inset = len * (k == 1 ? 0 : 2) / 10 + k * len / 20;
      int top = y + k * rowH;
      c.Fill(x + inset, top, x + len - inset, top + rowH - 1, body);
      c.Fill(x + inset + rowH, top + rowH - 1, x + len - inset, top + rowH, shade);
    }
  }
}

void PaintSun(Canvas& c, const Layout& l) {
  // The centre lies 140 thousandths above the horizon but the radius is 170, so the sun's foot is
  // cut off by the row check below.
  int r = std::max(1, l.Y(170)), cx = l.X(700), cy = l.horizon - l.Y(140);
  int gapPeriod = std::max(3, r / 7);
  for (int y = cy - r * 11 / 10; y <= cy + r * 11 / 10; ++y) {
    if (y < 0 || y >= l.horizon) continue;
    for (int x = cx - r * 11 / 10; x <= cx + r * 11 / 10; ++x) {
      if (x < 0 || x >= l.w) continue;
      int64_t d2 = int64_t(x - cx) * (x - cx) + int64_t(y - cy) * (y - cy);
      if (d2 <= int64_t(r) * r) {
        int below = y - (cy - r);  // the sun's slits widen downwards
        // Skipped pixels leave the sky showing. With r = 70 the period is 10: at the top one row
        // in ten is open, and 105 rows down the limit is 1 + 1050 / 210 = 6.
        if (below % gapPeriod < 1 + below * gapPeriod / (3 * r)) continue;
        c.Set(x, y, Mix(Colour{255, 240, 120}, Colour{255, 60, 120}, y - (cy - r), 2 * r));
      } else if (d2 <= int64_t(r) * r * 121 / 100) {
        // The halo reaches 1.1 times the radius, 1.21 when squared, and is mixed half and half
        // with the sky or cloud beneath.
        c.Set(x, y, Mix(c.Get(x, y), Colour{255, 210, 150}, 1, 2));
      }
    }
  }
}

// Slanting rays of light and shade over the whole sky, sun and clouds
// included, so that no part of it is flat.
void PaintRays(Canvas& c, const Layout& l) {
  int ray = l.Unit(40, 2);
  for (int y = 0; y < l.horizon; ++y) {
    for (int x = 0; x < l.w; ++x) {
      // x + 2 * y is constant along a ray, so each ray moves two pixels left per row. One ray in
      // three is left as it was, one lightened, one darkened.
      int phase = ((x + 2 * y) / ray) % 3;
      if (phase == 1) continue;
      Colour p = c.Get(x, y);
      c.Set(x, y, phase == 0 ? Mix(p, Colour{255, 255, 255}, 1, 5) : Scale(p, 3, 4));
    }
  }
}

void PaintMountains(Canvas& c, const Layout& l) {
  int stripe = l.Unit(60, 2), cap = l.Unit(70, 1);
  for (int x = 0; x < l.w; ++x) {
    uint32_t p = uint32_t(int64_t(x) * 65536 / std::max(1, l.w));
    // In thousandths of the height times 1024: a base of 80 and waves of 50, 30 and 14, so the
    // ridge runs between -14 and 174. Where it is negative, top lies below the horizon and the
    // column stays empty. The waves make whole numbers of turns across the width.
    int lift =
        80 * 1024 + 50 * Wave(p * 2 + 9000) + 30 * Wave(p * 5 + 2000) + 14 * Wave(p * 13 + 700);
    int top = l.horizon - int(int64_t(l.h) * lift / (1000 * 1024));
    bool snowy = lift > 125 * 1024;
    for (int y = std::max(0, top); y < l.horizon; ++y) {
      Colour rock = ((2 * x + y) / stripe) % 2 ? Colour{60, 44, 120} : Colour{84, 62, 150};
      c.Set(x, y, snowy && y < top + cap ? Colour{226, 218, 240} : rock);
    }
  }
}

void PaintCity(Canvas& c, const Layout& l) {
  const std::array<Colour, 4> walls = {{{30, 34, 60}, {44, 30, 72}, {24, 52, 74}, {58, 40, 62}}};
  const std::array<Colour, 5> lights = {
      {{255, 220, 110}, {255, 160, 70}, {120, 230, 255}, {255, 120, 200}, {240, 240, 220}}};
  int cw = std::max(2, l.w / 128), ch = std::max(3, l.h / 64);
  int inset = std::max(1, cw / 3);
  auto street = [&](int from, int to, uint32_t salt) {
    for (int x = from, n = 0; x < to; ++n) {
      // Separate parts of this one hash decide the building's width, height, wall colour and mast.
      uint32_t h = Hash(uint32_t(n), 0, salt);
      int bw = std::max(2 * cw, l.X(30 + int(h % 40))), bh = l.Y(80 + int((h >> 8) % 180));
      int top = l.horizon - bh, right = std::min(x + bw, to);
      // The wall goes 40 thousandths below the horizon because the fields, painted later, may
      // start as much as 30 below it; stopping at the horizon would show a gap.
      c.Fill(x, top, right, l.horizon + l.Y(40), walls[(h >> 16) % 4]);
      for (int wy = top + inset; wy + ch <= l.horizon; wy += ch) {
        for (int wx = x + inset; wx + cw <= right; wx += cw) {
          // Hashed by the window's pixel position, so neighbours differ; one in five on average is
          // dark.
          uint32_t lit = Hash(uint32_t(wx), uint32_t(wy), salt);
          Colour w = lit % 5 ? lights[(lit >> 8) % 5] : Colour{20, 20, 36};
          c.Fill(wx, wy, wx + cw - inset, wy + ch - inset, w);
        }
      }
      if ((h >> 20) % 3 == 0)
        c.Fill(x + bw / 2, top - bh / 4, x + bw / 2 + std::max(1, cw / 3), top, walls[0]);
      // right is beyond x and the gap is at least one pixel, so the loop always moves on.
      x = right + std::max(1, cw / 2);
    }
  };
  // The stretch between the two streets is left open for the sun, centred at 700 thousandths of
  // the width.
  street(0, l.X(460), 11);
  street(l.X(860), l.w, 12);
}

void PaintFields(Canvas& c, const Layout& l) {
  const std::array<Colour, 5> crops = {
      {{70, 150, 60}, {112, 172, 60}, {152, 182, 70}, {58, 120, 72}, {192, 170, 82}}};
  Colour hedge{28, 76, 40};
  int pw = std::max(2, l.w / 9), ph = std::max(2, (l.rainbowTop - l.horizon) / 4);
  int row = l.Unit(90, 2), edge = l.Unit(200, 1);
  for (int x = 0; x < l.w; ++x) {
    uint32_t p = uint32_t(int64_t(x) * 65536 / std::max(1, l.w));
    int top =
        l.horizon + int(int64_t(l.h) * (12 * 1024 + 18 * Wave(p * 3 + 30000)) / (1000 * 1024));
    for (int y = std::max(0, top); y < l.rainbowTop; ++y) {
      int fx = (x + (y - l.horizon)) / pw, fy = (y - l.horizon) / ph;
      uint32_t h = Hash(uint32_t(fx), uint32_t(fy), 3);
      int along = (h & 1) ? x + y : x - y;
      Colour crop = crops[(h >> 4) % 5];
      // x - y can be negative; an odd quotient then leaves -1, which still counts as true, so
      // furrows go on across zero.
      if ((along / row) % 2) crop = Scale(crop, 3, 4);
      // The field edge can rise up to 6 thousandths above the horizon. There y - l.horizon is
      // negative, its remainder is below edge, and the rows become hedge.
      bool border =
          y < top + edge || (x + (y - l.horizon)) % pw < edge || (y - l.horizon) % ph < edge;
      c.Set(x, y, border ? hedge : crop);
    }
  }
}

void PaintRainbowAndTiles(Canvas& c, const Layout& l) {
  const std::array<Colour, 6> bands = {{{230, 40, 40},
                                        {250, 140, 30},
                                        {250, 220, 40},
                                        {60, 190, 70},
                                        {40, 110, 230},
                                        {150, 60, 200}}};
  int bandH = l.tilesTop - l.rainbowTop, zig = std::max(2, l.w / 20);
  for (int y = l.rainbowTop; y < l.tilesTop; ++y) {
    for (int x = 0; x < l.w; ++x) {
      // Bends the bands into a zigzag by at most a quarter of bandH.
      int shift = std::abs(x % zig - zig / 2) * bandH / std::max(1, 2 * zig);
      int k = (y - l.rainbowTop + shift) * 6 / std::max(1, bandH);
      // The shift can push k to 6 or 7 near the bottom, where the remainder starts the colours
      // again: with bandH 24, row 23 shifted by 6 gives 29 * 6 / 24 = 7, the second band.
      c.Set(x, y, bands[size_t(k % 6)]);
    }
  }
  int tile = l.Unit(24, 2), grout = std::max(1, tile / 10);
  for (int y = l.tilesTop; y < l.h; ++y) {
    int ty = (y - l.tilesTop) / tile;
    for (int x = 0; x < l.w; ++x) {
      int tx = x / tile;
      bool isGrout = x % tile < grout || (y - l.tilesTop) % tile < grout;
      // Each row of tiles starts two colours further on, so tiles above one another differ in
      // colour as well as in brightness.
      Colour t = bands[size_t((tx + ty * 2) % 6)];
      if ((tx + ty) % 2) t = Scale(t, 5, 8);
      c.Set(x, y, isGrout ? Colour{40, 40, 50} : t);
    }
  }
}

void PaintSigns(Canvas& c, const Layout& l) {
  int border = l.Unit(160, 1);
  // A notice with lines of text-like marks.
  int left = l.X(40), top = l.Y(855), right = l.X(420), bottom = l.Y(975);
  c.Fill(left, top, right, bottom, Colour{70, 44, 30});
  c.Fill(left + border, top + border, right - border, bottom - border, Colour{246, 236, 204});
  int lineH = l.Unit(55, 3), charW = l.Unit(150, 2);
  for (int line = 0, y = top + 2 * border; y + lineH <= bottom - 2 * border; ++line, y += lineH) {
    Colour ink = line == 0 ? Colour{190, 30, 40} : Colour{40, 40, 64};
    for (int x = left + 3 * border, n = 0; x + charW <= right - 3 * border; ++n) {
      uint32_t h = Hash(uint32_t(n), uint32_t(line), 5);
      if (h % 7 == 0) {  // a space between words
        x += charW * 3 / 2;
        continue;
      }
      // One mark in four on average uses the full upper height, like a capital; the others start a
      // quarter of a line lower.
      int tall = (h >> 8) % 4 == 0 ? 0 : lineH / 4;
      c.Fill(x, y + tall, x + charW - 1, y + lineH * 3 / 4, ink);
      x += charW;
    }
  }
  // A colour chart: two rows of swatches.
  left = l.X(600), top = l.Y(860), right = l.X(960), bottom = l.Y(970);
  c.Fill(left, top, right, bottom, Colour{250, 250, 250});
  const std::array<Colour, 8> swatches = {{{0, 0, 0},
                                           {255, 255, 255},
                                           {255, 0, 0},
                                           {0, 200, 0},
                                           {0, 0, 255},
                                           {255, 255, 0},
                                           {0, 220, 220},
                                           {220, 0, 220}}};
  int sw = (right - left - border) / 8, sh = (bottom - top - border) / 2;
  for (int k = 0; k < 16; ++k) {
    int x = left + border + (k % 8) * sw, y = top + border + (k / 8) * sh;
    // The second row repeats the first mixed half with grey, so 255, 0, 0 becomes 192, 64, 64.
    Colour s =
        k < 8 ? swatches[size_t(k)] : Mix(swatches[size_t(k - 8)], Colour{128, 128, 128}, 1, 2);
    c.Fill(x, y, x + sw - border, y + sh - border, s);
  }
}

}  // namespace

// A width or height of zero or less returns the image still empty. Otherwise the division lines
// must be set before any painter runs, since the painters take them from the Layout.
RgbImage BuiltInDesktopPicture(int width, int height) {
  RgbImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.rgb.assign(size_t(width) * height * 3, 0);
  Layout l{width, height, 0, 0, 0};
  l.horizon = l.Y(550);
  l.rainbowTop = l.Y(800);
  l.tilesTop = l.Y(830);
  Canvas canvas(image);
  PaintSky(canvas, l);
  PaintClouds(canvas, l);
  PaintSun(canvas, l);
  PaintRays(canvas, l);
  PaintMountains(canvas, l);
  canvas.Fill(0, l.horizon, width, l.rainbowTop,
              Colour{28, 76, 40});  // ground behind the fields' edge
  // The city must follow the ground fill, which would cover the feet of its walls, and precede the
  // fields, which overlap them.
  PaintCity(canvas, l);
  PaintFields(canvas, l);
  PaintRainbowAndTiles(canvas, l);
  PaintSigns(canvas, l);
  return image;
}

}  // namespace w16

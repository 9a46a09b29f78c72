// What a frame costs the program on X11 before the server sees it: planning
// from the tile record and converting into the image, for the three kinds of
// frame the savers make (the whole screen; scattered pixels like a
// Lumiweave tick; a palette move over a mostly black screen holding such
// trails), each next to a memcpy of the bytes the frame sends. "/cold" runs
// evict the caches before every frame, as a 50 ms sleep on a busy machine
// does; counters give the pixels converted and sent a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/screen.h"
#include "display/frame/convert.h"
#include "display/frame/present_plan.h"

namespace {

using w16::DirtyRect;
using w16::Screen;
using w16::SlotSet;
namespace x11 = w16::x11;

struct Image {
  Image(int w, int h)
      : width(w), pixels(static_cast<uint32_t*>(std::aligned_alloc(4096, Bytes(w, h)))) {}
  ~Image() { std::free(pixels); }
  static size_t Bytes(int w, int h) { return (size_t(w) * h * 4 + 4095) / 4096 * 4096; }
  int width;
  uint32_t* pixels;
  std::vector<uint64_t> recoloured;
};

// Touches more memory than the caches hold.
void EvictCaches() {
  static std::vector<uint8_t> junk(64 << 20, 1);
  for (size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<uint8_t>(junk[i] + 1);
  benchmark::ClobberMemory();
}

// Trails like Lumiweave's: three bodies on slow loops, each point drawn with
// seven turns about the centre, a fan of three and four mirror copies, the
// palette slot moving on by one a substep.
class Trails {
 public:
  Trails(int width, int height) : w_(width), h_(height) {}

  // Ten substeps of pixels, passed to plot(x, y, slot).
  template <typename Plot>
  void Tick(Plot&& plot) {
    for (int sub = 0; sub < 10; ++sub, ++step_) {
      for (int body = 0; body < 3; ++body) {
        double t = step_ * 0.0006 + body * 2.1;
        double x = w_ / 2 + w_ * 0.3 * std::sin(t * 1.3) * std::cos(t * 0.7 + body);
        double y = h_ / 2 + h_ * 0.3 * std::sin(t * 0.9 + body * 0.5);
        unsigned slot = 10 + static_cast<unsigned>(step_ + body * 36) % 110;
        PlotTurns(x, y, slot, plot);
      }
    }
  }

 private:
  // The point (x, y) turned seven ways about the centre, fanned three ways
  // and mirrored four, each copy on the screen plotted.
  template <typename Plot>
  void PlotTurns(double x, double y, unsigned slot, Plot& plot) const {
    for (int turn = 0; turn < 7; ++turn) {
      for (int fan = 0; fan < 3; ++fan) {
        double a = turn * (2 * M_PI / 7) + fan * (M_PI / 90);
        double dx = x - w_ / 2, dy = y - h_ / 2;
        int px = static_cast<int>(w_ / 2 + std::cos(a) * dx + std::sin(a) * dy);
        int py = static_cast<int>(h_ / 2 - std::sin(a) * dx + std::cos(a) * dy);
        for (int m = 0; m < 4; ++m) {
          int mx = (m & 1) ? w_ - px : px, my = (m & 2) ? h_ - py : py;
          if (mx >= 0 && mx < w_ && my >= 0 && my < h_) plot(mx, my, slot);
        }
      }
    }
  }

  int w_, h_;
  long step_ = 0;
};

void PlotTick(Trails& trails, Screen& screen) {
  trails.Tick([&](int x, int y, unsigned slot) {
    screen.surface().Set(x, y, slot);
    screen.MarkPixel(x, y, slot);
  });
}

struct Frame {
  int64_t converted = 0, sent = 0, rects = 0;
};

// Converts and plans like X11BackendImpl::Present (scale 1).
Frame Present(Screen& screen, const SlotSet* changed, const uint32_t* lut, Image& image,
              x11::PresentPlan& plan, bool all) {
  const w16::Surface& s = screen.surface();
  Frame f;
  if (all) {
    x11::PlanAll(s.width(), s.height(), &plan);
  } else {
    if (changed) {
      f.converted += x11::ConvertListedPixels(s, screen.tiles(), *changed, s.width(), s.height(),
                                              lut, image.pixels, image.width, 1, &image.recoloured);
    }
    x11::PlanPresent(screen.tiles(), changed, s.width(), s.height(), &plan,
                     x11::ImageState{.recoloured = changed ? &image.recoloured : nullptr,
                                     .clipPut = changed != nullptr});
  }
  for (const DirtyRect& r : plan.convert) {
    x11::ConvertIndexed(s, r, lut, image.pixels, image.width, 1);
    f.converted += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  x11::RecolourIndexed(s, plan.recolour, lut, image.pixels, image.width, 1);
  for (const DirtyRect& r : plan.recolour) {
    f.converted += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  if (plan.loggedPixels) {
    x11::ConvertPixels(s, screen.tiles().loggedPixels(), s.width(), s.height(), lut,
                       x11::PixelFormat{}, image.pixels, image.width, 1);
    f.converted += static_cast<int64_t>(screen.tiles().loggedPixels().size());
  }
  // A palette step sends its tiles in one put clipped to them.
  const auto& sent = plan.clip.empty() ? plan.put : plan.clip;
  for (const DirtyRect& r : sent) f.sent += int64_t{r.right - r.left} * (r.bottom - r.top);
  f.rects = static_cast<int64_t>(sent.size());
  screen.ClearDirty();
  return f;
}

w16::x11::IndexLut Lut(int shift) {
  std::array<PALETTEENTRY, 256> palette;
  for (int i = 0; i < 256; ++i) {
    int v = (i + shift) & 0xFF;
    palette[i] = {static_cast<BYTE>(v), static_cast<BYTE>(255 - v), static_cast<BYTE>(v * 7), 0};
  }
  return w16::x11::BuildIndexLut(palette, w16::x11::PixelFormat{});
}

SlotSet FreeSlots() { return w16::AllFreeSlots(); }

enum class Kind { Full, Scatter, Palette };

// Args: width, height, cold (0/1).
template <Kind kind>
void BM_Present(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  bool cold = state.range(2) != 0;
  Screen screen;
  screen.Reset(w, h, 8);
  Image image(w, h);
  x11::PresentPlan plan;
  auto lut = Lut(0);
  Trails trails(w, h);
  if (kind == Kind::Full) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) screen.surface().Set(x, y, (x * 7 + y * 13) & 0xFF);
  }
  if (kind == Kind::Palette) {
    // Fifteen seconds of trails on black, already shown.
    for (int tick = 0; tick < 300; ++tick) PlotTick(trails, screen);
  }
  Present(screen, nullptr, lut.data(), image, plan, true);
  SlotSet changed = FreeSlots();
  Frame total;
  int frames = 0;
  for (auto _ : state) {
    if (kind == Kind::Scatter || cold) {
      state.PauseTiming();
      if (kind == Kind::Scatter) PlotTick(trails, screen);
      if (cold) EvictCaches();
      state.ResumeTiming();
    }
    Frame f = Present(screen, kind == Kind::Palette ? &changed : nullptr, lut.data(), image, plan,
                      kind == Kind::Full);
    total.converted += f.converted;
    total.sent += f.sent;
    total.rects += f.rects;
    ++frames;
  }
  state.counters["converted_px"] = benchmark::Counter(double(total.converted) / frames);
  state.counters["sent_px"] = benchmark::Counter(double(total.sent) / frames);
  state.counters["sent_rects"] = benchmark::Counter(double(total.rects) / frames);
  state.SetBytesProcessed(total.sent * 4);
}

// The floor for each: a memcpy of the bytes that frame sends (4 a pixel),
// between buffers as large as the image. Args as above; the byte count is
// measured by planning the same frames first.
template <Kind kind>
void BM_Memcpy(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  bool cold = state.range(2) != 0;
  int64_t sent = int64_t{w} * h;
  if (kind != Kind::Full) {
    Screen screen;
    screen.Reset(w, h, 8);
    Image image(w, h);
    x11::PresentPlan plan;
    auto lut = Lut(0);
    Trails trails(w, h);
    SlotSet changed = FreeSlots();
    if (kind == Kind::Palette) {
      for (int tick = 0; tick < 300; ++tick) PlotTick(trails, screen);
    }
    Present(screen, nullptr, lut.data(), image, plan, true);
    if (kind == Kind::Scatter) PlotTick(trails, screen);
    sent =
        Present(screen, kind == Kind::Palette ? &changed : nullptr, lut.data(), image, plan, false)
            .sent;
  }
  size_t bytes = static_cast<size_t>(sent) * 4;
  Image from(w, h), to(w, h);
  std::memset(from.pixels, 1, Image::Bytes(w, h));
  std::memset(to.pixels, 0, Image::Bytes(w, h));
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    std::memcpy(to.pixels, from.pixels, bytes);
    benchmark::ClobberMemory();
  }
  state.counters["sent_px"] = benchmark::Counter(double(sent));
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

void Warm(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 0})->Args({3840, 2160, 0});
  b->ArgNames({"w", "h", "cold"})->Unit(benchmark::kMicrosecond);
}
// Cold runs have a fixed count: evicting the caches takes longer than a frame.
void Cold(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080, 1})->Args({3840, 2160, 1});
  b->ArgNames({"w", "h", "cold"})->Unit(benchmark::kMicrosecond)->Iterations(200);
}

#define W16_PRESENT_PAIR(kind, name)                               \
  BENCHMARK(BM_Present<kind>)->Name("Present/" name)->Apply(Warm); \
  BENCHMARK(BM_Present<kind>)->Name("Present/" name)->Apply(Cold); \
  BENCHMARK(BM_Memcpy<kind>)->Name("Memcpy/" name)->Apply(Warm);   \
  BENCHMARK(BM_Memcpy<kind>)->Name("Memcpy/" name)->Apply(Cold)

W16_PRESENT_PAIR(Kind::Full, "full");
W16_PRESENT_PAIR(Kind::Scatter, "scatter");
W16_PRESENT_PAIR(Kind::Palette, "palette");

}  // namespace

BENCHMARK_MAIN();

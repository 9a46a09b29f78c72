// Frames of a real saver run, kept for the present benchmarks: the program
// runs headless (virtual clock, so it takes moments), and every frame it is
// about to show in a window is copied with its tile record and palette. A
// benchmark then plans and converts those frames as the X11 backend does.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "display/frame/convert.h"
#include "display/frame/plan_convert.h"
#include "display/frame/present_plan.h"
#include "display/x11/x11_clipped_put.h"
#include "display/x11/x11_image.h"
#include "picture/builtin_picture.h"
#include "picture/picture_show.h"
#include "startup/session_start.h"
#include "w16/w16.h"

namespace present_replay {

struct Frame {
  w16::TileRecord tiles;
  std::unique_ptr<w16::Surface> surface;
  std::array<PALETTEENTRY, 256> palette;
  uint64_t paletteVersion = 0;
};

// Runs the program (its WinMain, "/s") on a w x h x depth screen showing the
// built-in desktop picture, for runMs of virtual time; keeps the frames
// shown at or after fromMs, at most keep of them.
inline std::vector<Frame> Capture(int w, int h, int depth, uint32_t fromMs, uint32_t runMs,
                                  int keep, const std::string& profileText = "") {
  std::string dir = (std::filesystem::temp_directory_path() / "present-replay-XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  if (!profileText.empty()) {
    FILE* f = std::fopen((dir + "/control.ini").c_str(), "w");
    if (f) {
      std::fputs(profileText.c_str(), f);
      std::fclose(f);
    }
  }
  w16::SessionOptions options;
  options.width = w;
  options.height = h;
  options.depth = depth;
  options.profileDir = dir;
  options.module = &w16ProgramModule;
  options.runLimit = runMs;
  HINSTANCE instance = w16::BeginSession(std::move(options));
  std::vector<Frame> frames;
  w16::ShowPictureOnScreen(w16::BuiltInDesktopPicture(w, h), w16::TheScreen());
  w16::CurrentSession().onFrame = [&](w16::Screen& screen, uint32_t now) {
    if (now >= fromMs && static_cast<int>(frames.size()) < keep) {
      Frame f;
      f.tiles = screen.tiles();
      f.surface = std::make_unique<w16::Surface>();
      f.surface->Allocate(screen.width(), screen.height(), screen.depth());
      std::memcpy(f.surface->bytes(), screen.surface().bytes(),
                  static_cast<size_t>(screen.surface().stride()) * screen.height());
      f.palette = screen.systemPalette();
      f.paletteVersion = screen.paletteVersion();
      frames.push_back(std::move(f));
    }
    // The headless backend shows nothing; the record starts afresh per frame.
    screen.ClearDirty();
  };
  WinMain(instance, 0, const_cast<LPSTR>("/s"), SW_SHOWNORMAL);
  w16::EndSession();
  std::filesystem::remove_all(dir);
  return frames;
}

// Where frames are converted to: page-aligned memory, or with a server
// (DISPLAY set, Server true) the shared image of a window of the screen's
// size, which each frame's puts then send, waiting until the server has
// drawn them; the wall time then holds the server's part too.
struct Image {
  Image(int w, int h, bool server = false) : width(w) {
    if (server) OpenServer(w, h);
    if (!pixels) {
      size_t bytes = (size_t(w) * h * 4 + 4095) / 4096 * 4096;
      own = static_cast<uint32_t*>(std::aligned_alloc(4096, bytes));
      pixels = own;
    }
  }
  ~Image() {
    if (display) clipped.Free(display);
    image.Reset();
    if (display) XCloseDisplay(display);
    std::free(own);
  }
  // A plan with a clip goes as one put clipped to it, as the backend sends it.
  void Send(const w16::x11::PresentPlan& plan) {
    if (!display) return;
    if (!plan.clip.empty()) {
      clipped.Put(display, window, &image, plan.clip, 1);
      XSync(display, False);
      return;
    }
    const std::vector<w16::DirtyRect>& rects = plan.put;
    for (const w16::DirtyRect& r : rects) {
      image.Put(window, gc, r.left, r.top, r.right - r.left, r.bottom - r.top, false);
    }
    XSync(display, False);
  }
  bool serverOpen() const { return display != nullptr; }
  // Repeats the moves on the window, as the backend does; false without a
  // server.
  bool Move(const std::vector<w16::TileRecord::Move>& moves) {
    if (!display) return false;
    for (const auto& m : moves) {
      XCopyArea(display, window, window, gc, m.from.left, m.from.top, m.from.right - m.from.left,
                m.from.bottom - m.from.top, m.toX, m.toY);
    }
    return true;
  }
  std::vector<uint64_t> stale;       // tiles the image does not hold right
  std::vector<uint64_t> recoloured;  // tiles of listed pixels recoloured this frame

  int width;
  uint32_t* pixels = nullptr;

 private:
  void OpenServer(int w, int h) {
    display = XOpenDisplay(nullptr);
    if (!display) return;
    int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, w, h, 0, 0, 0);
    XMapWindow(display, window);
    gc = XCreateGC(display, window, 0, nullptr);
    XSync(display, False);
    std::string error;
    if (!image.Create(display, DefaultVisual(display, screen), DefaultDepth(display, screen), w, h,
                      true, &error) ||
        !image.shared()) {
      XCloseDisplay(display);
      display = nullptr;
      return;
    }
    pixels = image.pixels();
    width = static_cast<int>(image.stride());
  }
  uint32_t* own = nullptr;
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  w16::x11::X11Image image;
  w16::x11::ClippedPut clipped;
};

// Touches more memory than the caches hold, as other programs do while a
// saver sleeps between frames.
inline void EvictCaches() {
  static std::vector<uint8_t> junk(64 << 20, 1);
  for (size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<uint8_t>(junk[i] + 1);
  benchmark::ClobberMemory();
}

struct Totals {
  int64_t frames = 0, converted = 0, sent = 0, puts = 0;
};

// One frame as X11BackendImpl::Present handles it (scale 1, 32-bit RGB).
inline void Present(const Frame& frame, w16::x11::IndexLut& lut, w16::x11::PresentPlan& plan,
                    Image& image, Totals* totals, bool moves = false, bool clip = false) {
  namespace x11 = w16::x11;
  const w16::Surface& s = *frame.surface;
  w16::SlotSet changed{};
  bool all = false;
  if (s.depth() == 8) {
    x11::IndexLut now = x11::BuildIndexLut(frame.palette, x11::PixelFormat{});
    all = x11::ChangedSlots(lut, now, &changed);
    lut = now;
  }
  bool moved = changed != w16::SlotSet{};
  if (all) {
    x11::PlanAll(s.width(), s.height(), &plan);
  } else {
    bool shown = moves && !frame.tiles.moves().empty() && image.Move(frame.tiles.moves());
    image.stale.resize(size_t(frame.tiles.tilesY()) * frame.tiles.wordsPerRow());
    if (shown) {
      for (int ty = 0; ty < frame.tiles.tilesY(); ++ty) {
        for (int w = 0; w < frame.tiles.wordsPerRow(); ++w) {
          image.stale[size_t(ty) * frame.tiles.wordsPerRow() + w] |= frame.tiles.movedRow(ty)[w];
        }
      }
    }
    if (moved) {
      totals->converted +=
          x11::ConvertListedPixels(s, frame.tiles, changed, s.width(), s.height(), lut.data(),
                                   image.pixels, image.width, 1, &image.recoloured);
    }
    x11::PlanPresent(frame.tiles, moved ? &changed : nullptr, s.width(), s.height(), &plan,
                     x11::ImageState{.stale = &image.stale,
                                     .movesShown = shown,
                                     .recoloured = moved ? &image.recoloured : nullptr,
                                     .clipPut = clip && moved});
  }
  totals->converted += x11::ConvertPlanned(s, frame.tiles, plan, lut.data(), x11::PixelFormat{},
                                           s.width(), s.height(), image.pixels, image.width, 1);
  const std::vector<w16::DirtyRect>& sent = plan.clip.empty() ? plan.put : plan.clip;
  for (const w16::DirtyRect& r : sent) {
    totals->sent += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  totals->puts += plan.clip.empty() ? static_cast<int64_t>(plan.put.size()) : 1;
  ++totals->frames;
  image.Send(plan);
}

// Plans and converts the frames over and over; "cold" evicts the caches
// before each; "server" sends them to the X server too. Reports the pixels
// converted and sent, and the puts, a frame. "moves": the server repeats the
// frames' moves (needs the server), as the backend does. "clip": a palette
// step's tiles go in one put clipped to them, as the backend sends them.
inline void Replay(benchmark::State& state, const std::vector<Frame>& frames, bool cold,
                   bool server = false, bool moves = false, bool clip = false) {
  if (frames.empty()) {
    state.SkipWithError("the program showed no frames");
    return;
  }
  const w16::Surface& first = *frames[0].surface;
  Image image(first.width(), first.height(), server);
  if (server && !image.serverOpen()) {
    state.SkipWithError("no X server with shared memory (DISPLAY)");
    return;
  }
  w16::x11::IndexLut lut = w16::x11::BuildIndexLut(frames[0].palette, w16::x11::PixelFormat{});
  w16::x11::PresentPlan plan;
  Totals totals;
  size_t next = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    Present(frames[next], lut, plan, image, &totals, moves, clip);
    next = (next + 1) % frames.size();
  }
  double n = static_cast<double>(std::max<int64_t>(totals.frames, 1));
  state.counters["converted_px"] = benchmark::Counter(double(totals.converted) / n);
  state.counters["sent_px"] = benchmark::Counter(double(totals.sent) / n);
  state.counters["puts"] = benchmark::Counter(double(totals.puts) / n);
  state.SetBytesProcessed(totals.sent * 4);
}

// The floor: a memcpy of as many bytes as the frames send, on average.
inline void MemcpyOfSent(benchmark::State& state, const std::vector<Frame>& frames, bool cold) {
  if (frames.empty()) {
    state.SkipWithError("the program showed no frames");
    return;
  }
  const w16::Surface& first = *frames[0].surface;
  Image image(first.width(), first.height());
  w16::x11::IndexLut lut = w16::x11::BuildIndexLut(frames[0].palette, w16::x11::PixelFormat{});
  w16::x11::PresentPlan plan;
  Totals totals;
  for (const Frame& f : frames) Present(f, lut, plan, image, &totals);
  size_t bytes = static_cast<size_t>(totals.sent / std::max<int64_t>(totals.frames, 1)) * 4;
  Image from(first.width(), first.height()), to(first.width(), first.height());
  std::memset(from.pixels, 1, bytes);
  std::memset(to.pixels, 0, bytes);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    std::memcpy(to.pixels, from.pixels, bytes);
    benchmark::ClobberMemory();
  }
  state.counters["sent_px"] = benchmark::Counter(double(bytes / 4));
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

}  // namespace present_replay

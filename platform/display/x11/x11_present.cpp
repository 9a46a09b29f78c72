// Presenting frames. A frame converts only the tiles that changed, plus,
// after a palette change, the tiles that may hold a slot whose colour moved
// (all of the screen when a static colour moved), then sends those parts of
// the image. The image also answers exposures.
#include <algorithm>
#include <bit>

#include "display/frame/plan_convert.h"
#include "display/x11/x11_backend_impl.h"

namespace w16::x11 {

namespace {
constexpr int64_t kFrameMicros = 1'000'000 / 60;
// Moves are repeated on the window when they copy at most this many times
// the area they change.
constexpr int64_t kMoveOverlap = 2;
// The width, in the window's pixels, of the columns a vertical move is
// copied in.
constexpr int kMoveBand = 256;
}  // namespace

bool X11BackendImpl::UpdateLut(const Screen& screen, SlotSet* changed) {
  return lut_.Update(screen, colormap_.palette(), format_, changed);
}

void X11BackendImpl::Present(Screen& screen) {
  // The server's note that it has read the last frame is usually in by now.
  // Taken first: the events may also resize the image.
  if (image_.putPending()) Pump();
  if (image_.empty() || screen.surface().empty()) {
    screen.ClearDirty();
    return;
  }
  FrameStart frame = StartFrame(screen);
  bool windowDrawn = PlanFrame(screen, frame);
  movesInvalid_ = false;
  if (plan_.empty() && !frame.reshaped && !windowDrawn) {
    if (frame.coloursStored) XFlush(display_);
    screen.ClearDirty();
    return;
  }
  SendFrame(screen, frame);
  EndFrame(screen);
}

X11BackendImpl::FrameStart X11BackendImpl::StartFrame(Screen& screen) {
  const Surface& surface = screen.surface();
  FrameStart frame;
  frame.visibleWidth = std::min(surface.width(), image_.width() / scale_);
  frame.visibleHeight = std::min(surface.height(), image_.height() / scale_);
  frame.reshaped = shown_.Reshaped(surface);
  frame.all = convertAll_ || frame.reshaped;
  // A 24-bit screen on a colormap window shows its pixels as themselves.
  frame.coloursStored = colormap_.Store(
      display_, format_, surface.depth() == 8 ? screen.systemPalette() : IdentityRamp());
  // Palette changes cost this display nothing: it needs no record of where
  // single pixels left free slots.
  screen.ListFreeSlotPixels(!colormap_.palette());
  if (surface.depth() == 8) {
    frame.all = UpdateLut(screen, &frame.changed) || frame.all;
    frame.paletteMoved = frame.changed != SlotSet{};
  }
  frame.all = stale_.FitTo(screen.tiles()) || frame.all;
  return frame;
}

bool X11BackendImpl::PlanFrame(const Screen& screen, const FrameStart& frame) {
  const Surface& surface = screen.surface();
  const TileRecord& tiles = screen.tiles();
  const int visibleWidth = frame.visibleWidth, visibleHeight = frame.visibleHeight;
  if (frame.all || tiles.width() != surface.width() || tiles.height() != surface.height()) {
    PlanAll(visibleWidth, visibleHeight, &plan_);
    stale_.Clear();
    return false;
  }
  bool clearShown = false;
  if (tiles.cleared()) {
    // The frame starts with the whole screen filled: the window is filled
    // too, and the image no longer holds what it shows.
    FillWindow(ImagePixel(tiles.clearValue(), surface.depth(), lut_.data(), format_), visibleWidth,
               visibleHeight);
    stale_.MarkAll();
    clearShown = true;
  }
  bool movesShown = ShowMoves(tiles, visibleWidth, visibleHeight);
  if (frame.paletteMoved) {
    // The listed pixels are recoloured first, so that only the tiles
    // where a colour changed are sent.
    image_.WaitUntilRead();
    ConvertListedPixels(surface, tiles, frame.changed, visibleWidth, visibleHeight, lut_.data(),
                        image_.pixels(), image_.stride(), scale_, &recoloured_);
  }
  PlanPresent(tiles, frame.paletteMoved ? &frame.changed : nullptr, visibleWidth, visibleHeight,
              &plan_, stale_.ForPlan(movesShown, frame.paletteMoved ? &recoloured_ : nullptr));
  return movesShown || clearShown;
}

void X11BackendImpl::SendFrame(const Screen& screen, const FrameStart& frame) {
  const Surface& surface = screen.surface();
  const TileRecord& tiles = screen.tiles();
  image_.WaitUntilRead();
  // A smaller screen than before must not leave the old picture around it.
  if (frame.reshaped) image_.Clear();
  ConvertPlanned(surface, tiles, plan_, lut_.data(), format_, frame.visibleWidth,
                 frame.visibleHeight, image_.pixels(), image_.stride(), scale_);
  if (plan_.loggedPixels && plan_.anyPoints) {
    DrawPoints(surface, tiles, frame.visibleWidth, frame.visibleHeight);
  }
  if (frame.reshaped) {
    clearRecord_.Forget();
    image_.Put(window_, gc_, 0, 0, image_.width(), image_.height());
    return;
  }
  for (size_t i = 0; i < plan_.put.size(); ++i) {
    const DirtyRect& r = plan_.put[i];
    clearRecord_.Painted(r);
    image_.Put(window_, gc_, r.left * scale_, r.top * scale_, (r.right - r.left) * scale_,
               (r.bottom - r.top) * scale_, i + 1 == plan_.put.size());
  }
}

void X11BackendImpl::EndFrame(Screen& screen) {
  fps_.Frame(NowMicros());
  XFlush(display_);
  screen.ClearDirty();  // the logged pixels were read above
  convertAll_ = false;
  shown_.Shown(screen, &screen == &TheScreen());
  clock_.FrameShown(kFrameMicros);
}

bool X11BackendImpl::ShowMoves(const TileRecord& tiles, int visibleWidth, int visibleHeight) {
  const auto& moves = tiles.moves();
  if (moves.empty() || movesInvalid_) return false;
  DirtyRect shown{0, 0, visibleWidth, visibleHeight};
  int64_t copied = 0;
  for (const TileRecord::Move& m : moves) {
    DirtyRect to{m.toX, m.toY, m.toX + (m.from.right - m.from.left),
                 m.toY + (m.from.bottom - m.from.top)};
    if (!(Intersect(m.from, shown) == m.from) || !(Intersect(to, shown) == to)) return false;
    copied += int64_t{to.right - to.left} * (to.bottom - to.top);
  }
  // Moves that write the same pixels over and over (a block dragged along)
  // cost the server more than sending the result once.
  int64_t movedTiles = 0;
  int top = tiles.changedTop(), bottom = std::min(tiles.changedBottom(), tiles.tilesY());
  for (int ty = top; ty < bottom; ++ty) {
    const uint64_t* moved = tiles.movedRow(ty);
    for (int w = 0; w < tiles.wordsPerRow(); ++w) movedTiles += std::popcount(moved[w]);
  }
  int64_t movedArea = movedTiles << (tiles.tileShiftX() + tiles.tileShiftY());
  if (copied > kMoveOverlap * movedArea) return false;
  for (const TileRecord::Move& m : moves) {
    clearRecord_.Painted(DirtyRect{m.toX, m.toY, m.toX + (m.from.right - m.from.left),
                                   m.toY + (m.from.bottom - m.from.top)});
    CopyOnWindow(m);
  }
  // The window shows the moved pixels; the image does not hold them.
  for (int ty = top; ty < bottom; ++ty) {
    const uint64_t* moved = tiles.movedRow(ty);
    uint64_t* stale = stale_.row(ty);
    for (int w = 0; w < tiles.wordsPerRow(); ++w) stale[w] |= moved[w];
  }
  return true;
}

void X11BackendImpl::CopyOnWindow(const TileRecord::Move& m) {
  const int left = m.from.left * scale_, top = m.from.top * scale_;
  const int width = (m.from.right - m.from.left) * scale_;
  const int height = (m.from.bottom - m.from.top) * scale_;
  // Columns of a block moved straight up or down do not overlap one another,
  // and the server copies a narrow column for less than a wide block
  // (bench/x11_melt_copy_bench.cpp); a move with a sideways part is one copy.
  const int band = m.toX == m.from.left ? kMoveBand : width;
  for (int x = 0; x < width; x += band) {
    XCopyArea(display_, window_, window_, gc_, left + x, top, std::min(band, width - x), height,
              m.toX * scale_ + x, m.toY * scale_);
  }
}

void X11BackendImpl::FillWindow(uint32_t pixel, int visibleWidth, int visibleHeight) {
  XSetForeground(display_, gc_, pixel);
  // Only a window of our own shows nothing but what we sent it.
  fills_.clear();
  if (ownWindow_) {
    clearRecord_.ToFill(visibleWidth, visibleHeight, pixel, &fills_);
  } else {
    fills_.push_back(DirtyRect{0, 0, visibleWidth, visibleHeight});
  }
  squares_.clear();
  for (const DirtyRect& r : fills_) {
    squares_.push_back(XRectangle{static_cast<short>(r.left * scale_),
                                  static_cast<short>(r.top * scale_),
                                  static_cast<unsigned short>((r.right - r.left) * scale_),
                                  static_cast<unsigned short>((r.bottom - r.top) * scale_)});
  }
  if (!squares_.empty()) {
    XFillRectangles(display_, window_, gc_, squares_.data(), static_cast<int>(squares_.size()));
  }
  clearRecord_.Cleared(visibleWidth, visibleHeight, pixel);
}

void X11BackendImpl::PutExposed() {
  DirtyRect e = exposed_;
  exposed_ = DirtyRect{};
  clearRecord_.Painted(DirtyRect{e.left / scale_, e.top / scale_, (e.right + scale_ - 1) / scale_,
                                 (e.bottom + scale_ - 1) / scale_});
  // Tiles the image does not hold right are converted first when the
  // screen is at hand, else sent again with the next frame; either way the
  // window may now show newer pixels than the moves still to come expect.
  if (!e.empty() && !stale_.empty()) {
    DirtyRect onScreen{e.left / scale_, e.top / scale_, (e.right + scale_ - 1) / scale_,
                       (e.bottom + scale_ - 1) / scale_};
    onScreen = Intersect(onScreen, ImageHolds());
    if (!onScreen.empty() && TakeStale(onScreen, shown_.Current())) {
      movesInvalid_ = true;
    }
  }
  image_.Put(window_, gc_, e.left, e.top, e.right - e.left, e.bottom - e.top);
  XFlush(display_);
}

void X11BackendImpl::RepaintConverted() {
  const Screen* screen = shown_.Current();
  if (!screen || image_.empty()) return;
  SlotSet changed;
  if (screen->depth() == 8) UpdateLut(*screen, &changed);
  int visibleWidth = std::min(shown_.width(), image_.width() / scale_);
  int visibleHeight = std::min(shown_.height(), image_.height() / scale_);
  image_.WaitUntilRead();
  ConvertRect(screen->surface(), DirtyRect{0, 0, visibleWidth, visibleHeight}, lut_.data(), format_,
              image_.pixels(), image_.stride(), scale_);
  stale_.ClearStale();
  clearRecord_.Forget();
  // The window now shows newer pixels than the moves still to come expect.
  movesInvalid_ = true;
  image_.Put(window_, gc_, 0, 0, visibleWidth * scale_, visibleHeight * scale_);
  XFlush(display_);
}

DirtyRect X11BackendImpl::ImageHolds() const {
  if (image_.empty()) return DirtyRect{};
  return DirtyRect{0, 0, std::min(shown_.width(), image_.width() / scale_),
                   std::min(shown_.height(), image_.height() / scale_)};
}

bool X11BackendImpl::TakeStale(const DirtyRect& r, const Screen* screen) {
  if (screen) image_.WaitUntilRead();
  return stale_.Take(r, screen != nullptr, [&](const DirtyRect& tile) {
    // After a resize the image may hold less of the screen than a tile.
    ConvertRect(screen->surface(), Intersect(tile, ImageHolds()), lut_.data(), format_,
                image_.pixels(), image_.stride(), scale_);
  });
}

}  // namespace w16::x11

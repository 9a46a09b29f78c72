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
}  // namespace

bool X11BackendImpl::UpdateLut(const Screen& screen, SlotSet* changed) {
  *changed = SlotSet{};
  if (colormapPalette_) {
    // The slot numbers never change colour: the colormap does.
    if (lutValid_) return false;
    lut_ = ColormapIndexLut(format_);
    lutValid_ = true;
    return true;
  }
  if (lutValid_ && screen.paletteVersion() == lutVersion_) return false;
  IndexLut lut = BuildIndexLut(screen.systemPalette(), format_);
  bool all = ChangedSlots(lut_, lut, changed) || !lutValid_;
  lut_ = lut;
  lutVersion_ = screen.paletteVersion();
  lutValid_ = true;
  return all;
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
  frame.reshaped = surface.width() != shownWidth_ || surface.height() != shownHeight_ ||
                   surface.depth() != shownDepth_;
  frame.all = convertAll_ || frame.reshaped;
  // A 24-bit screen on a colormap window shows its pixels as themselves.
  frame.coloursStored =
      colormapPalette_ &&
      colours_.Store(display_, colormap_, format_,
                     surface.depth() == 8 ? screen.systemPalette() : IdentityRamp());
  // Palette changes cost this display nothing: it needs no record of where
  // single pixels left free slots.
  screen.ListFreeSlotPixels(!colormapPalette_);
  if (surface.depth() == 8) {
    frame.all = UpdateLut(screen, &frame.changed) || frame.all;
    frame.paletteMoved = frame.changed != SlotSet{};
  }
  frame.all = FitStaleToTiles(screen.tiles()) || frame.all;
  return frame;
}

bool X11BackendImpl::FitStaleToTiles(const TileRecord& tiles) {
  size_t tileWords = size_t(tiles.tilesY()) * tiles.wordsPerRow();
  if (stale_.size() == tileWords && staleShiftX_ == tiles.tileShiftX() &&
      staleShiftY_ == tiles.tileShiftY() && staleWords_ == tiles.wordsPerRow()) {
    return false;
  }
  stale_.assign(tileWords, 0);
  forced_.assign(tileWords, 0);
  staleShiftX_ = tiles.tileShiftX();
  staleShiftY_ = tiles.tileShiftY();
  staleWords_ = tiles.wordsPerRow();
  return true;
}

bool X11BackendImpl::PlanFrame(const Screen& screen, const FrameStart& frame) {
  const Surface& surface = screen.surface();
  const TileRecord& tiles = screen.tiles();
  const int visibleWidth = frame.visibleWidth, visibleHeight = frame.visibleHeight;
  if (frame.all || tiles.width() != surface.width() || tiles.height() != surface.height()) {
    PlanAll(visibleWidth, visibleHeight, &plan_);
    std::fill(stale_.begin(), stale_.end(), 0);
    std::fill(forced_.begin(), forced_.end(), 0);
    return false;
  }
  bool clearShown = false;
  if (tiles.cleared()) {
    // The frame starts with the whole screen filled: the window is filled
    // too, and the image no longer holds what it shows.
    FillWindow(ImagePixel(tiles.clearValue(), surface.depth(), lut_.data(), format_), visibleWidth,
               visibleHeight);
    std::fill(stale_.begin(), stale_.end(), ~uint64_t{0});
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
              &plan_,
              ImageState{&stale_, &forced_, movesShown, frame.paletteMoved ? &recoloured_ : nullptr,
                         true, forcedPending_});
  forcedPending_ = false;  // the plan took them all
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
  const Surface& surface = screen.surface();
  shownScreen_ = &screen == &TheScreen() ? &screen : nullptr;
  shownWidth_ = surface.width();
  shownHeight_ = surface.height();
  shownDepth_ = surface.depth();
  nextFrameMicros_ = NowMicros() + kFrameMicros;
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
    XCopyArea(display_, window_, window_, gc_, m.from.left * scale_, m.from.top * scale_,
              (m.from.right - m.from.left) * scale_, (m.from.bottom - m.from.top) * scale_,
              m.toX * scale_, m.toY * scale_);
  }
  // The window shows the moved pixels; the image does not hold them.
  for (int ty = top; ty < bottom; ++ty) {
    const uint64_t* moved = tiles.movedRow(ty);
    uint64_t* stale = stale_.data() + size_t(ty) * tiles.wordsPerRow();
    for (int w = 0; w < tiles.wordsPerRow(); ++w) stale[w] |= moved[w];
  }
  return true;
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
    // Only the program's own screen lives long enough to be read here.
    const Screen* screen = shownScreen_;
    bool current = screen && screen->width() == shownWidth_ && screen->height() == shownHeight_ &&
                   screen->depth() == shownDepth_;
    if (!onScreen.empty() && TakeStale(onScreen, current ? screen : nullptr)) {
      movesInvalid_ = true;
    }
  }
  image_.Put(window_, gc_, e.left, e.top, e.right - e.left, e.bottom - e.top);
  XFlush(display_);
}

void X11BackendImpl::RepaintConverted() {
  const Screen* screen = shownScreen_;
  if (!screen || screen->width() != shownWidth_ || screen->height() != shownHeight_ ||
      screen->depth() != shownDepth_ || image_.empty()) {
    return;
  }
  SlotSet changed;
  if (screen->depth() == 8) UpdateLut(*screen, &changed);
  int visibleWidth = std::min(shownWidth_, image_.width() / scale_);
  int visibleHeight = std::min(shownHeight_, image_.height() / scale_);
  image_.WaitUntilRead();
  ConvertRect(screen->surface(), DirtyRect{0, 0, visibleWidth, visibleHeight}, lut_.data(), format_,
              image_.pixels(), image_.stride(), scale_);
  std::fill(stale_.begin(), stale_.end(), 0);
  clearRecord_.Forget();
  // The window now shows newer pixels than the moves still to come expect.
  movesInvalid_ = true;
  image_.Put(window_, gc_, 0, 0, visibleWidth * scale_, visibleHeight * scale_);
  XFlush(display_);
}

DirtyRect X11BackendImpl::ImageHolds() const {
  if (image_.empty()) return DirtyRect{};
  return DirtyRect{0, 0, std::min(shownWidth_, image_.width() / scale_),
                   std::min(shownHeight_, image_.height() / scale_)};
}

bool X11BackendImpl::TakeStale(const DirtyRect& r, const Screen* screen) {
  int sx = staleShiftX_, sy = staleShiftY_;
  bool any = false;
  if (screen) image_.WaitUntilRead();
  for (int ty = r.top >> sy; ty <= (r.bottom - 1) >> sy; ++ty) {
    uint64_t* stale = stale_.data() + size_t(ty) * staleWords_;
    uint64_t* forced = forced_.data() + size_t(ty) * staleWords_;
    for (int tx = r.left >> sx; tx <= (r.right - 1) >> sx; ++tx) {
      uint64_t bit = uint64_t{1} << (tx & 63);
      if (!(stale[tx >> 6] & bit)) continue;
      any = true;
      if (!screen) {
        forced[tx >> 6] |= bit;
        forcedPending_ = true;
        continue;
      }
      stale[tx >> 6] &= ~bit;
      // After a resize the image may hold less of the screen than a tile.
      DirtyRect tile =
          Intersect(DirtyRect{tx << sx, ty << sy, (tx + 1) << sx, (ty + 1) << sy}, ImageHolds());
      ConvertRect(screen->surface(), tile, lut_.data(), format_, image_.pixels(), image_.stride(),
                  scale_);
    }
  }
  return any;
}

}  // namespace w16::x11

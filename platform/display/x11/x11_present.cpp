// Presenting frames. A frame converts only the tiles that changed, plus,
// after a palette change, the tiles that may hold a slot whose colour moved
// (all of the screen when a static colour moved), then sends those parts of
// the image. The image also answers exposures.
#include <algorithm>

#include "display/frame/plan_convert.h"
#include "display/x11/x11_backend_impl.h"

namespace w16::x11 {

namespace {
constexpr int64_t kFrameMicros = 1'000'000 / 60;
}  // namespace

bool X11BackendImpl::UpdateLut(const Screen& screen, SlotSet* changed) {
  return lut_.Update(screen, colormap_.palette(), visual_.format(), changed);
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
  moves_.Planned();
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
  frame.visibleWidth = std::min(surface.width(), image_.width() / size_.scale());
  frame.visibleHeight = std::min(surface.height(), image_.height() / size_.scale());
  frame.reshaped = shown_.Reshaped(surface);
  frame.all = convertAll_ || frame.reshaped;
  // A 24-bit screen on a colormap window shows its pixels as themselves.
  frame.coloursStored = colormap_.Store(
      display_, visual_.format(), surface.depth() == 8 ? screen.systemPalette() : IdentityRamp());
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
    fill_.Fill(display_, window_, gc_,
               ImagePixel(tiles.clearValue(), surface.depth(), lut_.data(), visual_.format()),
               visibleWidth, visibleHeight, size_.scale(), ownWindow_);
    stale_.MarkAll();
    clearShown = true;
  }
  bool movesShown = moves_.Show(WindowMoves::Target{display_, window_, gc_, size_.scale()}, tiles,
                                visibleWidth, visibleHeight, &fill_, &stale_);
  if (frame.paletteMoved) {
    // The listed pixels are recoloured first, so that only the tiles
    // where a colour changed are sent.
    image_.WaitUntilRead();
    ConvertListedPixels(surface, tiles, frame.changed, visibleWidth, visibleHeight, lut_.data(),
                        image_.pixels(), image_.stride(), size_.scale(), &recoloured_);
  }
  // A palette step's tiles are scattered over the screen: they go in one
  // put clipped to them, not in bands that carry the gaps between them.
  // Only from shared memory: a plain put carries its whole box over the
  // connection, clip or not.
  ImageState image = stale_.ForPlan(movesShown, frame.paletteMoved ? &recoloured_ : nullptr);
  image.clipPut = frame.paletteMoved && image_.shared();
  PlanPresent(tiles, frame.paletteMoved ? &frame.changed : nullptr, visibleWidth, visibleHeight,
              &plan_, image);
  return movesShown || clearShown;
}

void X11BackendImpl::SendFrame(const Screen& screen, const FrameStart& frame) {
  const Surface& surface = screen.surface();
  const TileRecord& tiles = screen.tiles();
  image_.WaitUntilRead();
  // A smaller screen than before must not leave the old picture around it.
  if (frame.reshaped) image_.Clear();
  ConvertPlanned(surface, tiles, plan_, lut_.data(), visual_.format(), frame.visibleWidth,
                 frame.visibleHeight, image_.pixels(), image_.stride(), size_.scale());
  if (plan_.loggedPixels && plan_.anyPoints) {
    DrawPoints(surface, tiles, frame.visibleWidth, frame.visibleHeight);
  }
  if (frame.reshaped) {
    fill_.Forget();
    image_.Put(window_, gc_, 0, 0, image_.width(), image_.height());
    return;
  }
  if (!plan_.clip.empty()) {
    for (const DirtyRect& r : plan_.put) fill_.Painted(r);
    clipped_.Put(display_, window_, &image_, plan_.clip, size_.scale());
    return;
  }
  for (size_t i = 0; i < plan_.put.size(); ++i) {
    const DirtyRect& r = plan_.put[i];
    fill_.Painted(r);
    image_.Put(window_, gc_, r.left * size_.scale(), r.top * size_.scale(),
               (r.right - r.left) * size_.scale(), (r.bottom - r.top) * size_.scale(),
               i + 1 == plan_.put.size());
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

void X11BackendImpl::PutExposed() {
  DirtyRect e = exposed_.Take();
  fill_.Painted(ExposedArea::OnScreen(e, size_.scale()));
  // Tiles the image does not hold right are converted first when the
  // screen is at hand, else sent again with the next frame; either way the
  // window may now show newer pixels than the moves still to come expect.
  if (!e.empty() && !stale_.empty()) {
    DirtyRect onScreen = Intersect(ExposedArea::OnScreen(e, size_.scale()), ImageHolds());
    if (!onScreen.empty() && TakeStale(onScreen, shown_.Current())) {
      moves_.Invalidate();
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
  int visibleWidth = std::min(shown_.width(), image_.width() / size_.scale());
  int visibleHeight = std::min(shown_.height(), image_.height() / size_.scale());
  image_.WaitUntilRead();
  ConvertRect(screen->surface(), DirtyRect{0, 0, visibleWidth, visibleHeight}, lut_.data(),
              visual_.format(), image_.pixels(), image_.stride(), size_.scale());
  stale_.ClearStale();
  fill_.Forget();
  // The window now shows newer pixels than the moves still to come expect.
  moves_.Invalidate();
  image_.Put(window_, gc_, 0, 0, visibleWidth * size_.scale(), visibleHeight * size_.scale());
  XFlush(display_);
}

DirtyRect X11BackendImpl::ImageHolds() const {
  if (image_.empty()) return DirtyRect{};
  return DirtyRect{0, 0, std::min(shown_.width(), image_.width() / size_.scale()),
                   std::min(shown_.height(), image_.height() / size_.scale())};
}

bool X11BackendImpl::TakeStale(const DirtyRect& r, const Screen* screen) {
  if (screen) image_.WaitUntilRead();
  return stale_.Take(r, screen != nullptr, [&](const DirtyRect& tile) {
    // After a resize the image may hold less of the screen than a tile.
    ConvertRect(screen->surface(), Intersect(tile, ImageHolds()), lut_.data(), visual_.format(),
                image_.pixels(), image_.stride(), size_.scale());
  });
}

}  // namespace w16::x11

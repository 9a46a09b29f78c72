// Presenting frames. A frame converts only the tiles that changed, plus,
// after a palette change, the tiles that may hold a slot whose colour moved
// (all of the screen when a static colour moved), then sends those parts of
// the image. The image also answers exposures.
#include <algorithm>

#include "display/x11/x11_backend_impl.h"

namespace w16::x11 {

namespace {
constexpr int64_t kFrameMicros = 1'000'000 / 60;
}  // namespace

bool X11BackendImpl::UpdateLut(const Screen& screen, SlotSet* changed) {
  if (lutValid_ && screen.paletteVersion() == lutVersion_) return false;
  IndexLut lut = BuildIndexLut(screen.systemPalette(), format_);
  bool all = !lutValid_;
  *changed = SlotSet{};
  for (unsigned slot = 0; slot < 256 && !all; ++slot) {
    if (lut[slot] == lut_[slot]) continue;
    if (IsStaticSlot(slot)) all = true;
    (*changed)[slot >> 6] |= uint64_t{1} << (slot & 63);
  }
  lut_ = lut;
  lutVersion_ = screen.paletteVersion();
  lutValid_ = true;
  return all;
}

void X11BackendImpl::Present(Screen& screen) {
  // The server's note that it has read the last frame is usually in by now.
  // Taken first: the events may also resize the image.
  if (image_.putPending()) Pump();
  const Surface& surface = screen.surface();
  if (image_.empty() || surface.empty()) {
    screen.ClearDirty();
    return;
  }
  int visibleWidth = std::min(surface.width(), image_.width() / scale_);
  int visibleHeight = std::min(surface.height(), image_.height() / scale_);
  bool reshaped = surface.width() != shownWidth_ || surface.height() != shownHeight_ ||
                  surface.depth() != shownDepth_;
  bool all = convertAll_ || reshaped;
  SlotSet changed{};
  bool paletteMoved = false;
  if (surface.depth() == 8) {
    all = UpdateLut(screen, &changed) || all;
    paletteMoved = changed != SlotSet{};
  }
  const TileRecord& tiles = screen.tiles();
  if (all || tiles.width() != surface.width() || tiles.height() != surface.height()) {
    PlanAll(visibleWidth, visibleHeight, &plan_);
  } else {
    PlanPresent(tiles, paletteMoved ? &changed : nullptr, visibleWidth, visibleHeight, &plan_);
  }
  if (plan_.empty() && !reshaped) {
    screen.ClearDirty();
    return;
  }

  image_.WaitUntilRead();
  // A smaller screen than before must not leave the old picture around it.
  if (reshaped) image_.Clear();
  for (const DirtyRect& r : plan_.convert) {
    if (surface.depth() == 8) {
      ConvertIndexed(surface, r, lut_.data(), image_.pixels(), image_.stride(), scale_);
    } else {
      ConvertDirect(surface, r, format_, image_.pixels(), image_.stride(), scale_);
    }
  }
  RecolourIndexed(surface, plan_.recolour, lut_.data(), image_.pixels(), image_.stride(), scale_);
  if (plan_.loggedPixels) {
    ConvertPixels(surface, tiles.loggedPixels(), visibleWidth, visibleHeight, lut_.data(),
                  format_, image_.pixels(), image_.stride(), scale_);
  }
  if (plan_.slotPixels) {
    ConvertPixelsInRegions(surface, tiles.slotPixels(), visibleWidth, visibleHeight,
                           plan_.regionHit, tiles.regionsX(), tiles.regionShift(), lut_.data(),
                           image_.pixels(), image_.stride(), scale_);
  }
  if (reshaped) {
    image_.Put(window_, gc_, 0, 0, image_.width(), image_.height());
  } else {
    for (size_t i = 0; i < plan_.put.size(); ++i) {
      const DirtyRect& r = plan_.put[i];
      image_.Put(window_, gc_, r.left * scale_, r.top * scale_, (r.right - r.left) * scale_,
                 (r.bottom - r.top) * scale_, i + 1 == plan_.put.size());
    }
  }
  XFlush(display_);
  screen.ClearDirty();  // the logged pixels were read above
  convertAll_ = false;
  shownWidth_ = surface.width();
  shownHeight_ = surface.height();
  shownDepth_ = surface.depth();
  nextFrameMicros_ = NowMicros() + kFrameMicros;
}

void X11BackendImpl::PutExposed() {
  image_.Put(window_, gc_, exposed_.left, exposed_.top, exposed_.right - exposed_.left,
             exposed_.bottom - exposed_.top);
  exposed_ = DirtyRect{};
  XFlush(display_);
}

}  // namespace w16::x11

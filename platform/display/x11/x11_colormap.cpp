/*
 * Keeps slot numbers in the pixels and their colours in the colormap. ColormapIndexLut and
 * ColormapColours::Store both build on IndexPixel, so the pixel drawn for a slot selects the entry
 * that holds its colour. FindColormapVisual accepts a visual only when its channels suit that
 * layout. ColormapTakes limits how often a lost colormap is put back, and StopPalette ends the use
 * of slot numbers.
 */
#include "display/x11/x11_colormap.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "core/display_settings.h"

namespace w16::x11 {

namespace {

// The eight bits must be adjacent: 0xFF00 shifts down to 0xFF, but 0x17F also has eight bits and
// fails. Zero is ruled out before the shift, which would be undefined.
bool EightBitChannel(unsigned long mask) {
  return mask != 0 && std::popcount(mask) == 8 && (mask >> std::countr_zero(mask)) == 0xFF;
}

uint32_t IndexPixel(const PixelFormat& format, unsigned slot) {
  auto channel = [&](uint32_t mask) { return mask ? uint32_t{slot} << std::countr_zero(mask) : 0; };
  return channel(format.redMask) | channel(format.greenMask) | channel(format.blueMask) |
         format.fillBits;
}

}  // namespace

bool ResolveColormapSetting(const char* env, bool* allowed, std::string* error) {
  return ParseColormapSetting(env, allowed, error);
}

Visual* FindColormapVisual(Display* display, int screen, int* depth) {
  XVisualInfo want{};
  want.screen = screen;
  want.depth = 24;
  want.c_class = DirectColor;
  int count = 0;
  XVisualInfo* found =
      XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &count);
  Visual* visual = nullptr;
  for (int i = 0; i < count && !visual; ++i) {
    const XVisualInfo& v = found[i];
    if (v.colormap_size >= 256 && v.bits_per_rgb >= 8 && EightBitChannel(v.red_mask) &&
        EightBitChannel(v.green_mask) && EightBitChannel(v.blue_mask)) {
      visual = v.visual;
      *depth = v.depth;
    }
  }
  // Frees only the list; the Visual belongs to the display and stays valid.
  if (found) XFree(found);
  return visual;
}

bool CompositorRunning(Display* display, int screen) {
  std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  Atom selection = XInternAtom(display, name.c_str(), False);
  return XGetSelectionOwner(display, selection) != None;
}

IndexLut ColormapIndexLut(const PixelFormat& format) {
  IndexLut lut{};
  for (unsigned slot = 0; slot < 256; ++slot) lut[slot] = IndexPixel(format, slot);
  return lut;
}

bool ColormapColours::Store(Display* display, Colormap colormap, const PixelFormat& format,
                            const std::array<PALETTEENTRY, 256>& colours) {
  std::vector<XColor> changed;
  for (unsigned slot = 0; slot < 256; ++slot) {
    const PALETTEENTRY& c = colours[slot];
    const PALETTEENTRY& old = stored_[slot];
    if (valid_ && c.peRed == old.peRed && c.peGreen == old.peGreen && c.peBlue == old.peBlue) {
      continue;
    }
    XColor x{};
    // The fill bits lie outside the colour channels and select no entry.
    x.pixel = IndexPixel(format, slot) & ~format.fillBits;
    // Times 257 spreads a byte over X's 16 bits, so 255 becomes 65535.
    x.red = static_cast<unsigned short>(c.peRed * 257);
    x.green = static_cast<unsigned short>(c.peGreen * 257);
    x.blue = static_cast<unsigned short>(c.peBlue * 257);
    x.flags = DoRed | DoGreen | DoBlue;
    changed.push_back(x);
  }
  stored_ = colours;
  valid_ = true;
  if (changed.empty()) return false;
  XStoreColors(display, colormap, changed.data(), static_cast<int>(changed.size()));
  return true;
}

// A refused take is not recorded, so the colormap can be put back again later: after eight takes
// from 0 to 0.7 s, one at 1.5 s is refused and one at 2 s is accepted.
bool ColormapTakes::PutBack(int64_t nowMicros) {
  // The take kMaxTakes before this one, still inside the window: too many.
  if (count_ == kMaxTakes && nowMicros - times_[next_] < kWindowMicros) return false;
  times_[next_] = nowMicros;
  next_ = (next_ + 1) % kMaxTakes;
  if (count_ < kMaxTakes) ++count_;
  return true;
}

const std::array<PALETTEENTRY, 256>& IdentityRamp() {
  static const std::array<PALETTEENTRY, 256> ramp = [] {
    std::array<PALETTEENTRY, 256> r{};
    for (unsigned i = 0; i < 256; ++i) {
      BYTE v = static_cast<BYTE>(i);
      r[i] = PALETTEENTRY{v, v, v, 0};
    }
    return r;
  }();
  return ramp;
}

// Goes to colours_ directly, because the class's own Store does nothing once palette_ is false;
// later palette stores therefore leave the ramp intact.
void WindowColormap::StopPalette(Display* display, const PixelFormat& format) {
  palette_ = false;
  colours_.Store(display, id_, format, IdentityRamp());
}

}  // namespace w16::x11

// Showing an 8-bit screen through a writable colormap. Where the display
// offers a 24-bit DirectColor visual with 256 entries a channel, the window
// holds pixel i in every channel for palette slot i, and the colormap says
// what colour slot i is: a palette change is a store of the entries that
// changed, and no pixel has to be sent again, as on a palette display.
//
// A compositing manager reads window pixels as plain colours, so with one
// running (or hosted, where the host owns the visual, or a preview window,
// which would recolour the desktop while it has the focus) the backend
// converts every pixel instead. W16_COLORMAP=off does too.
//
// A window manager installs the colormap of the window it focuses and knows
// nothing of our override-redirect window, so it may take our colormap away
// while we cover the screen: the backend puts it back each time, and when a
// window manager keeps taking it, converts every pixel from then on.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <string>

#include "display/frame/convert.h"
#include "w16/types.h"

namespace w16::x11 {

// W16_COLORMAP's value (may be null): unset, empty or "auto" allow the
// colormap, "off" does not; anything else is an error.
bool ResolveColormapSetting(const char* env, bool* allowed, std::string* error);

// A 24-bit DirectColor visual of 8 bits a channel with 256 entries, or null.
Visual* FindColormapVisual(Display* display, int screen, int* depth);

// A compositing manager owns the screen's _NET_WM_CM_Sn selection.
bool CompositorRunning(Display* display, int screen);

// Pixel values of a colormap window: slot i becomes i in every channel.
IndexLut ColormapIndexLut(const PixelFormat& format);

// The colours a window's colormap holds, stored only where they change.
class ColormapColours {
 public:
  void Reset() { valid_ = false; }
  // Stores the entries of colours that differ from what was stored (all of
  // them the first time); true when any was stored.
  bool Store(Display* display, Colormap colormap, const PixelFormat& format,
             const std::array<PALETTEENTRY, 256>& colours);

 private:
  std::array<PALETTEENTRY, 256> stored_{};
  bool valid_ = false;
};

// Whether to put the colormap back once more when it was taken away at
// nowMicros, or to give up on it: it may be taken at most kMaxTakes times in
// any kWindowMicros.
class ColormapTakes {
 public:
  static constexpr int kMaxTakes = 8;
  static constexpr int64_t kWindowMicros = 2'000'000;
  bool PutBack(int64_t nowMicros);

 private:
  std::array<int64_t, kMaxTakes> times_{};
  int count_ = 0;  // takes seen, up to kMaxTakes
  int next_ = 0;   // the oldest of the last kMaxTakes
};

// An entry a slot of every colour channel: what a 24-bit screen's pixels
// need to show as themselves through a colormap.
const std::array<PALETTEENTRY, 256>& IdentityRamp();

// The window's colormap, when it has one of its own, and whether the window
// shows slot numbers through it (the palette is then the colormap's): the
// colours it holds, and the times a window manager took it away.
class WindowColormap {
 public:
  Colormap id() const { return id_; }
  // The window shows slot numbers; the palette goes into the colormap.
  bool palette() const { return palette_; }

  // A colormap of all 256 writable entries a channel for a slot-number
  // window of visual.
  void MakePalette(Display* display, Window root, Visual* visual) {
    id_ = XCreateColormap(display, root, visual, AllocAll);
    palette_ = true;
    colours_.Reset();
  }
  // A plain colormap for a true-colour visual that is not the default one.
  void MakePlain(Display* display, Window root, Visual* visual) {
    id_ = XCreateColormap(display, root, visual, AllocNone);
    palette_ = false;
  }
  void Free(Display* display) {
    if (id_) XFreeColormap(display, id_);
    id_ = 0;
  }
  // No window manager installs the colormap of an override-redirect window.
  void Install(Display* display) const {
    if (palette_) XInstallColormap(display, id_);
  }
  // Stores colours into the palette's entries where they changed; true when
  // any was stored.
  bool Store(Display* display, const PixelFormat& format,
             const std::array<PALETTEENTRY, 256>& colours) {
    return palette_ && colours_.Store(display, id_, format, colours);
  }
  // The colormap was taken away: true when it should be put back, false
  // once a window manager keeps taking it.
  bool PutBack(int64_t nowMicros) { return takes_.PutBack(nowMicros); }
  // From now on the window shows colours, not slot numbers: the colormap
  // holds each channel's value as itself, so they show right whichever
  // colormap is installed.
  void StopPalette(Display* display, const PixelFormat& format);

 private:
  Colormap id_ = 0;
  bool palette_ = false;
  ColormapColours colours_;
  ColormapTakes takes_;
};

}  // namespace w16::x11

// The window record and the window tree: classes, top-level z-order,
// children, geometry and the painting state of every window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/surface.h"
#include "gdi/window_geometry.h"
#include "kernel/handles.h"
#include "w16/w16.h"

namespace w16::user {

struct WindowClass {
  std::string name;
  WNDCLASS wc{};
  bool system = false;  // the platform's own controls and dialog class
};

// Per-window state of the dialog manager; present for dialog windows only.
struct DialogState {
  DLGPROC proc = nullptr;
  int16_t result = 0;
  bool ended = false;
  WORD defId = IDOK;
  HWND lastFocus = 0;
  HWND disabledOwner = 0;  // the owner the modal loop disabled, enabled again on EndDialog
  int baseX = 6;           // dialog base units in pixels
  int baseY = 13;
  HFONT font = 0;
};

struct Window : Object {
  HWND handle = 0;
  const WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};      // window rectangle, screen coordinates
  RECT client{};    // client rectangle, screen coordinates
  HWND parent = 0;  // children only
  HWND owner = 0;   // popups only
  // An ownerless window opened for another top-level window (the help
  // viewer for the dialog that asked for it): it lives on its own, but is
  // reported as belonging to that window while it lives.
  HWND openedFor = 0;
  WORD id = 0;
  HINSTANCE instance = 0;
  std::vector<HWND> children;  // bottom first
  std::vector<LONG> extra;     // window extra words
  bool destroying = false;

  // Painting
  bool needsPaint = false;
  bool needsErase = false;
  bool needsNcPaint = false;
  DirtyRect invalid;  // client coordinates

  // What the screen showed under a popup that saves the bits under it, and
  // where (screen coordinates) a window below has been invalidated since:
  // there the saved bits are out of date.
  std::unique_ptr<Surface> savedBits;
  RECT savedRect{};
  std::vector<DirtyRect> staleUnder;

  HMENU systemMenu = 0;
  std::unique_ptr<DialogState> dialog;
  LONG userData = 0;  // for controls: whatever the control keeps (e.g. check state)
  std::unique_ptr<Object> controlData;  // for controls with more state (edit fields)
};

Window* FindWindow(HWND hwnd);
const WindowClass* FindClass(LPCSTR name);
void RegisterSystemClass(LPCSTR name, WNDPROC proc, UINT style, HBRUSH background);

bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND hwnd);
// Top-level windows, bottom first.
const std::vector<HWND>& ZOrder();
// Brings a top-level window to the top of its band (topmost windows stay above).
void BringToTop(HWND hwnd);
// Visible and all ancestors visible.
bool IsReallyVisible(const Window& w);
// The deepest visible window under a screen point, or 0.
HWND HitTest(POINT screenPoint);
// The same within one top-level window and its children, whatever lies
// above it: for input that the display knows was meant for that window.
HWND HitTestWithin(HWND top, POINT screenPoint);

// The frame and caption a style gives a window.
struct NonClientMetrics {
  int border = 0;
  int caption = 0;
};
NonClientMetrics MetricsFor(DWORD style, DWORD exStyle);
void UpdateClientRect(Window& w);

using gdi::TouchGeometry;
void ResetWindows();

// Painting support
void InvalidateWindow(Window& w, const DirtyRect* clientRect, bool erase, bool withChildren);
void InvalidateScreenArea(const DirtyRect& screenRect);  // every window showing that area
HWND NextWindowToPaint();
// Drawn by the platform's non-client painter (frame and caption).
void PaintNonClient(HWND hwnd);

// Rectangle helpers
DirtyRect ToDirty(const RECT& r);
RECT ToRect(const DirtyRect& d);
void Subtract(std::vector<DirtyRect>& region, const DirtyRect& cut);

}  // namespace w16::user

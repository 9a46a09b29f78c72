/*
 * Changes the size of the screen's surface in place while a program runs. The old pixels and
 * palette are set aside, the surface is allocated again, and the overlapping top left part is
 * copied back. Then the windows are moved to fit.
 */
#include "startup/screen_resize.h"

#include <algorithm>
#include <cstring>

#include "core/screen.h"
#include "core/surface.h"
#include "user/window.h"

namespace w16 {

void ResizeScreen(int width, int height) {
  Screen& screen = TheScreen();
  int oldWidth = screen.width(), oldHeight = screen.height();
  if (width == oldWidth && height == oldHeight) return;
  Surface old;
  if (!old.Allocate(oldWidth, oldHeight, screen.depth())) return;
  std::memcpy(old.bytes(), screen.surface().bytes(), static_cast<size_t>(old.stride()) * oldHeight);
  auto palette = screen.systemPalette();
  if (!screen.surface().Allocate(width, height, old.depth())) {
    screen.surface().Allocate(oldWidth, oldHeight, old.depth());
    std::memcpy(screen.surface().bytes(), old.bytes(),
                static_cast<size_t>(old.stride()) * oldHeight);
    return;
  }
  screen.systemPalette() = palette;
  int rows = std::min(height, oldHeight);
  // Going from 640 to 800 pixels wide at one byte each copies 640 bytes a row. Rows go one by one
  // because the two surfaces may differ in stride.
  size_t bytes = static_cast<size_t>(std::min(width, oldWidth)) * old.bytesPerPixel();
  for (int y = 0; y < rows; ++y) std::memcpy(screen.surface().row8(y), old.row8(y), bytes);
  screen.MarkAllDirty();
  // Walks a copy of the order, and looks each handle up again, because MoveWindow can run program
  // code that reorders or destroys windows.
  for (HWND h : std::vector<HWND>(user::ZOrder())) {
    user::Window* w = user::FindWindow(h);
    if (!w) continue;
    bool coveredScreen = w->rect.left <= 0 && w->rect.top <= 0 && w->rect.right >= oldWidth &&
                         w->rect.bottom >= oldHeight;
    if (coveredScreen)
      MoveWindow(h, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), TRUE);
  }
  user::TouchGeometry();
}

}  // namespace w16

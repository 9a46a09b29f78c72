// The window's size in display pixels and its scale, the display pixels a
// side that each screen pixel takes: the program's screen is the window's
// size over the scale.
#pragma once

namespace w16::x11 {

class WindowSize {
 public:
  int scale() const { return scale_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int screenWidth() const { return width_ / scale_; }
  int screenHeight() const { return height_ / scale_; }

  void SetScale(int scale) { scale_ = scale; }
  void Set(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // width x height display pixels hold a screen pixel at least.
  bool Holds(int width, int height) const { return width >= scale_ && height >= scale_; }
  // The screen pixel that display pixel x (or y) is in, kept to the screen:
  // a held button keeps reporting outside the window.
  int ScreenX(int x) const;
  int ScreenY(int y) const;

 private:
  int scale_ = 1;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace w16::x11

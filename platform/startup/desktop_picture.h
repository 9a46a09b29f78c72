// The picture on the emulated desktop before the program starts: the real
// desktop's, a file's (W16_PICTURE) or the built-in one, fitted to the
// screen. Working it out (loading, scaling, choosing colours, dithering)
// takes a while, so it is done on a thread of its own while the display and
// the session are set up.
#pragma once

#include <memory>

#include "core/screen.h"
#include "picture/picture.h"
#include "startup/settings.h"

namespace w16 {

class DesktopPicture {
 public:
  // Starts on the picture for a screen of width x height and depth.
  // screenPicture is what the real desktop showed (empty when unknown).
  DesktopPicture(const PlatformSettings& settings, RgbImage screenPicture, int width, int height,
                 int depth);
  ~DesktopPicture();  // waits for the work
  DesktopPicture(const DesktopPicture&) = delete;
  DesktopPicture& operator=(const DesktopPicture&) = delete;

  // Waits for the work. False, with *error naming the file and the reason,
  // when the picture file asked for could not be read; Show then shows the
  // built-in picture.
  bool Wait(std::string* error);
  // Waits for the work and draws the picture; a screen of another size or
  // depth than the one asked for gets it fitted again.
  void Show(Screen& screen);
  // The picture as worked out, at the size first asked for (waits for it).
  const RgbImage& picture();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace w16

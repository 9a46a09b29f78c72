/*
 * Chooses a picture, fits it to the requested size and, for depth 8, prepares its palette form,
 * all in Work::Run. The constructor hands Run to a thread, or calls it directly where no thread
 * can be had. Wait, picture, Show and the destructor join that thread before touching its results,
 * so Work needs no lock. The joins themselves are unguarded: call these methods from one thread at
 * a time.
 */
#include "startup/desktop_picture.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include "picture/builtin_picture.h"
#include "picture/picture_load.h"
#include "picture/picture_scale.h"
#include "picture/picture_show.h"

namespace w16 {
namespace {

RgbImage ChoosePicture(const PlatformSettings& settings, RgbImage screenPicture, int width,
                       int height, std::string* error) {
  RgbImage picture;
  bool desktopShown = settings.display && settings.display->capabilities.grabsDesktop;
  // An unset picture takes this branch too when the display grabs the desktop, but then an empty
  // screenPicture gives way to the built-in one without a message.
  if (settings.picture == "screen" || (settings.picture.empty() && desktopShown)) {
    picture = std::move(screenPicture);
    if (picture.width == 0 && settings.picture == "screen")
      std::fprintf(stderr,
                   "w16: W16_PICTURE=screen: the screen cannot be read here; showing the built-in "
                   "desktop picture\n");
  } else if (!settings.picture.empty()) {
    RgbImage loaded;
    if (LoadPicture(settings.picture, PictureTarget{width, height}, &loaded, error))
      picture = ScaleToCover(loaded, width, height);
  }
  // A file's picture was already fitted above, so this catches a screen picture of another size
  // and, with width 0, a missing or unreadable one.
  if (picture.width != width || picture.height != height)
    picture =
        picture.width ? ScaleToCover(picture, width, height) : BuiltInDesktopPicture(width, height);
  return picture;
}

}  // namespace

struct DesktopPicture::Work {
  PlatformSettings settings;
  RgbImage screenPicture;
  int width, height, depth;
  RgbImage picture;
  PalettedPicture paletted;  // depth 8
  std::string error;         // why the picture asked for could not be had
  std::thread thread;

  // Must not touch the thread member, which the constructor may still be assigning while this
  // runs.
  void Run() {
    picture = ChoosePicture(settings, std::move(screenPicture), width, height, &error);
    if (depth == 8) paletted = PreparePaletted(picture, width, height);
  }
};

DesktopPicture::DesktopPicture(const PlatformSettings& settings, RgbImage screenPicture, int width,
                               int height, int depth)
    : work_(new Work{settings, std::move(screenPicture), width, height, depth, {}, {}, {}, {}}) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A web page's program has one thread, and no exceptions to say so.
  work_->Run();
  return;
#endif
  try {
    // The lambda holds a plain pointer to Work, valid because the destructor joins before work_ is
    // freed.
    work_->thread = std::thread([work = work_.get()] { work->Run(); });
  } catch (const std::system_error&) {
    // The thread member stays unjoinable here, so later joins are skipped.
    work_->Run();
  }
}

DesktopPicture::~DesktopPicture() {
  if (work_->thread.joinable()) work_->thread.join();
}

bool DesktopPicture::Wait(std::string* error) {
  if (work_->thread.joinable()) work_->thread.join();
  if (work_->error.empty()) return true;
  *error = work_->error;
  return false;
}

// The reference lasts as long as this object.
const RgbImage& DesktopPicture::picture() {
  if (work_->thread.joinable()) work_->thread.join();
  return work_->picture;
}

void DesktopPicture::Show(Screen& screen) {
  if (work_->thread.joinable()) work_->thread.join();
  // Prepared for 640x480 but shown at 800x600, ShowPaletted refuses and the RGB picture is scaled
  // below.
  if (screen.depth() == 8 && ShowPaletted(work_->paletted, screen)) return;
  const RgbImage& picture = work_->picture;
  if (picture.width == screen.width() && picture.height == screen.height()) {
    ShowPictureOnScreen(picture, screen);
  } else {
    ShowPictureOnScreen(picture.width ? ScaleToCover(picture, screen.width(), screen.height())
                                      : BuiltInDesktopPicture(screen.width(), screen.height()),
                        screen);
  }
}

}  // namespace w16

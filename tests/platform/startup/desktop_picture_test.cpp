// The desktop picture worked out ahead of the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "picture/builtin_picture.h"
#include "picture/picture_scale.h"
#include "picture/picture_show.h"
#include "picture/snapshot.h"
#include "startup/desktop_picture.h"

namespace w16 {
namespace {

// Grey ramp from left to right, the same on every row: i / 3 is the pixel, modulo width its
// column, and the column is spread over 0 to 255. At width 320, column 0 gives 0, column 160 gives
// 127 and column 319 gives 255. The width must be at least 2, because width - 1 is the divisor.
RgbImage Stripes(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (size_t i = 0; i < image.rgb.size(); ++i)
    image.rgb[i] = uint8_t(i / 3 % size_t(width) * 255 / (width - 1));
  return image;
}

// What the screen shows after ShowPictureOnScreen(picture).
std::vector<uint8_t> ShownDirectly(const RgbImage& picture, int width, int height, int depth) {
  Screen screen;
  screen.Reset(width, height, depth);
  ShowPictureOnScreen(picture, screen);
  // Read back from the screen, so whatever the screen's depth does to the colours is in the
  // expected bytes too.
  return CaptureScreen(screen).rgb;
}

TEST(DesktopPictureTest, ShowsWhatTheDirectWayShowsOnTheScreenAskedForOrAnother) {
  // A display that reads the desktop, and one that has none.
  const BackendEntry grabbing{.name = "grabbing",
                              .available = nullptr,
                              .prepare = nullptr,
                              .monitors = nullptr,
                              .capabilities = {.grabsDesktop = true}};
  PlatformSettings x11;
  x11.display = &grabbing;
  PlatformSettings headless;
  headless.display = FindBackend("headless");
  struct Case {
    const char* what;
    const PlatformSettings& settings;
    RgbImage desktop;
    int width, height, depth;  // the screen it is asked for
    int screenWidth, screenHeight, screenDepth;
    RgbImage expected;  // what is shown, fitted to the screen
  };
  // The third row asks for 320x200 but shows on 160x100, so the picture has to be fitted again.
  // The last row hands over a desktop that must be ignored, as the headless display does not grab
  // one, and it also changes the depth from 8 to 24.
  const Case cases[] = {
      {"the desktop", x11, Stripes(320, 200), 320, 200, 8, 320, 200, 8, Stripes(320, 200)},
      {"the desktop, true colour", x11, Stripes(320, 200), 320, 200, 24, 320, 200, 24,
       Stripes(320, 200)},
      {"the desktop on a screen of another size", x11, Stripes(320, 200), 320, 200, 8, 160, 100, 8,
       ScaleToCover(Stripes(320, 200), 160, 100)},
      {"no desktop to be had", x11, RgbImage{}, 320, 200, 8, 320, 200, 8,
       BuiltInDesktopPicture(320, 200)},
      {"headless", headless, Stripes(320, 200), 320, 200, 8, 320, 200, 24,
       BuiltInDesktopPicture(320, 200)},
  };
  for (const Case& c : cases) {
    DesktopPicture desktop(c.settings, c.desktop, c.width, c.height, c.depth);
    Screen screen;
    ASSERT_TRUE(screen.Reset(c.screenWidth, c.screenHeight, c.screenDepth));
    // Show is called without Wait, so it has to deliver the finished picture by itself.
    desktop.Show(screen);
    EXPECT_EQ(CaptureScreen(screen).rgb,
              ShownDirectly(c.expected, c.screenWidth, c.screenHeight, c.screenDepth))
        << c.what;
  }
}

TEST(DesktopPictureTest, APictureFileThatCannotBeReadIsReportedAndTheBuiltInOneShown) {
  std::string folder = (std::filesystem::temp_directory_path() / "w16-desktop-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, which is why it gets the string's own
  // buffer.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // Nothing opens the other end of this FIFO, so an ordinary blocking open for reading would hang
  // the test.
  ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);  // never waited on
  std::ofstream(folder + "/text.png") << "not a picture";
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {"/nonexistent/picture.png", "No such file"},
      {folder + "/fifo.png", "a FIFO"},
      {folder, "a folder"},
      {folder + "/text.png", "not a PNG, JPEG or BMP picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PlatformSettings settings;
    settings.display = FindBackend("headless");
    settings.picture = c.path;
    DesktopPicture desktop(settings, RgbImage{}, 64, 48, 8);
    std::string error;
    EXPECT_FALSE(desktop.Wait(&error));
    // rfind from position 0 can match only at the start, so this asks that the message begin with
    // the path.
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    Screen screen;
    ASSERT_TRUE(screen.Reset(64, 48, 8));
    // A failed Wait does not spoil the object: Show still has a picture to put up.
    desktop.Show(screen);
    EXPECT_EQ(CaptureScreen(screen).rgb, ShownDirectly(BuiltInDesktopPicture(64, 48), 64, 48, 8));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace w16

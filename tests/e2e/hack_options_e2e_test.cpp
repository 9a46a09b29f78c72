// The options every screen hack takes, on a real saver run headless: -delay
// sets the saver's tick for the run.
#include <gtest/gtest.h>

#include "picture/picture_load.h"
#include "picture/snapshot_png.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

// Runs the saver in a child process over one gradient desktop and compares the snapshot taken at
// the end of the run with that desktop. Equal pixels mean that no tick came in time. Each run is
// ended by W16_RUN, so the status is 124 whether or not anything was drawn.
class HackOptions : public TempFolderTest {};

RgbImage Gradient(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      // Blue steps by 7 for each column and wraps (x = 40, y = 0 gives 280 % 256 = 24), so pixels
      // copied from a neighbouring column show as a change.
      p[2] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
    }
  return image;
}

TEST_F(HackOptions, DelaySetsTheSaversTick) {
  RgbImage desktop = Gradient(160, 120);
  std::string error;
  ASSERT_TRUE(WritePng(Path("desktop.png"), desktop, &error)) << error;
  struct Case {
    std::vector<std::string> arguments;
    const char* run;
    bool drew;  // the picture moved: a tick came within the run
  };
  // The delay is in microseconds: 1000000 is one second, which a 900ms run misses and a 1000ms run
  // just reaches. The 390ms and 400ms runs close in on 400000 the same way, so a tick due at the
  // very end still counts.
  const Case cases[] = {
      {{"/s"}, "900ms", true},  // its own tick of 100 ms
      {{"/s", "-delay", "1000000"}, "900ms", false},
      {{"/s", "--delay", "1000000"}, "1000ms", true},
      {{"-delay", "400000", "/s"}, "390ms", false},
      {{"-delay", "400000", "/s"}, "400ms", true},
  };
  for (const Case& c : cases) {
    std::string label = std::string("run ") + c.run;
    for (const std::string& a : c.arguments) label += " " + a;
    ChildRun run =
        RunChild(W16_BUILD_DIR "/sludger", c.arguments,
                 {"W16_DISPLAY=headless", "W16_SCREEN=160x120x24", "W16_EPOCH=1000000",
                  "W16_PROFILE_DIR=" + dir_.string(), std::string("W16_RUN=") + c.run,
                  "W16_PICTURE=" + Path("desktop.png"), "W16_SNAPSHOT=" + Path("shot.png")});
    EXPECT_EQ(run.status, 124) << label << ": " << run.errors;
    RgbImage shot;
    ASSERT_TRUE(LoadPicture(Path("shot.png"), &shot, &error)) << label << ": " << error;
    EXPECT_EQ(shot.rgb != desktop.rgb, c.drew) << label;
  }
}

}  // namespace
}  // namespace w16::testing

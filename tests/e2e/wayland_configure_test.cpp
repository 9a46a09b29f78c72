// The configure dialog on a Wayland compositor (a private headless sway): a
// window of the emulated screen's size, with the program's description as
// its title, whose pixels read back from the compositor are those of a
// headless run of the same settings, at depth 8 and 24.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "picture/picture_load.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/wayland/sway.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 200, kScreenHeight = 150;

// The part of the shot at x, y of the image's size; empty when it does not fit.
RgbImage Crop(const RgbImage& shot, int x, int y, int width, int height) {
  RgbImage out{width, height, {}};
  if (x < 0 || y < 0 || x + width > shot.width || y + height > shot.height) return RgbImage{};
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = shot.pixel(x, y + row);
    out.rgb.insert(out.rgb.end(), from, from + size_t(width) * 3);
  }
  return out;
}

// The number after "key": in sway's tree, searching back from `at`.
int NumberBefore(const std::string& tree, size_t at, const std::string& key) {
  size_t found = tree.rfind("\"" + key + "\": ", at);
  return found == std::string::npos ? -1 : std::stoi(tree.substr(found + key.size() + 4));
}

// Each emulated pixel as an output of that scale shows it: a square of
// scale x scale pixels.
RgbImage Enlarged(const RgbImage& image, int scale) {
  RgbImage out{image.width * scale, image.height * scale, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* p = image.pixel(x / scale, y / scale);
      out.rgb.insert(out.rgb.end(), p, p + 3);
    }
  }
  return out;
}

// A sway of one output of 640 x 480 pixels at the scale (surface units of
// scale x scale pixels); the configure dialog's window is checked on it.
template <int kScale>
class ConfigureOn : public TempFolderTest {
 protected:
  static void SetUpTestSuite() {
    sway_ = new Sway({{640, 480, 0x204060, kScale}});
    started_ = sway_->Start();
  }
  static void TearDownTestSuite() {
    delete sway_;
    sway_ = nullptr;
  }
  void SetUp() override {
    if (started_ == Sway::Started::NotInstalled)
      GTEST_SKIP() << "SKIPPED: " << sway_->error() << " (sway, grim)";
    ASSERT_EQ(started_, Sway::Started::Yes) << sway_->error();
    TempFolderTest::SetUp();
  }

  std::vector<std::string> Settings(const std::string& depth,
                                    const std::vector<std::string>& extra) const {
    std::vector<std::string> env = {"W16_PROFILE_DIR=" + Path(""), "HOME=" + Path(""),
                                    "W16_SCREEN=" + std::to_string(kScreenWidth) + "x" +
                                        std::to_string(kScreenHeight) + "x" + depth};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  void ExpectTheWindowShowsTheHeadlessPixels() {
    for (const char* depth : {"8", "24"}) {
      SCOPED_TRACE(std::string("depth ") + depth);
      ChildRun headless = RunChild(
          W16_BUILD_DIR "/sludger", {"/c"},
          Settings(depth, {"W16_DISPLAY=headless", "W16_RUN=2s",
                           "W16_SNAPSHOT=" + this->Path("headless.png"), "PATH=/usr/bin:/bin"}));
      ASSERT_EQ(headless.status, 124) << headless.errors;
      RgbImage expected;
      std::string error;
      ASSERT_TRUE(LoadPicture(this->Path("headless.png"), &expected, &error)) << error;
      expected = Enlarged(expected, kScale);

      std::vector<std::string> env = sway_->Environment();
      for (const std::string& s : Settings(depth, {})) env.push_back(s);
      Child program;
      ASSERT_TRUE(program.Start(W16_BUILD_DIR "/sludger", {"/c"}, env)) << program.errors();
      // The window, once sway has mapped it: where it is (in surface
      // units), and its title.
      std::string tree;
      size_t at = std::string::npos;
      auto end = std::chrono::steady_clock::now() + 5s;
      while (std::chrono::steady_clock::now() < end && program.Running()) {
        sway_->Message({"-t", "get_tree"}, &tree);
        at = tree.find("\"app_id\": \"w16\"");
        if (at != std::string::npos && NumberBefore(tree, at, "width") == kScreenWidth) break;
        std::this_thread::sleep_for(30ms);
      }
      ASSERT_NE(at, std::string::npos) << "no window came up; " << program.errors();
      size_t rect = tree.rfind("\"rect\": {", at);
      ASSERT_NE(rect, std::string::npos);
      size_t rectEnd = tree.find("\"deco_rect\"", rect);
      int x = NumberBefore(tree, tree.find("\"width\"", rect), "x");
      int y = NumberBefore(tree, tree.find("\"width\"", rect), "y");
      EXPECT_EQ(NumberBefore(tree, rectEnd, "width"), kScreenWidth);
      EXPECT_EQ(NumberBefore(tree, rectEnd, "height"), kScreenHeight);
      size_t name = tree.rfind("\"name\": \"", at);
      ASSERT_NE(name, std::string::npos);
      EXPECT_EQ(tree.substr(name + 9, tree.find('"', name + 9) - name - 9), "SCRNSAVE :Dripfall");

      RgbImage shown;
      end = std::chrono::steady_clock::now() + 3s;
      do {
        shown = Crop(sway_->Screenshot(this->Path("shot.png")), x * kScale, y * kScale,
                     expected.width, expected.height);
        if (shown.rgb == expected.rgb) break;
        std::this_thread::sleep_for(50ms);
      } while (std::chrono::steady_clock::now() < end);
      EXPECT_TRUE(shown.rgb == expected.rgb) << "the window's pixels are not the headless run's";
      program.Kill();
    }
  }

  static Sway* sway_;
  static Sway::Started started_;
};

template <int kScale>
Sway* ConfigureOn<kScale>::sway_ = nullptr;
template <int kScale>
Sway::Started ConfigureOn<kScale>::started_ = Sway::Started::Failed;

using ConfigureOnSway = ConfigureOn<1>;
// On an output of scale 2 the window keeps the screen's size in surface
// units, and each of its pixels is two by two of the output's.
using ConfigureOnScaledSway = ConfigureOn<2>;

TEST_F(ConfigureOnSway, AWindowOfTheScreenWithTheTitleShowingTheHeadlessPixels) {
  ExpectTheWindowShowsTheHeadlessPixels();
}

TEST_F(ConfigureOnScaledSway, AWindowOfTheScreenInSurfaceUnitsEachPixelTwoByTwo) {
  ExpectTheWindowShowsTheHeadlessPixels();
}

}  // namespace
}  // namespace w16::testing

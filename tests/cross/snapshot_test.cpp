// Both savers run headless on this (cross-built) architecture and on the
// native build beside it, with the same settings: the snapshots must be the
// same file, byte for byte. Lumiweave's chaotic motion shows any difference
// in its extended arithmetic within seconds, Dripfall any difference in its
// picture loading, random numbers or block copies.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/snapshot_png.h"
#include "support/run_program.h"

namespace w16::testing {
namespace {

// Noise of every colour, so that dithering, palette choice and every moved
// block show in the snapshot.
RgbImage Desktop(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  uint32_t seed = 12345;
  for (uint8_t& byte : image.rgb) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 23);
  }
  return image;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
  const char* name;
  const char* program;
  const char* screen;
  const char* run;
  bool picture;  // a desktop picture of the test's own; else the built-in one
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SameSnapshot : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "cross-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (HasFailure()) return;  // the snapshots stay to be looked at
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The snapshot of one run, read back; empty when the run went wrong.
  std::string Snapshot(const std::string& buildDir, const Case& c, const std::string& name) {
    std::vector<std::string> environment = {"W16_DISPLAY=headless",
                                            std::string("W16_SCREEN=") + c.screen,
                                            std::string("W16_RUN=") + c.run,
                                            "W16_EPOCH=820000000",
                                            "W16_PROFILE_DIR=" + Path("profile"),
                                            "W16_SNAPSHOT=" + Path(name)};
    if (c.picture) environment.push_back("W16_PICTURE=" + Path("desktop.png"));
    ChildRun run = RunChild(buildDir + "/" + c.program, {"/s"}, environment, 120000);
    EXPECT_EQ(run.status, 124) << name << ": " << run.errors;
    return ReadFile(Path(name));
  }

  std::filesystem::path dir_;
};

TEST_P(SameSnapshot, AsTheNativeBuild) {
  const Case& c = GetParam();
  std::filesystem::create_directories(Path("profile"));
  std::string error;
  ASSERT_TRUE(WritePng(Path("desktop.png"), Desktop(640, 480), &error)) << error;
  const std::string native = Snapshot(W16_NATIVE_BUILD_DIR, c, "native.png");
  const std::string here = Snapshot(W16_BUILD_DIR, c, "here.png");
  ASSERT_FALSE(native.empty()) << "no snapshot from " W16_NATIVE_BUILD_DIR "/" << c.program;
  ASSERT_FALSE(here.empty()) << "no snapshot from " W16_BUILD_DIR "/" << c.program;
  EXPECT_TRUE(native == here) << "the snapshots differ: " << Path("native.png") << " and "
                              << Path("here.png");
}

INSTANTIATE_TEST_SUITE_P(
    Savers, SameSnapshot,
    ::testing::Values(Case{"DripfallDepth24", "sludger", "640x480x24", "30s", true},
                      Case{"DripfallDepth8", "sludger", "640x480x8", "30s", true},
                      Case{"LumiweaveDepth24", "loomer", "640x480x24", "40s", false},
                      Case{"LumiweaveDepth8", "loomer", "640x480x8", "40s", false},
                      Case{"LumiweaveWideDepth24", "loomer", "1280x1024x24", "60s", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace w16::testing

// Every saver savers/CMakeLists.txt ships runs headless on this
// (cross-built) architecture and on the native build beside it, with the
// same settings and the same desktop picture: the snapshots must be the same
// file, byte for byte. Lumiweave's chaotic motion shows any difference in
// its extended arithmetic within seconds, Dripfall any difference in its
// picture loading, random numbers or block copies.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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
  std::string program;
  std::string screen;
  std::string name;  // the program and the screen, as a test's name may be
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each saver (cmake/cross-tests.cmake names their programs) on a true-colour
// and a palette screen, and on a wide one, where a difference in the
// arithmetic has more room to show.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  std::istringstream programs(W16_CROSS_PROGRAMS);
  for (std::string program; std::getline(programs, program, ',');) {
    for (std::string screen : {"640x480x24", "640x480x8", "1280x1024x24"}) {
      std::string size = screen;
      std::replace(size.begin(), size.end(), 'x', '_');
      cases.push_back({program, screen, program + "_" + size});
    }
  }
  return cases;
}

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
                                            "W16_SCREEN=" + c.screen,
                                            "W16_RUN=40s",
                                            "W16_EPOCH=820000000",
                                            "W16_PROFILE_DIR=" + Path("profile"),
                                            "W16_SNAPSHOT=" + Path(name),
                                            "W16_PICTURE=" + Path("desktop.png")};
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

INSTANTIATE_TEST_SUITE_P(Savers, SameSnapshot, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w16::testing

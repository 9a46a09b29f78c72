// Reading pictures from files and writing PNG snapshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "picture/picture_load.h"
#include "picture/snapshot_png.h"

namespace w16 {
namespace {

namespace fs = std::filesystem;

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-picture-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    return names;
  }
  fs::path dir_;
};

RgbImage Pattern(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = uint8_t(i * 37 + i / 7);
  return image;
}

TEST_F(PictureFilesTest, PngWrittenThenLoadedRoundTripsExactly) {
  for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {300, 2}}) {
    RgbImage original = Pattern(w, h);
    std::string error;
    ASSERT_TRUE(WritePng(PathOf("round.png"), original, &error)) << error;
    RgbImage loaded;
    ASSERT_TRUE(LoadPicture(PathOf("round.png"), &loaded, &error)) << error;
    EXPECT_EQ(loaded.width, w);
    EXPECT_EQ(loaded.height, h);
    EXPECT_EQ(loaded.rgb, original.rgb);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"round.png"});  // no temporary left beside it
}

TEST_F(PictureFilesTest, BmpRowsAndChannelOrderAreRead) {
  // 2x2, 24 bits, stored bottom row first, blue-green-red, rows padded to 4 bytes.
  std::string bmp("BM", 2);
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  bmp += u32(54 + 16) + u32(0) + u32(54);
  bmp += u32(40) + u32(2) + u32(2) + u16(1) + u16(24) + u32(0) + u32(16) + u32(2835) + u32(2835) +
         u32(0) + u32(0);
  bmp += std::string(
      "\x00\x00\xff"
      "\x00\xff\x00"
      "\x00\x00",
      8);  // bottom: red, green
  bmp += std::string(
      "\xff\x00\x00"
      "\x10\x20\x30"
      "\x00\x00",
      8);  // top: blue, (0x30,0x20,0x10)
  WriteBytes("tiny.bmp", bmp);
  RgbImage loaded;
  std::string error;
  ASSERT_TRUE(LoadPicture(PathOf("tiny.bmp"), &loaded, &error)) << error;
  EXPECT_EQ(loaded.rgb, (std::vector<uint8_t>{0, 0, 255, 0x30, 0x20, 0x10, 255, 0, 0, 0, 255, 0}));
}

TEST_F(PictureFilesTest, UnreadableFilesFailWithTheFileNamed) {
  std::string png;
  {
    std::string error;
    ASSERT_TRUE(WritePng(PathOf("good.png"), Pattern(40, 40), &error)) << error;
    std::ifstream in(PathOf("good.png"), std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  WriteBytes("empty.png", "");
  WriteBytes("text.png", "this is not a picture\n");
  WriteBytes("truncated.png", png.substr(0, png.size() / 2));
  fs::create_directory(PathOf("folder.png"));
  struct Case {
    const char* name;
    const char* reason;
  };
  for (Case c : {Case{"missing.png", "No such file"}, Case{"empty.png", ""}, Case{"text.png", ""},
                 Case{"truncated.png", ""}, Case{"folder.png", ""}}) {
    SCOPED_TRACE(c.name);
    RgbImage out = Pattern(2, 2);
    std::string error;
    EXPECT_FALSE(LoadPicture(PathOf(c.name), &out, &error));
    EXPECT_EQ(error.find(PathOf(c.name) + ": "), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(out.rgb.empty());
  }
}

TEST_F(PictureFilesTest, PngThatCannotBeWrittenLeavesNothing) {
  std::string error;
  std::string inMissingFolder = PathOf("no/such/folder/shot.png");
  EXPECT_FALSE(WritePng(inMissingFolder, Pattern(4, 4), &error));
  EXPECT_EQ(error.find(inMissingFolder + ": "), 0u) << error;

  EXPECT_FALSE(WritePng(PathOf("blank.png"), RgbImage{}, &error));
  EXPECT_NE(error.find("blank.png"), std::string::npos);

  fs::create_directory(PathOf("taken.png"));  // the rename into place fails
  EXPECT_FALSE(WritePng(PathOf("taken.png"), Pattern(4, 4), &error));
  EXPECT_NE(error.find("taken.png"), std::string::npos);
  EXPECT_EQ(Files(), std::vector<std::string>{"taken.png"});
}

}  // namespace
}  // namespace w16

// Recording the screen as an animated GIF. The files written are read back
// with a small decoder of the tests' own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "picture/gif_recorder.h"
#include "picture/snapshot.h"

namespace w16 {
namespace {

namespace fs = std::filesystem;

// The tests paint a Screen, record it with GifRecorder, then decode the finished file with
// GifReader and compare timing and pixels. Decode walks the file block by block: an extension sets
// the delay and transparent index for the image after it, and each image is laid over one running
// canvas that is copied out per frame. So delays, areas and frames share one index. A decoding
// error fills problem and leaves ok false, which is why tests assert ok first. A recording runs
// through Open, AddFrame with rising times, then Close, and the file is read only after that.
struct DecodedGif {
  bool ok = false;
  std::string problem;
  int width = 0, height = 0;
  bool loopsForever = false;
  std::vector<int> delays;       // hundredths, one a frame
  std::vector<int> areas;        // pixels stored, one a frame
  std::vector<RgbImage> frames;  // the canvas after each frame
};

class GifReader {
 public:
  explicit GifReader(std::string bytes) : b_(std::move(bytes)) {}

  DecodedGif Decode() {
    DecodedGif gif;
    if (b_.compare(0, 6, "GIF89a") != 0) return Fail(gif, "no GIF89a header");
    pos_ = 6;
    gif.width = U16();
    gif.height = U16();
    int flags = Byte();
    // Skips the background colour index and the pixel aspect ratio.
    pos_ += 2;
    // The low three bits give the table size as a power of two: 7 means 256 entries, 768 bytes.
    if (flags & 0x80) pos_ += 3u << ((flags & 7) + 1);  // a global table, unused here
    RgbImage canvas{gif.width, gif.height,
                    std::vector<uint8_t>(size_t(gif.width) * gif.height * 3, 0)};
    // Minus one means no transparency, since it equals no colour index.
    int delay = 0, transparent = -1;
    while (pos_ < b_.size()) {
      int kind = Byte();
      if (kind == 0x3B) {
        // Only the trailer makes a file good; one that runs out of blocks first is refused below.
        gif.ok = true;
        return gif;
      }
      if (kind == 0x21) {
        ReadExtension(&gif, &delay, &transparent);
        continue;
      }
      if (kind != 0x2C) return Fail(gif, "unknown block " + std::to_string(kind));
      if (!ReadFrame(&gif, &canvas, transparent)) return gif;
      gif.delays.push_back(delay);
      gif.frames.push_back(canvas);
      // An extension counts for one image only, so its values must not leak into the next.
      delay = 0, transparent = -1;
    }
    return Fail(gif, "no trailer");
  }

 private:
  // A graphic control extension gives the next frame's delay and
  // transparent index; the application extension the loop count.
  void ReadExtension(DecodedGif* gif, int* delay, int* transparent) {
    int label = Byte();
    // The data is read whatever the label is, so that pos_ also moves past extensions that are
    // ignored here.
    std::string data = SubBlocks();
    if (label == 0xF9 && data.size() >= 4) {
      *delay = uint8_t(data[1]) | uint8_t(data[2]) << 8;
      *transparent = (data[0] & 1) ? uint8_t(data[3]) : -1;
    } else if (label == 0xFF && data.size() >= 14 && data.compare(0, 11, "NETSCAPE2.0") == 0) {
      // Byte 11 is the sub-block's own id; the loop count follows in 12 and 13, low byte first,
      // and zero means without end.
      gif->loopsForever = data[12] == 0 && data[13] == 0;
    }
  }

  // An image block laid on the canvas; false with the problem in gif.
  bool ReadFrame(DecodedGif* gif, RgbImage* canvas, int transparent) {
    int left = U16(), top = U16(), w = U16(), h = U16(), f = Byte();
    if (f & 0x40) return Refuse(gif, "interlaced frame");
    if (!(f & 0x80)) return Refuse(gif, "frame without a local colour table");
    // The local table lies between the flags and the LZW code size, so it must be taken before
    // minCode is read.
    std::string table = b_.substr(pos_, 3u << ((f & 7) + 1));
    pos_ += table.size();
    int minCode = Byte();
    std::vector<uint8_t> indices = Lzw(SubBlocks(), minCode);
    // Extra indices are tolerated, but fewer than w * h would make the loop below read past the
    // end.
    if (indices.size() < size_t(w) * h) return Refuse(gif, "short frame data");
    if (left + w > gif->width || top + h > gif->height)
      return Refuse(gif, "frame outside the canvas");
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int index = indices[size_t(y) * w + x];
        // A transparent pixel keeps what earlier frames left on the canvas, which lets a frame
        // store only its changes.
        if (index == transparent) continue;
        if (size_t(index) * 3 + 2 >= table.size())
          return Refuse(gif, "index outside the colour table");
        uint8_t* p = canvas->pixel(left + x, top + y);
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(table[size_t(index) * 3 + size_t(c)]);
      }
    }
    gif->areas.push_back(w * h);
    return true;
  }

  DecodedGif& Fail(DecodedGif& gif, const std::string& why) {
    gif.problem = why;
    return gif;
  }
  bool Refuse(DecodedGif* gif, const std::string& why) {
    gif->problem = why;
    return false;
  }
  // Past the end this gives 0, which also ends a chain of sub-blocks.
  int Byte() { return pos_ < b_.size() ? uint8_t(b_[pos_++]) : 0; }
  int U16() {
    // Read in its own statement because the operands of | have no fixed order, and the two bytes
    // could otherwise come out swapped.
    int lo = Byte();
    return lo | Byte() << 8;
  }
  // Joins length-prefixed pieces until a zero length. They must be joined before decoding, because
  // an LZW code may straddle two pieces.
  std::string SubBlocks() {
    std::string data;
    for (int n = Byte(); n != 0 && pos_ < b_.size(); n = Byte()) {
      data += b_.substr(pos_, size_t(n));
      pos_ += size_t(n);
    }
    return data;
  }
  static std::vector<uint8_t> Lzw(const std::string& data, int minCode) {
    // With a minCode of 8, clear is 256, end is 257, codes start 9 bits wide and the first learned
    // entry is 258.
    const int clear = 1 << minCode, end = clear + 1;
    std::vector<std::vector<uint8_t>> table;
    auto reset = [&] {
      // The slots for clear and end stay empty but must exist, so that the first learned entry
      // lands at clear + 2.
      table.assign(size_t(clear + 2), {});
      for (int i = 0; i < clear; ++i) table[size_t(i)] = {uint8_t(i)};
    };
    reset();
    std::vector<uint8_t> out;
    int size = minCode + 1, previous = -1;
    size_t bit = 0;
    // Fewer bits than one code at the end are padding.
    while (bit + size_t(size) <= data.size() * 8) {
      int code = 0;
      for (int i = 0; i < size; ++i, ++bit)
        code |= ((uint8_t(data[bit / 8]) >> (bit % 8)) & 1) << i;
      if (code == clear) {
        reset();
        size = minCode + 1;
        previous = -1;
        continue;
      }
      if (code == end) break;
      std::vector<uint8_t> entry;
      if (code < int(table.size())) {
        entry = table[size_t(code)];
      } else if (previous >= 0 && code == int(table.size())) {
        // The code names the entry about to be learned, which is the previous one plus its own
        // first index. Three pixels of 5 can arrive as codes 5 and 258: 258 is not in the table
        // yet and decodes to 5, 5.
        entry = table[size_t(previous)];
        entry.push_back(entry[0]);
      } else {
        break;  // corrupt: leaves the frame short
      }
      out.insert(out.end(), entry.begin(), entry.end());
      // The first code after a clear has no predecessor and teaches nothing. At 4096 entries the
      // table stops growing and codes stay 12 bits wide.
      if (previous >= 0 && table.size() < 4096) {
        std::vector<uint8_t> grown = table[size_t(previous)];
        grown.push_back(entry[0]);
        table.push_back(grown);
        // Codes widen as soon as the table fills the present width: on reaching 512 entries, 9
        // bits become 10.
        if (int(table.size()) == 1 << size && size < 12) ++size;
      }
      previous = code;
    }
    return out;
  }

  std::string b_;
  size_t pos_ = 0;
};

class GifRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-gif-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Taken only now, because mkdtemp writes the real name into pattern.
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  // A missing file reads as no bytes, so it comes back with ok false.
  DecodedGif Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return GifReader(std::string(std::istreambuf_iterator<char>(in), {})).Decode();
  }
  // Counts everything in the folder, so a leftover temporary shows as well.
  size_t FileCount() const { return size_t(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

// Paints a screen with a pattern that differs for every seed.
void Paint(Screen& screen, int seed) {
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      uint32_t v = uint32_t(x * 3 + y * 5 + seed * 11);
      // At depth 8 the value is a palette index and wraps at 256; at depth 24 the multiplier
      // spreads it over the three channels.
      screen.surface().Set(x, y, screen.depth() == 8 ? v % 256 : (v * 0x010305u) & 0xFFFFFF);
    }
  }
  screen.MarkAllDirty();
}

TEST_F(GifRecorderTest, DelaysRunUntilTheNextChangeAndAddUpToTheRecording) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(24, 16, 8));
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(PathOf("run.gif"), 24, 16, &error)) << error;
  Paint(screen, 1);
  recorder.AddFrame(screen, 1000);  // times count from the first frame
  Paint(screen, 2);
  recorder.AddFrame(screen, 1100);
  recorder.AddFrame(screen, 1180);  // nothing drawn: the same frame
  Paint(screen, 2);
  recorder.AddFrame(screen, 1200);  // drawn, but the same pixels
  Paint(screen, 3);
  recorder.AddFrame(screen, 1254);
  Paint(screen, 4);
  recorder.AddFrame(screen, 1263);  // 9 ms later: takes the place of the one before
  screen.systemPalette()[100] = PALETTEENTRY{9, 9, 9, 0};
  screen.PaletteChanged();
  recorder.AddFrame(screen, 1400);  // a palette change alone is a new frame
  ASSERT_TRUE(recorder.Close(2000));

  DecodedGif gif = Read("run.gif");
  ASSERT_TRUE(gif.ok) << gif.problem;
  EXPECT_TRUE(gif.loopsForever);
  EXPECT_EQ(gif.width, 24);
  EXPECT_EQ(gif.height, 16);
  // Counted from the first frame, changes fall at 0, 100, 254 and 400 ms and the end at 1000. In
  // hundredths that is 0, 10, 25, 40 and 100, hence 10, 15, 15 and 60. Pattern 4 takes over the
  // start of pattern 3 at 25.
  EXPECT_EQ(gif.delays, (std::vector<int>{10, 15, 15, 60}));
  EXPECT_EQ(gif.frames.back().rgb, CaptureScreen(screen).rgb);
  // The recorded screen's palette has changed since, so pattern 4 is painted again on a new one to
  // compare with.
  Screen third;
  ASSERT_TRUE(third.Reset(24, 16, 8));
  Paint(third, 4);
  EXPECT_EQ(gif.frames[2].rgb, CaptureScreen(third).rgb);
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(GifRecorderTest, RoundingNeverAccumulatesAndNoDelayIsTooShort) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(8, 8, 8));
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(PathOf("steady.gif"), 8, 8, &error)) << error;
  for (int i = 0; i < 30; ++i) {  // a frame every 33 ms, then one every 7 ms
    Paint(screen, i);
    // Frame 19 falls at 19 * 33 = 627 ms; the last ten follow at 634, 641 and so on up to 697.
    recorder.AddFrame(screen, uint32_t(i < 20 ? i * 33 : 627 + (i - 19) * 7));
  }
  ASSERT_TRUE(recorder.Close(1000));
  DecodedGif gif = Read("steady.gif");
  ASSERT_TRUE(gif.ok) << gif.problem;
  // Rounding each delay by itself would drift; the total must still be the full 1000 ms.
  EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 100);
  for (size_t i = 0; i < gif.delays.size(); ++i) EXPECT_GE(gif.delays[i], 2) << "frame " << i;
  // Stops at frame 17, because the later delays border on the frames 7 ms apart, which may be
  // merged.
  for (size_t i = 0; i + 1 < 19; ++i)
    EXPECT_TRUE(gif.delays[i] == 3 || gif.delays[i] == 4) << "frame " << i;
  EXPECT_EQ(gif.frames.back().rgb, CaptureScreen(screen).rgb);
}

TEST_F(GifRecorderTest, StillnessLongerThanOneDelayCanHoldIsKept) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(4, 4, 8));
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(PathOf("still.gif"), 4, 4, &error)) << error;
  Paint(screen, 1);
  recorder.AddFrame(screen, 0);
  Paint(screen, 2);
  // 700000 ms are 70000 hundredths, more than the 65535 a 16-bit delay holds. The test checks the
  // sum, not how many frames the wait is split into.
  recorder.AddFrame(screen, 700000);
  ASSERT_TRUE(recorder.Close(700100));
  DecodedGif gif = Read("still.gif");
  ASSERT_TRUE(gif.ok) << gif.problem;
  EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 70010);
  EXPECT_EQ(gif.delays.back(), 10);
  EXPECT_EQ(gif.frames.back().rgb, CaptureScreen(screen).rgb);
}

// Mean difference per channel after averaging 4x4 blocks, which is what an
// eye sees of a dithered frame.
double BlockError(const RgbImage& a, const RgbImage& b) {
  double total = 0;
  int blocks = 0;
  for (int by = 0; by + 4 <= a.height; by += 4) {
    for (int bx = 0; bx + 4 <= a.width; bx += 4, ++blocks) {
      for (int c = 0; c < 3; ++c) {
        int sa = 0, sb = 0;
        for (int y = by; y < by + 4; ++y) {
          for (int x = bx; x < bx + 4; ++x) sa += a.pixel(x, y)[c], sb += b.pixel(x, y)[c];
        }
        // Each sum covers 16 pixels, so this is the difference of the two block means. Signs
        // cancel inside a block, which forgives dither noise but not a colour shift.
        total += std::abs(sa - sb) / 16.0;
      }
    }
  }
  return total / (blocks * 3);
}

TEST_F(GifRecorderTest, TrueColourFramesAreQuantisedWell) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(256, 192, 24));
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(PathOf("true.gif"), 256, 192, &error)) << error;
  // A few flat colours come through exactly.
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 256; ++x) screen.surface().Set(x, y, x < 128 ? 0x123456 : 0xFEDCBA);
  }
  screen.MarkAllDirty();
  recorder.AddFrame(screen, 0);
  // Captured before the ramps overwrite the screen, for comparison with the first frame.
  RgbImage flat = CaptureScreen(screen);
  // Smooth ramps of tens of thousands of colours come close.
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 256; ++x) {
      screen.surface().Set(
          x, y, uint32_t(x) << 16 | uint32_t(y * 4 / 3) << 8 | uint32_t(255 - (x + y) / 2));
    }
  }
  screen.MarkAllDirty();
  recorder.AddFrame(screen, 500);
  ASSERT_TRUE(recorder.Close(1000));

  DecodedGif gif = Read("true.gif");
  ASSERT_TRUE(gif.ok) << gif.problem;
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].rgb, flat.rgb);
  EXPECT_LT(BlockError(CaptureScreen(screen), gif.frames[1]), 1.5);
}

TEST_F(GifRecorderTest, OnlyWhatChangedIsStored) {
  for (int depth : {8, 24}) {
    SCOPED_TRACE(depth);
    Screen screen;
    ASSERT_TRUE(screen.Reset(64, 64, depth));
    GifRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(PathOf("small.gif"), 64, 64, &error)) << error;
    for (int y = 0; y < 64; ++y) {  // thousands of colours at depth 24
      for (int x = 0; x < 64; ++x) {
        // At depth 24 each of the 4096 pixels has a colour of its own, far more than the 256 a GIF
        // colour table can hold.
        screen.surface().Set(
            x, y, depth == 8 ? uint32_t(x + y * 3) : uint32_t(x << 18 | y << 10 | (x ^ y) << 2));
      }
    }
    screen.MarkAllDirty();
    recorder.AddFrame(screen, 0);
    for (int y = 10; y < 14; ++y) {
      for (int x = 30; x < 34; ++x) screen.surface().Set(x, y, depth == 8 ? 250 : 0xFF00FF);
    }
    // Right and bottom are exclusive, so this marks exactly the 16 pixels just set.
    screen.MarkDirty(30, 10, 34, 14);
    recorder.AddFrame(screen, 100);
    ASSERT_TRUE(recorder.Close(200));

    DecodedGif gif = Read("small.gif");
    ASSERT_TRUE(gif.ok) << gif.problem;
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_LE(gif.areas[1], 16);
    // The block shows its flat colour exactly; every other pixel is as it was.
    RgbImage shot = CaptureScreen(screen);
    auto at = [](const RgbImage& image, int x, int y) {
      return std::vector<uint8_t>(image.pixel(x, y), image.pixel(x, y) + 3);
    };
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        bool inBlock = x >= 30 && x < 34 && y >= 10 && y < 14;
        // Outside the block the reference is the first decoded frame, not the screen, because at
        // depth 24 that frame's colours are already reduced.
        ASSERT_EQ(at(gif.frames[1], x, y), inBlock ? at(shot, x, y) : at(gif.frames[0], x, y))
            << x << "," << y;
      }
    }
  }
}

TEST_F(GifRecorderTest, ScreenOfAnotherSizeIsCroppedOrPaddedBlack) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(4, 2, 8));
  screen.surface().Set(0, 0, 255);
  screen.surface().Set(3, 1, 255);
  screen.MarkAllDirty();
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(PathOf("sized.gif"), 3, 3, &error)) << error;
  recorder.AddFrame(screen, 0);
  ASSERT_TRUE(recorder.Close(100));
  DecodedGif gif = Read("sized.gif");
  ASSERT_TRUE(gif.ok) << gif.problem;
  // Of the two white pixels only (0, 0) survives: (3, 1) lies beyond the third column, and the
  // third row has no source and stays black.
  std::vector<uint8_t> expected(3 * 3 * 3, 0);
  expected[0] = expected[1] = expected[2] = 255;
  EXPECT_EQ(gif.frames.back().rgb, expected);
}

TEST_F(GifRecorderTest, FailuresLeaveNoFileBehind) {
  GifRecorder recorder;
  std::string error;
  std::string unreachable = PathOf("missing/dir/out.gif");
  EXPECT_FALSE(recorder.Open(unreachable, 10, 10, &error));
  EXPECT_EQ(error.find(unreachable + ": "), 0u) << error;
  // A GIF stores its width in 16 bits, so 70000 cannot be written.
  EXPECT_FALSE(recorder.Open(PathOf("huge.gif"), 70000, 10, &error));
  EXPECT_NE(error.find("huge.gif"), std::string::npos);
  // Neither Open succeeded, so there is no recording to finish.
  EXPECT_FALSE(recorder.Close(0));

  ASSERT_TRUE(recorder.Open(PathOf("empty.gif"), 10, 10, &error)) << error;
  EXPECT_FALSE(recorder.Close(100));  // nothing was recorded
  EXPECT_FALSE(recorder.error().empty());
  {
    // The recorder goes out of scope without Close, so its destructor has to discard the file
    // before the count below.
    Screen screen;
    ASSERT_TRUE(screen.Reset(10, 10, 8));
    GifRecorder abandoned;
    ASSERT_TRUE(abandoned.Open(PathOf("abandoned.gif"), 10, 10, &error)) << error;
    abandoned.AddFrame(screen, 0);
  }
  EXPECT_EQ(FileCount(), 0u);
}

}  // namespace
}  // namespace w16

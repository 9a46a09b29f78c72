// Decoding pictures: JPEGs reduced to what still covers the screen, BMPs of
// every layout the reader takes, and files that claim too much or lie about
// themselves refused with a reason instead of decoded.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "picture/picture_decode.h"

namespace w16 {
namespace {

using Bytes = std::vector<uint8_t>;

RgbImage Gradient(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = uint8_t(x * 255 / std::max(1, width - 1));
      p[1] = uint8_t(y * 255 / std::max(1, height - 1));
      p[2] = 90;
    }
  return image;
}

Bytes Jpeg(const RgbImage& image) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(image.pixel(0, int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

Bytes Png(const RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr);
  Bytes bytes(size);
  png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

void Put32Be(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A real small PNG whose header claims width x height, its checksum mended:
// only the size check stands between it and a huge allocation.
Bytes PngClaiming(uint32_t width, uint32_t height) {
  Bytes bytes = Png(Gradient(4, 4));
  Put32Be(bytes, 16, width);
  Put32Be(bytes, 20, height);
  Put32Be(bytes, 29, uint32_t(crc32(0, bytes.data() + 12, 17)));
  return bytes;
}

// The same for a JPEG: the size in its frame header.
Bytes JpegClaiming(uint16_t width, uint16_t height) {
  Bytes bytes = Jpeg(Gradient(16, 16));
  for (size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
      bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
      break;
    }
  }
  return bytes;
}

bool Decode(const Bytes& bytes, PictureTarget target, RgbImage* out, std::string* reason) {
  return DecodePicture(bytes.data(), bytes.size(), target, out, reason);
}

TEST(PictureDecodeTest, AJpegIsReducedToTheSmallestSizeThatCoversTheScreen) {
  const struct {
    int width, height;
    PictureTarget screen;
    int decodedWidth, decodedHeight;
  } cases[] = {
      {1024, 768, {200, 150}, 256, 192},  // an eighth (128x96) would not cover
      {1024, 768, {128, 96}, 128, 96},    // an eighth exactly covers
      {1024, 768, {129, 96}, 256, 192},   // one pixel wider than an eighth
      {1024, 768, {1024, 768}, 1024, 768},
      {1024, 768, {2000, 1000}, 1024, 768},  // never enlarged by the decoder
      {1024, 768, {}, 1024, 768},            // no screen known: full size
      {1000, 200, {250, 20}, 250, 50},       // the narrower axis decides
      {1001, 201, {126, 26}, 126, 26},       // rounded up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " for " << c.screen.width
                                      << "x" << c.screen.height);
    RgbImage out;
    std::string reason;
    ASSERT_TRUE(Decode(Jpeg(Gradient(c.width, c.height)), c.screen, &out, &reason)) << reason;
    EXPECT_EQ(out.width, c.decodedWidth);
    EXPECT_EQ(out.height, c.decodedHeight);
    ASSERT_EQ(out.rgb.size(), size_t(out.width) * out.height * 3);
    // Reduced, it is still the same picture: a pixel shows the colour of
    // the place it stands for.
    for (auto [x, y] :
         {std::pair{out.width / 2, out.height / 2}, {out.width / 4, out.height * 3 / 4}}) {
      const uint8_t* p = out.pixel(x, y);
      EXPECT_NEAR(p[0], (x + 0.5) * 255 / out.width, 10) << x << "," << y;
      EXPECT_NEAR(p[1], (y + 0.5) * 255 / out.height, 10) << x << "," << y;
      EXPECT_NEAR(p[2], 90, 8);
    }
  }
}

TEST(PictureDecodeTest, APngDecodesExactlyAndAJpegClosely) {
  RgbImage original = Gradient(37, 23);
  RgbImage out;
  std::string reason;
  ASSERT_TRUE(Decode(Png(original), {}, &out, &reason)) << reason;
  EXPECT_EQ(out.rgb, original.rgb);
  ASSERT_TRUE(Decode(Jpeg(original), {}, &out, &reason)) << reason;
  ASSERT_EQ(out.rgb.size(), original.rgb.size());
  int worst = 0;
  for (size_t i = 0; i < out.rgb.size(); ++i)
    worst = std::max(worst, std::abs(out.rgb[i] - original.rgb[i]));
  EXPECT_LE(worst, 24);
}

TEST(PictureDecodeTest, TheLimitFollowsTheScreenBetweenAFloorAndACeiling) {
  EXPECT_EQ(MaxPicturePixels({}), 4096LL * 4096);
  EXPECT_EQ(MaxPicturePixels({640, 480}), 4096LL * 4096);
  EXPECT_EQ(MaxPicturePixels({1920, 1080}), 16LL * 1920 * 1080);
  EXPECT_EQ(MaxPicturePixels({3840, 2160}), 8192LL * 8192);
}

TEST(PictureDecodeTest, PicturesClaimingMoreThanTheLimitAreRefusedBeforeDecoding) {
  const struct {
    const char* what;
    Bytes bytes;
    PictureTarget screen;
    const char* says;
  } cases[] = {
      {"PNG 16384x16384",
       PngClaiming(16384, 16384),
       {640, 480},
       "picture too large (16384x16384, "},
      {"PNG 16384x16384 on a 4K screen",
       PngClaiming(16384, 16384),
       {3840, 2160},
       "picture too large"},
      {"PNG 4097x4097", PngClaiming(4097, 4097), {640, 480}, "picture too large"},
      // libpng's own limit on a row comes first.
      {"PNG 16777217x1", PngClaiming(16777217, 1), {640, 480}, "cannot decode PNG"},
      // An eighth of 65000x65000 is still more than a 640x480 screen allows.
      {"JPEG 65000x65000",
       JpegClaiming(65000, 65000),
       {640, 480},
       "picture too large (65000x65000, "},
      {"JPEG 65000x65000, no screen", JpegClaiming(65000, 65000), {}, "picture too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RgbImage out;
    std::string reason;
    EXPECT_FALSE(Decode(c.bytes, c.screen, &out, &reason));
    EXPECT_EQ(reason.rfind(c.says, 0), 0u) << reason;
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(out.rgb.empty());
  }
}

TEST(PictureDecodeTest, BrokenFilesFailWithAReason) {
  Bytes huffman;
  {
    std::ifstream in(W16_SOURCE_DIR "/tests/fixtures/pictures/huffman-overflow.jpg",
                     std::ios::binary);
    huffman.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(huffman.empty());
  Bytes png = Png(Gradient(40, 30));
  Bytes jpeg = Jpeg(Gradient(40, 30));
  Bytes badCrc = png;
  badCrc[20] ^= 1;  // the header's height, without mending its checksum
  const struct {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      // Declares 300 codes in one Huffman table, which holds 256.
      {"JPEG with an overfull Huffman table", huffman, "cannot decode JPEG"},
      {"JPEG cut after its markers", Bytes(jpeg.begin(), jpeg.begin() + 20), "cannot decode JPEG"},
      {"PNG cut in half", Bytes(png.begin(), png.begin() + long(png.size() / 2)),
       "cannot decode PNG"},
      {"PNG with a bad header checksum", badCrc, "cannot decode PNG"},
      {"empty", Bytes{}, "not a PNG, JPEG or BMP picture"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a PNG, JPEG or BMP picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RgbImage out;
    std::string reason;
    EXPECT_FALSE(Decode(c.bytes, {640, 480}, &out, &reason));
    EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    EXPECT_TRUE(out.rgb.empty());
  }
}

// BMP files built field by field: a 2x2 picture whose pixels are red, green
// (bottom row in the file's order), blue, white.
struct Bmp {
  int headerSize = 40;
  int bits = 24;
  int32_t height = 2;  // negative: rows top-down
  uint32_t compression = 0;
  std::vector<uint32_t> masks;             // after a 40-byte header
  std::vector<uint8_t> table;              // BGR0 entries (BGR for the 12-byte header)
  std::vector<std::vector<uint8_t>> rows;  // as stored, padded
  Bytes Build() const {
    Bytes b{'B', 'M'};
    auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    size_t pixelsAt = 14 + headerSize + masks.size() * 4 + table.size();
    size_t total = pixelsAt;
    for (const auto& r : rows) total += r.size();
    u32(uint32_t(total)), u32(0), u32(uint32_t(pixelsAt));
    u32(uint32_t(headerSize));
    if (headerSize == 12) {
      u16(2), u16(uint16_t(height)), u16(1), u16(uint32_t(bits));
    } else {
      u32(2), u32(uint32_t(height)), u16(1), u16(uint32_t(bits)), u32(compression), u32(0),
          u32(2835), u32(2835);
      u32(uint32_t(table.size() / 4)), u32(0);
      while (b.size() < 14 + size_t(headerSize)) b.push_back(0);
    }
    for (uint32_t m : masks) u32(m);
    b.insert(b.end(), table.begin(), table.end());
    for (const auto& r : rows) b.insert(b.end(), r.begin(), r.end());
    return b;
  }
};

TEST(PictureDecodeTest, BmpLayoutsAllGiveTheSamePixels) {
  const std::vector<uint8_t> expected = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
  // Top row blue, white; bottom row red, green.
  const std::vector<uint8_t> bgr0 = {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0};
  const struct {
    const char* what;
    Bmp bmp;
  } cases[] = {
      {"24 bits",
       {40, 24, 2, 0, {}, {}, {{0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 255, 255, 255, 0, 0}}}},
      {"24 bits top-down",
       {40, 24, -2, 0, {}, {}, {{255, 0, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}}}},
      {"32 bits",
       {40, 32, 2, 0, {}, {}, {{0, 0, 255, 9, 0, 255, 0, 9}, {255, 0, 0, 9, 255, 255, 255, 9}}}},
      // 5-6-5: red 0xF800, green 0x07E0, blue 0x001F, little-endian words.
      {"16 bits with masks",
       {40,
        16,
        2,
        3,
        {0xF800, 0x07E0, 0x001F},
        {},
        {{0x00, 0xF8, 0xE0, 0x07}, {0x1F, 0x00, 0xFF, 0xFF}}}},
      {"16 bits 5-5-5",
       {40, 16, 2, 0, {}, {}, {{0x00, 0x7C, 0xE0, 0x03}, {0x1F, 0x00, 0xFF, 0x7F}}}},
      // Table: 0 blue, 1 white, 2 red, 3 green.
      {"8 bits", {40, 8, 2, 0, {}, bgr0, {{2, 3, 0, 0}, {0, 1, 0, 0}}}},
      {"4 bits", {40, 4, 2, 0, {}, bgr0, {{0x23, 0, 0, 0}, {0x01, 0, 0, 0}}}},
      {"1 bit",
       {40, 1, 2, 0, {}, {0, 0, 255, 0, 255, 255, 255, 0}, {{0x80, 0, 0, 0}, {0x40, 0, 0, 0}}}},
      {"old 12-byte header",
       {12, 24, 2, 0, {}, {}, {{0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 255, 255, 255, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RgbImage out;
    std::string reason;
    ASSERT_TRUE(Decode(c.bmp.Build(), {}, &out, &reason)) << reason;
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 2);
    if (std::string(c.what) == "1 bit") {
      // 0 is red, 1 is white; top row "01", bottom row "10".
      EXPECT_EQ(out.rgb,
                (std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0}));
    } else {
      EXPECT_EQ(out.rgb, expected);
    }
  }
}

TEST(PictureDecodeTest, BmpFilesThatLieAreRefused) {
  Bmp good{40, 24, 2, 0, {}, {}, {{0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 255, 255, 255, 0, 0}}};
  Bytes full = good.Build();
  auto patched = [&](size_t at, std::vector<uint8_t> with) {
    Bytes b = full;
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    return b;
  };
  const struct {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"rows cut short", Bytes(full.begin(), full.end() - 3), "cut short"},
      {"pixels said to start past the end", patched(10, {0xFF, 0xFF, 0, 0}), "cut short"},
      {"a header longer than the file", patched(14, {0xFF, 0xFF, 0, 0}), "unknown header"},
      {"header cut short", Bytes(full.begin(), full.begin() + 20), "cut short"},
      {"width 0", patched(18, {0, 0, 0, 0}), "bad size"},
      {"70000x70000", patched(18, {0x70, 0x11, 0x01, 0, 0x70, 0x11, 0x01, 0}), "picture too large"},
      {"height -2147483648", patched(22, {0, 0, 0, 0x80}), "picture too large"},
      {"run-length compressed", patched(30, {1, 0, 0, 0}), "compressed"},
      {"masks on 24 bits", patched(30, {3, 0, 0, 0}), "bit masks"},
      {"7 bits a pixel", patched(28, {7, 0}), "unknown depth"},
      {"two planes", patched(26, {2, 0}), "bad size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RgbImage out;
    std::string reason;
    EXPECT_FALSE(Decode(c.bytes, {}, &out, &reason));
    EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    EXPECT_TRUE(out.rgb.empty());
  }
}

}  // namespace
}  // namespace w16

// BMP, read by hand: no Debian library reads it on its own. Every offset and
// size the file states is checked against the bytes there are before it is
// used. Read: the info headers (40 bytes and the later, longer ones) and the
// 12-byte core header; 1, 4 and 8 bits through a colour table, 16 and 32 bits
// plain or with bit masks, 24 bits; rows bottom-up or top-down. Not read:
// run-length compression and embedded PNG or JPEG.
#include <cstring>

#include "picture/picture_decoders.h"

namespace w16 {
namespace {

uint32_t U16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

// One channel's mask: where it starts and how wide it is, to widen to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!(m & 1)) m >>= 1, ++shift;
    while (m & 1) m >>= 1, ++bits;
  }
  uint8_t Of(uint32_t value) const {
    if (!bits) return 0;
    uint32_t v = (value & mask) >> shift;
    if (bits >= 8) return uint8_t(v >> (bits - 8));
    v &= (1u << bits) - 1;  // a mask with gaps counts only its lowest run
    // Repeat the bits to fill eight: 5 bits of 31 give 255.
    uint32_t wide = 0;
    for (int filled = 0; filled < 8; filled += bits) wide = wide << bits | v;
    int extra = ((8 + bits - 1) / bits) * bits - 8;
    return uint8_t(wide >> extra);
  }
};

bool Fail(const char* why, std::string* reason) {
  *reason = std::string("cannot decode BMP: ") + why;
  return false;
}

// What the file and bitmap headers say of the picture.
struct BmpHeader {
  uint32_t headerSize = 0;   // 12 for the old header, 40 or more for the later ones
  uint32_t pixelOffset = 0;  // where the rows start
  long long width = 0, height = 0;
  bool topDown = false;
  uint32_t bitCount = 0, compression = kRgb, colours = 0;
};

// How the pixels are stored: the channel masks of 16 and 32 bits and the
// colour table of 1, 4 and 8 bits.
struct BmpFormat {
  Channel red{0xFF0000}, green{0xFF00}, blue{0xFF};
  size_t tableAt = 0;  // where the colour table starts
  uint8_t table[256][3] = {};
  uint32_t tableEntries = 0;
};

// The file header and either bitmap header, down to a picture of a size
// that may be read.
bool ReadHeader(const uint8_t* data, size_t size, long long maxPixels, BmpHeader* header,
                std::string* reason) {
  if (size < 14 + 12) return Fail("the file is cut short", reason);
  header->pixelOffset = U32(data + 10);
  header->headerSize = U32(data + 14);
  if (header->headerSize != 12 && (header->headerSize < 40 || header->headerSize > size - 14))
    return Fail("unknown header", reason);
  const uint8_t* h = data + 14;
  uint32_t planes;
  if (header->headerSize == 12) {
    header->width = U16(h + 4);
    header->height = int16_t(U16(h + 6));
    planes = U16(h + 8);
    header->bitCount = U16(h + 10);
  } else {
    header->width = int32_t(U32(h + 4));
    header->height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    header->bitCount = U16(h + 14);
    header->compression = U32(h + 16);
    header->colours = U32(h + 32);
  }
  header->topDown = header->height < 0;
  if (header->topDown) header->height = -header->height;
  if (planes != 1 || header->width <= 0 || header->height <= 0) return Fail("bad size", reason);
  if (header->width * header->height > maxPixels) {
    *reason = TooLarge(header->width, header->height, maxPixels);
    return false;
  }
  return true;
}

// Masks for 16 and 32 bits: the defaults, or those the header or the three
// (four) words after a 40-byte header give; those words push the colour
// table back. Then whether the depth is one that is read.
bool ReadMasks(const uint8_t* data, size_t size, const BmpHeader& header, BmpFormat* format,
               std::string* reason) {
  if (header.bitCount == 16) {
    format->red = Channel(0x7C00), format->green = Channel(0x3E0), format->blue = Channel(0x1F);
  }
  format->tableAt = 14 + header.headerSize;
  if (header.compression == kBitFields || header.compression == kAlphaBitFields) {
    if (header.bitCount != 16 && header.bitCount != 32)
      return Fail("bit masks for a depth without them", reason);
    size_t masksAt = header.headerSize >= 52 ? 14 + 40 : format->tableAt;
    if (header.headerSize < 52) format->tableAt += header.compression == kAlphaBitFields ? 16 : 12;
    if (masksAt + 12 > size) return Fail("the file is cut short", reason);
    format->red = Channel(U32(data + masksAt));
    format->green = Channel(U32(data + masksAt + 4));
    format->blue = Channel(U32(data + masksAt + 8));
  } else if (header.compression != kRgb) {
    return Fail("compressed BMP files are not read", reason);
  }
  uint32_t b = header.bitCount;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
    return Fail("unknown depth", reason);
  return true;
}

// The colour table of 1, 4 and 8 bits: BGR0 entries, BGR for the old
// header. An index past its end reads as its first colour.
bool ReadColourTable(const uint8_t* data, size_t size, const BmpHeader& header, BmpFormat* format,
                     std::string* reason) {
  if (header.bitCount > 8) return true;
  uint32_t most = 1u << header.bitCount;
  format->tableEntries = header.colours == 0 || header.colours > most ? most : header.colours;
  size_t entrySize = header.headerSize == 12 ? 3 : 4;
  if (format->tableAt + format->tableEntries * entrySize > size)
    return Fail("the file is cut short", reason);
  for (uint32_t i = 0; i < format->tableEntries; ++i) {
    const uint8_t* e = data + format->tableAt + i * entrySize;
    format->table[i][0] = e[2], format->table[i][1] = e[1], format->table[i][2] = e[0];
  }
  return true;
}

// One row of the file's pixels, width of them, as RGB.
void DecodeRow(const uint8_t* row, long long width, const BmpHeader& header,
               const BmpFormat& format, uint8_t* to) {
  const uint32_t bitCount = header.bitCount;
  if (bitCount <= 8) {
    for (long long x = 0; x < width; ++x, to += 3) {
      uint32_t bit = static_cast<uint32_t>(x) * bitCount;
      uint32_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
      if (index >= format.tableEntries) index = 0;
      std::memcpy(to, format.table[index], 3);
    }
  } else if (bitCount == 24) {
    for (long long x = 0; x < width; ++x, to += 3) {
      const uint8_t* p = row + x * 3;
      to[0] = p[2], to[1] = p[1], to[2] = p[0];
    }
  } else {
    for (long long x = 0; x < width; ++x, to += 3) {
      uint32_t value = bitCount == 16 ? U16(row + x * 2) : U32(row + x * 4);
      to[0] = format.red.Of(value), to[1] = format.green.Of(value), to[2] = format.blue.Of(value);
    }
  }
}

// The rows, which must all be in the file: each stored in whole words,
// bottom-up unless the header's height was negative.
bool DecodeRows(const uint8_t* data, size_t size, const BmpHeader& header, const BmpFormat& format,
                RgbImage* out, std::string* reason) {
  const long long width = header.width, height = header.height;
  size_t rowBytes = static_cast<size_t>((width * header.bitCount + 31) / 32) * 4;
  if (header.pixelOffset > size ||
      rowBytes * static_cast<size_t>(height) > size - header.pixelOffset)
    return Fail("the file is cut short", reason);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->rgb.resize(static_cast<size_t>(width * height) * 3);
  for (long long y = 0; y < height; ++y) {
    long long stored = header.topDown ? y : height - 1 - y;
    DecodeRow(data + header.pixelOffset + rowBytes * static_cast<size_t>(stored), width, header,
              format, out->pixel(0, static_cast<int>(y)));
  }
  return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
               std::string* reason) {
  BmpHeader header;
  BmpFormat format;
  return ReadHeader(data, size, maxPixels, &header, reason) &&
         ReadMasks(data, size, header, &format, reason) &&
         ReadColourTable(data, size, header, &format, reason) &&
         DecodeRows(data, size, header, format, out, reason);
}

}  // namespace w16

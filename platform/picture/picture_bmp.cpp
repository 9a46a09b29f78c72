// BMP, read by hand: no Debian library reads it on its own. Every offset and
// size the file states is checked against the bytes there are before it is
// used. Read: the Windows headers (40 bytes and the later, longer ones) and the
// old 12-byte one; 1, 4 and 8 bits through a colour table, 16 and 32 bits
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

}  // namespace

// NOLINTNEXTLINE(readability-function-cognitive-complexity): FIXME: split header, palette, rows
bool DecodeBmp(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
               std::string* reason) {
  if (size < 14 + 12) return Fail("the file is cut short", reason);
  uint32_t pixelOffset = U32(data + 10);
  uint32_t headerSize = U32(data + 14);
  if (headerSize != 12 && (headerSize < 40 || headerSize > size - 14))
    return Fail("unknown header", reason);
  const uint8_t* h = data + 14;
  long long width, height;
  uint32_t planes, bitCount, compression = kRgb, colours = 0;
  if (headerSize == 12) {
    width = U16(h + 4);
    height = int16_t(U16(h + 6));
    planes = U16(h + 8);
    bitCount = U16(h + 10);
  } else {
    width = int32_t(U32(h + 4));
    height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    bitCount = U16(h + 14);
    compression = U32(h + 16);
    colours = U32(h + 32);
  }
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (planes != 1 || width <= 0 || height <= 0) return Fail("bad size", reason);
  if (width * height > maxPixels) {
    *reason = TooLarge(width, height, maxPixels);
    return false;
  }

  // Masks for 16 and 32 bits: the defaults, or those the header or the three
  // (four) words after a 40-byte header give.
  Channel red(0xFF0000), green(0xFF00), blue(0xFF);
  if (bitCount == 16) red = Channel(0x7C00), green = Channel(0x3E0), blue = Channel(0x1F);
  size_t tableAt = 14 + headerSize;
  if (compression == kBitFields || compression == kAlphaBitFields) {
    if (bitCount != 16 && bitCount != 32) return Fail("bit masks for a depth without them", reason);
    size_t masksAt = headerSize >= 52 ? 14 + 40 : tableAt;
    if (headerSize < 52) tableAt += compression == kAlphaBitFields ? 16 : 12;
    if (masksAt + 12 > size) return Fail("the file is cut short", reason);
    red = Channel(U32(data + masksAt)), green = Channel(U32(data + masksAt + 4)),
    blue = Channel(U32(data + masksAt + 8));
  } else if (compression != kRgb) {
    return Fail("compressed BMP files are not read", reason);
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return Fail("unknown depth", reason);

  // The colour table: BGR0 entries, BGR for the old header.
  uint8_t table[256][3] = {};
  uint32_t tableEntries = 0;
  if (bitCount <= 8) {
    uint32_t most = 1u << bitCount;
    tableEntries = colours == 0 || colours > most ? most : colours;
    size_t entrySize = headerSize == 12 ? 3 : 4;
    if (tableAt + tableEntries * entrySize > size) return Fail("the file is cut short", reason);
    for (uint32_t i = 0; i < tableEntries; ++i) {
      const uint8_t* e = data + tableAt + i * entrySize;
      table[i][0] = e[2], table[i][1] = e[1], table[i][2] = e[0];
    }
  }

  size_t rowBytes = static_cast<size_t>((width * bitCount + 31) / 32) * 4;
  if (pixelOffset > size || rowBytes * static_cast<size_t>(height) > size - pixelOffset)
    return Fail("the file is cut short", reason);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->rgb.resize(static_cast<size_t>(width * height) * 3);
  for (long long y = 0; y < height; ++y) {
    const uint8_t* row =
        data + pixelOffset + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y);
    uint8_t* to = out->pixel(0, static_cast<int>(y));
    for (long long x = 0; x < width; ++x, to += 3) {
      if (bitCount <= 8) {
        uint32_t bit = static_cast<uint32_t>(x) * bitCount;
        uint32_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
        if (index >= tableEntries) index = 0;
        std::memcpy(to, table[index], 3);
      } else if (bitCount == 24) {
        const uint8_t* p = row + x * 3;
        to[0] = p[2], to[1] = p[1], to[2] = p[0];
      } else {
        uint32_t value = bitCount == 16 ? U16(row + x * 2) : U32(row + x * 4);
        to[0] = red.Of(value), to[1] = green.Of(value), to[2] = blue.Of(value);
      }
    }
  }
  return true;
}

}  // namespace w16

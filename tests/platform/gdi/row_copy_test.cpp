// The row copy under block copies and stretch lay-downs: every length and
// alignment copies exactly its bytes, none past either end.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/row_copy.h"

namespace {

TEST(CopyRow, CopiesExactlyTheRowAtEveryLengthAndAlignment) {
  const size_t lengths[] = {0,   1,   15,  16,   17,   63,   64,   65,   79,   150, 511,
                            512, 513, 600, 1920, 2047, 2048, 2049, 3840, 7680, 7695};
  std::vector<uint8_t> source(8192 + 64), dest(8192 + 64);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + 1);
  for (size_t n : lengths) {
    for (size_t offset : {0u, 1u, 8u, 15u}) {
      SCOPED_TRACE(::testing::Message() << n << " bytes at offset " << offset);
      std::fill(dest.begin(), dest.end(), 0xEE);
      w16::gdi::CopyRow(dest.data() + 16 + offset, source.data() + 3, n);
      for (size_t i = 0; i < dest.size(); ++i) {
        bool inside = i >= 16 + offset && i < 16 + offset + n;
        uint8_t want = inside ? source[3 + i - 16 - offset] : 0xEE;
        if (dest[i] != want) {
          ADD_FAILURE() << "byte " << i << " is " << int(dest[i]) << " not " << int(want);
          break;
        }
      }
    }
  }
}

}  // namespace

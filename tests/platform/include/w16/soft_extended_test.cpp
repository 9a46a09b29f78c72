// The software extended real's 128-by-64-bit division in 64-bit steps
// against the compiler's own 128-bit division. Its quotient digit is
// corrected on paths random significands almost never take (a first
// estimate of 2^32 or more, a partial remainder of zero or below the next
// dividend digit), so the dividends here are built as q * divisor + r
// from chosen quotients and remainders.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "w16/soft_extended.h"

namespace {

__extension__ typedef unsigned __int128 U128;

using w16::soft_extended_detail::DivideWide;

constexpr uint64_t kTop = uint64_t{1} << 63;

void ExpectExact(U128 dividend, uint64_t divisor) {
  const auto r =
      DivideWide(static_cast<uint64_t>(dividend >> 64), static_cast<uint64_t>(dividend), divisor);
  ASSERT_EQ(r.quotient, static_cast<uint64_t>(dividend / divisor))
      << std::hex << static_cast<uint64_t>(dividend >> 64) << ":" << static_cast<uint64_t>(dividend)
      << " / " << divisor;
  ASSERT_EQ(r.remainder, static_cast<uint64_t>(dividend % divisor))
      << std::hex << static_cast<uint64_t>(dividend >> 64) << ":" << static_cast<uint64_t>(dividend)
      << " / " << divisor;
}

TEST(SoftExtendedDivideWide, EdgeDivisorsQuotientsAndRemainders) {
  const uint64_t divisors[] = {kTop,
                               ~uint64_t{0},
                               kTop | 1,
                               kTop | 0xFFFFFFFF,
                               0xFFFFFFFF00000000,
                               0x8000000100000000,
                               0xC000000000000000,
                               0xAAAAAAAAAAAAAAAB};
  const uint64_t quotients[] = {
      0,    1,        0xFFFFFFFF,        0x100000000, 0xFFFFFFFF00000000, 0xFFFFFFFFFFFFFFFF,
      kTop, kTop - 1, 0x00000001FFFFFFFF};
  for (const uint64_t d : divisors) {
    const uint64_t remainders[] = {0, 1, 0xFFFFFFFF, d >> 1, d - 1};
    for (const uint64_t q : quotients)
      for (const uint64_t r : remainders) ExpectExact(U128{q} * d + r, d);
  }
}

TEST(SoftExtendedDivideWide, RandomQuotientsWithSmallOrLargeRemainders) {
  std::mt19937_64 random(0xd1u);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t d = kTop | (random() >> (random() & 63));
    // Digits of the quotient that are all ones or all zeros now and then.
    uint64_t q = random();
    if ((i & 3) == 1) q |= 0xFFFFFFFF00000000;
    if ((i & 3) == 2) q &= 0x00000000FFFFFFFF;
    uint64_t r = random() % d;
    if ((i & 7) < 3) r >>= 32 + (random() & 31);  // small: the partial remainders near zero
    if ((i & 7) == 3) r = d - 1 - (random() & 0xFF);
    ExpectExact(U128{q} * d + r, d);
  }
}

}  // namespace

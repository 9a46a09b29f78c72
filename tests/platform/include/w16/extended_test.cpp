// The software extended real on known cases, on every architecture: where
// rounding to nearest even decides (ties, carries into the next exponent,
// cancellation, gradual underflow, overflow) and the special values.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <limits>
#include <string>

#include "w16/extended.h"

namespace {

using w16::SoftExtended;
// The significand carries its integer bit openly at bit 63, so kTop alone is 1.0 times the power
// of two the exponent names. With exponent 0x3FFF one unit in the last place is 2^-63, the step
// from kTop to kTop | 1.
constexpr uint64_t kTop = uint64_t{1} << 63;

SoftExtended Bits(uint16_t signExponent, uint64_t significand) {
  return SoftExtended::FromBits(signExponent, significand);
}

// Results are compared as this text rather than with ==, because == holds -0 and +0 equal; here
// they read 8000:... and 0000:... and a failure shows the bits.
std::string Describe(SoftExtended s) {
  char text[48];
  std::snprintf(text, sizeof text, "%04x:%016llx", s.signExponent(),
                static_cast<unsigned long long>(s.significand()));
  return text;
}

const SoftExtended kOne = Bits(0x3FFF, kTop);
const SoftExtended kMax = std::numeric_limits<SoftExtended>::max();
// min() is the smallest positive normal, not the most negative value; below it lie the subnormals,
// down to denorm_min().
const SoftExtended kMinNormal = std::numeric_limits<SoftExtended>::min();
const SoftExtended kSmallest = std::numeric_limits<SoftExtended>::denorm_min();
const SoftExtended kInf = std::numeric_limits<SoftExtended>::infinity();
const SoftExtended kNaN = std::numeric_limits<SoftExtended>::quiet_NaN();

// Operands written as plain integers or doubles convert to SoftExtended first, so a double literal
// must hold its value exactly. Values needing more than 53 bits are given through Bits.
struct Case {
  const char* what;
  SoftExtended a;
  char op;
  SoftExtended b;
  SoftExtended expected;  // a NaN here means: any NaN
};

// Whatever is not '+', '-' or '*' divides, so a new operator needs its own case here before a row
// can use it.
SoftExtended Apply(const Case& c) {
  switch (c.op) {
    case '+':
      return c.a + c.b;
    case '-':
      return c.a - c.b;
    case '*':
      return c.a * c.b;
    default:
      return c.a / c.b;
  }
}

// Near 1 the spacing is 2^-63, so adding 2^-64 is a tie: kTop is even and stays, kTop | 1 moves to
// kTop | 2. Below 1 the spacing halves, so 1 - 2^-65 is the tie there. For products, (kTop | 1) *
// 1.5 ends in 1.5 units and goes to 2, while (kTop | 3) * 1.5 ends in 4.5 and goes to 4. The
// subnormal 3 * 2^-16445 times 2^100 is 1.5 * 2^-16344, a normal with exponent field 39.
const Case kCases[] = {
    {"a tie stays on the even neighbour", kOne, '+', 0x1p-64, kOne},
    {"a tie leaves the odd neighbour upwards", Bits(0x3FFF, kTop | 1), '+', 0x1p-64,
     Bits(0x3FFF, kTop | 2)},
    {"just below half a unit rounds down", kOne, '+', 0x1.fffffffffffffp-65, kOne},
    {"just above half a unit rounds up", kOne, '+', 0x1.0000000000001p-64, Bits(0x3FFF, kTop | 1)},
    {"a tie carries into the next exponent", Bits(0x3FFF, ~uint64_t{0}), '+', 0x1p-64,
     Bits(0x4000, kTop)},
    {"a borrow ties onto the even neighbour", kOne, '-', 0x1p-65, kOne},
    {"a borrow rounds into the binade below", kOne, '-', 0x1.8p-65, Bits(0x3FFE, ~uint64_t{0})},
    {"cancellation is exact", Bits(0x3FFF, kTop | 1), '-', kOne, Bits(0x3FFF - 63, kTop)},
    {"x - x is +0", 3.5, '-', 3.5, Bits(0, 0)},
    {"-0 + -0 is -0", -0.0, '+', -0.0, Bits(0x8000, 0)},
    {"-0 + +0 is +0", -0.0, '+', 0.0, Bits(0, 0)},
    {"one third", 1, '/', 3, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
    {"one tenth", 1, '/', 10, Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
    {"an exact quotient", 7, '/', 2, 3.5},
    {"a product tie goes to even", Bits(0x3FFF, kTop | 1), '*', 1.5,
     Bits(0x3FFF, 0xC000000000000002)},
    {"a product tie stays on even", Bits(0x3FFF, kTop | 3), '*', 1.5,
     Bits(0x3FFF, 0xC000000000000004)},
    {"an exact product", Bits(0x3FFF, kTop | 2), '*', 1.5, Bits(0x3FFF, 0xC000000000000003)},
    {"overflow gives infinity", kMax, '*', 2, kInf},
    {"negative overflow gives -infinity", -kMax, '+', -kMax, -kInf},
    {"a tie above the largest value overflows", kMax, '+', Bits(0x7FFE - 64, kTop), kInf},
    {"half the smallest normal is subnormal", kMinNormal, '/', 2, Bits(0, kTop >> 1)},
    {"half the smallest subnormal ties to zero", kSmallest, '/', 2, Bits(0, 0)},
    {"one and a half smallest ties to two", kSmallest, '*', 1.5, Bits(0, 2)},
    {"two and a half smallest ties to two", Bits(0, 5), '/', 2, Bits(0, 2)},
    {"the largest subnormal grows into a normal", Bits(0, kTop - 1), '+', kSmallest, kMinNormal},
    {"rounding up from below the smallest normal", kMinNormal, '*', Bits(0x3FFE, ~uint64_t{0}),
     kMinNormal},
    {"a subnormal times a large value is exact", Bits(0, 3), '*', 0x1p100,
     Bits(0x3FFF + 100 - 16445 + 1, 0xC000000000000000)},
    {"1 / 0 is infinity", 1, '/', 0, kInf},
    {"-1 / 0 is -infinity", -1, '/', 0, -kInf},
    {"1 / -infinity is -0", 1, '/', -kInf, Bits(0x8000, 0)},
    {"0 / 0 is not a number", 0, '/', 0, kNaN},
    {"infinity - infinity is not a number", kInf, '-', kInf, kNaN},
    {"infinity * 0 is not a number", kInf, '*', 0, kNaN},
    {"a NaN goes through", kNaN, '+', 1, kNaN},
};

class KnownResult : public testing::TestWithParam<Case> {};

TEST_P(KnownResult, GivesTheCoprocessorBits) {
  const Case& c = GetParam();
  const SoftExtended got = Apply(c);
  // NaN is sorted out first because its sign and payload are left open; other results must match
  // bit for bit, the sign of zero included.
  if (isnan(c.expected)) {
    EXPECT_TRUE(isnan(got)) << Describe(got);
  } else {
    EXPECT_EQ(Describe(got), Describe(c.expected));
  }
}

// Test names may hold only letters, digits and underscores, so the row's text cannot serve. The
// number is the row's zero-based place in kCases, and inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Arithmetic, KnownResult, testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ExtendedCompare, ZerosAreEqualAndNaNIsUnordered) {
  EXPECT_TRUE(SoftExtended(-0.0) == SoftExtended(0.0));
  EXPECT_FALSE(SoftExtended(-0.0) < SoftExtended(0.0));
  EXPECT_FALSE(kNaN == kNaN);
  EXPECT_TRUE(kNaN != kNaN);
  // All four orderings are false with a NaN, so <= cannot be built as the negation of >. The next
  // line puts the integer on the left to reach the mixed-operand forms.
  EXPECT_FALSE(kNaN < 1 || kNaN > 1 || kNaN <= 1 || kNaN >= 1);
  EXPECT_FALSE(1 < kNaN || 1 > kNaN);
}

TEST(ExtendedCompare, OrdersAcrossSignsBinadesAndSubnormals) {
  // Strictly ascending, since only neighbours are compared. The largest subnormal stands right
  // before the smallest normal, where the exponent field goes from 0 to 1.
  const SoftExtended ascending[] = {-kInf,      -kMax, -1,        -0.5,
                                    -kSmallest, 0,     kSmallest, Bits(0, kTop - 1),
                                    kMinNormal, 0.5,   kOne,      Bits(0x3FFF, kTop | 1),
                                    kMax,       kInf};
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_TRUE(ascending[i] < ascending[i + 1]) << i;
    EXPECT_TRUE(ascending[i + 1] > ascending[i]) << i;
    EXPECT_FALSE(ascending[i + 1] <= ascending[i]) << i;
    EXPECT_TRUE(ascending[i] == ascending[i]) << i;
  }
  // Integers on either side convert exactly, as in the saver's bounds.
  EXPECT_TRUE(-640 <= SoftExtended(-640));
  // The integer is widened to the extended real; cutting 640.5 down to 640 instead would make this
  // true.
  EXPECT_FALSE(SoftExtended(640.5) <= 640);
}

TEST(ExtendedConvert, IntegersAndDoublesAreExact) {
  // -32768 is -2^15: exponent 0x3FFF + 15 = 0x400E, with the sign bit 0xC00E. The int64_t minimum
  // below is -2^63, whose magnitude does not fit in int64_t, so plain negation would overflow.
  EXPECT_EQ(Describe(SoftExtended(int16_t{-32768})), Describe(Bits(0xC00E, kTop)));
  EXPECT_EQ(Describe(SoftExtended(std::numeric_limits<int64_t>::min())),
            Describe(Bits(0xC03E, kTop)));
  EXPECT_EQ(Describe(SoftExtended(~uint64_t{0})), Describe(Bits(0x403E, ~uint64_t{0})));
  // The double's 53 bits fill the top of the significand and leave the low 11 clear, so its own
  // rounding error stays visible: ...D000 here against ...CCCD for 1 / 10 in kCases.
  EXPECT_EQ(Describe(SoftExtended(0.1)), Describe(Bits(0x3FFB, 0xCCCCCCCCCCCCD000)));
  // The smallest subnormal double is an ordinary normal here, because the exponent reaches much
  // further down; its single bit has to be shifted up to the integer bit.
  EXPECT_EQ(Describe(SoftExtended(0x1p-1074)), Describe(Bits(0x3FFF - 1074, kTop)));
  EXPECT_EQ(Describe(SoftExtended(-0.0)), Describe(Bits(0x8000, 0)));
  EXPECT_TRUE(isinf(SoftExtended(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(isnan(SoftExtended(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ExtendedConvert, ToIntegersTowardZero) {
  // The fraction is dropped before the range counts, so 32767.9 and -32768.9 still fit. NaN,
  // infinity and values out of range, from 32768 upwards, give -32768.
  struct {
    SoftExtended value;
    int16_t expected;
  } const cases[] = {
      {-2.75, -2}, {2.75, 2},      {32767.9, 32767}, {-32768.9, -32768}, {0.5, 0},
      {-0.5, 0},   {kNaN, -32768}, {kInf, -32768},   {1e10, -32768},     {32768, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int16_t>(c.value), c.expected) << Describe(c.value);
  }
  EXPECT_EQ(static_cast<int64_t>(SoftExtended(-0x1p62)), -(int64_t{1} << 62));
  // Truncating to zero keeps the sign, so -0.75 becomes -0 and not +0.
  EXPECT_EQ(Describe(trunc(SoftExtended(-0.75))), Describe(Bits(0x8000, 0)));
  EXPECT_EQ(Describe(trunc(SoftExtended(-7.75))), Describe(SoftExtended(-7)));
}

TEST(ExtendedConvert, ToDoublesRoundToNearestEven) {
  // A double near 1 has spacing 2^-52, so 1 + 2^-53 is a tie. The 0x43FE row lies just under
  // 2^1024 and its carry gives infinity. The last row lies just under 2^-1022 in magnitude and
  // rounds up out of the subnormals into the smallest normal.
  struct {
    SoftExtended value;
    uint64_t expected;
  } const cases[] = {
      {SoftExtended(1) / 3, 0x3FD5555555555555},
      {kOne + 0x1p-53, 0x3FF0000000000000},              // a tie, even below
      {kOne + 0x1p-52 + 0x1p-53, 0x3FF0000000000002},    // a tie, odd below
      {Bits(0x43FE, ~uint64_t{0}), 0x7FF0000000000000},  // above the largest double
      {SoftExtended(0x1p-1074) / 2, 0},                  // a tie to zero
      {SoftExtended(0x1p-1074) * 3 / 2, 2},              // 1.5 smallest: to two
      {-SoftExtended(0x1p-1022) * Bits(0x3FFE, ~uint64_t{0}), 0x8010000000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(c.value)), c.expected)
        << Describe(c.value);
  }
}

}  // namespace

// The software extended real against the x86 hardware: millions of random
// operations, drawn where rounding is hardest (ties, carries into a new
// exponent, cancellation, subnormals, overflow) and across the magnitudes a
// saver's motion reaches, must give the hardware's bits every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "w16/extended.h"

namespace {

using w16::SoftExtended;

#if W16_HARDWARE_EXTENDED

SoftExtended FromHardware(long double h) {
  uint64_t significand;
  uint16_t signExponent;
  std::memcpy(&significand, &h, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&h) + 8, 2);
  return SoftExtended::FromBits(signExponent, significand);
}

long double ToHardware(SoftExtended s) {
  long double h = 0;
  const uint64_t significand = s.significand();
  const uint16_t signExponent = s.signExponent();
  std::memcpy(&h, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&h) + 8, &signExponent, 2);
  return h;
}

std::string Describe(SoftExtended s) {
  char text[48];
  std::snprintf(text, sizeof text, "%04x:%016llx", s.signExponent(),
                static_cast<unsigned long long>(s.significand()));
  return text;
}

// Equal bits, or both NaN (payloads are not matched).
bool Same(SoftExtended soft, long double hardware) {
  if (std::isnan(hardware)) return isnan(soft);
  const SoftExtended h = FromHardware(hardware);
  return h.signExponent() == soft.signExponent() && h.significand() == soft.significand();
}

// A canonical value from its parts: the integer bit is set exactly when the
// exponent is not zero.
SoftExtended Make(bool negative, int exponent, uint64_t significand) {
  const uint64_t top = uint64_t{1} << 63;
  significand = exponent == 0 ? significand & ~top : significand | top;
  return SoftExtended::FromBits(static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent),
                                significand);
}

class Operands {
 public:
  explicit Operands(uint64_t seed) : random_(seed) {}

  uint64_t Bits() { return random_(); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Coin() { return (random_() & 1) != 0; }

  // Any exponent, infinities and NaNs included.
  SoftExtended AnyValue() {
    const int kind = Between(0, 63);
    if (kind == 0) return Make(Coin(), 0x7FFF, Coin() ? 0 : Bits());
    if (kind == 1) return Make(Coin(), 0, Coin() ? 0 : Bits());
    return Make(Coin(), Between(1, 0x7FFE), Bits());
  }
  // Near the ends of the range: subnormals and the smallest normals, and
  // values whose products and quotients overflow.
  SoftExtended Extreme() {
    if (Coin()) return Make(Coin(), Between(0, 70), Bits() >> Between(0, 63));
    return Make(Coin(), Between(0x7FFE - 70, 0x7FFE), Bits());
  }
  // The motion's magnitudes: positions of a few thousand pixels, velocities
  // and pulls from 2^-70 (bodies almost at one place) up to 2^70 (escaped).
  SoftExtended Motion() {
    const int exponent = 16383 + Between(-70, 70);
    return Make(Coin(), exponent, Bits() >> (Coin() ? 0 : Between(1, 40)));
  }
  // Few significant bits: products with these land on ties often.
  SoftExtended Short(int near) {
    const uint64_t top = uint64_t{1} << 63;
    const uint64_t significand = top | ((Bits() & 0xF) << 59);
    return Make(Coin(), std::clamp(near + Between(-3, 3), 1, 0x7FFE), significand);
  }
  // A value whose significand is all ones above a random point: one more
  // unit carries into the next exponent.
  SoftExtended AllOnes() { return Make(Coin(), Between(1, 0x7FFE), ~uint64_t{0} << Between(0, 8)); }
  // A value close to x, for cancellation: the same or a neighbouring
  // exponent and a few low bits changed.
  SoftExtended Near(SoftExtended x) {
    const int exponent = x.signExponent() & 0x7FFF;
    const int e = std::clamp(exponent + Between(-1, 1), 0, 0x7FFE);
    const uint64_t flip = Bits() >> Between(1, 63);
    return Make(Coin(), e, x.significand() ^ flip);
  }
  // y whose sum with x is exactly halfway between two neighbours of x's
  // binade, or just off halfway.
  SoftExtended HalfUnitOf(SoftExtended x) {
    const int exponent = x.signExponent() & 0x7FFF;
    const int e = exponent - 64 + Between(-2, 1);
    if (e < 1) return Make(Coin(), 0, Bits() >> Between(0, 63));
    const uint64_t top = uint64_t{1} << 63;
    const uint64_t low = Between(0, 2) == 0 ? Bits() >> Between(60, 63) : 0;
    return Make(Coin(), e, top | low);
  }

 private:
  std::mt19937_64 random_;
};

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

std::string Name(Op op) {
  switch (op) {
    case Op::kAdd:
      return "+";
    case Op::kSubtract:
      return "-";
    case Op::kMultiply:
      return "*";
    case Op::kDivide:
      return "/";
  }
  return "?";
}

std::string OpName(Op op) {
  static const char* const kNames[] = {"Add", "Subtract", "Multiply", "Divide"};
  return kNames[static_cast<int>(op)];
}

struct Pair {
  SoftExtended a, b;
};

struct Generator {
  const char* name;
  Pair (*draw)(Operands&);
};

const Generator kGenerators[] = {
    {"any values",
     [](Operands& o) {
       return Pair{o.AnyValue(), o.AnyValue()};
     }},
    {"extremes",
     [](Operands& o) {
       return Pair{o.Extreme(), o.Extreme()};
     }},
    {"extreme and any",
     [](Operands& o) {
       return Pair{o.Extreme(), o.AnyValue()};
     }},
    {"motion magnitudes",
     [](Operands& o) {
       return Pair{o.Motion(), o.Motion()};
     }},
    {"ties against short significands",
     [](Operands& o) {
       const SoftExtended a = o.Coin() ? o.Motion() : o.AnyValue();
       return Pair{a, o.Short(o.Coin() ? 16383 : a.signExponent() & 0x7FFF)};
     }},
    {"carries from all ones",
     [](Operands& o) {
       const SoftExtended a = o.AllOnes();
       return Pair{a, o.Coin() ? o.HalfUnitOf(a) : o.Short(16383)};
     }},
    {"half units",
     [](Operands& o) {
       const SoftExtended a = o.Motion();
       return Pair{a, o.HalfUnitOf(a)};
     }},
    {"quotients near exact",
     [](Operands& o) {
       // a = b * s, rounded: a / b is s or within an unit or so of it, so
       // the long division's remainders are zero or tiny.
       const SoftExtended b = o.Coin() ? o.Motion() : o.Short(16383);
       return Pair{b * o.Short(16383 + o.Between(-3, 3)), b};
     }},
    {"cancellation",
     [](Operands& o) {
       const SoftExtended a = o.Coin() ? o.Motion() : o.AnyValue();
       return Pair{a, o.Near(a)};
     }},
};

constexpr int kDrawsPerCase = 40000;  // 9 generators x 4 operations x 40000 = 1.44 million

class ArithmeticAgainstHardware : public testing::TestWithParam<Op> {};

TEST_P(ArithmeticAgainstHardware, EveryRandomOperationGivesTheHardwareBits) {
  const Op op = GetParam();
  // The hardware must round to 64 bits, or the comparison proves nothing.
  volatile long double one = 1.0L, tiny = 0x1p-63L;
  ASSERT_NE(one + tiny, one) << "the coprocessor is not at extended precision";
  for (const Generator& g : kGenerators) {
    Operands operands(0x5eed0000u + static_cast<unsigned>(op) * 131 + (&g - kGenerators));
    int mismatches = 0;
    for (int i = 0; i < kDrawsPerCase && mismatches < 5; ++i) {
      auto [a, b] = g.draw(operands);
      if (operands.Coin()) std::swap(a, b);
      const long double ha = ToHardware(a), hb = ToHardware(b);
      SoftExtended soft;
      long double hard = 0;
      switch (op) {
        case Op::kAdd:
          soft = a + b;
          hard = ha + hb;
          break;
        case Op::kSubtract:
          soft = a - b;
          hard = ha - hb;
          break;
        case Op::kMultiply:
          soft = a * b;
          hard = ha * hb;
          break;
        case Op::kDivide:
          soft = a / b;
          hard = ha / hb;
          break;
      }
      if (!Same(soft, hard)) {
        ++mismatches;
        ADD_FAILURE() << g.name << ": " << Describe(a) << " " << Name(op) << " " << Describe(b)
                      << " gives " << Describe(soft) << ", the hardware "
                      << Describe(FromHardware(hard));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, ArithmeticAgainstHardware,
                         testing::Values(Op::kAdd, Op::kSubtract, Op::kMultiply, Op::kDivide),
                         [](const auto& info) { return OpName(info.param); });

TEST(ExtendedAgainstHardware, ComparisonsAgreeForRandomAndNearbyPairs) {
  Operands o(77);
  for (int i = 0; i < 200000; ++i) {
    const SoftExtended a = o.Coin() ? o.AnyValue() : o.Motion();
    const int pick = o.Between(0, 3);
    const SoftExtended b = pick == 0 ? a : pick == 1 ? o.Near(a) : pick == 2 ? -a : o.AnyValue();
    const long double ha = ToHardware(a), hb = ToHardware(b);
    ASSERT_EQ(a == b, ha == hb) << Describe(a) << " == " << Describe(b);
    ASSERT_EQ(a < b, ha < hb) << Describe(a) << " < " << Describe(b);
    ASSERT_EQ(a <= b, ha <= hb) << Describe(a) << " <= " << Describe(b);
    ASSERT_EQ(a > b, ha > hb) << Describe(a) << " > " << Describe(b);
  }
}

TEST(ExtendedAgainstHardware, ConversionsAgreeForRandomValues) {
  Operands o(78);
  for (int i = 0; i < 200000; ++i) {
    const auto i64 = static_cast<int64_t>(o.Bits() >> o.Between(0, 63));
    const int64_t n = o.Coin() ? i64 : -i64;
    ASSERT_TRUE(Same(SoftExtended(n), static_cast<long double>(n))) << n;
    const auto i16 = static_cast<int16_t>(o.Bits());
    ASSERT_TRUE(Same(SoftExtended(i16), static_cast<long double>(i16))) << i16;

    const double d = std::bit_cast<double>(o.Bits() >> (o.Coin() ? 0 : o.Between(1, 12)));
    ASSERT_TRUE(Same(SoftExtended(d), static_cast<long double>(d))) << d;

    // To a double: rounds again, into double's own subnormals and overflow.
    const SoftExtended x =
        o.Coin() ? Make(o.Coin(), 16383 + o.Between(-1100, 1100), o.Bits()) : o.AnyValue();
    const double soft = static_cast<double>(x);
    const double hard = static_cast<double>(ToHardware(x));
    if (std::isnan(hard)) {
      ASSERT_TRUE(std::isnan(soft)) << Describe(x);
    } else {
      ASSERT_EQ(std::bit_cast<uint64_t>(soft), std::bit_cast<uint64_t>(hard)) << Describe(x);
    }

    // Toward zero, where the hardware's cast is defined.
    const SoftExtended m = o.Motion();
    const long double hm = ToHardware(m);
    if (std::fabs(hm) < 0x1p31L) {
      ASSERT_EQ(static_cast<int32_t>(m), static_cast<int32_t>(hm)) << Describe(m);
    }
    if (std::fabs(hm) < 32768.0L) {
      ASSERT_EQ(static_cast<int16_t>(m), static_cast<int16_t>(hm)) << Describe(m);
    }
    ASSERT_TRUE(Same(trunc(m), std::trunc(hm))) << Describe(m);
  }
}

#else

TEST(ExtendedAgainstHardware, NeedsTheX86Coprocessor) {
  GTEST_SKIP() << "long double is not the coprocessor's format here; the software form is "
                  "compared with the hardware in the x86-64 build";
}

#endif

}  // namespace

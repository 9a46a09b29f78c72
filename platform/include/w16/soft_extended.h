// The 80-bit extended real in software: a sign, a 15-bit
// exponent and a 64-bit significand with an explicit integer bit, exactly
// the 80-bit memory format. Every operation is computed exactly and rounded
// once to the nearest value (ties to even), with gradual underflow, so each
// result is bit for bit what the x86 processor's extended type gives at its default precision
// and rounding. NaN payloads are the one thing left unmatched: any NaN here
// is a NaN.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace w16 {

namespace soft_extended_detail {
// std::bit_cast by the compiler's own builtin: the C++ library of the
// WebAssembly toolchain predates std::bit_cast.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

struct Quotient {
  uint64_t quotient;
  uint64_t remainder;
};

// (high * 2^64 + low) / divisor in 64-bit steps, for a divisor with bit 63
// set and high < divisor (so the quotient fits 64 bits). A 128-bit division
// is a call to a bit-at-a-time loop where the machine has no such
// instruction (WebAssembly); this is long division in base 2^32, each digit
// estimated from the divisor's upper half and corrected (Knuth's algorithm D
// with a divisor of two digits).
constexpr Quotient DivideWide(uint64_t high, uint64_t low, uint64_t divisor) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const uint64_t d1 = divisor >> 32, d0 = divisor & (kBase - 1);
  // One digit q = (u * 2^32 + next) / divisor, below 2^32 as u < divisor,
  // and its remainder. The estimate u / d1 is never below q and, with d1 at
  // least 2^31, at most 2 above it (Knuth 4.3.1, Theorem B). While rem (u
  // less q * d1) is below 2^32, q * d0 > rem * 2^32 + next says exactly
  // that q * divisor exceeds u * 2^32 + next; once rem reaches 2^32 the
  // right side would be 2^64 or more, so q is right. Nothing overflows:
  // q * d0 is taken only for q below 2^32, rem * 2^32 only for rem below it.
  const auto digit = [&](uint64_t u, uint64_t next, uint64_t& rest) {
    uint64_t q = u / d1;
    uint64_t rem = u - q * d1;
    while (q >= kBase || q * d0 > ((rem << 32) | next)) {
      --q;
      rem += d1;
      if (rem >= kBase) break;
    }
    // Below the divisor, so the products' wrapping mod 2^64 cancels out.
    rest = (u << 32) + next - q * divisor;
    return q;
  };
  uint64_t middle = 0, rest = 0;
  const uint64_t q1 = digit(high, low >> 32, middle);
  const uint64_t q0 = digit(middle, low & (kBase - 1), rest);
  return {(q1 << 32) | q0, rest};
}

// A 128-bit value as two words. The common cases of the arithmetic below
// work on these with 64-bit operations alone: WebAssembly has no 128-bit
// shifts or multiply, so on unsigned __int128 each is a call to a loop.
struct Words {
  uint64_t high;
  uint64_t low;
};

// a * b exactly, from 32-bit halves.
constexpr Words MultiplyWide(uint64_t a, uint64_t b) {
  constexpr uint64_t kHalf = 0xFFFFFFFFu;
  const uint64_t a1 = a >> 32, a0 = a & kHalf, b1 = b >> 32, b0 = b & kHalf;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column's sum, below 3 * 2^32 squared: no carry lost.
  const uint64_t middle = (p00 >> 32) + (p01 & kHalf) + (p10 & kHalf);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kHalf)};
}

// high (bit 63 set) rounded to nearest by what lies below it, low, in which
// any nonzero bits lost further down are already jammed into bit 0 (so low
// is exactly one half only when the value is): ties go to even. carried:
// the rounding went up into the next binade, and the result is 2^63.
struct RoundedWord {
  uint64_t significand;
  bool carried;
};
constexpr RoundedWord RoundUpIf(bool up, uint64_t high) {
  if (!up) return {high, false};
  if (high == ~uint64_t{0}) return {uint64_t{1} << 63, true};
  return {high + 1, false};
}
constexpr RoundedWord RoundWords(uint64_t high, uint64_t low) {
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  return RoundUpIf(low > kHalf || (low == kHalf && (high & 1) != 0), high);
}
}  // namespace soft_extended_detail

class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  template <std::integral I>
  constexpr SoftExtended(I value) {  // NOLINT: exact, as the coprocessor loads integers
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (magnitude == 0) return;  // +0
    const int lead = std::countl_zero(magnitude);
    se_ = static_cast<uint16_t>((negative ? kSignBit : 0) | (kUnitShift - lead));
    sig_ = magnitude << lead;
  }
  constexpr SoftExtended(double value);  // NOLINT: exact, every double is an extended real
  // Where long double is another format, a conversion from it would quietly
  // round: write the value as a double or an integer instead.
  SoftExtended(long double) = delete;

  // The 80-bit memory image: sign and exponent, and the significand.
  static constexpr SoftExtended FromBits(uint16_t signExponent, uint64_t significand) {
    SoftExtended e;
    e.se_ = signExponent;
    e.sig_ = significand;
    return e;
  }
  constexpr uint16_t signExponent() const { return se_; }
  constexpr uint64_t significand() const { return sig_; }

  friend constexpr SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
    return Add(a, b, false);
  }
  friend constexpr SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) {
    return Add(a, b, true);
  }
  friend constexpr SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
  friend constexpr SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
  constexpr SoftExtended operator-() const { return FromBits(se_ ^ kSignBit, sig_); }
  constexpr SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(const SoftExtended& b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

  // Zeros of either sign are equal; a NaN is unordered, even with itself.
  friend constexpr bool operator==(const SoftExtended& a, const SoftExtended& b) {
    return (a <=> b) == 0;
  }
  friend constexpr std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b);

  // Toward zero, like a C cast. A value outside I's range (or a NaN) gives
  // I's lowest value, where a C cast of a hardware real would be undefined.
  template <std::integral I>
  constexpr explicit operator I() const;
  // To the nearest double, ties to even, as the coprocessor stores one.
  constexpr explicit operator double() const;

  friend constexpr bool isnan(const SoftExtended& e) { return e.IsNaN(); }
  friend constexpr bool isinf(const SoftExtended& e) {
    return e.Exponent() == kMaxExponent && e.sig_ == kIntegerBit;
  }
  friend constexpr SoftExtended trunc(const SoftExtended& e);

 private:
  static constexpr uint16_t kSignBit = 0x8000;
  static constexpr int kMaxExponent = 0x7FFF;
  static constexpr int kBias = 16383;
  static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
  // A finite value is m * 2^(E) with m the significand and E the biased
  // exponent less this (for the smallest exponents, 1 less it).
  static constexpr int kUnitShift = kBias + 63;
  __extension__ typedef unsigned __int128 U128;

  struct Unpacked {
    bool negative;
    int exponent;  // value = significand * 2^exponent
    uint64_t significand;
  };

  constexpr bool Negative() const { return (se_ & kSignBit) != 0; }
  constexpr int Exponent() const { return se_ & kMaxExponent; }
  constexpr bool IsNaN() const { return Exponent() == kMaxExponent && sig_ != kIntegerBit; }
  constexpr bool IsInf() const { return Exponent() == kMaxExponent && sig_ == kIntegerBit; }
  constexpr bool IsZero() const { return Exponent() == 0 && sig_ == 0; }
  // Neither zero, subnormal, infinite, NaN nor an unnormal (integer bit clear).
  constexpr bool IsNormal() const {
    return static_cast<unsigned>(Exponent() - 1) < kMaxExponent - 1 && (sig_ & kIntegerBit) != 0;
  }

  static constexpr SoftExtended Zero(bool negative) { return FromBits(negative ? kSignBit : 0, 0); }
  static constexpr SoftExtended Infinity(bool negative) {
    return FromBits(static_cast<uint16_t>((negative ? kSignBit : 0) | kMaxExponent), kIntegerBit);
  }
  // The coprocessor's "indefinite": what an invalid operation gives.
  static constexpr SoftExtended DefaultNaN() {
    return FromBits(kSignBit | kMaxExponent, kIntegerBit | (kIntegerBit >> 1));
  }
  static constexpr SoftExtended Quiet(const SoftExtended& nan) {
    return FromBits(nan.se_, nan.sig_ | kIntegerBit | (kIntegerBit >> 1));
  }

  // A finite nonzero value with its significand shifted up to bit 63.
  constexpr Unpacked Normalized() const {
    const int e = Exponent();
    const int unbiased = (e == 0 ? 1 : e) - kUnitShift;
    const int lead = std::countl_zero(sig_);
    return {Negative(), unbiased - lead, sig_ << lead};
  }

  // The nearest representable value to (m + a little, if sticky) * 2^exponent.
  static constexpr SoftExtended Round(bool negative, int exponent, U128 m, bool sticky);
  static constexpr SoftExtended Add(const SoftExtended& a, SoftExtended b, bool subtract);

  // Two normal operands, nearly every operation a program makes, in 64-bit
  // words. False, with nothing done, where the result would be subnormal:
  // the general form (Round on the exact value) takes those.
  static constexpr bool AddNormals(const SoftExtended& a, const SoftExtended& b, SoftExtended& sum);
  static constexpr bool MultiplyNormals(const SoftExtended& a, const SoftExtended& b,
                                        SoftExtended& product);
  static constexpr bool DivideNormals(const SoftExtended& a, const SoftExtended& b,
                                      SoftExtended& quotient);
  // A result of the normal range or beyond (infinity) from its rounding.
  static constexpr SoftExtended Pack(bool negative, int biased,
                                     soft_extended_detail::RoundedWord rounded) {
    biased += rounded.carried ? 1 : 0;
    if (biased >= kMaxExponent) return Infinity(negative);
    return FromBits(static_cast<uint16_t>((negative ? kSignBit : 0) | biased), rounded.significand);
  }

  uint64_t sig_ = 0;
  uint16_t se_ = 0;

  friend struct SoftExtendedRounding;
};

// Rounding of an exact value m * 2^exponent (plus less than one unit of m
// when sticky) to a binary format of `digits` significand bits whose
// smallest step is 2^minExponent: ties go to the even neighbour.
struct SoftExtendedRounding {
  __extension__ typedef unsigned __int128 U128;
  static constexpr int BitLength(U128 m) {
    const auto high = static_cast<uint64_t>(m >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<uint64_t>(m));
  }
  struct Result {
    uint64_t significand;  // below 2^digits; below 2^(digits-1) only at minExponent
    int exponent;          // of the significand's last bit
  };
  static constexpr Result Round(int exponent, U128 m, bool sticky, int digits, int minExponent) {
    const int length = BitLength(m);
    int shift = length - digits;
    if (exponent + shift < minExponent) shift = minExponent - exponent;
    if (shift <= 0) {
      // Exact; a sticky remainder never reaches here, callers keep guard bits.
      return {static_cast<uint64_t>(m << -shift), exponent + shift};
    }
    U128 kept = 0, rest = m, half = 0;
    if (shift < 128) {
      kept = m >> shift;
      rest = m & ((U128{1} << shift) - 1);
      half = U128{1} << (shift - 1);
    } else if (shift == 128) {
      half = U128{1} << 127;
    }
    bool up = false;
    if (shift <= 128) {
      up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    }
    kept += up ? 1 : 0;
    int resultExponent = exponent + shift;
    if (kept >> digits) {  // rounded up into a new binade
      kept >>= 1;
      ++resultExponent;
    }
    return {static_cast<uint64_t>(kept), resultExponent};
  }
};

constexpr SoftExtended SoftExtended::Round(bool negative, int exponent, U128 m, bool sticky) {
  if (m == 0 && !sticky) return Zero(negative);
  const int minExponent = 1 - kUnitShift;
  const auto r = SoftExtendedRounding::Round(exponent, m, sticky, 64, minExponent);
  const uint16_t sign = negative ? kSignBit : 0;
  if (r.significand == 0) return Zero(negative);
  if ((r.significand & kIntegerBit) == 0) return FromBits(sign, r.significand);  // subnormal
  const int biased = r.exponent + kUnitShift;
  if (biased >= kMaxExponent) return Infinity(negative);
  return FromBits(static_cast<uint16_t>(sign | biased), r.significand);
}

constexpr SoftExtended::SoftExtended(double value) {
  const uint64_t bits = soft_extended_detail::BitCast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint16_t sign = negative ? kSignBit : 0;
  if (e == 0x7FF) {
    *this = fraction == 0 ? Infinity(negative)
                          : FromBits(static_cast<uint16_t>(sign | kMaxExponent),
                                     kIntegerBit | (fraction << 11));
    return;
  }
  if (e == 0) {
    *this = Round(negative, -1074, fraction, false);
    return;
  }
  // A normal double: the same value with the exponent rebiased.
  *this =
      FromBits(static_cast<uint16_t>(sign | (e - 1023 + kBias)), kIntegerBit | (fraction << 11));
}

constexpr SoftExtended SoftExtended::Add(const SoftExtended& a, SoftExtended b, bool subtract) {
  if (subtract) b = -b;
  if (SoftExtended sum; a.IsNormal() && b.IsNormal() && AddNormals(a, b, sum)) return sum;
  if (a.IsNaN()) return Quiet(a);
  if (b.IsNaN()) return Quiet(b);
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) return DefaultNaN();
    return a.IsInf() ? a : b;
  }
  if (a.IsZero() && b.IsZero()) return Zero(a.Negative() && b.Negative());
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  Unpacked x = a.Normalized();
  Unpacked y = b.Normalized();
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
    const Unpacked t = x;
    x = y;
    y = t;
  }
  // 62 guard bits below the larger significand; what the smaller loses to
  // the right is jammed into the lowest bit, which rounds the same.
  const int distance = x.exponent - y.exponent;
  const U128 big = U128{x.significand} << 62;
  U128 small = U128{y.significand} << 62;
  if (distance >= 126) {
    small = 1;
  } else if (distance > 0) {
    const bool lost = (small & ((U128{1} << distance) - 1)) != 0;
    small = (small >> distance) | (lost ? 1 : 0);
  }
  const bool sameSign = x.negative == y.negative;
  const U128 sum = sameSign ? big + small : big - small;
  // An exact cancellation is +0 when rounding to nearest.
  if (sum == 0) return Zero(false);
  return Round(x.negative, x.exponent - 62, sum, false);
}

constexpr bool SoftExtended::AddNormals(const SoftExtended& a, const SoftExtended& b,
                                        SoftExtended& sum) {
  using soft_extended_detail::RoundWords;
  const bool aLarger =
      a.Exponent() > b.Exponent() || (a.Exponent() == b.Exponent() && a.sig_ >= b.sig_);
  const SoftExtended& x = aLarger ? a : b;
  const SoftExtended& y = aLarger ? b : a;
  // y's significand aligned to x's: the part in x's word and the word below
  // it, with what falls off further down jammed into its lowest bit.
  const int distance = x.Exponent() - y.Exponent();
  uint64_t yHigh = 0, yLow = 0;
  if (distance == 0) {
    yHigh = y.sig_;
  } else if (distance < 64) {
    yHigh = y.sig_ >> distance;
    yLow = y.sig_ << (64 - distance);
  } else if (distance == 64) {
    yLow = y.sig_;
  } else if (distance < 128) {
    const int shift = distance - 64;
    yLow = (y.sig_ >> shift) | ((y.sig_ << (64 - shift)) != 0 ? 1 : 0);
  } else {
    yLow = 1;
  }
  int exponent = x.Exponent();
  uint64_t high = 0, low = 0;
  if (x.Negative() == y.Negative()) {
    high = x.sig_ + yHigh;
    low = yLow;
    if (high < x.sig_) {  // a bit more: shift it back into 64, keeping the jam
      low = (low >> 1) | (high << 63) | (low & 1);
      high = (high >> 1) | kIntegerBit;
      ++exponent;
    }
  } else {
    low = uint64_t{0} - yLow;
    high = x.sig_ - yHigh - (yLow != 0 ? 1 : 0);
    // An exact cancellation is +0 when rounding to nearest.
    if (high == 0 && low == 0) {
      sum = Zero(false);
      return true;
    }
    // A shift of more than one only follows a distance of at most one,
    // where nothing was jammed.
    const int lead = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
    if (exponent - lead < 1) return false;
    if (lead >= 64) {
      high = low << (lead - 64);
      low = 0;
    } else if (lead > 0) {
      high = (high << lead) | (low >> (64 - lead));
      low <<= lead;
    }
    exponent -= lead;
  }
  sum = Pack(x.Negative(), exponent, RoundWords(high, low));
  return true;
}

constexpr bool SoftExtended::MultiplyNormals(const SoftExtended& a, const SoftExtended& b,
                                             SoftExtended& product) {
  // Both significands have bit 63 set: the product has bit 127 or bit 126.
  auto [high, low] = soft_extended_detail::MultiplyWide(a.sig_, b.sig_);
  int exponent = a.Exponent() + b.Exponent() - kBias + 1;
  if ((high & kIntegerBit) == 0) {
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --exponent;
  }
  if (exponent < 1) return false;
  product =
      Pack(a.Negative() != b.Negative(), exponent, soft_extended_detail::RoundWords(high, low));
  return true;
}

constexpr bool SoftExtended::DivideNormals(const SoftExtended& a, const SoftExtended& b,
                                           SoftExtended& quotient) {
  // a's significand * 2^63 over b's lies in [2^62, 2^64); the remainder
  // then says exactly where the rest of the quotient lies.
  const uint64_t divisor = b.sig_;
  auto [q, rest] = soft_extended_detail::DivideWide(a.sig_ >> 1, a.sig_ << 63, divisor);
  int exponent = a.Exponent() - b.Exponent() + kBias;
  if ((q & kIntegerBit) == 0) {  // one quotient bit more: 2 rest against the divisor
    const bool bit = rest >= divisor - rest;
    q = (q << 1) | (bit ? 1 : 0);
    rest = bit ? rest - (divisor - rest) : rest << 1;
    --exponent;
  }
  if (exponent < 1) return false;
  // rest / divisor against one half, ties to even.
  const bool up = rest > divisor - rest || (rest == divisor - rest && (q & 1) != 0);
  quotient = Pack(a.Negative() != b.Negative(), exponent, soft_extended_detail::RoundUpIf(up, q));
  return true;
}

constexpr SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
  if (SoftExtended product;
      a.IsNormal() && b.IsNormal() && SoftExtended::MultiplyNormals(a, b, product)) {
    return product;
  }
  const bool negative = a.Negative() != b.Negative();
  if (a.IsNaN()) return SoftExtended::Quiet(a);
  if (b.IsNaN()) return SoftExtended::Quiet(b);
  if (a.IsInf() || b.IsInf()) {
    if (a.IsZero() || b.IsZero()) return SoftExtended::DefaultNaN();
    return SoftExtended::Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return SoftExtended::Zero(negative);
  const auto x = a.Normalized();
  const auto y = b.Normalized();
  return SoftExtended::Round(negative, x.exponent + y.exponent,
                             SoftExtended::U128{x.significand} * y.significand, false);
}

constexpr SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
  using U128 = SoftExtended::U128;
  if (SoftExtended quotient;
      a.IsNormal() && b.IsNormal() && SoftExtended::DivideNormals(a, b, quotient)) {
    return quotient;
  }
  const bool negative = a.Negative() != b.Negative();
  if (a.IsNaN()) return SoftExtended::Quiet(a);
  if (b.IsNaN()) return SoftExtended::Quiet(b);
  if (a.IsInf()) return b.IsInf() ? SoftExtended::DefaultNaN() : SoftExtended::Infinity(negative);
  if (b.IsInf()) return SoftExtended::Zero(negative);
  if (b.IsZero()) return a.IsZero() ? SoftExtended::DefaultNaN() : SoftExtended::Infinity(negative);
  if (a.IsZero()) return SoftExtended::Zero(negative);
  const auto x = a.Normalized();
  const auto y = b.Normalized();
  // Two steps of long division give at least 124 quotient bits, the rest
  // is only whether anything remains. Both significands have bit 63 set:
  // x * 2^63 / y is below 2^64, and so is the first remainder * 2^62 / y.
  using soft_extended_detail::DivideWide;
  const auto high = DivideWide(x.significand >> 1, x.significand << 63, y.significand);
  const auto low = DivideWide(high.remainder >> 2, high.remainder << 62, y.significand);
  return SoftExtended::Round(negative, x.exponent - y.exponent - 63 - 62,
                             (U128{high.quotient} << 62) | low.quotient, low.remainder != 0);
}

constexpr std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) {
  if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
  if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
  const int sa = a.Negative() ? -1 : 1;
  const int sb = b.Negative() ? -1 : 1;
  if (sa != sb) return sa < sb ? std::partial_ordering::less : std::partial_ordering::greater;
  // The memory image orders magnitudes: exponent first, then significand.
  if (a.Exponent() == b.Exponent() && a.sig_ == b.sig_) return std::partial_ordering::equivalent;
  const bool aSmaller =
      a.Exponent() < b.Exponent() || (a.Exponent() == b.Exponent() && a.sig_ < b.sig_);
  return aSmaller == (sa > 0) ? std::partial_ordering::less : std::partial_ordering::greater;
}

constexpr SoftExtended trunc(const SoftExtended& e) {
  if (e.IsNaN() || e.IsInf() || e.IsZero()) return e;
  const auto u = e.Normalized();
  if (u.exponent >= 0) return e;  // already whole
  if (u.exponent <= -64) return SoftExtended::Zero(u.negative);
  const uint64_t whole = u.significand >> -u.exponent;
  return SoftExtended::Round(u.negative, 0, whole, false);
}

template <std::integral I>
constexpr SoftExtended::operator I() const {
  constexpr I kLowest = std::numeric_limits<I>::lowest();
  if (IsNaN() || IsInf()) return kLowest;
  if (IsZero()) return 0;
  const auto u = Normalized();
  if (u.exponent >= 0) return kLowest;  // at least 2^63
  const uint64_t whole = u.exponent <= -64 ? 0 : u.significand >> -u.exponent;
  if (u.negative) {
    if (std::is_unsigned_v<I> && whole != 0) return kLowest;
    if (whole > uint64_t{0} - static_cast<uint64_t>(kLowest)) return kLowest;
    return static_cast<I>(uint64_t{0} - whole);
  }
  if (whole > static_cast<uint64_t>(std::numeric_limits<I>::max())) return kLowest;
  return static_cast<I>(whole);
}

constexpr SoftExtended::operator double() const {
  const bool negative = Negative();
  const uint64_t sign = negative ? uint64_t{1} << 63 : 0;
  if (IsNaN())
    return soft_extended_detail::BitCast<double>(sign | (uint64_t{0x7FF} << 52) |
                                                 (uint64_t{1} << 51) |
                                                 ((sig_ >> 11) & ((uint64_t{1} << 52) - 1)));
  if (IsInf()) return soft_extended_detail::BitCast<double>(sign | (uint64_t{0x7FF} << 52));
  if (IsZero()) return soft_extended_detail::BitCast<double>(sign);
  const auto u = Normalized();
  const auto r = SoftExtendedRounding::Round(u.exponent, u.significand, false, 53, -1074);
  if (r.significand == 0) return soft_extended_detail::BitCast<double>(sign);
  if ((r.significand >> 52) == 0)
    return soft_extended_detail::BitCast<double>(sign | r.significand);
  const int biased = r.exponent + 1075;
  if (biased >= 0x7FF) return soft_extended_detail::BitCast<double>(sign | (uint64_t{0x7FF} << 52));
  return soft_extended_detail::BitCast<double>(sign | (uint64_t(biased) << 52) |
                                               (r.significand & ((uint64_t{1} << 52) - 1)));
}

}  // namespace w16

template <>
struct std::numeric_limits<w16::SoftExtended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent = -16381;
  static constexpr w16::SoftExtended infinity() {
    return w16::SoftExtended::FromBits(0x7FFF, kTop);
  }
  static constexpr w16::SoftExtended quiet_NaN() {
    return w16::SoftExtended::FromBits(0x7FFF, kTop | (kTop >> 1));
  }
  static constexpr w16::SoftExtended max() { return w16::SoftExtended::FromBits(0x7FFE, ~0ull); }
  static constexpr w16::SoftExtended lowest() { return w16::SoftExtended::FromBits(0xFFFE, ~0ull); }
  static constexpr w16::SoftExtended min() { return w16::SoftExtended::FromBits(1, kTop); }
  static constexpr w16::SoftExtended denorm_min() { return w16::SoftExtended::FromBits(0, 1); }

 private:
  static constexpr uint64_t kTop = uint64_t{1} << 63;
};

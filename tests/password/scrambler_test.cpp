// The stored form of a password: upper case, then the two mixing passes.
// Stored passwords depend on every detail here, the pass-start constant
// included, so the one-byte case pins them exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "password/password.h"

namespace {

// The pass-start constant is part of the stored format: both programs must
// agree on it, and changing it would lock every user out.
constexpr WORD kPassStart = 0xA5;

std::string StoredForm(const std::string& text) {
  char buffer[kPasswordBufferSize] = {};
  text.copy(buffer, kPasswordBufferSize - 1);
  ScramblePassword(buffer);
  return buffer;
}

BYTE Upper(BYTE c) {
  if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 0x20);
  return c;
}

bool Accepted(BYTE x) {
  return (x >= 33 && x <= 126 && x != '=' && x != '[' && x != ']') || x == 145 || x == 146 ||
         x >= 160;
}

TEST(ScramblerTest, EmptyTextStaysEmpty) { EXPECT_EQ(StoredForm(""), ""); }

TEST(ScramblerTest, OneByteIsMixedWithItsLengthThenThePassStartConstant) {
  for (int c = 1; c < 256; ++c) {
    BYTE expected = Upper(static_cast<BYTE>(c));
    MixIfAccepted(&expected, 1);
    MixIfAccepted(&expected, kPassStart);
    std::string stored = StoredForm(std::string(1, static_cast<char>(c)));
    ASSERT_EQ(stored.size(), 1u) << "byte " << c;
    EXPECT_EQ(static_cast<BYTE>(stored[0]), expected) << "byte " << c;
  }
}

TEST(ScramblerTest, MixingKeepsOnlyAcceptedResults) {
  struct Case {
    BYTE byte;
    WORD k;
    BYTE result;
  };
  const Case cases[] = {
      {'A', 0x01, '@'},   // 0x40: accepted
      {'A', 0x101, '@'},  // k counts modulo 256
      {'A', 0x7C, 'A'},   // '=' is rejected, so the byte stays
      {'A', 0x1A, 'A'},   // '['
      {'A', 0x1C, 'A'},   // ']'
      {'A', 0x3E, 'A'},   // 0x7F
      {0x20, 0x01, '!'},  // a rejected byte can become an accepted one
      {'a', 0xF0, 0x91},  // the left single quotation mark
      {'a', 0xF2, 'a'},   // 0x93
      {'a', 0xC1, 0xA0},  // the no-break space
  };
  for (const Case& c : cases) {
    BYTE b = c.byte;
    MixIfAccepted(&b, c.k);
    EXPECT_EQ(b, c.result) << "byte " << int{c.byte} << " k " << c.k;
  }
}

TEST(ScramblerTest, ResultKeepsLengthAndHoldsOnlyAcceptedOrUnchangedBytes) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> byte(1, 255);
  for (int round = 0; round < 2000; ++round) {
    size_t length = 1 + round % 20;
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(byte(random));
    std::string stored = StoredForm(text);
    ASSERT_EQ(stored.size(), length) << "a zero byte was written";
    for (size_t i = 0; i < length; ++i) {
      BYTE out = static_cast<BYTE>(stored[i]);
      EXPECT_TRUE(Accepted(out) || out == Upper(static_cast<BYTE>(text[i])))
          << "round " << round << " position " << i;
    }
  }
}

TEST(ScramblerTest, LetterCaseDoesNotMatter) {
  for (int c = 0; c < 256; ++c) {
    BYTE lower = static_cast<BYTE>(c);
    if (Upper(lower) == lower) continue;
    std::string small = "x" + std::string(1, static_cast<char>(lower)) + "9y";
    std::string capital = "X" + std::string(1, static_cast<char>(Upper(lower))) + "9Y";
    EXPECT_EQ(StoredForm(small), StoredForm(capital)) << "byte " << c;
  }
  // The division sign and y with diaeresis have no capital of their own.
  EXPECT_NE(StoredForm("\xF7"), StoredForm("\xD7"));
  EXPECT_NE(StoredForm("\xFF"), StoredForm("\xDF"));
}

TEST(ScramblerTest, ChangesSpreadForwardAndBackward) {
  std::string base = StoredForm("PASSWORD");
  std::string firstChanged = StoredForm("QASSWORD");
  std::string lastChanged = StoredForm("PASSWORE");
  EXPECT_NE(base.substr(1), firstChanged.substr(1)) << "the forward pass carries the first byte on";
  EXPECT_NE(base.substr(0, 7), lastChanged.substr(0, 7))
      << "the backward pass carries the last byte back";
}

}  // namespace

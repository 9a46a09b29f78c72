// The stored form of a password: upper case, then two passes of byte mixing,
// forwards and backwards, each step kept only when its result is a byte the
// profile file can hold.
#include "password/password.h"

namespace {

// Mixed into the first byte of each pass. Changing it invalidates every
// stored password.
constexpr BYTE kPassStart = 0xA5;

bool Accepted(BYTE x) {
  if (x >= 33 && x <= 126) return x != '=' && x != '[' && x != ']';
  return x == 145 || x == 146 || x >= 160;
}

}  // namespace

void MixIfAccepted(BYTE* byte, WORD k) {
  BYTE x = static_cast<BYTE>(*byte ^ (k % 256));
  if (Accepted(x)) *byte = x;
}

void ScrambleText(LPSTR text) {
  auto* bytes = reinterpret_cast<BYTE*>(text);
  int16_t n = lstrlen(text);
  if (n == 0) return;
  WORD length = static_cast<WORD>(n);

  for (int16_t j = 0; j < n; ++j) {
    MixIfAccepted(&bytes[j], length);
    if (j == 0) {
      MixIfAccepted(&bytes[j], kPassStart);
    } else {
      MixIfAccepted(&bytes[j], static_cast<WORD>(j));
      MixIfAccepted(&bytes[j], bytes[j - 1]);
    }
  }
  if (n < 2) return;
  for (int16_t j = static_cast<int16_t>(n - 1); j >= 0; --j) {
    MixIfAccepted(&bytes[j], length);
    if (j == n - 1) {
      MixIfAccepted(&bytes[j], kPassStart);
    } else {
      MixIfAccepted(&bytes[j], static_cast<WORD>(j));
      MixIfAccepted(&bytes[j], bytes[j + 1]);
    }
  }
}

void ScramblePassword(LPSTR text) {
  AnsiUpper(text);
  ScrambleText(text);
}

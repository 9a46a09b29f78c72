/*
 * Replays the reference generator to match the platform's: a window of three numbers slides along
 * until it shows how far a seed has run, and seeds are tried in rising order until a test accepts
 * one.
 */
#include "reference_rand.h"

#include <vector>

#include "w16/kernel.h"

int DrawsMadeSince(uint16_t seed, int limit) {
  const int16_t a = w16crt::rand();
  const int16_t b = w16crt::rand();
  const int16_t c = w16crt::rand();
  ReferenceRand ref(seed);
  int16_t x = ref.Next(), y = ref.Next(), z = ref.Next();
  for (int made = 0; made < limit; ++made) {
    if (x == a && y == b && z == c) return made;
    x = y;
    y = z;
    z = ref.Next();
  }
  return -1;
}

std::optional<uint16_t> FindSeed(const std::function<bool(ReferenceRand&)>& test) {
  for (uint32_t seed = 0; seed <= 0xFFFF; ++seed) {
    ReferenceRand ref(static_cast<uint16_t>(seed));
    if (test(ref)) return static_cast<uint16_t>(seed);
  }
  return std::nullopt;
}

std::optional<uint16_t> SeedWith499At(int index) {
  return FindSeed([index](ReferenceRand& ref) {
    for (int i = 0; i < 3; ++i) {
      // For index 1 the remainders must be other, 499, other; for -1 none may be 499.
      if ((ref.Next() % 500 == 499) != (i == index)) return false;
    }
    return true;
  });
}

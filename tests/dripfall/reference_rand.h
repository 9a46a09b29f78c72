// A copy of the programs' pseudo-random generator, kept apart from the
// platform's, so the tests can predict draws and count how many a routine
// made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class ReferenceRand {
 public:
  explicit ReferenceRand(uint16_t seed) : state_(seed) {}
  int16_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int16_t>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// How many draws the platform's generator has made since srand(seed), found
// from the next three numbers it gives (so this uses up three draws).
// Returns -1 when they are not within the first `limit` draws.
int DrawsMadeSince(uint16_t seed, int limit = 100000);

// The first seed whose first draws satisfy the test; none when no seed does.
std::optional<uint16_t> FindSeed(const std::function<bool(ReferenceRand&)>& test);

// A seed whose first three draws leave the remainder 499 (mod 500) exactly
// at draw `index` (0, 1 or 2), or at none of them for index -1.
std::optional<uint16_t> SeedWith499At(int index);

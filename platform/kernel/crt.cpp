// The programs' C runtime: time() on the platform clock and rand()/srand(),
// a 15-bit linear congruential generator whose sequence is the same on
// every machine, so a seeded run draws the same every time.
#include "core/session.h"
#include "w16/kernel.h"

namespace w16crt {

namespace {
uint32_t generatorState = 1;
}

time_t time(time_t* result) {
  time_t now = w16::CurrentSession().epoch + static_cast<time_t>(w16::Now() / 1000);
  if (result) *result = now;
  return now;
}

void srand(uint16_t seed) { generatorState = seed; }

int16_t rand() {
  generatorState = generatorState * 214013u + 2531011u;
  return static_cast<int16_t>((generatorState >> 16) & 0x7FFF);
}

}  // namespace w16crt

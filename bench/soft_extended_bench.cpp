// The software extended real's operations on the magnitudes a saver's motion
// reaches (positions of a few hundred pixels, small velocities), next to the
// same operations on the hardware's long double where there is one. Where
// there is no x87 (ARM, the web page) every extended operation is one of
// these.
#include <benchmark/benchmark.h>

#include <array>

#include "w16/extended.h"

namespace {

using w16::SoftExtended;

// Values from about 1/100 to about 1000, none of them short: every
// operation rounds.
template <class Real>
std::array<Real, 64> Operands() {
  std::array<Real, 64> values{};
  for (int i = 0; i < 64; ++i) values[i] = Real(1000 + i * 37) / Real(7 + i * i);
  return values;
}

// Each step keeps the accumulator near 1, so no operand drifts to the
// range's ends where other paths are taken.
template <class Real, class Step>
void Run(benchmark::State& state, Step step) {
  const auto values = Operands<Real>();
  std::array<Real, 64> inverses{};
  for (int i = 0; i < 64; ++i) inverses[i] = Real(1) / values[i];
  Real acc = 1;
  int i = 0;
  for (auto _ : state) {
    acc = step(acc, values[i], inverses[i]);
    i = (i + 1) & 63;
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(2 * state.iterations());  // two operations a step
}

template <class Real>
void BM_Add(benchmark::State& state) {
  Run<Real>(state, [](Real a, Real x, Real) { return (a + x) - x; });
}
template <class Real>
void BM_Multiply(benchmark::State& state) {
  Run<Real>(state, [](Real a, Real x, Real inverse) { return (a * x) * inverse; });
}
template <class Real>
void BM_Divide(benchmark::State& state) {
  Run<Real>(state, [](Real a, Real x, Real inverse) { return (a / x) / inverse; });
}

BENCHMARK_TEMPLATE(BM_Add, SoftExtended);
BENCHMARK_TEMPLATE(BM_Multiply, SoftExtended);
BENCHMARK_TEMPLATE(BM_Divide, SoftExtended);
#if W16_HARDWARE_EXTENDED
BENCHMARK_TEMPLATE(BM_Add, long double);
BENCHMARK_TEMPLATE(BM_Multiply, long double);
BENCHMARK_TEMPLATE(BM_Divide, long double);
#endif

}  // namespace

BENCHMARK_MAIN();

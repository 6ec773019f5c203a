#pragma once
// The crowd sizes the crowd benchmarks measure, through the engine and on the bare libraries.

#include <benchmark/benchmark.h>

namespace evac::bench {

// For BENCHMARK(...)->Apply(CrowdSizes): one run for each size, reported in milliseconds.
inline void CrowdSizes(benchmark::internal::Benchmark* benchmark) {
  for (int runners : {50, 200, 500, 1000}) benchmark->Arg(runners);
  benchmark->Unit(benchmark::kMillisecond);
}

}  // namespace evac::bench

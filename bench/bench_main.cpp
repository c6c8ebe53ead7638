// The one main of aha_bench: every bench/*.cpp registers its benchmarks and none defines main.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();

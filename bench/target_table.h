#pragma once

// The figures the benchmarks are meant to reach, reported after the runs.
//
// A benchmark file declares each target beside the benchmark it concerns:
//
//     NORVIA_BENCH_TARGET("BM_BlockPage/131072", "Extension B block page", "time", 100, "ms");
//
// and ends with NORVIA_BENCH_MAIN() (or, with widgets, calls runQtBenchmarks of
// qt_bench_main.h). Any bench/bench_*.cpp may declare targets: the benchmark build links this
// table into every program.
// After the runs the program prints one row per target: what it measures, the target, the
// figure measured and whether it is met. When NORVIA_BENCH_TARGETS names a file, the rows are
// also appended to it, tab-separated, for the table that scripts/run-bench.sh prints at the end
// of all programs. A target never changes the program's exit status; a failed check does.

#include <string>

namespace norvia::bench {

struct Target {
    /// The run's name without the suffixes Google Benchmark adds for its options:
    /// "BM_ShowBlockPage/131072", not "BM_ShowBlockPage/131072/iterations:1/real_time".
    std::string benchmark;
    /// What is measured, in the table's words.
    std::string what;
    /// "time" for the wall-clock time per iteration, otherwise the name of a counter.
    std::string figure;
    /// The figure is met when it is at most this.
    double limit = 0;
    /// For "time" one of ns, us, ms and s; for a counter only shown.
    std::string unit;
};

/// Declares a target; returns true (for NORVIA_BENCH_TARGET's static initialiser).
bool addTarget(Target target);

/// Runs the registered benchmarks, then reports the targets; returns the exit status: 1 when
/// a benchmark reported an error (its check failed), else 0.
int runBenchmarks(int argc, char** argv);

} // namespace norvia::bench

#define NORVIA_BENCH_JOIN2(a, b) a##b
#define NORVIA_BENCH_JOIN(a, b) NORVIA_BENCH_JOIN2(a, b)
#define NORVIA_BENCH_TARGET(...)                                                        \
    [[maybe_unused]] static const bool NORVIA_BENCH_JOIN(norviaBenchTarget, __LINE__) = \
        ::norvia::bench::addTarget(::norvia::bench::Target{__VA_ARGS__})
#define NORVIA_BENCH_MAIN()                                                                \
    int main(int argc, char** argv) { return ::norvia::bench::runBenchmarks(argc, argv); } \
    int main(int, char**)

#pragma once

// The main() of the benchmarks that need widgets: one QApplication (offscreen) and the
// English language table, then the registered benchmarks.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "language/language_loading.h"
#include "language/language_table.h"

namespace norvia::bench {

/// Runs the benchmarks inside a QApplication; `beforeRun` may register more of them.
template <typename BeforeRun>
int runQtBenchmarks(int argc, char** argv, BeforeRun beforeRun)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadStartupLanguage(languageTable(), "");
    beforeRun();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline int runQtBenchmarks(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] {});
}

} // namespace norvia::bench

#pragma once

// The main() of the benchmarks that need widgets: one QApplication (offscreen) and the
// English language table, then the registered benchmarks and their targets.

#include <QApplication>
#include <QWidget>

#include "language/language_loading.h"
#include "language/language_table.h"
#include "target_table.h"

namespace norvia::bench {

/// Runs the benchmarks inside a QApplication; `beforeRun` may register more of them.
template <typename BeforeRun>
int runQtBenchmarks(int argc, char** argv, BeforeRun beforeRun)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadStartupLanguage(languageTable(), "");
    beforeRun();
    const int status = runBenchmarks(argc, argv);
    // Windows a benchmark keeps open go before the application does: a widget destroyed
    // after the QApplication (at static destruction) crashes the program at its exit.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            delete window;
    return status;
}

inline int runQtBenchmarks(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] {});
}

} // namespace norvia::bench

// Character information pane: showing the largest block pages, from the request (a click on
// a block link) to the painted first screen (targets below); the rest of the page is appended
// without holding the event loop for long (the longest event-loop turn is reported as a
// counter).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charinfo/char_info_page.h"
#include "charinfo/pane/char_info_view.h"
#include "charinfo/pane/page_browser.h"
#include "qt_bench_main.h"
#include "target_table.h"

namespace {

using namespace norvia;

/// One pane on the offscreen screen, the size of a docked pane, shared by every benchmark.
/// It is a window of its own, which runQtBenchmarks deletes before the application.
CCharInfo& pane()
{
    static QPointer<CCharInfo> view;
    if (!view) {
        view = new CCharInfo;
        view->resize(385, 700);
        view->show();
        QApplication::processEvents();
    }
    return *view;
}

/// Runs the event loop until the page is complete; returns the longest single turn in ms.
double completePage(CCharInfo& view)
{
    double longest = 0;
    QElapsedTimer turn;
    while (view.pageLoading()) {
        turn.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    return longest;
}

/// Untimed: the home page, complete. Timed: the request for `block`'s page up to its painted
/// first screen.
void showBlockFromHome(benchmark::State& state, CCharInfo& view, int32_t block)
{
    state.PauseTiming();
    view.home();
    completePage(view);
    state.ResumeTiming();
    view.ShowPage(PageKind::Block, block);
    view.browser().viewport()->repaint();
}

/// The block page of `state.range(0)` from the request to the painted first screen.
void BM_ShowBlockPage(benchmark::State& state)
{
    CCharInfo& view = pane();
    const auto block = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
        showBlockFromHome(state, view, block);
    // Checked after timing: the page shown is the block's, with its first rows.
    if (!view.browser().document()->begin().text().endsWith(" Block")) {
        std::fprintf(stderr, "block page %X not shown\n", block);
        std::abort();
    }
}
BENCHMARK(BM_ShowBlockPage)->Arg(0x20000)->Arg(0x4E00)->Arg(0xAC00)->Unit(benchmark::kMillisecond);
NORVIA_BENCH_TARGET("BM_ShowBlockPage/131072", "pane: CJK Ext. B block page, click to first screen", "time", 1, "s");
NORVIA_BENCH_TARGET("BM_ShowBlockPage/19968", "pane: CJK Unified block page, click to first screen", "time", 1, "s");
NORVIA_BENCH_TARGET("BM_ShowBlockPage/44032", "pane: Hangul block page, click to first screen", "time", 1, "s");

/// The same page until every row is in the document; the counter longest_turn_ms is the
/// longest time the event loop was held (the editor's longest wait for input).
void BM_CompleteBlockPage(benchmark::State& state)
{
    CCharInfo& view = pane();
    const auto block = static_cast<int32_t>(state.range(0));
    double longest = 0;
    for (auto _ : state) {
        showBlockFromHome(state, view, block);
        longest = std::max(longest, completePage(view));
    }
    state.counters["longest_turn_ms"] = longest;
    state.counters["rows"] = view.browser().document()->blockCount();
}
BENCHMARK(BM_CompleteBlockPage)->Arg(0x20000)->Arg(0x4E00)->Arg(0xAC00)->Unit(benchmark::kMillisecond)->Iterations(1);

/// For comparison: the whole page handed to the browser in one piece (what the slices avoid).
void BM_WholePageAtOnce(benchmark::State& state)
{
    CCharInfo& view = pane();
    const QString page = QString::fromStdU16String(BuildCharInfoPage(PageKind::Block, static_cast<int32_t>(state.range(0))));
    for (auto _ : state) {
        view.browser().setHtml(page);
        view.browser().viewport()->repaint();
    }
}
BENCHMARK(BM_WholePageAtOnce)->Arg(0xAC00)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return norvia::bench::runQtBenchmarks(argc, argv);
}

// Enter's question for the line break of the document's own text: what it costs after a
// keystroke in a large file without any, and the one search from the start it makes after a
// new reading.

#include <benchmark/benchmark.h>

#include <string>

#include "document/norvia_doc.h"
#include "target_table.h"

namespace norvia {
namespace {

constexpr std::size_t kFileSize = 100 * 1000 * 1000;

/// The first search for the document's line break, once after a new reading: over all of
/// 100 MB of UTF-8 without any.
void BM_LineBreakFirstSearch(benchmark::State& state)
{
    CNorviaDoc doc;
    std::string bytes(kFileSize, 'x');
    doc.swapBytes(bytes);
    doc.setReadFormat(ReadFormat::Utf8, 1252);
    for (auto _ : state) {
        state.PauseTiming();
        doc.rebuildIndex(); // the answer kept stands for nothing after it
        state.ResumeTiming();
        if (doc.lineBreak() != LineBreak::None)
            state.SkipWithError("a line break where there is none");
    }
}

BENCHMARK(BM_LineBreakFirstSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Enter's question for the document's line break in 100 MB without any, after a keystroke
/// in the middle: the answer kept since the first search follows the change, no search again.
void BM_LineBreakAfterAKeystroke(benchmark::State& state)
{
    CNorviaDoc doc;
    std::string bytes(kFileSize, 'x');
    doc.swapBytes(bytes);
    doc.setReadFormat(ReadFormat::Utf8, 1252);
    doc.rebuildIndex();
    const int64_t middle = doc.byteLength() / 2;
    if (doc.lineBreak() != LineBreak::None || !doc.changeBytes(middle, 0, "\n").applied ||
        doc.lineBreak() != LineBreak::Lf || !doc.changeBytes(middle, 1, {}).applied ||
        doc.lineBreak() != LineBreak::None) {
        state.SkipWithError("the line break after a change differs from the document's");
        return;
    }
    for (auto _ : state) {
        doc.changeBytes(middle, 0, "y");
        benchmark::DoNotOptimize(doc.lineBreak());
        doc.changeBytes(middle, 1, {});
        benchmark::DoNotOptimize(doc.lineBreak());
    }
}

BENCHMARK(BM_LineBreakAfterAKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);
NORVIA_BENCH_TARGET("BM_LineBreakAfterAKeystroke", "two keystrokes and Enter's line break in 100 MB without one", "time", 10, "ms");

} // namespace
} // namespace norvia

NORVIA_BENCH_MAIN();

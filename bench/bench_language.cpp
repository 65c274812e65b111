// One lookup in a language table whose value refers to itself with text around it, as a
// damaged or hostile language file has it: the expansion must end in milliseconds with a
// bounded text, for a 20 KB and a 130 KB file; and the slowest lookup the bounds allow.

#include <benchmark/benchmark.h>

#include <string>

#include "language/language_table.h"

namespace norvia {
namespace {

/// A language file of about `fileSize` bytes: one entry whose value is text, a placeholder
/// of its own key, and more text.
std::string selfReferencingFile(std::size_t fileSize)
{
    const std::size_t half = (fileSize - 16) / 2;
    return "SELF=" + std::string(half, 'a') + "\\#SELF#" + std::string(half, 'b') + "\r\n";
}

void BM_ExpandSelfReference(benchmark::State& state)
{
    LanguageTable table;
    table.loadLanguageText(selfReferencingFile(static_cast<std::size_t>(state.range(0)) * 1000));
    std::size_t length = 0;
    for (auto _ : state) {
        const std::string text = table.expandText("SELF");
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["result_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_ExpandSelfReference)->Arg(20)->Arg(130)->Unit(benchmark::kMillisecond);

/// The most work the bounds allow: every one of the 5000 steps replaces a placeholder at the
/// front of a text near the size bound, moving all of it.
void BM_ExpandAllStepsNearTheBound(benchmark::State& state)
{
    LanguageTable table;
    table.loadLanguageText("FRONT=\\#GROW#" + std::string(LanguageTable::kMaxExpandedBytes - 6000, 't') +
                           "\r\nGROW=x\\#GROW#\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(table.expandText("FRONT").size());
}
BENCHMARK(BM_ExpandAllStepsNearTheBound)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvia

BENCHMARK_MAIN();

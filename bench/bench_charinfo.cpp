// Character information: page building and database lookups; the largest block page has a
// target (below).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "charinfo/char_database.h"
#include "charinfo/char_info_page.h"
#include "target_table.h"

namespace {

using namespace norvia;

// Counts matches of a tab followed by "<tr", restarting one character past each hit. The result
// depends on the page builder writing a tab before every row tag, and it includes header rows,
// which the caller subtracts.
std::size_t countRows(const std::u16string& page)
{
    std::size_t rows = 0;
    for (std::size_t at = page.find(u"\t<tr"); at != std::u16string::npos; at = page.find(u"\t<tr", at + 1))
        ++rows;
    return rows;
}

void BM_BlockPage(benchmark::State& state)
{
    const auto firstCodePoint = static_cast<int32_t>(state.range(0));
    // The index is used directly, so each Arg must be a code point that FindBlock can place in a
    // block.
    const BlockRecord& block = BlockRecords[FindBlock(firstCodePoint)];
    // Checked before timing: 3 header rows and one row per listed code point.
    const std::u16string check = BuildCharInfoPage(PageKind::Block, firstCodePoint);
    // The subtraction is unsigned, so the page must hold at least the 3 header rows.
    const std::size_t rows = countRows(check) - 3;
    // Only this block has a fixed row count to compare with. Aborting keeps a timing of an
    // incomplete page from being reported.
    if (firstCodePoint == 0x20000 && rows != 42711) {
        std::fprintf(stderr, "Extension B page has %zu rows, expected 42711\n", rows);
        std::abort();
    }
    for (auto _ : state) {
        std::u16string page = BuildCharInfoPage(PageKind::Block, firstCodePoint);
        benchmark::DoNotOptimize(page.data());
    }
    state.SetLabel(block.name);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["chars"] = static_cast<double>(check.size());
    // kIsRate divides the total by the elapsed time: 10 iterations of 42711 rows give 427110 rows,
    // spread over the measured seconds.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
// Each Arg becomes part of the benchmark's name in decimal, so 0x20000 is reported as
// BM_BlockPage/131072, the name the target below has to use.
BENCHMARK(BM_BlockPage)->Arg(0x20000)->Arg(0x4E00)->Arg(0xAC00)->Arg(0x0000)->Unit(benchmark::kMillisecond);
NORVIA_BENCH_TARGET("BM_BlockPage/131072", "CJK Ext. B block page built (42,711 rows)", "time", 100, "ms");

void BM_HomePage(benchmark::State& state)
{
    for (auto _ : state) {
        std::u16string page = BuildCharInfoPage(PageKind::Home, -1);
        benchmark::DoNotOptimize(page.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HomePage)->Unit(benchmark::kMicrosecond);

void BM_CodePointPage(benchmark::State& state)
{
    // Pages with notes and links, a plain letter, an ideograph range and an unassigned one.
    const int32_t codePoints[] = {0x00A0, 0x00DF, 0x0041, 0x4E01, 0x0378, 0x1F601};
    // Cycles through the array, so the reported time is a mean over its different kinds of page.
    std::size_t i = 0;
    for (auto _ : state) {
        std::u16string page = BuildCharInfoPage(PageKind::CodePoint, codePoints[i++ % std::size(codePoints)]);
        benchmark::DoNotOptimize(page.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodePointPage)->Unit(benchmark::kMicrosecond);

// The fixed seed gives both lookup benchmarks the same 65536 inputs, drawn from the whole code
// point range, unassigned values included.
std::vector<int32_t> randomCodePoints()
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int32_t> any(0, 0x10FFFF);
    std::vector<int32_t> codePoints(1 << 16);
    for (int32_t& c : codePoints)
        c = any(random);
    return codePoints;
}

void BM_FindCharRecord(benchmark::State& state)
{
    const std::vector<int32_t> codePoints = randomCodePoints();
    std::size_t i = 0;
    // The mask wraps the index at 65536 and must stay one less than the size of the vector, a
    // power of two.
    for (auto _ : state)
        benchmark::DoNotOptimize(FindCharRecord(codePoints[i++ & 0xFFFF]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindCharRecord);

void BM_FindBlock(benchmark::State& state)
{
    const std::vector<int32_t> codePoints = randomCodePoints();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindBlock(codePoints[i++ & 0xFFFF]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindBlock);

} // namespace

NORVIA_BENCH_MAIN();

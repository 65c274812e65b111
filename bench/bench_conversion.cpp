// Convert Bytes To on a 100 MB UTF-8 text, and its Undo, with the peak memory taken (as
// bytes per byte of the original file).

#include <benchmark/benchmark.h>

#include "bench_util.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

constexpr std::size_t kSize = 100 * 1000 * 1000;

/// Answers the code page question with 1252.
class Cp1252Chooser : public CodePageChooser {
public:
    uint32_t chooseCodePage(uint32_t) override { return 1252; }
};

struct Target {
    const char* name;
    int command;
};

const Target kTargets[] = {
    {"utf16", ID_FORMAT_CONVERT_UTF16},
    {"source", ID_FORMAT_CONVERT_SOURCECODE},
    {"cp1252", ID_FORMAT_CONVERT_CODEPAGE},
};

/// A UTF-8 document of kSize bytes with its index built.
void makeDocument(CNorviaDoc& doc, Cp1252Chooser& chooser)
{
    std::string text = bench::repeatTo(bench::kUtf8TextLine, kSize);
    doc.setCodePageChooser(&chooser);
    doc.swapBytes(text);
    doc.setReadFormat(ID_FORMAT_READ_UTF8, 0);
    doc.rebuildIndex();
}

void BM_Convert(benchmark::State& state)
{
    const Target& target = kTargets[state.range(0)];
    state.SetLabel(target.name);
    Cp1252Chooser chooser;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CNorviaDoc doc;
            makeDocument(doc, chooser);
            const std::string original = doc.bytes();
            const long long before = bench::residentBytes();
            bench::resetPeak();
            state.ResumeTiming();
            doc.OnCmdMsg(target.command);
            state.PauseTiming();
            peak = static_cast<double>(bench::peakResidentBytes() - before) / kSize;
            doc.OnCmdMsg(ID_EDIT_UNDO);
            if (doc.bytes() != original)
                state.SkipWithError("undo did not restore the original bytes");
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
    state.counters["peak_bytes_per_byte"] = peak;
}

void BM_ConvertUndo(benchmark::State& state)
{
    const Target& target = kTargets[state.range(0)];
    state.SetLabel(target.name);
    Cp1252Chooser chooser;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CNorviaDoc doc;
            makeDocument(doc, chooser);
            doc.OnCmdMsg(target.command);
            state.ResumeTiming();
            doc.OnCmdMsg(ID_EDIT_UNDO);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

BENCHMARK(BM_Convert)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ConvertUndo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace norvia

BENCHMARK_MAIN();

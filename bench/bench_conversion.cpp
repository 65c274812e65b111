// Convert Bytes To on a 100 MB UTF-8 text, and its Undo, with the peak memory taken (as
// bytes per byte of the original file). Before timing, each target is converted once and the
// bytes written and those Undo gives back are checked.

#include <benchmark/benchmark.h>

#include "bench_util.h"
#include "document/norvia_doc.h"
#include "target_table.h"

namespace norvia {
namespace {

constexpr std::size_t kSize = 100 * 1000 * 1000;

/// Answers the code page question with 1252.
class Cp1252Chooser : public CodePageChooser {
public:
    uint32_t chooseCodePage(uint32_t) override { return 1252; }
};

/// A conversion, with what it writes for one line of the text (bench::kUtf8TextLine) and
/// how many bytes it writes for each of its ASCII characters.
struct Target {
    const char* name;
    int command;
    std::string convertedLine;
    std::size_t bytesPerAscii;
};

std::string utf16Le(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

const Target kTargets[] = {
    {"utf16", ID_FORMAT_CONVERT_UTF16,
     utf16Le(u"The quick brown fox jumps over the lazy dog; caf\u00E9 cr\u00E8me br\u00FBl\u00E9"
             u"e \u20AC"
             u"42 \u65E5\u672C\u8A9E.\n"),
     2},
    // Outside a literal every character stays as it is, and the line has no quotes.
    {"source", ID_FORMAT_CONVERT_SOURCECODE, bench::kUtf8TextLine, 1},
    // 1252 lacks the three ideographs: each becomes the default character.
    {"cp1252", ID_FORMAT_CONVERT_CODEPAGE,
     "The quick brown fox jumps over the lazy dog; caf\xE9 cr\xE8me br\xFBl\xE9"
     "e \x80"
     "42 ???.\n",
     1},
};

/// A UTF-8 document of kSize bytes with its index built.
void makeDocument(CNorviaDoc& doc, Cp1252Chooser& chooser)
{
    std::string text = bench::repeatTo(bench::kUtf8TextLine, kSize);
    doc.setCodePageChooser(&chooser);
    doc.swapBytes(text);
    doc.setReadFormat(ReadFormat::Utf8, 0);
    doc.rebuildIndex();
}

/// What the conversion writes for the whole text: the text is whole lines and then the start
/// of a line, all ASCII.
std::string expectedConversion(const Target& target)
{
    const std::size_t line = bench::kUtf8TextLine.size();
    const std::size_t tail = kSize % line;
    return bench::repeatTo(target.convertedLine, kSize / line * target.convertedLine.size() + tail * target.bytesPerAscii);
}

/// Converts once and undoes: empty when the conversion wrote the expected bytes and Undo gave
/// the original back, else what went wrong.
std::string checkConversion(const Target& target, Cp1252Chooser& chooser)
{
    CNorviaDoc doc;
    makeDocument(doc, chooser);
    const std::string original(doc.bytes());
    doc.OnCmdMsg(target.command);
    if (doc.bytes() != expectedConversion(target))
        return "the conversion did not write the expected bytes";
    doc.OnCmdMsg(ID_EDIT_UNDO);
    if (doc.bytes() != original)
        return "undo did not restore the original bytes";
    return {};
}

void BM_Convert(benchmark::State& state)
{
    const Target& target = kTargets[state.range(0)];
    state.SetLabel(target.name);
    Cp1252Chooser chooser;
    if (const std::string fault = checkConversion(target, chooser); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            CNorviaDoc doc;
            makeDocument(doc, chooser);
            const long long before = bench::residentBytes();
            bench::resetPeak();
            state.ResumeTiming();
            doc.OnCmdMsg(target.command);
            state.PauseTiming();
            peak = static_cast<double>(bench::peakResidentBytes() - before) / kSize;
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
    if (const std::string fault = checkConversion(target, chooser); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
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

NORVIA_BENCH_MAIN();

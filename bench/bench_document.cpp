// Loading a 100 MB file and building its character index, per read format, with the peak
// memory the document takes for it (as bytes per file byte).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench_util.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "target_table.h"

namespace norvia {
namespace {

constexpr std::size_t kFileSize = 100 * 1000 * 1000;

std::string utf16Of(const std::string& utf8)
{
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const int n = utf8CharLength(p + i, utf8.size() - i);
        appendUtf16(decodeUtf8(p + i, static_cast<std::size_t>(n)), false, out);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

const std::string& kUtf8Line = bench::kUtf8TextLine;
const std::string kCp1252Line = "The quick brown fox jumps over the lazy dog; caf\xE9 cr\xE8me br\xFBl\xE9\x65 \x80"
                                "42.\r\n";
/// Shift-JIS: ASCII mixed with double-byte kana and kanji.
const std::string kCp932Line = "Line 42: \x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67 text \xb1\xb2\xb3\r\n";
const std::string kSourceLine =
    "    printf(\"value %d\\n\\x41\\u20AC\", count); // caf\xC3\xA9 's' \"esc \\\" q\"\n";

struct Input {
    const char* name;
    ReadFormat readFormat;
    uint32_t codePage;
    std::string (*make)();
};

std::string makeUtf8() { return bench::repeatTo(kUtf8Line, kFileSize); }
std::string makeMixedUtf8() { return bench::mixedScriptText(kFileSize); }
std::string makeUtf16() { return bench::repeatTo(utf16Of(kUtf8Line), kFileSize); }
std::string makeCp1252() { return bench::repeatTo(kCp1252Line, kFileSize); }
std::string makeCp932() { return bench::repeatTo(kCp932Line, kFileSize); }
std::string makeSource() { return bench::repeatTo(kSourceLine, kFileSize); }

const Input kInputs[] = {
    {"utf8", ReadFormat::Utf8, 0, &makeUtf8},
    {"utf16", ReadFormat::Utf16, 0, &makeUtf16},
    {"cp1252", ReadFormat::Codepage, 1252, &makeCp1252},
    {"cp932", ReadFormat::Codepage, 932, &makeCp932},
    {"source", ReadFormat::SourceCode, 0, &makeSource},
    {"utf8-mixed", ReadFormat::Utf8, 0, &makeMixedUtf8},
};

void BM_LoadAndIndex(benchmark::State& state)
{
    const Input& input = kInputs[state.range(0)];
    state.SetLabel(input.name);
    const std::string path = "/tmp/norvia-bench-" + std::string(input.name) + ".bin";
    {
        std::ofstream(path, std::ios::binary) << input.make();
    }

    // Correctness first: the document must hold the file and index every byte.
    {
        CNorviaDoc doc;
        if (doc.loadFile(path, {input.readFormat, input.codePage}) != FileError::None ||
            static_cast<std::size_t>(doc.byteLength()) != kFileSize || doc.charCount() <= 0 ||
            doc.charFromByte(doc.byteLength() - 1) != doc.charCount() - 1) {
            state.SkipWithError("loading the benchmark file failed");
            return;
        }
    }

    double bytesPerFileByte = 0;
    long long chars = 0;
    for (auto _ : state) {
        const long long before = bench::residentBytes();
        bench::resetPeak();
        auto doc = std::make_unique<CNorviaDoc>();
        doc->loadFile(path, {input.readFormat, input.codePage});
        benchmark::DoNotOptimize(doc->charCount());
        // Untimed: the figures, and the document's destruction (not part of loading).
        state.PauseTiming();
        bytesPerFileByte = static_cast<double>(bench::peakResidentBytes() - before) / kFileSize;
        chars = doc->charCount();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
    state.counters["peak_bytes_per_byte"] = bytesPerFileByte;
    state.counters["chars_per_byte"] = static_cast<double>(chars) / kFileSize;
    ::unlink(path.c_str());
}

BENCHMARK(BM_LoadAndIndex)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

/// True when `doc` answers as an index cut from scratch over its bytes does.
bool indexMatchesFreshCut(const CNorviaDoc& doc, ReadFormat readFormat, uint32_t codePage)
{
    CNorviaDoc fresh;
    std::string copy(doc.bytes());
    fresh.swapBytes(copy);
    fresh.setReadFormat(readFormat, codePage);
    fresh.rebuildIndex();
    if (fresh.charCount() != doc.charCount())
        return false;
    bool same = true;
    int i = 0;
    fresh.forEachChar([&](int offset, int length, uint8_t) {
        int64_t l = 0;
        int64_t o = 0;
        doc.charSpan(i++, l, o);
        same &= o == offset && l == length;
    });
    return same;
}

/// One change of the bytes in the middle of a 100 MB document, as a keystroke makes it: one
/// byte inserted, then taken out again (two changes per iteration), the character index kept
/// in step.
void BM_ChangeBytesInTheMiddle(benchmark::State& state)
{
    const Input& input = kInputs[state.range(0)];
    state.SetLabel(input.name);
    CNorviaDoc doc;
    std::string bytes = input.make();
    doc.swapBytes(bytes);
    doc.setReadFormat(input.readFormat, input.codePage);
    doc.rebuildIndex();
    const int64_t middle = doc.byteLength() / 2;
    const std::string typed = input.readFormat == ReadFormat::Utf16 ? std::string("x\0", 2) : "x";
    // Correctness first: after the change the index is the one a fresh cut gives.
    if (!doc.changeBytes(middle, 0, typed).applied || !indexMatchesFreshCut(doc, input.readFormat, input.codePage) ||
        !doc.changeBytes(middle, static_cast<int64_t>(typed.size()), {}).applied ||
        !indexMatchesFreshCut(doc, input.readFormat, input.codePage)) {
        state.SkipWithError("the index after a change differs from a fresh cut");
        return;
    }
    for (auto _ : state) {
        doc.changeBytes(middle, 0, typed);
        doc.changeBytes(middle, static_cast<int64_t>(typed.size()), {});
    }
    state.counters["index_bytes_per_byte"] = static_cast<double>(doc.indexMemoryBytes()) / kFileSize;
}

BENCHMARK(BM_ChangeBytesInTheMiddle)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(20);
NORVIA_BENCH_TARGET("BM_ChangeBytesInTheMiddle/5", "insert and delete a byte in 100 MB mixed-script UTF-8", "time", 10, "ms");

} // namespace
} // namespace norvia

NORVIA_BENCH_MAIN();

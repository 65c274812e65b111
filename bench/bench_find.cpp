// Find and replace: Find Next through a 100 MB document whose only match is at its end (a
// full pass), for a text and for hex words, in the Binary, UTF-8 and Text formats, with and
// without Match case; Replace All of a common byte pattern in a 10 MB document.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <climits>
#include <memory>
#include <string>

#include "bench_util.h"
#include "document/norvia_doc.h"
#include "document/undo_records.h"
#include "editing/find/document_search.h"
#include "editing/find/find_controller.h"
#include "qt_bench_main.h"
#include "view/norvia_view.h"
#include "view/view_layout.h"

namespace norvia {
namespace {

constexpr std::size_t kLargeFile = 100 * 1000 * 1000;
constexpr std::size_t kReplaceFile = 10 * 1000 * 1000;
const std::string kNeedle = "zqxjv";

class FixedMeasurer : public TextMeasurer {
public:
    int charWidth() const override { return 8; }
    int unitAdvance(char16_t) const override { return 8; }
    int pairAdvance(char16_t, char16_t) const override { return 16; }
};

/// A document of about 100 MB ending with the only occurrence of the needle, and the unit
/// tables of one edit format.
struct Haystack {
    Haystack(ReadFormat readFormat, const std::string& line, EditFormat editFormat)
    {
        std::string bytes = bench::repeatTo(line, kLargeFile) + kNeedle;
        doc.swapBytes(bytes);
        doc.setReadFormat(readFormat, 1252);
        doc.rebuildIndex();
        FixedMeasurer measurer;
        tables.build(doc, editFormat, &measurer);
        this->editFormat = editFormat;
    }
    CNorviaDoc doc;
    ViewLayout tables;
    EditFormat editFormat;
};

/// Code page 1252 text with accented letters, one byte per character.
const std::string kCodePageLine = "The quick brown fox jumps over the lazy dog; caf\xE9 cr\xE8me br\xFBl\xE9"
                                  "e.\n";

Haystack& haystack(EditFormat editFormat)
{
    static std::unique_ptr<Haystack> current;
    if (!current || current->editFormat != editFormat) {
        current.reset(); // one at a time: each holds hundreds of megabytes
        if (editFormat == EditFormat::Binary)
            current = std::make_unique<Haystack>(ReadFormat::Codepage, kCodePageLine, editFormat);
        else
            current = std::make_unique<Haystack>(ReadFormat::Utf8, bench::kUtf8TextLine, editFormat);
    }
    return *current;
}

void findNextFullPass(benchmark::State& state, EditFormat editFormat, int findType, bool matchCase)
{
    Haystack& h = haystack(editFormat);
    FindState find;
    find.findType = findType;
    find.matchCase = matchCase;
    find.findText = std::u16string(kNeedle.begin(), kNeedle.end());
    find.findWords.assign(kNeedle.begin(), kNeedle.end());
    const DocumentSearch search(h.doc, h.tables, editFormat, find);
    const int expected = search.positionCount() - search.patternLength();
    if (search.findFirst(0, INT_MAX) != expected) {
        state.SkipWithError("the needle was not found at the end");
        return;
    }
    for (auto _ : state) {
        const DocumentSearch pass(h.doc, h.tables, editFormat, find);
        benchmark::DoNotOptimize(pass.findFirst(0, INT_MAX));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * h.doc.byteLength());
}

void registerFindNext()
{
    const struct {
        const char* name;
        EditFormat editFormat;
    } formats[] = {{"Binary", EditFormat::Binary}, {"UTF8", EditFormat::Utf8}, {"Text", EditFormat::Text}};
    for (const auto& f : formats) {
        const std::string prefix = std::string("FindNext100MB/") + f.name;
        const EditFormat format = f.editFormat;
        benchmark::RegisterBenchmark((prefix + "/Text/MatchCase").c_str(), [format](benchmark::State& s) {
            findNextFullPass(s, format, FindTextString, true);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "/Text/FoldCase").c_str(), [format](benchmark::State& s) {
            findNextFullPass(s, format, FindTextString, false);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "/HexWords").c_str(), [format](benchmark::State& s) {
            findNextFullPass(s, format, FindHexWords, false);
        })->Unit(benchmark::kMillisecond);
    }
}

/// Replace All of the byte pair CR LF by LF in Binary: one replacement per line of
/// `lineLength` bytes, all of them one undo step.
void replaceAllCrLf(benchmark::State& state)
{
    const auto lineLength = static_cast<std::size_t>(state.range(0));
    std::string line(lineLength - 2, 'x');
    line += "\r\n";
    const std::string text = bench::repeatTo(line, kReplaceFile);
    int replacements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ViewEnvironment env;
        CNorviaDoc doc;
        std::string bytes = text;
        doc.swapBytes(bytes);
        doc.setReadFormat(ReadFormat::Codepage, 1252);
        doc.rebuildIndex();
        env.defaultEditFormat = EditFormat::Binary;
        CNorviaView view(doc, env);
        view.resize(1200, 800);
        view.OnInitialUpdate();
        FindController controller(nullptr, [&view] { return &view; });
        controller.showSearchDone = [] {};
        controller.state().findType = FindHexWords;
        controller.state().findWords = {0x0D, 0x0A};
        controller.state().replaceWords = {0x0A};
        state.ResumeTiming();
        controller.replaceAllInActiveView();
        state.PauseTiming();
        // Replace All is one undo step that holds every replacement.
        const auto& steps = doc.undoStack().undoList();
        replacements = steps.size() == 1 ? static_cast<int>(static_cast<const UndoOpGroup&>(*steps.back()).size()) : 0;
        if (steps.size() != 1 || doc.byteLength() != static_cast<int>(text.size()) - replacements ||
            doc.bytes().find("\r\n") != std::string::npos)
            state.SkipWithError("not every CR LF was replaced, as one undo step");
        state.ResumeTiming();
    }
    state.counters["replacements"] = replacements;
    state.counters["per_replacement_us"] =
        benchmark::Counter(static_cast<double>(replacements) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace
} // namespace norvia

BENCHMARK(norvia::replaceAllCrLf)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return norvia::bench::runQtBenchmarks(argc, argv, [] { norvia::registerFindNext(); });
}

// The editor view: layout plus the first paint of large documents in each edit format, and
// painting one screen at a scroll position in the middle, with the memory the view's tables
// take (bytes per file byte, from the resident set); and Edit As Text of a large document,
// whose build tells a progress as the command does in the main window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <chrono>
#include <memory>
#include <string>

#include "bench_util.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "framework/progress.h"
#include "qt_bench_main.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

constexpr std::size_t kLargeFile = 100 * 1000 * 1000;
constexpr std::size_t kTextFile = 10 * 1000 * 1000;
constexpr std::size_t kLongLine = 5 * 1000 * 1000;
const QSize kClient(1200, 800);

/// A text line with two-, three- and four-byte characters, so that no table of the view
/// can stay implicit.
const std::string kLine = bench::kUtf8TextLine.substr(0, bench::kUtf8TextLine.size() - 1) + " \xF0\x9F\x98\x80\n";

std::string encodeAs(const std::string& utf8, ReadFormat readFormat)
{
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const int n = utf8CharLength(p + i, utf8.size() - i);
        const uint32_t c = decodeUtf8(p + i, static_cast<std::size_t>(n));
        if (readFormat == ReadFormat::Utf16)
            appendUtf16(c, false, out);
        else
            appendUtf32(c, false, out);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

/// 80 characters per line: ASCII with a few accented letters.
std::string textOfLines(std::size_t size)
{
    const std::string line = "Lorem ipsum dolor sit amet, caf\xC3\xA9 cr\xC3\xA8me, consectetur adipiscing elit, sed do\n";
    return bench::repeatTo(line, size);
}

struct Input {
    const char* name;
    ReadFormat readFormat;
    EditFormat editFormat;
    std::string (*make)();
};

const Input kInputs[] = {
    {"binary 100MB", ReadFormat::Codepage, EditFormat::Binary, [] { return bench::repeatTo(kLine, kLargeFile); }},
    {"utf8 100MB", ReadFormat::Utf8, EditFormat::Utf8, [] { return bench::repeatTo(kLine, kLargeFile); }},
    {"utf16 100MB", ReadFormat::Utf16, EditFormat::Utf16,
     [] { return bench::repeatTo(encodeAs(kLine, ReadFormat::Utf16), kLargeFile); }},
    {"utf32 100MB", ReadFormat::Utf32, EditFormat::Utf32,
     [] { return bench::repeatTo(encodeAs(kLine, ReadFormat::Utf32), kLargeFile); }},
    {"text 10MB lines", ReadFormat::Utf8, EditFormat::Text, [] { return textOfLines(kTextFile); }},
    {"markup 10MB lines", ReadFormat::Utf8, EditFormat::TextMarkup, [] { return textOfLines(kTextFile); }},
    {"text 5MB line", ReadFormat::Utf8, EditFormat::Text, [] { return bench::repeatTo("abcdefgh\xC3\xA9 ", kLongLine); }},
    {"markup 5MB line", ReadFormat::Utf8, EditFormat::TextMarkup,
     [] { return bench::repeatTo("abcdefgh\xC3\xA9 ", kLongLine); }},
    {"text 100MB mixed-script", ReadFormat::Utf8, EditFormat::Text, [] { return bench::mixedScriptText(kLargeFile); }},
};

/// One loaded document per input, kept between the benchmarks of the same input.
CNorviaDoc& documentOf(int index)
{
    static std::unique_ptr<CNorviaDoc> doc;
    static int loaded = -1;
    if (loaded != index) {
        doc.reset();
        doc = std::make_unique<CNorviaDoc>();
        std::string bytes = kInputs[index].make();
        doc->swapBytes(bytes);
        doc->setReadFormat(kInputs[index].readFormat, 1252);
        doc->rebuildIndex();
        loaded = index;
    }
    return *doc;
}

ViewEnvironment& environment()
{
    static ViewEnvironment env;
    return env;
}

std::unique_ptr<CNorviaView> makeView(CNorviaDoc& doc, EditFormat editFormat)
{
    environment().defaultEditFormat = editFormat;
    auto view = std::make_unique<CNorviaView>(doc, environment());
    view->resize(kClient);
    view->show();
    return view;
}

/// Paints the view's whole client area once, as a paint message does.
void paint(CNorviaView& view)
{
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&image);
    benchmark::DoNotOptimize(image.bits());
}

void BM_LayoutAndFirstPaint(benchmark::State& state)
{
    const Input& input = kInputs[state.range(0)];
    state.SetLabel(input.name);
    CNorviaDoc& doc = documentOf(static_cast<int>(state.range(0)));
    double tableBytes = 0;
    for (auto _ : state) {
        auto view = makeView(doc, input.editFormat);
        const auto start = std::chrono::steady_clock::now();
        view->OnInitialUpdate();
        paint(*view);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        tableBytes = static_cast<double>(view->tables().memoryBytes());
        if (view->tables().rows <= 0)
            state.SkipWithError("nothing laid out");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.byteLength());
    state.counters["view_bytes_per_byte"] = tableBytes / doc.byteLength();
}

/// One screen painted in the middle of the document (and of the line, for a single line).
void BM_PaintScreen(benchmark::State& state)
{
    const Input& input = kInputs[state.range(0)];
    state.SetLabel(input.name);
    CNorviaDoc& doc = documentOf(static_cast<int>(state.range(0)));
    auto view = makeView(doc, input.editFormat);
    view->OnInitialUpdate();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    for (auto _ : state)
        paint(*view);
}

/// A progress that never cancels, as the main window's is while the user waits.
class PatientProgress final : public Progress, public ProgressSource {
public:
    bool step(int64_t, int64_t) override
    {
        ++steps;
        return true;
    }
    std::unique_ptr<Progress> beginProgress() override { return std::make_unique<PatientProgress>(); }
    int64_t steps = 0;
};

/// Edit As Text from Binary on 100 MB of mixed-script UTF-8: the whole command, new tables
/// in place and the scroll sizes set.
void BM_EditAsText(benchmark::State& state)
{
    CNorviaDoc doc;
    std::string bytes = bench::mixedScriptText(kLargeFile);
    doc.swapBytes(bytes);
    doc.setReadFormat(ReadFormat::Utf8, 1252);
    doc.rebuildIndex();
    PatientProgress source;
    doc.setProgressSource(&source);
    for (auto _ : state) {
        auto view = makeView(doc, EditFormat::Binary);
        view->OnInitialUpdate();
        const auto start = std::chrono::steady_clock::now();
        view->onEditFormat(EditFormat::Text);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (view->editFormat() != EditFormat::Text || view->tables().rows <= 1)
            state.SkipWithError("not laid out as text");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.byteLength());
}

BENCHMARK(BM_LayoutAndFirstPaint)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PaintScreen)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAsText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
} // namespace norvia

int main(int argc, char** argv)
{
    return norvia::bench::runQtBenchmarks(argc, argv);
}

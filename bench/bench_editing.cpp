// Keystroke cost in the editor view: one character typed in insert mode and one hex digit
// typed in overwrite mode, in 10 MB and 100 MB documents of each edit format, through the
// key handler and including the refresh of the view's tables and one paint of its screen.
// Each benchmark first checks once that its keys change the document as typing should.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

#include "bench_util.h"
#include "document/conversion.h"
#include "document/norvia_doc.h"
#include "editing/edit_commands.h"
#include "qt_bench_main.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

const QSize kClient(1200, 800);

struct Format {
    const char* name;
    ReadFormat readFormat;
    EditFormat editFormat;
    /// Hex digits per unit in the hex column (0: no hex column).
    int unitDigits;
    /// The generated mixed-script text (UTF-8) instead of the repeated line.
    bool mixedScript = false;
};

const Format kFormats[] = {
    {"text", ReadFormat::Utf8, EditFormat::Text, 0},
    {"markup", ReadFormat::Utf8, EditFormat::TextMarkup, 0},
    {"binary", ReadFormat::Codepage, EditFormat::Binary, 2},
    {"utf8", ReadFormat::Utf8, EditFormat::Utf8, 2},
    {"utf16", ReadFormat::Utf16, EditFormat::Utf16, 4},
    {"utf32", ReadFormat::Utf32, EditFormat::Utf32, 8},
    {"text mixed-script", ReadFormat::Utf8, EditFormat::Text, 0, true},
    {"utf8 mixed-script", ReadFormat::Utf8, EditFormat::Utf8, 2, true},
};

/// One line of text in `readFormat`, converted from UTF-8 as Convert Bytes To does.
std::string lineIn(ReadFormat readFormat)
{
    CNorviaDoc utf8;
    std::string bytes = bench::kUtf8TextLine;
    utf8.swapBytes(bytes);
    utf8.setReadFormat(ReadFormat::Utf8, 1252);
    utf8.rebuildIndex();
    return readFormat == ReadFormat::Utf16 || readFormat == ReadFormat::Utf32
               ? convertCharacters(utf8, readFormat, 1252)
               : bench::kUtf8TextLine;
}

ViewEnvironment& environment()
{
    static ViewEnvironment env = [] {
        ViewEnvironment e;
        e.keyHandler = &editingKeyHandler();
        return e;
    }();
    return env;
}

/// A document of `megabytes` of text lines in the format's read format, with a view whose
/// caret is at the start of a line in the middle of the document (on the "T", U+0054, of the
/// repeated line).
struct Session {
    CNorviaDoc doc;
    std::unique_ptr<CNorviaView> view;

    Session(const Format& format, int megabytes)
    {
        const std::string line = lineIn(format.readFormat);
        const auto size = static_cast<std::size_t>(megabytes) * 1000 * 1000;
        std::string bytes = format.mixedScript ? bench::mixedScriptText(size) : bench::repeatTo(line, size / line.size() * line.size());
        doc.swapBytes(bytes);
        doc.setReadFormat(format.readFormat, 1252);
        doc.rebuildIndex();
        environment().defaultEditFormat = format.editFormat;
        view = std::make_unique<CNorviaView>(doc, environment());
        view->resize(kClient);
        view->show();
        view->OnInitialUpdate();
        int lineStart = doc.charCount() / 2;
        while (doc.codePointAt(lineStart - 1) != '\n')
            ++lineStart;
        doc.setCaretAndAnchor(lineStart);
    }

    void paint()
    {
        QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
};

/// Arguments: format index, megabytes.
void BM_TypeCharacterInsert(benchmark::State& state)
{
    const Format& format = kFormats[state.range(0)];
    state.SetLabel(std::string(format.name) + " " + std::to_string(state.range(1)) + "MB");
    Session s(format, static_cast<int>(state.range(1)));
    environment().overwriteMode = false;
    s.view->setFocusColumn(1);
    const int at = s.doc.caretChar();
    const int chars = s.doc.charCount();
    const uint32_t next = s.doc.codePointAt(at);
    editingKeyHandler().keyPressed(*s.view, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    if (s.doc.charCount() != chars + 1 || s.doc.codePointAt(at) != 'x' || s.doc.codePointAt(at + 1) != next ||
        s.doc.caretChar() != at + 1) {
        state.SkipWithError("typing x did not insert an x before the caret");
        return;
    }
    for (auto _ : state) {
        editingKeyHandler().keyPressed(*s.view, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        s.paint();
    }
}

void BM_HexDigitOverwrite(benchmark::State& state)
{
    const Format& format = kFormats[state.range(0)];
    state.SetLabel(std::string(format.name) + " " + std::to_string(state.range(1)) + "MB");
    Session s(format, static_cast<int>(state.range(1)));
    environment().overwriteMode = true;
    s.view->setFocusColumn(0);
    // Digits 4 and 1 on the first digits of the unit of "T" (54): its top byte becomes 41.
    const int at = s.doc.caretChar();
    const int length = s.doc.byteLength();
    const int shift = 4 * (format.unitDigits - 2);
    const uint32_t expected = (0x54u & ~(0xFFu << shift)) | 0x41u << shift;
    editingKeyHandler().keyPressed(*s.view, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    editingKeyHandler().keyPressed(*s.view, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    const bool nextUnit = format.unitDigits == 2;
    if (s.doc.byteLength() != length || s.doc.codePointAt(at) != expected ||
        s.doc.caretChar() != (nextUnit ? at + 1 : at) || s.view->caretDigit() != (nextUnit ? 0 : 2)) {
        state.SkipWithError("typing 4 and 1 did not overwrite the unit's top byte with 41");
        return;
    }
    for (auto _ : state) {
        // Digits 4 and 1 in turn: the unit stays ASCII-sized, so the cost is that of a
        // same-length change wherever the format allows one.
        const bool first = s.view->caretDigit() % 2 == 0;
        editingKeyHandler().keyPressed(*s.view, first ? Qt::Key_4 : Qt::Key_1, Qt::NoModifier,
                                       first ? QStringLiteral("4") : QStringLiteral("1"));
        s.paint();
    }
}

void typingArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {10, 100})
        for (int f = 0; f < static_cast<int>(std::size(kFormats)); ++f)
            b->Args({f, size});
}

void hexArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {10, 100})
        for (int f = 2; f < static_cast<int>(std::size(kFormats)); ++f)
            if (kFormats[f].unitDigits > 0 && !kFormats[f].mixedScript)
                b->Args({f, size});
}

BENCHMARK(BM_TypeCharacterInsert)->Apply(typingArgs)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_HexDigitOverwrite)->Apply(hexArgs)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
} // namespace norvia

int main(int argc, char** argv)
{
    return norvia::bench::runQtBenchmarks(argc, argv);
}

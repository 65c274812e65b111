// Keystroke cost in the editor view: one character typed in insert mode and one hex digit
// typed in overwrite mode, in 10 MB and 100 MB documents of each edit format, through the
// key handler and including the refresh of the view's tables and one paint of its screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

#include "qt_bench_main.h"
#include "bench_util.h"
#include "document/norvia_doc.h"
#include "document/conversion.h"
#include "editing/edit_commands.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

const QSize kClient(1200, 800);

struct Format {
    const char* name;
    int readFormat;
    int editFormat;
    bool hexDigits;
};

const Format kFormats[] = {
    {"text", ID_FORMAT_READ_UTF8, ID_FORMAT_EDIT_TEXT, false},
    {"markup", ID_FORMAT_READ_UTF8, ID_FORMAT_EDIT_TEXTMARKUP, false},
    {"binary", ID_FORMAT_READ_CODEPAGE, ID_FORMAT_EDIT_BINARY, true},
    {"utf8", ID_FORMAT_READ_UTF8, ID_FORMAT_EDIT_UTF8, true},
    {"utf16", ID_FORMAT_READ_UTF16, ID_FORMAT_EDIT_UTF16, true},
    {"utf32", ID_FORMAT_READ_UTF32, ID_FORMAT_EDIT_UTF32, true},
};

/// One line of text in `readFormat`, converted from UTF-8 as Convert Bytes To does.
std::string lineIn(int readFormat)
{
    CNorviaDoc utf8;
    std::string bytes = bench::kUtf8TextLine;
    utf8.swapBytes(bytes);
    utf8.setReadFormat(ID_FORMAT_READ_UTF8, 1252);
    utf8.rebuildIndex();
    return readFormat == ID_FORMAT_READ_UTF16 || readFormat == ID_FORMAT_READ_UTF32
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

/// A document of `megabytes` of text lines in the format's read format, with a view in the
/// middle of it.
struct Session {
    CNorviaDoc doc;
    std::unique_ptr<CNorviaView> view;

    Session(const Format& format, int megabytes)
    {
        const std::string line = lineIn(format.readFormat);
        std::string bytes = bench::repeatTo(line, static_cast<std::size_t>(megabytes) * 1000 * 1000 / line.size() * line.size());
        doc.swapBytes(bytes);
        doc.setReadFormat(format.readFormat, 1252);
        doc.rebuildIndex();
        environment().defaultEditFormat = format.editFormat;
        view = std::make_unique<CNorviaView>(doc, environment());
        view->resize(kClient);
        view->show();
        view->OnInitialUpdate();
        doc.caretChar = doc.anchorChar = doc.charCount() / 2;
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
        for (int f = 0; f < 6; ++f)
            b->Args({f, size});
}

void hexArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {10, 100})
        for (int f = 2; f < 6; ++f)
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

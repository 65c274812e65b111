// The editor as a user has it: the application's main frame with its menus, toolbar, status
// bar and the character information pane, a tabbed document window with its editor view, all
// inside the program's own QApplication (whose command guard wraps every event). Each step is
// driven by the call that a key press or a menu command makes (a key event sent to the view,
// a command routed by the main frame, a click on a button of the Find dialog) and timed from
// that call to the painted window.
//
// What "painted" includes: the command; the idle update of the main frame (menus, toolbar
// and status bar texts, tab titles), which the running program makes within 200 ms; every
// event posted meanwhile until none is left (deferred layouts, and the update requests that
// paint each changed widget into the window's backing store, as the screen receives it); and
// one synchronous paint of the active view's whole client area when those did not paint it.
// A keystroke is timed until the update requests have painted the editor view, as a user sees
// the key take effect; the page that the character information pane writes for the new
// character follows it, and the time until no event is left is the counter settled_ms.
// Closing documents, undoing a step to keep the document as it was, and generating the files
// are not timed. The undo after a step is timed apart and reported as the counter undo_ms.
//
// The files are written once per process into a temporary folder, each when a benchmark
// first needs it: random bytes (read as code page 1252), mixed-script UTF-8 text, the same
// as UTF-16 LE and UTF-32 LE, and C-like source code with escapes in its string literals.
// The open benchmarks also report the process's peak resident memory (VmHWM) as peak_MB and
// the growth of it over the resident memory before the command, per byte of the file, as
// peak_x_file. NORVIA_BENCH_1GB=1 adds opening a 1 GB code page file, typing in 1 GB in
// every edit format and deleting all of 1 GB (it needs a few GB of memory and a few minutes
// more). NORVIA_BENCH_10GB=1 adds a
// 10 GB file of random bytes: opening it, typing at its end, Find Next through it and saving
// it after one edit (it needs 21 GB of free disk and a few minutes). NORVIA_BENCH_ITERATIONS=N
// runs every benchmark N times instead of its own count (for steadier figures, or to profile
// the steps rather than the opening that precedes them).
//
// These figures leave out what a program started on a file does before it opens it (loading
// its libraries, Qt's start, fonts, settings, the main window) and what a first start finds
// cold (fresh memory for the file, glyphs not drawn yet). bench/open_to_idle.py times that:
// the editor started on the same kinds of file under Xvfb until its window is painted and idle.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/command_guard.h"
#include "app/encoding_insight.h"
#include "app/norvia_app.h"
#include "bench_util.h"
#include "document/norvia_doc.h"
#include "editing/find/edit_hex.h"
#include "editing/find/find_controller.h"
#include "editing/find/find_dlg.h"
#include "frame/main_frame.h"
#include "target_table.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMB = 1000 * 1000;
constexpr std::size_t kLargeFile = 100 * kMB;
constexpr std::size_t kHugeFile = 1000 * kMB;
constexpr std::size_t kGiantFile = 10000 * kMB;
constexpr std::size_t kReplaceFile = 10 * kMB;
constexpr int kReplaceMatches = 100 * 1000;
constexpr uint32_t kCodePage = 1252;
/// The main window's size: a desktop screen, not the offscreen platform's 800 x 600.
const QRect kFrameGeometry(0, 0, 1600, 1000);

// ---------------------------------------------------------------------------------------
// The files

enum class Content {
    RandomBytes,
    MixedUtf8,
    MixedUtf16,
    MixedUtf32,
    SourceCode,
    ReplaceText,
};

/// `bytes` repeated or cut to `size` bytes, rounded down to whole units of `unit` bytes.
std::string fitTo(const std::string& bytes, std::size_t size, std::size_t unit)
{
    std::string out;
    out.reserve(size);
    while (out.size() < size)
        out.append(bytes, 0, std::min(bytes.size(), size - out.size()));
    out.resize(size / unit * unit);
    return out;
}

std::string utf16Of(const std::string& utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return std::string(reinterpret_cast<const char*>(text.utf16()), static_cast<std::size_t>(text.size()) * 2);
}

std::string utf32Of(const std::string& utf8)
{
    const QList<uint> units = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    return std::string(reinterpret_cast<const char*>(units.data()), static_cast<std::size_t>(units.size()) * 4);
}

/// C-like source lines whose string literals hold escapes of every kind, with mixed-script
/// comments outside the literals.
std::string sourceCodeText(std::size_t size)
{
    static const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "value", "index", "name", "table"};
    static const char* const kEscapes[] = {"\\n", "\\t", "\\x41", "\\u00E9", "\\u4E2D", "\\U0001F600", "\\\\", "\\\"", "\\101"};
    const std::string comments = bench::mixedScriptText(kMB, 7);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> word(0, 7);
    std::uniform_int_distribution<int> escape(0, 8);
    std::uniform_int_distribution<int> number(0, 99999);
    std::uniform_int_distribution<std::size_t> commentStart(0, comments.size() - 1);
    std::string out;
    out.reserve(size + 256);
    while (out.size() < size) {
        out += "    call_";
        out += kWords[word(rng)];
        out += '(' + std::to_string(number(rng)) + ", \"";
        for (int i = 0; i < 4; ++i) {
            out += kWords[word(rng)];
            out += ' ';
            out += kEscapes[escape(rng)];
        }
        out += "\");";
        if (number(rng) % 3 != 0) {
            // A mixed-script comment: the rest of a line of the mixed text, from a character start.
            std::size_t from = commentStart(rng);
            while (from < comments.size() && (static_cast<uint8_t>(comments[from]) & 0xC0) == 0x80)
                ++from;
            const std::size_t end = comments.find('\n', from);
            out += "  // ";
            out.append(comments, from, end == std::string::npos ? std::string::npos : end - from);
        }
        out += '\n';
    }
    out.resize(size);
    return out;
}

/// Mixed-script text with the word "needle" after every 94 bytes or so (at a character start),
/// `kReplaceMatches` times.
std::string replaceText()
{
    const std::string mixed = bench::mixedScriptText(kReplaceFile + kMB, 5);
    const std::size_t step = kReplaceFile / kReplaceMatches - 6;
    std::string out;
    out.reserve(kReplaceFile + kMB);
    std::size_t from = 0;
    for (int i = 0; i < kReplaceMatches; ++i) {
        std::size_t to = from + step;
        while ((static_cast<uint8_t>(mixed[to]) & 0xC0) == 0x80)
            ++to;
        out.append(mixed, from, to - from);
        out += "needle";
        from = to;
    }
    return out;
}

std::string contentOf(Content content, std::size_t size)
{
    switch (content) {
    case Content::MixedUtf8: return bench::mixedScriptText(size);
    case Content::MixedUtf16: return fitTo(utf16Of(bench::mixedScriptText(size)), size, 2);
    case Content::MixedUtf32: return fitTo(utf32Of(bench::mixedScriptText(size / 2)), size, 4);
    case Content::SourceCode: return sourceCodeText(size);
    case Content::ReplaceText: return replaceText();
    case Content::RandomBytes: break;
    }
    return {};
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

/// Writes random bytes in pieces, so that even the 1 GB file never lies in memory whole.
bool writeRandomBytes(QFile& file, std::size_t size)
{
    std::mt19937_64 rng(3);
    std::vector<uint64_t> piece(2 * 1024 * 1024);
    for (std::size_t written = 0; written < size;) {
        for (uint64_t& word : piece)
            word = rng();
        const std::size_t n = std::min(size - written, piece.size() * sizeof(uint64_t));
        if (file.write(reinterpret_cast<const char*>(piece.data()), static_cast<qint64>(n)) != static_cast<qint64>(n))
            return false;
        written += n;
    }
    return true;
}

/// The path of the file with `content` of `size` bytes, written on the first call.
QString fileOf(Content content, std::size_t size)
{
    static std::map<std::pair<Content, std::size_t>, QString> written;
    const auto key = std::make_pair(content, size);
    if (const auto found = written.find(key); found != written.end())
        return found->second;
    const QString path = folder().filePath(QStringLiteral("file%1-%2.bin").arg(static_cast<int>(content)).arg(size));
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok && content == Content::RandomBytes) {
        ok = writeRandomBytes(file, size);
    } else if (ok) {
        // A file larger than the 1 GB case repeats a text of 1 GB, so that it never lies in
        // memory whole.
        const std::string bytes = contentOf(content, std::min(size, kHugeFile));
        const std::size_t total = size > kHugeFile ? size : bytes.size();
        for (std::size_t written = 0; ok && written < total; written += bytes.size()) {
            const auto n = static_cast<qint64>(std::min(bytes.size(), total - written));
            ok = file.write(bytes.data(), n) == n;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return {};
    }
    written[key] = path;
    return path;
}

// ---------------------------------------------------------------------------------------
// The editor

CNorviaApp* gApp = nullptr;
/// The last failure the program reported (a file error or a failed command), empty if none.
QString gFailure;

CMainFrame& frame() { return *gApp->mainFrame(); }

CNorviaView* activeView() { return gApp->documentWindows().viewOf(frame().activeDocumentWindow()); }

/// Counts the paint events of the editor views' client areas.
class ViewPaints : public QObject {
public:
    int count = 0;
    /// When a view last began to paint the first screen of a document that held no more.
    Clock::time_point firstScreen{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->parent() && qobject_cast<CNorviaView*>(watched->parent())) {
            ++count;
            const CNorviaDoc* doc = frame().activeDocument();
            if (doc && doc->holdsFirstScreenOnly())
                firstScreen = Clock::now();
        }
        return false;
    }
};

ViewPaints& viewPaints()
{
    static ViewPaints* paints = [] {
        auto* p = new ViewPaints;
        p->setParent(qApp);
        qApp->installEventFilter(p);
        return p;
    }();
    return *paints;
}

/// Delivers every pending event, and the events those post, until none is left.
void drainEvents()
{
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

/// The end of every timed step (see the top of this file).
void finishAndPaint()
{
    const int paintsBefore = viewPaints().count;
    frame().updateCommandUI();
    drainEvents();
    if (CNorviaView* view = activeView(); view && viewPaints().count == paintsBefore)
        view->viewport()->repaint();
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Notes when the windows have painted what the events before it changed: posted at the
/// priority of the update requests after they are posted, it is delivered once they have
/// painted, before the work that the program defers until its windows show a change (the
/// page of the character information pane).
class PaintedMark : public QObject {
public:
    Clock::time_point at;
    /// The paints of the editor views when the mark was delivered; -1 until then.
    int viewPaintsThen = -1;

    void post()
    {
        viewPaintsThen = -1;
        QCoreApplication::postEvent(this, new QEvent(type()), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != type())
            return QObject::event(event);
        at = Clock::now();
        viewPaintsThen = viewPaints().count;
        return true;
    }

private:
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
};

/// The end of a timed keystroke, in seconds from `start`: when the editor view showed it
/// (`painted`) and when no event was left (`settled`, the pane's page included).
struct KeystrokeEnd {
    double painted = 0;
    double settled = 0;
};

KeystrokeEnd finishKeystroke(Clock::time_point start)
{
    static PaintedMark* mark = [] {
        auto* m = new PaintedMark;
        m->setParent(qApp);
        return m;
    }();
    const int paintsBefore = viewPaints().count;
    frame().updateCommandUI();
    mark->post();
    drainEvents();
    KeystrokeEnd end;
    if (CNorviaView* view = activeView(); view && viewPaints().count == paintsBefore)
        view->viewport()->repaint();
    end.settled = secondsSince(start);
    // A view painted only after the mark (or by the repaint above) counts to the end.
    end.painted = mark->viewPaintsThen > paintsBefore ? std::chrono::duration<double>(mark->at - start).count()
                                                      : end.settled;
    return end;
}

/// Sends a key press and its release to `view`, as the window system delivers a key.
void pressKey(CNorviaView& view, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&view, &release);
}

/// A left click in the middle of `button`.
void click(QWidget& button)
{
    const QPointF at = QRectF(button.rect()).center();
    const QPointF global = button.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &release);
}

void closeAllDocuments()
{
    for (CNorviaDoc* doc : frame().documents())
        frame().closeDocument(doc);
    drainEvents();
}

/// File > Open of `path` with the read format (code page 1252) and the edit format as the
/// defaults of the settings.
CNorviaDoc* openFile(const QString& path, ReadFormat readFormat, EditFormat editFormat)
{
    FrameSettings& settings = frame().settings();
    settings.defaultReadFormat = readFormat;
    settings.defaultReadFormatCodePage = kCodePage;
    settings.defaultEditFormat = editFormat;
    gApp->askOpenPath = [path](const QString&) { return path; };
    frame().executeCommand(ID_FILE_OPEN);
    return frame().activeDocument();
}

/// The active view of `path` read in `readFormat` and shown in `editFormat`: the document
/// open already when it is, else opened alone. Null when that failed.
CNorviaView* prepare(const QString& path, ReadFormat readFormat, EditFormat editFormat)
{
    if (path.isEmpty())
        return nullptr;
    CNorviaDoc* doc = frame().activeDocument();
    const bool open = doc && QString::fromStdString(doc->GetPathName()) == QFileInfo(path).canonicalFilePath();
    if (!open || doc->readFormat() != readFormat) {
        closeAllDocuments();
        doc = openFile(path, readFormat, editFormat);
    }
    CNorviaView* view = activeView();
    if (!doc || !view)
        return nullptr;
    if (view->editFormat() != editFormat)
        frame().executeCommand(editCommandOf(editFormat));
    finishAndPaint();
    return view->editFormat() == editFormat ? view : nullptr;
}

/// The first character of the first line that starts after character `from` (or a character
/// up to 10,000 after it).
int64_t lineStartAfter(const CNorviaDoc& doc, int64_t from)
{
    int64_t at = from;
    for (int i = 0; i < 10000 && at + 1 < doc.charCount() && doc.codePointAt(at - 1) != '\n'; ++i)
        ++at;
    return at;
}

/// Puts the caret, with an empty selection, on character `at`, in view.
void placeCaret(CNorviaView& view, int64_t at)
{
    view.document().setCaretAndAnchor(at);
    view.setCaretAndAnchorDigit(0);
    view.scrollCaretIntoView(false);
    finishAndPaint();
}

/// Puts the caret on the first line that starts after the middle of the document.
void placeCaretInTheMiddle(CNorviaView& view)
{
    placeCaret(view, lineStartAfter(view.document(), view.document().charCount() / 2));
}

/// Overwrite mode on or off by the Insert key.
bool setOverwriteMode(CNorviaView& view, bool on)
{
    if (view.environment().overwriteMode != on)
        pressKey(view, Qt::Key_Insert);
    return view.environment().overwriteMode == on;
}

/// Undoes the last step through the Edit menu, painted; its time in seconds.
double undo()
{
    const auto start = Clock::now();
    frame().executeCommand(ID_EDIT_UNDO);
    finishAndPaint();
    return secondsSince(start);
}

void reportFailure(benchmark::State& state, const std::string& what)
{
    const std::string message = gFailure.isEmpty() ? what : what + " (" + gFailure.toStdString() + ")";
    state.SkipWithError(message.c_str());
    gFailure.clear();
}

// ---------------------------------------------------------------------------------------
// The benchmarks

struct OpenCase {
    const char* name;
    Content content;
    std::size_t size;
    ReadFormat readFormat;
    /// The edit format Automatic resolves to for this read format.
    EditFormat automaticEditFormat;
};

const OpenCase kOpenCases[] = {
    {"codepage", Content::RandomBytes, kLargeFile, ReadFormat::Codepage, EditFormat::Binary},
    {"utf8", Content::MixedUtf8, kLargeFile, ReadFormat::Utf8, EditFormat::Utf8},
    {"utf16", Content::MixedUtf16, kLargeFile, ReadFormat::Utf16, EditFormat::Utf16},
    {"sourcecode", Content::SourceCode, kLargeFile, ReadFormat::SourceCode, EditFormat::Utf8},
};
const OpenCase kHugeOpenCase = {"codepage", Content::RandomBytes, kHugeFile, ReadFormat::Codepage,
                                EditFormat::Binary};
const OpenCase kGiantOpenCase = {"codepage", Content::RandomBytes, kGiantFile, ReadFormat::Codepage,
                                 EditFormat::Binary};
const OpenCase kGiantUtf8Case = {"utf8", Content::MixedUtf8, kGiantFile, ReadFormat::Utf8, EditFormat::Utf8};

/// File > Open to the painted window; the document stays open for the benchmarks after it.
void openToPaintedWindow(benchmark::State& state, const OpenCase& c, EditFormat editFormat)
{
    const QString path = fileOf(c.content, c.size);
    const EditFormat expectedFormat = editFormat == EditFormat::Automatic ? c.automaticEditFormat : editFormat;
    long long peak = 0;
    double growth = 0;
    for (auto _ : state) {
        closeAllDocuments();
        const long long before = bench::residentBytes();
        bench::resetPeak();
        const auto start = Clock::now();
        CNorviaDoc* doc = openFile(path, c.readFormat, editFormat);
        finishAndPaint();
        state.SetIterationTime(secondsSince(start));
        const long long after = bench::peakResidentBytes();
        peak = std::max(peak, after);
        growth = std::max(growth, static_cast<double>(after - before) / static_cast<double>(c.size));
        CNorviaView* view = activeView();
        if (!doc || !view || doc->byteLength() != static_cast<int64_t>(c.size) || doc->charCount() <= 0 ||
            view->editFormat() != expectedFormat) {
            reportFailure(state, "the file did not open in the expected read and edit format");
            return;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
    state.counters["peak_x_file"] = growth;
}

/// File > Open of a large file whose characters must be cut, to its first screen (counter
/// first_screen_ms: the last paint of its view while the document held no more) and to the
/// whole file painted (the time), with the cut's time per GB from the first screen on (at most
/// the cut's: it holds the layout after it), the index's share of the file and the peak
/// memory.
void openFirstScreenThenWhole(benchmark::State& state, const OpenCase& c, EditFormat editFormat)
{
    const QString path = fileOf(c.content, c.size);
    double firstScreenMs = 0;
    double cutMsPerGB = 0;
    double indexShare = 0;
    long long peak = 0;
    for (auto _ : state) {
        closeAllDocuments();
        bench::resetPeak();
        viewPaints().firstScreen = {};
        const auto start = Clock::now();
        CNorviaDoc* doc = openFile(path, c.readFormat, editFormat);
        finishAndPaint();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peak = std::max(peak, bench::peakResidentBytes());
        const Clock::time_point shown = viewPaints().firstScreen;
        if (!doc || doc->holdsFirstScreenOnly() || doc->byteLength() != static_cast<int64_t>(c.size) || shown == Clock::time_point{}) {
            reportFailure(state, "the file did not open whole after showing its first screen");
            return;
        }
        firstScreenMs = std::chrono::duration<double, std::milli>(shown - start).count();
        cutMsPerGB = std::chrono::duration<double, std::milli>(end - shown).count() / (static_cast<double>(c.size) / 1e9);
        indexShare = static_cast<double>(doc->indexMemoryBytes()) / static_cast<double>(c.size);
    }
    state.counters["first_screen_ms"] = firstScreenMs;
    state.counters["cut_ms_per_GB"] = cutMsPerGB;
    state.counters["index_x_file"] = indexShare;
    state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
}

struct TypingCase {
    const char* name;
    Content content;
    ReadFormat readFormat;
    EditFormat editFormat;
    /// Bytes per unit of the hex column (0: a text format, no hex column).
    int unitBytes;
};

const TypingCase kTypingCases[] = {
    {"text", Content::MixedUtf8, ReadFormat::Utf8, EditFormat::Text, 0},
    {"markup", Content::MixedUtf8, ReadFormat::Utf8, EditFormat::TextMarkup, 0},
    {"utf8", Content::MixedUtf8, ReadFormat::Utf8, EditFormat::Utf8, 1},
    {"binary", Content::RandomBytes, ReadFormat::Codepage, EditFormat::Binary, 1},
    {"utf16", Content::MixedUtf16, ReadFormat::Utf16, EditFormat::Utf16, 2},
    {"utf32", Content::MixedUtf32, ReadFormat::Utf32, EditFormat::Utf32, 4},
};

/// The view of the case's file with the typing mode and, in the grids, the focused column
/// (0 hex, 1 characters) set, and the caret in the middle; null when that failed.
CNorviaView* typingView(const TypingCase& c, std::size_t size, bool overwrite, int column)
{
    CNorviaView* view = prepare(fileOf(c.content, size), c.readFormat, c.editFormat);
    if (!view || !setOverwriteMode(*view, overwrite))
        return nullptr;
    if (c.unitBytes > 0)
        view->setFocusColumn(column);
    placeCaretInTheMiddle(*view);
    return view;
}

/// A key and the text it types.
struct Keystroke {
    int key;
    QString text;
};

/// Once per run: the key that `next()` names pressed in `view`, timed to the painted editor
/// view (the time until no event is left, the pane's page included, is the counter
/// settled_ms), then undone with the caret put back. `typed()` and `undone()` tell what went wrong after
/// each (null: nothing).
template <typename Next, typename Typed, typename Undone>
void timeKeystrokes(benchmark::State& state, CNorviaView& view, Next next, Typed typed, Undone undone)
{
    CNorviaDoc& doc = view.document();
    const int64_t at = doc.caretChar();
    double undoSeconds = 0;
    double settledSeconds = 0;
    for (auto _ : state) {
        const Keystroke keystroke = next();
        const auto start = Clock::now();
        pressKey(view, keystroke.key, keystroke.text);
        const KeystrokeEnd end = finishKeystroke(start);
        state.SetIterationTime(end.painted);
        settledSeconds += end.settled;
        if (const char* fault = typed()) {
            reportFailure(state, fault);
            return;
        }
        undoSeconds += undo();
        if (const char* fault = undone()) {
            reportFailure(state, fault);
            return;
        }
        doc.setCaretAndAnchor(at);
        view.setCaretAndAnchorDigit(0);
    }
    state.counters["undo_ms"] = undoSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["settled_ms"] = settledSeconds * 1000 / static_cast<double>(state.iterations());
}

/// An "x" typed in insert mode (in the character column of the grids), then undone, at the
/// places that `placesOf(document)` names, by turns (the caret is put there before each key,
/// untimed).
template <typename Places>
void typeX(benchmark::State& state, const TypingCase& c, std::size_t size, Places placesOf)
{
    CNorviaView* view = typingView(c, size, false, 1);
    if (!view) {
        reportFailure(state, "no view in insert mode");
        return;
    }
    CNorviaDoc& doc = view->document();
    const std::vector<int64_t> places = placesOf(doc);
    const int64_t chars = doc.charCount();
    std::size_t turn = 0;
    int64_t at = places[0];
    timeKeystrokes(
        state, *view,
        [&] {
            at = places[turn++ % places.size()];
            placeCaret(*view, at);
            return Keystroke{Qt::Key_X, QStringLiteral("x")};
        },
        [&]() -> const char* {
            return doc.charCount() != chars + 1 || doc.codePointAt(at) != 'x' || doc.caretChar() != at + 1
                       ? "typing x did not insert an x before the caret"
                       : nullptr;
        },
        [&]() -> const char* {
            return doc.charCount() != chars || doc.codePointAt(at) == 'x' ? "undo did not take the x back" : nullptr;
        });
}

/// In the middle of the document.
void typeCharacter(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    typeX(state, c, size, [](const CNorviaDoc& doc) { return std::vector<int64_t>{doc.caretChar()}; });
}

/// In the middle of the document zoomed in three steps, with line numbers shown: once the
/// zoom has laid the view out again, a key costs what it costs in a font chosen at that size
/// (the gutter adds nothing while the key leaves the number of lines as it was).
void typeCharacterZoomed(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    for (int step = 0; step < 3; ++step)
        frame().executeCommand(ID_VIEW_ZOOMIN);
    frame().executeCommand(ID_VIEW_LINENUMBERS);
    finishAndPaint();
    typeCharacter(state, c, size);
    frame().executeCommand(ID_VIEW_LINENUMBERS);
    frame().executeCommand(ID_VIEW_ZOOMRESET);
    finishAndPaint();
}

/// On the last line of the document.
void typeAtTheEnd(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    typeX(state, c, size, [](const CNorviaDoc& doc) { return std::vector<int64_t>{lineStartAfter(doc, doc.charCount() - 2000)}; });
}

/// Near the start and near the end of the document by turns, so that every key changes the
/// bytes far from the change before it.
void typeFarApart(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    typeX(state, c, size, [](const CNorviaDoc& doc) {
        return std::vector<int64_t>{lineStartAfter(doc, 1000), lineStartAfter(doc, doc.charCount() - 20000)};
    });
}

/// One hex digit typed in overwrite mode on the top digit of the unit at the caret (the digit
/// 4, or 5 where the top digit is a 4 already), then undone.
void typeHexDigit(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    CNorviaView* view = typingView(c, size, true, 0);
    if (!view) {
        reportFailure(state, "no view in overwrite mode");
        return;
    }
    CNorviaDoc& doc = view->document();
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(doc.caretChar(), length, offset);
    // The units are little endian: the top digit is the high half of the unit's last byte.
    const int topByte = offset + c.unitBytes - 1;
    const auto topDigit = [&doc, topByte] { return doc.byteAt(topByte) >> 4; };
    const int byteLength = doc.byteLength();
    int before = 0;
    int digit = 0;
    timeKeystrokes(
        state, *view,
        [&] {
            before = topDigit();
            digit = before == 4 ? 5 : 4;
            return Keystroke{Qt::Key_0 + digit, QString::number(digit)};
        },
        [&]() -> const char* {
            return doc.byteLength() != byteLength || topDigit() != digit ? "the hex digit did not overwrite the top digit of the unit"
                                                                         : nullptr;
        },
        [&]() -> const char* {
            return doc.byteLength() != byteLength || topDigit() != before ? "undo did not take the digit back" : nullptr;
        });
}

/// A hex digit typed in insert mode on the hex column: a new unit of that top digit before the
/// caret's unit, then undone.
void insertHexDigit(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    CNorviaView* view = typingView(c, size, false, 0);
    if (!view) {
        reportFailure(state, "no view in insert mode");
        return;
    }
    CNorviaDoc& doc = view->document();
    const int byteLength = doc.byteLength();
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(doc.caretChar(), length, offset);
    timeKeystrokes(
        state, *view, [] { return Keystroke{Qt::Key_4, QStringLiteral("4")}; },
        [&]() -> const char* {
            return doc.byteLength() != byteLength + c.unitBytes || doc.byteAt(offset + c.unitBytes - 1) != 0x40
                       ? "the hex digit did not insert a unit before the caret"
                       : nullptr;
        },
        [&]() -> const char* { return doc.byteLength() != byteLength ? "undo did not take the unit back" : nullptr; });
}

/// Select All from the Edit menu and the Delete key on the case's file, timed to the painted
/// window, then Undo, which brings every byte back (the counter undo_ms). The counters peak_MB
/// and growth_MB are the process's peak resident memory over both steps and its growth over
/// the resident memory before them: what the undo record and the command's journal take.
void deleteEverything(benchmark::State& state, const TypingCase& c, std::size_t size)
{
    CNorviaView* view = prepare(fileOf(c.content, size), c.readFormat, c.editFormat);
    if (!view) {
        reportFailure(state, "the file did not open");
        return;
    }
    CNorviaDoc& doc = view->document();
    const int64_t byteLength = doc.byteLength();
    const auto sample = [&doc, byteLength] {
        return std::vector<uint8_t>{doc.byteAt(0), doc.byteAt(byteLength / 2), doc.byteAt(byteLength - 1)};
    };
    const std::vector<uint8_t> bytes = sample();
    double undoSeconds = 0;
    long long peak = 0;
    long long growth = 0;
    for (auto _ : state) {
        const long long before = bench::residentBytes();
        bench::resetPeak();
        const auto start = Clock::now();
        frame().executeCommand(ID_EDIT_SELECTALL);
        pressKey(*view, Qt::Key_Delete);
        finishAndPaint();
        state.SetIterationTime(secondsSince(start));
        if (doc.byteLength() != 0) {
            reportFailure(state, "Select All and Delete did not delete every byte");
            return;
        }
        undoSeconds += undo();
        const long long after = bench::peakResidentBytes();
        peak = std::max(peak, after);
        growth = std::max(growth, after - before);
        if (doc.byteLength() != byteLength || sample() != bytes) {
            reportFailure(state, "undo did not bring every byte back");
            return;
        }
    }
    state.counters["undo_ms"] = undoSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
    state.counters["growth_MB"] = static_cast<double>(growth) / kMB;
}

/// Replace All of "needle" by "pin" from the start of a 10 MB text, by the button of the
/// Replace dialog. The message that the pass is over (a modal box) is left out. The text is
/// opened afresh for the next run: undoing the 100,000 replacements takes far longer than
/// the benchmark may.
/// The Find or Replace dialog (`command`) with `text` to find; `done` is set when a search
/// reports that it is done. Null when the dialog did not open.
CFindDlg* openFindDialog(int command, const QString& text, bool& done)
{
    FindController& find = *gApp->findController();
    frame().executeCommand(command);
    CFindDlg* dialog = find.findDialog();
    if (!dialog)
        return nullptr;
    dialog->findEdit()->setText(text);
    drainEvents();
    find.showSearchDone = [&done] { done = true; };
    return dialog;
}

void replaceAll(benchmark::State& state)
{
    const QString path = fileOf(Content::ReplaceText, kReplaceFile);
    CNorviaView* view = prepare(path, ReadFormat::Utf8, EditFormat::Text);
    if (!view) {
        reportFailure(state, "the text did not open");
        return;
    }
    bool done = false;
    CFindDlg* dialog = openFindDialog(ID_EDIT_REPLACE, QStringLiteral("needle"), done);
    if (!dialog) {
        reportFailure(state, "no Replace dialog");
        return;
    }
    dialog->replaceEdit()->setText(QStringLiteral("pin"));
    drainEvents();
    const int64_t byteLength = view->document().byteLength();
    for (auto _ : state) {
        if (!view) {
            reportFailure(state, "the text did not open again");
            break;
        }
        CNorviaDoc& doc = view->document();
        doc.setCaretAndAnchor(0);
        done = false;
        const auto start = Clock::now();
        click(*dialog->replaceAllButton());
        finishAndPaint();
        state.SetIterationTime(secondsSince(start));
        if (!done || doc.byteLength() != byteLength - 3 * kReplaceMatches ||
            doc.bytes().find("needle") != std::string::npos) {
            reportFailure(state, "Replace All did not replace every match");
            break;
        }
        closeAllDocuments();
        view = prepare(path, ReadFormat::Utf8, EditFormat::Text);
    }
    dialog->close();
    drainEvents();
}

/// Find Next of a text that the 10 GB of random bytes does not hold, from the start: the
/// whole document searched, to the message that the search is done.
void findNextThroughTheDocument(benchmark::State& state)
{
    CNorviaView* view = prepare(fileOf(Content::RandomBytes, kGiantFile), ReadFormat::Codepage, EditFormat::Binary);
    if (!view) {
        reportFailure(state, "the file did not open");
        return;
    }
    bool done = false;
    CFindDlg* dialog = openFindDialog(ID_EDIT_FIND, QStringLiteral("needle in 10 GB"), done);
    if (!dialog) {
        reportFailure(state, "no Find dialog");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        view->document().setCaretAndAnchor(0);
        done = false;
        const auto start = Clock::now();
        click(*dialog->findNextButton());
        finishAndPaint();
        seconds += secondsSince(start);
        state.SetIterationTime(secondsSince(start));
        if (!done) {
            reportFailure(state, "Find Next did not search the whole document");
            break;
        }
    }
    state.counters["GB_per_s"] = static_cast<double>(kGiantFile) * 1e-9 * static_cast<double>(state.iterations()) / seconds;
    dialog->close();
    drainEvents();
}

/// File > Save of the 10 GB document after one character typed at its end, to the painted
/// window; the file is written back as it was after each run.
void saveAfterOneEdit(benchmark::State& state)
{
    const QString path = fileOf(Content::RandomBytes, kGiantFile);
    CNorviaView* view = prepare(path, ReadFormat::Codepage, EditFormat::Binary);
    if (!view) {
        reportFailure(state, "the file did not open");
        return;
    }
    // The x is inserted as a character, whatever mode and column the benchmarks before left.
    view->setFocusColumn(1);
    if (!setOverwriteMode(*view, false)) {
        reportFailure(state, "insert mode did not come on");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        CNorviaDoc& doc = view->document();
        placeCaret(*view, doc.charCount() - 10);
        pressKey(*view, Qt::Key_X, QStringLiteral("x"));
        finishAndPaint();
        const auto start = Clock::now();
        frame().executeCommand(ID_FILE_SAVE);
        finishAndPaint();
        seconds += secondsSince(start);
        state.SetIterationTime(secondsSince(start));
        if (doc.IsModified() || QFileInfo(path).size() != static_cast<qint64>(kGiantFile) + 1) {
            reportFailure(state, "the document was not saved");
            break;
        }
        // The next run starts from the file as it was.
        frame().executeCommand(ID_EDIT_UNDO);
        frame().executeCommand(ID_FILE_SAVE);
        finishAndPaint();
    }
    state.counters["GB_per_s"] = static_cast<double>(kGiantFile) * 1e-9 * static_cast<double>(state.iterations()) / seconds;
}

/// Convert Bytes To `target` (a read format) of 100 MB random bytes read as code page 1252,
/// from the Format menu, then undone.
void convertBytes(benchmark::State& state, ReadFormat target)
{
    const QString path = fileOf(Content::RandomBytes, kLargeFile);
    CNorviaView* view = prepare(path, ReadFormat::Codepage, EditFormat::Binary);
    if (!view) {
        reportFailure(state, "the file did not open");
        return;
    }
    CNorviaDoc& doc = view->document();
    int questions = 0;
    gApp->encodingInsight()->askLoss = [&questions](const QString&) {
        ++questions;
        return EncodingInsight::ConvertAnyway;
    };
    const int byteLength = doc.byteLength();
    long long peak = 0;
    double undoSeconds = 0;
    for (auto _ : state) {
        bench::resetPeak();
        const auto start = Clock::now();
        frame().executeCommand(convertCommandOf(target));
        finishAndPaint();
        state.SetIterationTime(secondsSince(start));
        peak = std::max(peak, bench::peakResidentBytes());
        if (doc.effectiveReadFormat() != target || doc.byteLength() <= byteLength) {
            reportFailure(state, "the bytes were not converted");
            return;
        }
        undoSeconds += undo();
        if (doc.effectiveReadFormat() != ReadFormat::Codepage || doc.byteLength() != byteLength) {
            reportFailure(state, "undo did not bring the bytes back");
            return;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
    state.counters["loss_questions"] = questions;
    state.counters["undo_ms"] = undoSeconds * 1000 / static_cast<double>(state.iterations());
}

/// Edit As `to` from the Format menu on 100 MB of mixed-script UTF-8 shown in `from`; the
/// way back is not timed.
void changeEditFormat(benchmark::State& state, EditFormat from, EditFormat to)
{
    CNorviaView* view = prepare(fileOf(Content::MixedUtf8, kLargeFile), ReadFormat::Utf8, from);
    if (!view) {
        reportFailure(state, "the text did not open");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        frame().executeCommand(editCommandOf(to));
        finishAndPaint();
        state.SetIterationTime(secondsSince(start));
        if (view->editFormat() != to) {
            reportFailure(state, "the edit format did not change");
            return;
        }
        frame().executeCommand(editCommandOf(from));
        finishAndPaint();
    }
}

/// Registers `fn` as benchmark `name`, run `iterations` times, and its target: `what` within
/// `limitMs` milliseconds.
void add(const std::string& name, const std::string& what, double limitMs, int iterations,
         const std::function<void(benchmark::State&)>& fn)
{
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& state) { fn(state); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qEnvironmentVariableIsSet("NORVIA_BENCH_ITERATIONS")
                         ? std::max(1, qEnvironmentVariableIntValue("NORVIA_BENCH_ITERATIONS"))
                         : iterations)
        ->UseManualTime();
    bench::addTarget({name, what, "time", limitMs, "ms"});
}

void addOpen(const OpenCase& c, const std::string& sizeName, EditFormat editFormat, int iterations)
{
    const bool automatic = editFormat == EditFormat::Automatic;
    const std::string name = std::string("BM_Open/") + c.name + "/" + sizeName + (automatic ? "/automatic" : "/text");
    const std::string what = "open " + sizeName + " " + c.name + (automatic ? ", Automatic" : ", Text");
    add(name, what + ", to painted", c.size > kHugeFile ? 1000 : c.size > kLargeFile ? 2000
                                                                                     : 500,
        iterations,
        [&c, editFormat](benchmark::State& s) { openToPaintedWindow(s, c, editFormat); });
    // Peak memory: at most 1.5 times the file for a code page, 2.5 times for UTF-8.
    double peak = 0;
    if (c.readFormat == ReadFormat::Codepage)
        peak = 1.5;
    else if (c.readFormat == ReadFormat::Utf8)
        peak = 2.5;
    if (peak > 0)
        bench::addTarget({name, what + ", peak memory per file byte", "peak_x_file", peak, "x"});
}

void addTyping(const TypingCase& c, std::size_t size, const std::string& sizeName)
{
    const std::string suffix = std::string("/") + c.name + "/" + sizeName;
    const std::string where = std::string(", ") + c.name + " " + sizeName;
    add("BM_TypeCharacter" + suffix, "type a character" + where, 5, 3,
        [&c, size](benchmark::State& s) { typeCharacter(s, c, size); });
    if (c.unitBytes == 0)
        add("BM_TypeCharacterZoomed" + suffix, "type a character, zoomed with line numbers" + where, 5, 3,
            [&c, size](benchmark::State& s) { typeCharacterZoomed(s, c, size); });
    add("BM_TypeFarApart" + suffix, "type a character far from the last" + where, 5, 6,
        [&c, size](benchmark::State& s) { typeFarApart(s, c, size); });
    if (c.unitBytes > 0) {
        add("BM_TypeHexDigit" + suffix, "type a hex digit" + where, 5, 3,
            [&c, size](benchmark::State& s) { typeHexDigit(s, c, size); });
        add("BM_InsertHexDigit" + suffix, "insert a hex digit" + where, 5, 3,
            [&c, size](benchmark::State& s) { insertHexDigit(s, c, size); });
    }
}

/// Select All, Delete and Undo in the files of the text and binary cases. The undo record
/// and the journal keep the bytes deleted without a copy: in Binary, whose view keeps no
/// decoded copy of the text either, the memory hardly grows.
void addDeleteEverything(const TypingCase& c, std::size_t size, const std::string& sizeName)
{
    if (c.editFormat != EditFormat::Text && c.editFormat != EditFormat::Binary)
        return;
    const std::string name = std::string("BM_DeleteEverything/") + c.name + "/" + sizeName;
    const std::string what = std::string("Select All and Delete, ") + c.name + " " + sizeName;
    add(name, what, 100, 2, [&c, size](benchmark::State& s) { deleteEverything(s, c, size); });
    if (c.editFormat == EditFormat::Binary) {
        bench::addTarget({name, what + ", then Undo", "undo_ms", 100, "ms"});
        bench::addTarget({name, what + " and Undo, memory growth", "growth_MB", 64, "MB"});
    }
}

void registerBenchmarks()
{
    const bool huge = qgetenv("NORVIA_BENCH_1GB") == "1";
    for (const OpenCase& c : kOpenCases)
        for (const EditFormat editFormat : {EditFormat::Automatic, EditFormat::Text})
            addOpen(c, "100MB", editFormat, 2);
    if (huge)
        addOpen(kHugeOpenCase, "1GB", EditFormat::Automatic, 1);

    // Grouped by file, so that each file is opened once for the benchmarks that use it.
    for (const TypingCase& c : kTypingCases) {
        addTyping(c, kLargeFile, "100MB");
        addDeleteEverything(c, kLargeFile, "100MB");
        if (c.editFormat == EditFormat::Utf8) {
            add("BM_EditAs/text", "Edit As Text, 100MB utf8", 500, 2,
                [](benchmark::State& s) { changeEditFormat(s, EditFormat::Utf8, EditFormat::Text); });
            add("BM_EditAs/utf8", "Edit As UTF-8, 100MB utf8", 500, 2,
                [](benchmark::State& s) { changeEditFormat(s, EditFormat::Text, EditFormat::Utf8); });
            add("BM_EditAs/utf16", "Edit As UTF-16, 100MB utf8", 500, 2,
                [](benchmark::State& s) { changeEditFormat(s, EditFormat::Utf8, EditFormat::Utf16); });
            add("BM_EditAs/utf32", "Edit As UTF-32, 100MB utf8", 500, 2,
                [](benchmark::State& s) { changeEditFormat(s, EditFormat::Utf16, EditFormat::Utf32); });
        }
        if (c.editFormat == EditFormat::Binary) {
            add("BM_ConvertBytes/utf8", "Convert Bytes To UTF-8, 100MB", 1500, 2,
                [](benchmark::State& s) { convertBytes(s, ReadFormat::Utf8); });
            add("BM_ConvertBytes/utf16", "Convert Bytes To UTF-16, 100MB", 1500, 2,
                [](benchmark::State& s) { convertBytes(s, ReadFormat::Utf16); });
        }
    }
    for (const TypingCase& c : kTypingCases)
        if (huge) {
            addTyping(c, kHugeFile, "1GB");
            addDeleteEverything(c, kHugeFile, "1GB");
        }
    // Files of any size: 10 GB of random bytes, mapped.
    if (qgetenv("NORVIA_BENCH_10GB") == "1") {
        addOpen(kGiantOpenCase, "10GB", EditFormat::Automatic, 1);
        bench::addTarget({"BM_Open/codepage/10GB/automatic", "open 10GB codepage, peak memory", "peak_MB", 200, "MB"});
        for (const TypingCase& c : kTypingCases)
            if (c.editFormat == EditFormat::Binary)
                add("BM_TypeAtTheEnd/binary/10GB", "type a character at the end, binary 10GB", 5, 3,
                    [&c](benchmark::State& s) { typeAtTheEnd(s, c, kGiantFile); });
        add("BM_FindNext/10GB", "Find Next through 10GB", 10000, 1, findNextThroughTheDocument);
        add("BM_Save/10GB", "save 10GB after one edit", 60000, 1, saveAfterOneEdit);
        add("BM_Open/utf8/10GB/first_screen", "open 10GB utf8, Automatic, to the whole file painted", 60000, 1,
            [](benchmark::State& s) { openFirstScreenThenWhole(s, kGiantUtf8Case, EditFormat::Automatic); });
        bench::addTarget({"BM_Open/utf8/10GB/first_screen", "open 10GB utf8, to the first screen", "first_screen_ms", 1000, "ms"});
        bench::addTarget({"BM_Open/utf8/10GB/first_screen", "open 10GB utf8, cut time per GB (500 MB/s)", "cut_ms_per_GB", 2000, "ms"});
        bench::addTarget({"BM_Open/utf8/10GB/first_screen", "open 10GB utf8, index memory per file byte", "index_x_file", 1.0 / 64, "x"});
        add("BM_Open/utf8/10GB/text_first_screen", "open 10GB utf8, Text, to the whole file painted", 600000, 1,
            [](benchmark::State& s) { openFirstScreenThenWhole(s, kGiantUtf8Case, EditFormat::Text); });
        bench::addTarget({"BM_Open/utf8/10GB/text_first_screen", "open 10GB utf8 in Text, to the first screen", "first_screen_ms", 1000, "ms"});
    }
    add("BM_ReplaceAll/100000_in_10MB", "Replace All, 100,000 matches in 10MB", 1000, 2, replaceAll);
}

} // namespace
} // namespace norvia

int main(int argc, char** argv)
{
    using namespace norvia;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings and the single-instance socket live in the temporary folder.
    const QString home = folder().filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TMPDIR", home.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
    NorviaApplication qapp(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
    int status = 1;
    {
        CNorviaApp app;
        qapp.guard().activeDocument = [&app] { return app.mainFrame() ? app.mainFrame()->activeDocument() : nullptr; };
        qapp.guard().showFailure = [](const QString& message) { gFailure = message; };
        if (!app.InitInstance({}))
            return 1;
        gApp = &app;
        CMainFrame& mainFrame = *app.mainFrame();
        mainFrame.askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
        mainFrame.showFileError = [](const QString& path, const QString& message) { gFailure = path + ": " + message; };
        mainFrame.showNormal();
        mainFrame.setGeometry(kFrameGeometry);
        mainFrame.executeCommand(ID_VIEW_CHARINFO);
        viewPaints();
        drainEvents();
        registerBenchmarks();
        status = bench::runBenchmarks(argc, argv);
        closeAllDocuments();
        gApp = nullptr;
    }
    return status;
}

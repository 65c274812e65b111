#include "app/encoding_insight.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>

#include "app/child_frame_factory.h"
#include "document/better_read_format.h"
#include "document/conversion.h"
#include "document/encoding_detector.h"
#include "document/norvia_doc.h"
#include "frame/detection_report_dlg.h"
#include "frame/main_frame.h"
#include "frame/read_format_bar.h"
#include "frame/reading_name.h"
#include "language/language_table.h"
#include "view/child_frame.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

/// Answers every question for a code page with one code page.
class FixedCodePage : public CodePageChooser {
public:
    explicit FixedCodePage(uint32_t codePage) : codePage_(codePage) {}
    uint32_t chooseCodePage(uint32_t) override { return codePage_; }

private:
    uint32_t codePage_;
};

/// Takes a read format bar away as soon as its document is read another way than when the
/// bar was made: the offer no longer fits what the user sees.
class BarCloser : public QObject, public DocObserver {
public:
    BarCloser(CNorviaDoc& doc, CReadFormatBar* bar)
        : QObject(bar), doc_(doc), bar_(bar), readFormat_(doc.effectiveReadFormat()), codePage_(doc.codePage())
    {
        doc_.addObserver(this);
    }
    ~BarCloser() override { doc_.removeObserver(this); }
    BarCloser(const BarCloser&) = delete;
    BarCloser& operator=(const BarCloser&) = delete;

    void documentChanged(const DocChange&) override
    {
        // Only a change of reading, a conversion, a reload or an undo of one changes how the
        // stream is read; an edit leaves it as it is.
        if (doc_.effectiveReadFormat() == readFormat_ && doc_.codePage() == codePage_)
            return;
        bar_->hide();
        bar_->deleteLater();
    }

private:
    CNorviaDoc& doc_;
    CReadFormatBar* bar_;
    ReadFormat readFormat_;
    uint32_t codePage_;
};

} // namespace

EncodingInsight::EncodingInsight(CMainFrame& frame, ChildFrameFactory& windows) : frame_(frame), windows_(windows)
{
    askLoss = [this](const QString& question) {
        QMessageBox box(QMessageBox::Warning, text("APP_TITLE"), question, QMessageBox::NoButton, &frame_);
        QPushButton* convert = box.addButton(text("CONVERT_ANYWAY"), QMessageBox::AcceptRole);
        QPushButton* show = box.addButton(text("CONVERT_SHOWFIRST"), QMessageBox::ActionRole);
        box.addButton(text("DLG_CANCEL"), QMessageBox::RejectRole);
        // Enter thus picks an answer that converts nothing.
        box.setDefaultButton(show);
        box.exec();
        if (box.clickedButton() == convert)
            return ConvertAnyway;
        return box.clickedButton() == show ? ShowFirst : CancelConversion;
    };
    chooseTargetCodePage = [this](uint32_t preselected) {
        return frame_.codePageChooser().chooseCodePage(preselected);
    };
}

void EncodingInsight::answeringCodePage(CNorviaDoc& doc, uint32_t codePage, const std::function<void()>& run)
{
    FixedCodePage answer(codePage);
    doc.setCodePageChooser(&answer);
    struct Restore {
        CNorviaDoc& doc;
        CodePageChooser& chooser;
        ~Restore() { doc.setCodePageChooser(&chooser); }
    } restore{doc, frame_.codePageChooser()};
    run();
}

namespace {

/// Runs a step once the window of `widget` has painted what it has to (or, should it not paint
/// for a second, then): it sees the window's next update request go by and posts the step
/// behind it.
class AfterNextPaint final : public QObject {
public:
    AfterNextPaint(QWidget* widget, std::function<void()> step) : QObject(widget), step_(std::move(step))
    {
        widget->window()->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        if (!step_)
            return;
        const std::function<void()> step = std::move(step_);
        step_ = nullptr;
        deleteLater();
        step();
    }
    std::function<void()> step_;
};

void afterNextPaint(QWidget* widget, std::function<void()> step) { new AfterNextPaint(widget, std::move(step)); }

/// The detector's report on a document's bytes, made on a thread of its own while the window
/// takes input, and handed to `done` on the window's thread. The thread reads the bytes as
/// they were when it began, in the block they lie in (the document writes no block that is
/// shared); when the document has changed by the time the report comes, its bytes are
/// detected again. Lives as long as `window`, whose end waits for the thread.
class BackgroundDetection final : public QObject {
public:
    BackgroundDetection(CNorviaDoc& doc, QWidget* window, std::function<void(const EncodingReport&)> done)
        : QObject(window), doc_(doc), done_(std::move(done))
    {
        start();
    }
    ~BackgroundDetection() override
    {
        if (thread_.joinable())
            thread_.join();
    }
    BackgroundDetection(const BackgroundDetection&) = delete;
    BackgroundDetection& operator=(const BackgroundDetection&) = delete;

private:
    void start()
    {
        changeSerial_ = doc_.changeSerial();
        contentVersion_ = doc_.contentVersion();
        // The view of the whole stream first (which may join its pieces), then the blocks it
        // lies in, kept for the thread.
        const std::string_view bytes = doc_.bytes();
        auto kept = std::make_shared<ByteStore::Shared>(doc_.shareBytes());
        QPointer<BackgroundDetection> self(this);
        thread_ = std::thread([self = std::move(self), bytes, kept]() mutable {
            auto report = std::make_shared<const EncodingReport>(detectEncoding(bytes));
            QMetaObject::invokeMethod(qApp, [self = std::move(self), report] {
                if (self)
                    self->finish(*report);
            });
        });
    }

    void finish(const EncodingReport& report)
    {
        thread_.join();
        if (doc_.changeSerial() != changeSerial_ || doc_.contentVersion() != contentVersion_) {
            start();
            return;
        }
        deleteLater();
        done_(report);
    }

    CNorviaDoc& doc_;
    std::function<void(const EncodingReport&)> done_;
    uint64_t changeSerial_ = 0;
    int64_t contentVersion_ = 0;
    std::thread thread_;
};

} // namespace

void EncodingInsight::offerBetterReadFormatOnceShown(CNorviaDoc& doc, QWidget* window)
{
    // Below this the detection reads the whole stream in a few milliseconds.
    constexpr int64_t kDetectedAtOnce = int64_t{1} << 20;
    if (doc.byteLength() <= kDetectedAtOnce || !window) {
        offerBetterReadFormat(doc, window);
        return;
    }
    // The document lives as long as its window, which the calls do not outlive. The window
    // takes input while the detector reads the document.
    afterNextPaint(window, [this, &doc, window] {
        if (!qobject_cast<CChildFrame*>(window) || doc.readFormat() != ReadFormat::Automatic)
            return;
        new BackgroundDetection(doc, window,
                                [this, &doc, window](const EncodingReport& report) { offerReading(doc, window, report); });
    });
}

void EncodingInsight::offerBetterReadFormat(CNorviaDoc& doc, QWidget* window)
{
    if (qobject_cast<CChildFrame*>(window) && doc.readFormat() == ReadFormat::Automatic)
        offerReading(doc, window, detectEncoding(doc.bytes()));
}

void EncodingInsight::offerReading(CNorviaDoc& doc, QWidget* window, const EncodingReport& report)
{
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame || doc.readFormat() != ReadFormat::Automatic)
        return;
    const std::optional<EncodingCandidate> better = betterReadFormat(report, doc.effectiveReadFormat(), doc.codePage());
    if (!better)
        return;
    // Automatic reads a file without a signature as code page 1252, unless the preferences
    // say to read such a file as detected.
    const bool unmarked = doc.effectiveReadFormat() == ReadFormat::Codepage;
    if (unmarked && frame_.settings().readUnmarkedAsDetected) {
        readAs(doc, *better);
        return;
    }
    auto* bar = new CReadFormatBar(*better, doc.effectiveReadFormat(), doc.codePage());
    bar->alwaysButton()->setVisible(unmarked);
    frame->addBar(bar);
    new BarCloser(doc, bar);
    // The document lives as long as its windows, the bar no longer than its window.
    QObject::connect(bar, &CReadFormatBar::readAsOffered, bar, [this, &doc, offered = *better] { readAs(doc, offered); });
    QObject::connect(bar, &CReadFormatBar::alwaysReadAsDetected, bar, [this, &doc, offered = *better] {
        frame_.settings().readUnmarkedAsDetected = true;
        readAs(doc, offered);
    });
}

void EncodingInsight::readAs(CNorviaDoc& doc, const EncodingCandidate& reading)
{
    answeringCodePage(doc, reading.codePage, [&doc, &reading] { doc.OnCmdMsg(readCommandOf(reading.readFormat)); });
    frame_.updateCommandUI();
}

bool EncodingInsight::convertBytes(int id)
{
    CNorviaDoc* doc = frame_.activeDocument();
    const std::optional<ReadFormat> convertTarget = convertTargetOfCommand(id);
    if (!convertTarget || !doc)
        return false;
    const ReadFormat target = *convertTarget;
    const uint32_t codePage =
        target == ReadFormat::Codepage ? chooseTargetCodePage(doc->codePage()) : doc->codePage();
    std::optional<ConversionLoss> loss;
    {
        // Every character is read: a long operation in a large document, which Escape stops
        // before anything was asked or changed.
        const std::unique_ptr<Progress> progress = doc->beginProgress();
        loss = conversionLoss(*doc, target, codePage, progress.get());
    }
    if (!loss)
        return true;
    if (loss->count > 0) {
        const QString question = text("CONVERT_LOSS").arg(QString::number(loss->count), readingName(target, codePage), QStringLiteral("%1").arg(loss->firstCodePoint, 4, 16, QLatin1Char('0')).toUpper(), QString::number(loss->firstIndex));
        switch (askLoss(question)) {
        case ConvertAnyway: break;
        case ShowFirst: selectInActiveView(loss->firstIndex); return true;
        default: return true;
        }
    }
    ConversionOutcome outcome = ConversionOutcome::NothingToDo;
    answeringCodePage(*doc, codePage, [doc, target, &outcome] { outcome = doc->convertBytesTo(target); });
    if (outcome == ConversionOutcome::TooLarge && frame_.showFileError)
        frame_.showFileError(frame_.documentTitle(doc), text("CONVERT_TOO_LARGE"));
    return true;
}

void EncodingInsight::showDetectionReport()
{
    CNorviaDoc* doc = frame_.activeDocument();
    if (!doc)
        return;
    CDetectionReportDlg dialog(detectEncoding(doc->bytes()), &frame_);
    if (frame_.runDialog)
        frame_.runDialog(dialog);
    if (frame_.activeDocument() != doc)
        return;
    if (dialog.chosenOffset() >= 0)
        selectInActiveView(doc->charFromByte(dialog.chosenOffset()));
    else if (dialog.chosenReading())
        readAs(*doc, *dialog.chosenReading());
}

void EncodingInsight::selectInActiveView(int64_t index)
{
    CNorviaView* view = windows_.viewOf(frame_.activeDocumentWindow());
    if (!view || index < 0)
        return;
    CNorviaDoc& doc = view->document();
    doc.setAnchorChar(std::min(index, doc.charCount()));
    doc.setCaretChar(std::min(index + 1, doc.charCount()));
    view->setAnchorDigit(0);
    view->setCaretDigit(0);
    view->scrollCaretIntoView(false);
    view->createCaret();
    doc.UpdateAllViews(view, kHintScrollToCaret);
}

} // namespace norvia

// What the editor tells about encodings: the bar that offers a better read format for a file
// just opened, the detector's report, and the question before a conversion that loses
// characters.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "app/encoding_insight.h"
#include "app/norvia_app.h"
#include "app_fixture.h"
#include "document/conversion.h"
#include "document/encoding_detector.h"
#include "frame/detection_report_dlg.h"
#include "frame/long_operation.h"
#include "frame/main_frame.h"
#include "frame/read_format_bar.h"
#include "language/language_table.h"
#include "view/child_frame.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

/// The application in this process with its settings in a temporary folder; every question
/// is answered by the test.
class EncodingInsightTest : public testing_support::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The main frame and the insight object are reached through the application, so
        // InitInstance has to succeed before the hooks below are set.
        ASSERT_TRUE(app->InitInstance({}));
        // dialogAction is looked up when a dialog runs, so a test can set it at any time before
        // its command. While it is unset, every dialog that comes this way counts as cancelled.
        frame().runDialog = [this](QDialog& dialog) { return dialogAction ? dialogAction(dialog) : false; };
        // The question is recorded before the answer is given, so tests can check both how often
        // and with what words the user was asked.
        insight().askLoss = [this](const QString& question) {
            questions << question;
            return answer;
        };
        insight().chooseTargetCodePage = [this](uint32_t) { return targetCodePage; };
    }
    CMainFrame& frame() { return *app->mainFrame(); }
    EncodingInsight& insight() { return *app->encodingInsight(); }
    // Needs an open document window, as does bar(). The view is looked up at each call, so it is
    // that of the window active at the time.
    CNorviaView& view() { return *app->documentWindows().viewOf(frame().activeDocumentWindow()); }
    // Null when the window has no bar. A bar on its way out can still be found until its deferred
    // deletion runs, which is why tests accept either no bar or a hidden one.
    CReadFormatBar* bar() { return frame().activeDocumentWindow()->findChild<CReadFormatBar*>(); }

    /// Opens a file holding `bytes`.
    CNorviaDoc& open(const QByteArray& bytes)
    {
        // The counter gives each file its own name, so a second open in one test is not the same
        // file again. Afterwards it holds the number of the last file opened.
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out buffered data, so the frame reads the whole file.
        file.close();
        CNorviaDoc* doc = frame().openDocumentFile(path);
        EXPECT_NE(doc, nullptr);
        return *doc;
    }

    int files = 0;
    QStringList questions;
    EncodingInsight::LossAnswer answer = EncodingInsight::CancelConversion;
    uint32_t targetCodePage = 1252;
    std::function<bool(QDialog&)> dialogAction;
};

// Each accented letter takes two bytes here, so the byte count exceeds the character count. Tests
// use this to tell the readings apart: code page 1252 gives one character for each byte, UTF-8
// fewer.
const QByteArray kFrenchUtf8 = QStringLiteral("Le c\u0153ur d\u00E9\u00E7u mais l'\u00E2me plut\u00F4t na\u00EFve, "
                                              "Lou\u00FFs r\u00EAva de crapa\u00FCter en cano\u00EB.\n")
                                   .toUtf8();

struct BarCase {
    const char* name;
    QByteArray bytes;
    /// The default read format of the preferences.
    ReadFormat defaultReadFormat;
    bool bar;
};

class ReadFormatBarShown : public EncodingInsightTest, public testing::WithParamInterface<BarCase> {};

TEST_P(ReadFormatBarShown, OnlyForAClearlyBetterReadingThanAutomaticsChoice)
{
    const BarCase& c = GetParam();
    // Set before the file is opened, because the preference decides how a new document is read.
    frame().settings().defaultReadFormat = c.defaultReadFormat;
    CNorviaDoc& doc = open(c.bytes);
    EXPECT_EQ(bar() != nullptr, c.bar);
    // Nothing changes without a click.
    EXPECT_EQ(doc.readFormat(), c.defaultReadFormat);
    EXPECT_TRUE(doc.undoStack().canUndo() == false);
    EXPECT_FALSE(doc.IsModified());
}

// Only the first case has a better reading to offer. With a signature Automatic needs no help, and
// ASCII reads the same either way. In the code page text a byte such as 9C before "u" cannot be
// UTF-8, so 1252 stands. In the last case the user has chosen a format, and the bar does not
// question it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFormatBarShown,
    testing::Values(BarCase{"Utf8ReadAsCodePage", kFrenchUtf8, ReadFormat::Automatic, true},
                    BarCase{"PlainAscii", "Plain ASCII text, nothing else.\n", ReadFormat::Automatic, false},
                    BarCase{"Utf8WithSignature", "\xEF\xBB\xBF" + kFrenchUtf8, ReadFormat::Automatic, false},
                    BarCase{"CodePageTextInItsCodePage",
                            QByteArray("Le c\x9Cur d\xE9\xE7u mais l'\xE2me plut\xF4t na\xEFve, cano\xEB.\n"),
                            ReadFormat::Automatic, false},
                    BarCase{"Empty", QByteArray(), ReadFormat::Automatic, false},
                    BarCase{"ReadFormatChosenInThePreferences", kFrenchUtf8, ReadFormat::Utf16, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(EncodingInsightTest, ALargeDocumentShowsBeforeItsDetectionOffersTheBar)
{
    // Detecting a large stream takes long enough to see: its window paints first.
    CNorviaDoc& doc = open(kFrenchUtf8.repeated(2 * (1 << 20) / kFrenchUtf8.size()));
    // The absence of a bar right after opening shows that the detection did not hold up the open.
    EXPECT_EQ(bar(), nullptr);
    QElapsedTimer waited;
    waited.start();
    // Ends as soon as the bar comes. The limit of 5 seconds only keeps a failing test from
    // hanging.
    while (!bar() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->message()->text().contains(QStringLiteral("UTF-8")));
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
}

TEST_F(EncodingInsightTest, ALargeDocumentChangedBeforeItsDetectionEndsIsDetectedAsItIsThen)
{
    // The window takes input while the detector reads the document: what the bar offers
    // fits the bytes when it comes, here plain ASCII that nothing reads better.
    CNorviaDoc& doc = open(kFrenchUtf8.repeated(2 * (1 << 20) / kFrenchUtf8.size()));
    // The detection waits for the window's first paint. Painting now and then processing events
    // gets it under way before the document is changed.
    view().viewport()->repaint();
    QCoreApplication::processEvents();
    // With everything selected, the typed letter replaces about 2 MiB of text by a single byte.
    EXPECT_TRUE(frame().executeCommand(ID_EDIT_SELECTALL));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&view(), &press);
    EXPECT_EQ(doc.byteLength(), 1);
    QElapsedTimer waited;
    waited.start();
    // This loop has no early end: that no bar appears can only be shown by waiting the full time,
    // during which a late result for the old bytes would have shown up.
    while (waited.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(bar(), nullptr);
    // Closed while its detection runs, a window waits for it and goes.
    CNorviaDoc& second = open(kFrenchUtf8.repeated(2 * (1 << 20) / kFrenchUtf8.size()));
    view().viewport()->repaint();
    QCoreApplication::processEvents();
    // The close comes while the large document's detection may still be running. Only the first
    // document of this test should remain.
    frame().closeDocument(&second);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame().documents().size() == 1);
}

TEST_F(EncodingInsightTest, TheBarsButtonReadsTheOfferedWayAsOneUndoStep)
{
    CNorviaDoc& doc = open(kFrenchUtf8);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->isHidden());
    // readFormat is the format that was set and stays Automatic; effectiveReadFormat is what
    // Automatic comes down to for these bytes.
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_TRUE(bar()->message()->text().contains(QStringLiteral("UTF-8")));
    bar()->readButton()->click();
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    // Both sides count UTF-16 units, and the text has no character that needs two of them.
    EXPECT_EQ(doc.charCount(), QString::fromUtf8(kFrenchUtf8).size());
    EXPECT_TRUE(!bar() || bar()->isHidden()); // deleted later
    // Another reading leaves the bytes alone, so it can be undone without marking the document as
    // modified.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(frame().executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 1252u);
    EXPECT_EQ(doc.charCount(), kFrenchUtf8.size());
}

TEST_F(EncodingInsightTest, AnOfferedCodePageIsReadWithoutAskingForOne)
{
    // Shift-JIS: the bar offers code page 932; the button reads it so, no code page dialog.
    const QByteArray japanese =
        QByteArray("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x82\xC5\x82\xB7\x81\x42\n").repeated(3);
    CNorviaDoc& doc = open(japanese);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_EQ(bar()->offered().codePage, 932u);
    // No dialogAction is set, so a code page dialog run through the frame would be cancelled and
    // the document would stay in 1252.
    bar()->readButton()->click();
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 932u);
    // Each line has 11 characters of two bytes and a newline, which makes 12, and there are three
    // lines.
    EXPECT_EQ(doc.charCount(), 36);
    EXPECT_TRUE(frame().executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(doc.codePage(), 1252u);
}

TEST_F(EncodingInsightTest, AlwaysReadsAsOfferedAndSetsThePreferenceForFilesWithoutASignature)
{
    CNorviaDoc& doc = open(kFrenchUtf8);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->alwaysButton()->isHidden());
    // The ampersand marks the access key, so it is part of the button's text.
    EXPECT_EQ(bar()->alwaysButton()->text(), QStringLiteral("Al&ways read such files as detected"));
    EXPECT_FALSE(frame().settings().readUnmarkedAsDetected);
    // One click does two things: it reads this document the offered way and turns on the
    // preference for files opened later.
    bar()->alwaysButton()->click();
    EXPECT_TRUE(frame().settings().readUnmarkedAsDetected);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(EncodingInsightTest, WithThePreferenceAFileWithoutASignatureIsReadAsDetected)
{
    // Set before the first open, where the preference takes effect.
    frame().settings().readUnmarkedAsDetected = true;
    // Offered: read so at once, one undo step back to code page 1252, no bar.
    CNorviaDoc& utf8 = open(kFrenchUtf8);
    EXPECT_EQ(bar(), nullptr);
    // The format is now Utf8 itself, not Automatic, because the detected reading was applied as a
    // step that Undo can take back.
    EXPECT_EQ(utf8.readFormat(), ReadFormat::Utf8);
    EXPECT_EQ(utf8.charCount(), QString::fromUtf8(kFrenchUtf8).size());
    EXPECT_FALSE(utf8.IsModified());
    EXPECT_TRUE(frame().executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(utf8.readFormat(), ReadFormat::Automatic);
    EXPECT_EQ(utf8.codePage(), 1252u);
    // Nothing offered: code page 1252 as always.
    CNorviaDoc& latin = open(QByteArray("Le c\x9Cur d\xE9\xE7u mais l'\xE2me plut\xF4t na\xEFve, cano\xEB.\n"));
    EXPECT_EQ(latin.readFormat(), ReadFormat::Automatic);
    EXPECT_EQ(latin.codePage(), 1252u);
    // An empty undo stack shows that no reading was applied, not even one with the same result.
    EXPECT_FALSE(latin.undoStack().canUndo());
}

TEST_F(EncodingInsightTest, AFileWithASignatureIsOfferedWithoutAlways)
{
    // "MZ" makes Automatic read UTF-16: the preference is not about such a file.
    frame().settings().readUnmarkedAsDetected = true;
    CNorviaDoc& doc = open("MZ" + kFrenchUtf8);
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->alwaysButton()->isHidden());
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
    // Although the preference is on, the file is not read as detected by itself; the bar only
    // offers it.
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf16);
}

TEST_F(EncodingInsightTest, DismissChangesNothing)
{
    CNorviaDoc& doc = open(kFrenchUtf8);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->isHidden());
    bar()->dismissButton()->click();
    EXPECT_TRUE(!bar() || bar()->isHidden());
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
    EXPECT_FALSE(doc.undoStack().canUndo());
}

TEST_F(EncodingInsightTest, TheBarGoesAwayWhenTheDocumentIsReadAnotherWay)
{
    CNorviaDoc& doc = open(kFrenchUtf8);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->isHidden());
    // The menu command changes the reading without using the bar, so its offer no longer fits and
    // it has to go.
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_READ_UTF16));
    EXPECT_TRUE(!bar() || bar()->isHidden());
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf16);
}

// ---- Convert Bytes To ----

/// a, e acute, euro sign, Cyrillic zhe, z in UTF-8: code page 1252 cannot write the zhe.
const QByteArray kMixedUtf8 = QStringLiteral("a\u00E9\u20AC\u0436z").toUtf8();

class ConversionQuestion : public EncodingInsightTest {
protected:
    // Automatic would read these bytes as code page 1252, so the document is first set to UTF-8.
    // That leaves an undo step, which is cleared so that canUndo in the tests speaks of the
    // conversion alone.
    CNorviaDoc& openMixed()
    {
        CNorviaDoc& doc = open(kMixedUtf8);
        frame().executeCommand(ID_FORMAT_READ_UTF8);
        doc.undoStack().clear();
        doc.setCaretAndAnchor(0);
        return doc;
    }
};

TEST_F(ConversionQuestion, NamesTheCountTheTargetAndTheFirstLostCharacter)
{
    openMixed();
    answer = EncodingInsight::CancelConversion;
    // True means that the command was handled, not that it converted: it is returned for a
    // cancelled conversion too.
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_CODEPAGE));
    ASSERT_EQ(questions.size(), 1);
    // Positions count from zero: a is 0, e acute 1, the euro sign 2 and the zhe 3.
    EXPECT_EQ(questions[0], QStringLiteral("1 characters cannot be written in 1252  (ANSI - Latin I); the first is "
                                           "U+0436 at character 3"));
}

TEST_F(ConversionQuestion, ConvertAnywayConvertsAsOneUndoStep)
{
    CNorviaDoc& doc = openMixed();
    answer = EncodingInsight::ConvertAnyway;
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_CODEPAGE));
    EXPECT_EQ(questions.size(), 1);
    // Five characters become five bytes: E9 is e acute and 80 the euro sign in 1252, and the zhe
    // turns into a question mark.
    EXPECT_EQ(doc.bytes(), std::string("a\xE9\x80?z"));
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 1252u);
    // A single Undo must bring back both the bytes and the read format.
    EXPECT_TRUE(frame().executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(QByteArray::fromStdString(std::string(doc.bytes())), kMixedUtf8);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
}

TEST_F(ConversionQuestion, ShowTheFirstSelectsItAndConvertsNothing)
{
    CNorviaDoc& doc = openMixed();
    answer = EncodingInsight::ShowFirst;
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_CODEPAGE));
    EXPECT_EQ(QByteArray::fromStdString(std::string(doc.bytes())), kMixedUtf8);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    EXPECT_FALSE(doc.undoStack().canUndo());
    // The selection runs from 3 to 4 and so covers just the zhe.
    EXPECT_EQ(doc.anchorChar(), 3);
    EXPECT_EQ(doc.caretChar(), 4);
}

TEST_F(ConversionQuestion, CancelChangesNothing)
{
    CNorviaDoc& doc = openMixed();
    // Moved away from the 0 that openMixed sets, so that a caret reset or moved to the lost
    // character would be noticed.
    doc.setCaretAndAnchor(1);
    answer = EncodingInsight::CancelConversion;
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_CODEPAGE));
    EXPECT_EQ(QByteArray::fromStdString(std::string(doc.bytes())), kMixedUtf8);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    EXPECT_FALSE(doc.undoStack().canUndo());
    EXPECT_EQ(doc.anchorChar(), 1);
    EXPECT_EQ(doc.caretChar(), 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ConversionQuestion, ALosslessConversionAsksNothing)
{
    CNorviaDoc& doc = openMixed();
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_UTF16));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf16);
    // Five characters of two bytes each, so no byte order mark is added.
    EXPECT_EQ(doc.byteLength(), 10);
    // A malformed unit of the source is lost in any target.
    CNorviaDoc& broken = open("ab\xFF"
                              "c");
    // Only as UTF-8 is the byte FF malformed; code page 1252 has a character for it.
    frame().executeCommand(ID_FORMAT_READ_UTF8);
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_UTF16));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].endsWith(QStringLiteral("at character 2"))) << questions[0].toStdString();
    // The answer is still the default, CancelConversion, so the question leaves the document as it
    // was.
    EXPECT_EQ(broken.readFormat(), ReadFormat::Utf8);
}

TEST_F(ConversionQuestion, AResultTooLargeForTheMemoryConvertsNothingAndSaysSo)
{
    CNorviaDoc& doc = openMixed();
    doc.setCaretAndAnchor(2);
    // Kept to show that the refused command leaves the content version alone, not just the bytes.
    const int64_t version = doc.contentVersion();
    QStringList errors;
    frame().showFileError = [&errors](const QString& name, const QString& message) {
        errors << name + QStringLiteral(": ") + message;
    };
    // The five characters take 20 bytes in UTF-32.
    doc.setConversionMemory(16);
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_UTF32));
    // The message names the file by the number of the last one opened, which is the document of
    // this test.
    EXPECT_EQ(errors, QStringList{QStringLiteral("file%1.txt: The converted text would not fit in the memory "
                                                 "available. The document is as it was before the command.")
                                      .arg(files)});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(QByteArray::fromStdString(std::string(doc.bytes())), kMixedUtf8);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    EXPECT_EQ(doc.charCount(), 5);
    EXPECT_EQ(doc.contentVersion(), version);
    EXPECT_FALSE(doc.undoStack().canUndo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.caretChar(), 2);

    // With room for it the same command converts.
    doc.setConversionMemory(20);
    // The memory now equals the result's size, 5 times 4 bytes, so a result that just fits is
    // accepted.
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_UTF32));
    // Still the one error from the refused attempt.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf32);
    EXPECT_EQ(doc.byteLength(), 20);
}

TEST_F(ConversionQuestion, EscapeWhileTheLossIsCountedAsksAndConvertsNothing)
{
    // Enough characters for the count to take steps; 1252 cannot write any of them.
    QByteArray zhe;
    for (int i = 0; i < 40000; ++i)
        zhe += QStringLiteral("\u0436").toUtf8();
    CNorviaDoc& doc = open(zhe);
    frame().executeCommand(ID_FORMAT_READ_UTF8);
    // Drops the step left by the change to UTF-8, so that the check for an empty undo stack
    // concerns the conversion.
    doc.undoStack().clear();
    // Without a delay the count is treated as a long operation from the start, so it does not have
    // to run for some time before Escape can stop it.
    LongOperation::setDelay(0);
    // Posted and not sent, so the key waits in the queue until the count processes events. The
    // queue takes ownership of the event, hence the new.
    QCoreApplication::postEvent(&view(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // If the question were asked in spite of Escape, this answer would convert the document and
    // the checks below would fail.
    answer = EncodingInsight::ConvertAnyway;
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_CODEPAGE));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(QByteArray::fromStdString(std::string(doc.bytes())), zhe);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    EXPECT_FALSE(doc.undoStack().canUndo());

    // Without Escape the same command asks and converts.
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_CONVERT_CODEPAGE));
    // The delay is static and would carry over into later tests.
    LongOperation::setDelay(500);
    EXPECT_EQ(questions.size(), 1);
    // Each zhe took two bytes in UTF-8 and becomes a single replacement byte, so 80000 bytes
    // shrink to 40000.
    EXPECT_EQ(doc.byteLength(), 40000);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Codepage);
}

// ---- the report ----

TEST_F(EncodingInsightTest, TheReportListsEveryCandidateBestFirstAndARowsOffsetGoesToItsFirstMalformedUnit)
{
    // UTF-8 with one stray byte at offset 9 (character 8): the best reading is UTF-8, which
    // finds it malformed.
    const QByteArray bytes = QByteArray("caf\xC3\xA9 ok \xFF then ") + kFrenchUtf8;
    CNorviaDoc& doc = open(bytes);
    frame().executeCommand(ID_FORMAT_READ_UTF8);
    // The detector is run on the same bytes outside the dialog, and its result is what the table
    // is compared with, row by row in the same order.
    const EncodingReport report = detectEncoding(doc.bytes());
    // Set from inside the dialog. If it is still -1 after the command, the dialog did not run or
    // had no UTF-8 row.
    int utf8Row = -1;
    dialogAction = [&](QDialog& dialog) {
        // The pointer form of the cast gives null for another dialog, so the test can record the
        // failure and cancel.
        auto* reportDialog = dynamic_cast<CDetectionReportDlg*>(&dialog);
        EXPECT_NE(reportDialog, nullptr);
        if (!reportDialog)
            return false;
        QTableWidget* table = reportDialog->table();
        EXPECT_EQ(table->rowCount(), static_cast<int>(report.candidates.size()));
        for (int row = 0; row < table->rowCount(); ++row) {
            const EncodingCandidate& c = report.candidates[static_cast<std::size_t>(row)];
            EXPECT_EQ(table->item(row, 1)->text().toInt(), c.confidence) << row;
            EXPECT_EQ(table->item(row, 2)->text().toLongLong(), c.malformed) << row;
            if (c.readFormat == ReadFormat::Utf8)
                utf8Row = row;
        }
        EXPECT_TRUE(reportDialog->note()->text().contains(QString::number(bytes.size())));
        if (utf8Row < 0)
            return false;
        EXPECT_EQ(table->item(utf8Row, 0)->text(), QStringLiteral("UTF-8"));
        EXPECT_EQ(table->item(utf8Row, 3)->text(), QStringLiteral("00000009"));
        // A click elsewhere in the row only selects it.
        emit table->cellClicked(utf8Row, 0);
        // An accepted dialog would send the view to the offset, so a plain selection must not
        // accept it.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        emit table->cellClicked(utf8Row, CDetectionReportDlg::kFirstMalformedColumn);
        // The return value stands for how the dialog was closed. With true the command goes on to
        // select the malformed unit.
        return dialog.result() == QDialog::Accepted;
    };
    EXPECT_TRUE(frame().commandState(ID_FORMAT_DETECT).enabled);
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_DETECT));
    ASSERT_GE(utf8Row, 0);
    // The report gives byte offset 9, but the document counts characters. The e acute before it
    // takes two bytes, so the stray byte is character 8.
    EXPECT_EQ(doc.anchorChar(), 8);
    EXPECT_EQ(doc.caretChar(), 9);
}

/// The row of the report that reads as `format` (and `codePage`), or -1.
int rowOf(const EncodingReport& report, ReadFormat format, uint32_t codePage = 0)
{
    for (std::size_t row = 0; row < report.candidates.size(); ++row) {
        const EncodingCandidate& c = report.candidates[row];
        // The code page is compared only for Codepage rows; for other formats the argument has no
        // effect.
        if (c.readFormat == format && (format != ReadFormat::Codepage || c.codePage == codePage))
            return static_cast<int>(row);
    }
    return -1;
}

TEST_F(EncodingInsightTest, TheReportsReadAsReadsTheDocumentAsTheChosenRowAsOneUndoStep)
{
    CNorviaDoc& doc = open(kFrenchUtf8);
    ASSERT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    const EncodingReport report = detectEncoding(doc.bytes());
    const int utf8Row = rowOf(report, ReadFormat::Utf8);
    ASSERT_GE(utf8Row, 0);
    // Starts as true, so the check after the command also fails if the dialog never ran.
    bool enabledWithoutRow = true;
    dialogAction = [&](QDialog& dialog) {
        // The reference form of the cast throws if a different dialog is run, which fails the
        // test.
        auto& reportDialog = dynamic_cast<CDetectionReportDlg&>(dialog);
        // Removes whatever selection the dialog opened with, so that the button is seen without a
        // row.
        reportDialog.table()->clearSelection();
        enabledWithoutRow = reportDialog.readAsButton()->isEnabled();
        reportDialog.table()->selectRow(utf8Row);
        EXPECT_TRUE(reportDialog.readAsButton()->isEnabled());
        EXPECT_EQ(reportDialog.readAsButton()->text(), QStringLiteral("&Read as"));
        reportDialog.readAsButton()->click();
        return dialog.result() == QDialog::Accepted;
    };
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_DETECT));
    EXPECT_FALSE(enabledWithoutRow);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf8);
    EXPECT_EQ(doc.charCount(), QString::fromUtf8(kFrenchUtf8).size());
    EXPECT_FALSE(doc.IsModified());
    // Reading as a row leaves the caret at the start, where a click on the first malformed offset
    // would select a character.
    EXPECT_EQ(doc.caretChar(), 0);
    EXPECT_TRUE(frame().executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 1252u);
}

TEST_F(EncodingInsightTest, ADoubleClickOnAReportRowReadsItsCodePageWithoutAskingForOne)
{
    CNorviaDoc& doc = open(kFrenchUtf8);
    // Starting from UTF-8 makes the change to a code page visible in the format and in the
    // character count.
    frame().executeCommand(ID_FORMAT_READ_UTF8);
    const EncodingReport report = detectEncoding(doc.bytes());
    // 1250 is not the 1252 that Automatic uses for this text, so the page found at the end must
    // have come from the row.
    const int row1250 = rowOf(report, ReadFormat::Codepage, 1250);
    ASSERT_GE(row1250, 0);
    dialogAction = [&](QDialog& dialog) {
        auto& reportDialog = dynamic_cast<CDetectionReportDlg&>(dialog);
        // The double-click's first click on the row only selects it.
        emit reportDialog.table()->cellClicked(row1250, 0);
        emit reportDialog.table()->cellDoubleClicked(row1250, 0);
        return dialog.result() == QDialog::Accepted;
    };
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_DETECT));
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 1250u);
    EXPECT_EQ(doc.charCount(), kFrenchUtf8.size());
}

TEST_F(EncodingInsightTest, TheReportsColumnsFitTheirContents)
{
    // A long reading name and long headers: every column is whole in the dialog as it opens.
    const QByteArray korean = QByteArray("\xC7\xD1\xB1\xB9\xBE\xEE \xC5\xD8\xBD\xBA\xC6\xAE\n").repeated(4);
    open(korean);
    dialogAction = [&](QDialog& dialog) {
        auto& reportDialog = dynamic_cast<CDetectionReportDlg&>(dialog);
        QTableWidget* table = reportDialog.table();
        // The columns get their final widths when the dialog is laid out, so it is really shown
        // and its events are processed before measuring.
        dialog.show();
        QCoreApplication::processEvents();
        for (int column = 0; column < table->columnCount(); ++column) {
            // The header's size hint covers its whole label, so a column at least that wide does
            // not cut it off.
            EXPECT_GE(table->columnWidth(column), table->horizontalHeader()->sectionSizeHint(column)) << column;
            for (int row = 0; row < table->rowCount(); ++row) {
                const QTableWidgetItem* item = table->item(row, column);
                // Strictly greater, because a cell draws its text with some space around it; a
                // column just as wide as the text would shorten it.
                EXPECT_GT(table->columnWidth(column), QFontMetrics(item->font()).horizontalAdvance(item->text()))
                    << item->text().toStdString();
            }
        }
        // A maximum of 0 means there is nothing to scroll to, so all columns fit into the dialog
        // side by side.
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        dialog.hide();
        // Reported as cancelled, so the command does nothing more with the document.
        return false;
    };
    EXPECT_TRUE(frame().executeCommand(ID_FORMAT_DETECT));
}

TEST_F(EncodingInsightTest, TheReportNeedsADocument)
{
    // No file has been opened here, so the refreshed command state is that of an empty frame.
    frame().updateCommandUI();
    EXPECT_FALSE(frame().commandState(ID_FORMAT_DETECT).enabled);
}

} // namespace
} // namespace norvia

/*
 * Tests how the frame offers unsaved changes again after a run that ended early, and how it
 * journals open documents. Most tests first leave a journal behind with `leaveJournal`, then call
 * `offerRecovery` and check three things: the questions asked, the errors shown, and whether the
 * journal file still exists. The last two tests work the other way round: they edit a document
 * opened in the frame and wait for its journal to appear or to fail. The fixture's
 * `recoveryFolder` ties both sides together.
 */
#include <QCoreApplication>
#include <QThread>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "document/edit_transaction.h"
#include "document/journal_format.h"
#include "document/recovery_journal.h"
#include "frame/main_frame_fixture.h"
#include "frame/path_names.h"
#include "language/language_table.h"

namespace norvia {
namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MainFrameRecovery : public testing_support::MainFrameTest {
protected:
    void SetUp() override
    {
        // The base must run first, since it makes the frame that the next lines read and change.
        // `askRecover` is set on this frame only; another `makeFrame` call would drop it.
        MainFrameTest::SetUp();
        folder = frame->recoveryFolder;
        path = writeFile(QStringLiteral("notes.txt"), "first words");
        frame->askRecover = [this](const QString& question) {
            questions << question;
            return recoveryAnswer;
        };
    }
    /// What a run that ended without saving leaves: the journal of "notes.txt" with `edit`
    /// appended at its end.
    std::string leaveJournal(const std::string& appended)
    {
        CNorviaDoc doc;
        EXPECT_EQ(doc.loadFile(pathFromQString(path), {}), FileError::None);
        RecoveryJournal::Options options;
        options.folder = folder;
        RecoveryJournal journal(doc, options);
        // One transaction per character, so the journal counts each as a change: "!?" leaves 2
        // changes. The end is read anew each time; with the 11 bytes of "first words" the
        // characters go in at offsets 11 and 12.
        for (char c : appended) {
            EditTransaction edit(doc);
            edit.replacesBytes(doc.byteLength(), doc.byteLength(), 1);
            edit.changeBytes(doc.byteLength(), 0, std::string(1, c));
            edit.commit();
        }
        // The flush has to come before the copy, or the copied file could lack the latest edits.
        journal.flush();
        const std::string left = folder + "/journal-left";
        // The copy is taken while `journal` still lives and has a name of its own, so tests can
        // follow it by path. It gets mode 0600 next, because the frame ignores a journal that
        // others may read.
        std::filesystem::copy_file(journal.filePath(), left);
        ::chmod(left.c_str(), 0600);
        return left;
    }

    std::string folder;
    QString path;
    QStringList questions;
    RecoveryAnswer recoveryAnswer = RecoveryAnswer::Recover;
};

TEST_F(MainFrameRecovery, RecoverOpensTheFileWithTheChangesMadeAgainAsOneUndoStep)
{
    const std::string left = leaveJournal("!?");
    frame->offerRecovery();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("notes.txt, 2 changes, last at "))) << questions[0].toStdString();
    CNorviaDoc* doc = frame->activeDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->bytes(), "first words!?");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(std::filesystem::exists(left));
    // Recovery changes only the document in memory; the file keeps its old bytes until the user
    // saves.
    EXPECT_EQ(readFile(path), QByteArray("first words"));
    // Both journaled edits go back with a single undo.
    doc->undoStack().undo();
    EXPECT_EQ(doc->bytes(), "first words");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFrameRecovery, DiscardRemovesTheJournalAndLaterKeepsIt)
{
    const std::string left = leaveJournal("!");
    recoveryAnswer = RecoveryAnswer::Keep;
    frame->offerRecovery();
    EXPECT_TRUE(std::filesystem::exists(left));
    EXPECT_EQ(frame->activeDocument(), nullptr);
    recoveryAnswer = RecoveryAnswer::Discard;
    // Keeping the journal means the same question comes again here, which makes two. After the
    // discard nothing is left to ask about, so the third offer leaves the count at 2.
    frame->offerRecovery();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(frame->activeDocument(), nullptr);
    EXPECT_EQ(questions.size(), 2);
    frame->offerRecovery();
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(MainFrameRecovery, AFileChangedSinceIsRefusedAndTheJournalKept)
{
    const std::string left = leaveJournal("!");
    // The journal's edit was made at offset 11 of the old text and would land in the middle of
    // this one. The file is still opened, but with its new bytes and unmodified.
    writeFile(QStringLiteral("notes.txt"), "other words, written by another program");
    frame->offerRecovery();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(text("RECOVERY_FILE_CHANGED")));
    EXPECT_TRUE(std::filesystem::exists(left));
    ASSERT_NE(frame->activeDocument(), nullptr);
    EXPECT_FALSE(frame->activeDocument()->IsModified());
    EXPECT_EQ(frame->activeDocument()->bytes(), "other words, written by another program");
}

TEST_F(MainFrameRecovery, AJournalOthersMayReadIsIgnoredWithAMessage)
{
    const std::string left = leaveJournal("!");
    ::chmod(left.c_str(), 0644);
    frame->offerRecovery();
    // The mode is checked before the user is asked, so no question appears even though the preset
    // answer is to recover.
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(text("RECOVERY_NOT_PRIVATE")));
    EXPECT_EQ(frame->activeDocument(), nullptr);

    // So is every journal of a folder that others may enter.
    ::chmod(left.c_str(), 0600);
    ::chmod(folder.c_str(), 0755);
    // Cleared so that the count below covers the folder alone. The journal itself is private
    // again, which leaves the folder's mode as the only cause, and the message names the folder.
    errors.clear();
    frame->offerRecovery();
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(qStringFromPath(folder)));
    EXPECT_TRUE(std::filesystem::exists(left));
}

TEST_F(MainFrameRecovery, AnOpenDocumentIsJournaledUntilItIsClosed)
{
    CNorviaDoc* doc = frame->openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    {
        EditTransaction edit(*doc);
        edit.replacesBytes(0, 0, 1);
        edit.changeBytes(0, 0, ">");
        edit.commit();
    }
    // The writer makes the change durable within a second.
    const auto journals = [this] { return std::filesystem::exists(folder) && !std::filesystem::is_empty(folder); };
    // Waits at most 100 times 20 ms, about 2 seconds. No events are processed meanwhile, so the
    // journal has to be written without help from this thread's event loop.
    for (int i = 0; i < 100 && !journals(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(journals());
    // The document is modified, so closing it asks about saving; the preset Cancel would not let
    // it close.
    answer = QMessageBox::No;
    ASSERT_TRUE(frame->closeDocument(doc));
    EXPECT_FALSE(journals());
}

TEST_F(MainFrameRecovery, AJournalThatCannotBeWrittenIsToldOfOnceAndEditingGoesOn)
{
    // A folder that cannot be made, as a full disk would refuse the journal.
    frame->recoveryFolder = pathFromQString(writeFile(QStringLiteral("blocker"), "")) + "/recovery";
    CNorviaDoc* doc = frame->openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    // Inserts at offset 0, so later text comes first: "a" and then "b" give "ba" before the old
    // words.
    const auto type = [doc](const char* bytes) {
        EditTransaction edit(*doc);
        edit.replacesBytes(0, 0, 1);
        edit.changeBytes(0, 0, bytes);
        edit.commit();
    };
    type("a");
    // The failure comes to light some time after the edit, so each round gives the frame both a
    // command update and an event pass in which to report it.
    for (int i = 0; i < 100 && errors.isEmpty(); ++i) {
        QThread::msleep(20);
        frame->updateCommandUI();
        QCoreApplication::processEvents();
    }
    // A second edit after the failure must not raise the message again, so `errors` stays at one
    // entry.
    type("b");
    frame->updateCommandUI();
    QCoreApplication::processEvents();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(text("RECOVERY_OFF")));
    EXPECT_EQ(doc->bytes(), "bafirst words");
}

} // namespace
} // namespace norvia

// Documents in the main frame: new, open, save, close, the save prompts, the recent file
// list, the settings written at close and read at the next start.

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QMimeData>
#include <QScopeGuard>
#include <QToolBar>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/doc_fixtures.h"
#include "frame/command_bars.h"
#include "frame/main_frame_fixture.h"
#include "frame/path_names.h"
#include "frame/preferences_dlg.h"
#include "frame/tab_workspace.h"

namespace norvia {
namespace {

using MainFrameDocuments = testing_support::MainFrameTest;

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened gives "<missing>" and not an empty array, so a comparison can
    // tell it from a file of no bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(MainFrameDocuments, NewDocumentsAreNumberedUntitledTabs)
{
    frame->newDocument();
    frame->newDocument();
    EXPECT_EQ(frame->workspace().windows().size(), 2);
    // The first tab reads Untitled1 and the second Untitled2, and the newest window becomes the
    // active one.
    EXPECT_EQ(frame->workspace().title(frame->workspace().windows()[0]), QStringLiteral("Untitled1"));
    EXPECT_EQ(frame->workspace().title(frame->workspace().windows()[1]), QStringLiteral("Untitled2"));
    EXPECT_EQ(frame->activeDocumentWindow(), frame->workspace().windows()[1]);
}

TEST_F(MainFrameDocuments, NewDocumentTakesTheDefaultFormats)
{
    frame->settings().defaultReadFormat = ReadFormat::Utf16;
    frame->settings().defaultEditFormat = EditFormat::Utf16;
    CNorviaDoc* doc = frame->newDocument();
    EXPECT_EQ(doc->readFormat(), ReadFormat::Utf16);
    // views[0] is the pane that FakeWindow fills from the factory's default edit format. That
    // default starts as Automatic, so Utf16 here means the changed setting got through to the new
    // window.
    EXPECT_EQ(factory.created.back()->views[0].chosenFormat, EditFormat::Utf16);
}

TEST_F(MainFrameDocuments, OpenShowsTheFileAndAddsItToTheRecentFiles)
{
    // The explicit length 3 keeps the zero byte and the "i" after it; without it the text would
    // end at the first zero.
    const QString path = writeFile(QStringLiteral("a.txt"), QByteArray("h\0i", 3));
    CNorviaDoc* doc = frame->openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->bytes(), std::string("h\0i", 3));
    EXPECT_EQ(frame->workspace().title(frame->activeDocumentWindow()), QStringLiteral("a.txt"));
    EXPECT_EQ(recent.entries(), QStringList({path}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFrameDocuments, OpeningAnOpenFileAgainActivatesIt)
{
    const QString a = writeFile(QStringLiteral("a.txt"), "a");
    const QString b = writeFile(QStringLiteral("b.txt"), "b");
    CNorviaDoc* first = frame->openDocumentFile(a);
    frame->openDocumentFile(b);
    // The path is spelled with an extra "/./" but names the same file. The same document must come
    // back, or two documents would edit one file.
    EXPECT_EQ(frame->openDocumentFile(dir.path() + QStringLiteral("/./a.txt")), first);
    EXPECT_EQ(frame->documents().size(), 2u);
    EXPECT_EQ(frame->activeDocument(), first);
}

TEST_F(MainFrameDocuments, FileThatCannotBeOpenedGivesOneMessageAndOpensNothing)
{
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(frame->openDocumentFile(missing), nullptr);
    // A folder exists, so it needs a check of its own and a message other than that for a missing
    // file. Neither failure may leave an entry in the recent files.
    EXPECT_EQ(frame->openDocumentFile(dir.path()), nullptr);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], missing + QStringLiteral(": The file does not exist."));
    EXPECT_EQ(errors[1], dir.path() + QStringLiteral(": This is a folder, not a file."));
    EXPECT_TRUE(frame->documents().empty());
    EXPECT_TRUE(recent.isEmpty());
}

TEST_F(MainFrameDocuments, SaveWritesTheBytesAndSaveAsTakesTheNewName)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    doc->writeBytes(0, "x");
    // The test sets the flag itself after the raw write. Tests that edit with putCodePoint find
    // the document modified without this step.
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(frame->executeCommand(ID_FILE_SAVE));
    EXPECT_EQ(fileBytes(path), QByteArray("xbc"));
    EXPECT_FALSE(doc->IsModified());

    // savePath is the name that the file dialog answers with. After Save As, the document, its tab
    // and the front of the recent list all go by this name.
    savePath = dir.filePath(QStringLiteral("copy.bin"));
    EXPECT_TRUE(frame->executeCommand(ID_FILE_SAVEAS));
    EXPECT_EQ(fileBytes(savePath), QByteArray("xbc"));
    EXPECT_EQ(frame->workspace().title(frame->activeDocumentWindow()), QStringLiteral("copy.bin"));
    EXPECT_EQ(recent.entries().front(), savePath);
}

TEST_F(MainFrameDocuments, NameThatIsNotUtf8OpensSavesAndStaysInTheRecentFiles)
{
    // The bytes FF and FE cannot occur in UTF-8, so a plain conversion to QString would lose them.
    // The file is made with system calls because Qt cannot name it, and O_EXCL makes the test stop
    // if the name is already there.
    const std::string bytes = pathFromQString(dir.path()) + "/bad\xFF\xFE.txt";
    const int fd = ::open(bytes.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    // The temporary folder cannot remove what Qt cannot name.
    const auto removed = qScopeGuard([&] { ::unlink(bytes.c_str()); });
    // The conversion must be reversible: turning this QString back into a path has to give exactly
    // the same bytes, which the checks on GetPathName and on the recent entry rely on.
    const QString name = qStringFromPath(bytes);

    CNorviaDoc* doc = frame->openDocumentFile(name);
    ASSERT_NE(doc, nullptr) << errors.join('\n').toStdString();
    EXPECT_EQ(doc->bytes(), "abc");
    EXPECT_EQ(doc->GetPathName(), bytes);
    // The title is for reading, not for opening: each of the two bad bytes shows as one
    // replacement character.
    EXPECT_EQ(frame->workspace().title(frame->activeDocumentWindow()), QString::fromUtf8("bad\uFFFD\uFFFD.txt"));

    doc->writeBytes(0, "x");
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(frame->executeCommand(ID_FILE_SAVE));
    // The buffer starts as zeros and is longer than the three bytes read, so the text ends in a
    // zero and can be made into a string.
    char saved[8] = {};
    const int in = ::open(bytes.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    EXPECT_EQ(::read(in, saved, sizeof saved), 3);
    ::close(in);
    EXPECT_EQ(std::string(saved), "xbc");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The recent file list keeps the name through the settings and opens it again.
    {
        const auto settings = readSettings();
        recent.write(*settings);
    }
    RecentFileList read;
    // A second list reads what the first one wrote, so the name has to survive the settings and
    // not just the memory of the first list.
    read.read(*readSettings());
    ASSERT_EQ(read.entries().size(), 1);
    EXPECT_EQ(pathFromQString(read.entries().front()), bytes);
    // The document is closed first; otherwise the next open would merely activate it and prove
    // nothing about loading by the stored name.
    frame->closeDocument(doc);
    ASSERT_NE(frame->openDocumentFile(read.entries().front()), nullptr);

    // A file dropped from a file manager comes as a URL with the bytes escaped.
    frame->closeDocument(frame->activeDocument());
    QMimeData data;
    // The slashes are left as they are and the bad bytes are escaped, so the name ends in
    // "/bad%FF%FE.txt". fromEncoded takes the escapes as given instead of reading the text as
    // Unicode.
    data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(bytes).toPercentEncoding("/"))});
    frame->show();
    // Qt hands a drop to the widget that accepted the drag before it, so the enter event has to be
    // sent first.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    // Both earlier documents were closed, so the one left can only have come from the drop.
    ASSERT_EQ(frame->documents().size(), 1u);
    EXPECT_EQ(frame->documents().front()->GetPathName(), bytes);
}

TEST_F(MainFrameDocuments, TabsOfAModifiedDocumentSaySoUntilItIsSavedOrBackAsSaved)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    frame->executeCommand(ID_WINDOW_NEW);
    const QList<QWidget*> windows = frame->workspace().windows();
    ASSERT_EQ(windows.size(), 2);
    // Reads both titles afresh at each call, so that it can be used before and after each change.
    const auto tabs = [&] { return QStringList({frame->workspace().title(windows[0]), frame->workspace().title(windows[1])}); };

    doc->writeBytes(0, "x");
    doc->SetModifiedFlag(true);
    frame->updateCommandUI();
    // The star goes after the window number and belongs to the tab alone: the tab says "a.txt:1*"
    // while the window's own title stays "a.txt:1".
    EXPECT_EQ(tabs(), QStringList({"a.txt:1*", "a.txt:2*"}));
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("a.txt:1"));

    // Undo back to the bytes on disk clears the flag.
    doc->SetModifiedFlag(false);
    frame->updateCommandUI();
    EXPECT_EQ(tabs(), QStringList({"a.txt:1", "a.txt:2"}));

    doc->SetModifiedFlag(true);
    frame->updateCommandUI();
    EXPECT_TRUE(frame->executeCommand(ID_FILE_SAVE));
    // There is no updateCommandUI between the save and this check, so the save itself must renew
    // the titles of all windows of the document.
    EXPECT_EQ(tabs(), QStringList({"a.txt:1", "a.txt:2"}));
}

TEST_F(MainFrameDocuments, SaveOfAnUntitledDocumentAsksForANameAndCancelKeepsItModified)
{
    CNorviaDoc* doc = frame->newDocument();
    // Inserts two bytes at offset 0. They are filled with FF, as the saved file shows below.
    doc->insertBytes(2, 0);
    doc->SetModifiedFlag(true);
    savePath.clear(); // the user cancels the file dialog
    EXPECT_FALSE(frame->saveDocument(doc));
    EXPECT_TRUE(doc->IsModified());
    savePath = dir.filePath(QStringLiteral("new.bin"));
    EXPECT_TRUE(frame->saveDocument(doc));
    EXPECT_EQ(fileBytes(savePath), QByteArray("\xFF\xFF"));
}

TEST_F(MainFrameDocuments, FailedSaveReportsAndKeepsTheDocumentModified)
{
    CNorviaDoc* doc = frame->newDocument();
    doc->SetModifiedFlag(true);
    savePath = dir.filePath(QStringLiteral("no-such-folder/x.txt"));
    EXPECT_FALSE(frame->saveDocument(doc));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], savePath + QStringLiteral(": The folder for the file does not exist."));
    EXPECT_TRUE(doc->IsModified());
    // The new name is taken over only by a save that succeeds, so the document is still Untitled1
    // and still modified.
    EXPECT_EQ(frame->documentTitle(doc), QStringLiteral("Untitled1"));
}

TEST_F(MainFrameDocuments, AFileAnotherProgramChangedIsToldOfOnceAndReplacedOnlyWhenTheUserSaysSo)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "one");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    // Inserts "1" before the text, giving "1one". The check that follows must stay silent, as the
    // file on disk is unchanged and the document's own edits do not count.
    doc->putCodePoint('1', 0, true);
    frame->checkFilesOnDisk();
    EXPECT_TRUE(changeNotices.isEmpty());

    writeFile(QStringLiteral("a.txt"), "another program's");
    // Two checks after one outside change must give one notice; the program may look at the files
    // many times before the user acts.
    frame->checkFilesOnDisk();
    frame->checkFilesOnDisk();
    EXPECT_EQ(changeNotices, QStringList({QStringLiteral("a.txt")}));
    // Declined: nothing is written.
    EXPECT_FALSE(frame->saveDocument(doc));
    EXPECT_EQ(replacePrompts, QStringList({QStringLiteral("a.txt")}));
    EXPECT_EQ(fileBytes(path), QByteArray("another program's"));
    EXPECT_TRUE(doc->IsModified());
    // Accepted: the document replaces the file, which is then the document's own again.
    replaceAnswer = true;
    EXPECT_TRUE(frame->saveDocument(doc));
    EXPECT_EQ(fileBytes(path), QByteArray("1one"));
    doc->putCodePoint('2', 0, true);
    EXPECT_TRUE(frame->saveDocument(doc));
    // The two prompts are the declined and the accepted save. The third save asks nothing, because
    // the accepted one made the state on disk the document's own.
    EXPECT_EQ(replacePrompts.size(), 2);
    frame->checkFilesOnDisk();
    EXPECT_EQ(changeNotices.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

/// Opens `path` with its bytes mapped from the file, as a file of the mapping size is.
CNorviaDoc* openMapped(CMainFrame& frame, const QString& path)
{
    // Lowers the size limit to one byte, so that the small files of these tests are mapped too.
    frame.setMapFilesFrom(1);
    CNorviaDoc* doc = frame.openDocumentFile(path);
    // Null means either that the open failed or that the bytes are not read through a mapping.
    // Callers skip the test in both cases, as there is then no mapping to disturb.
    return doc && doc->readsMappedFile() ? doc : nullptr;
}

void ageFile(const QString& path)
{
    // Sets the access and modification times far back, so a later write gives a clearly different
    // time even where the file system keeps coarse ones. A failed ASSERT leaves this function
    // only; the calling test goes on.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), old, 0), 0);
}

TEST_F(MainFrameDocuments, ADocumentWhoseMappedFileWasCutShortSavesOnlyItsExactBytes)
{
    const QString path = writeFile(QStringLiteral("big.bin"), QByteArray(5 * 4096, 'b'));
    CNorviaDoc* doc = openMapped(*frame, path);
    if (!doc)
        GTEST_SKIP() << "the file system cloned the file";
    ASSERT_EQ(::truncate(path.toLocal8Bit().constData(), 10), 0);
    // The file had 5 * 4096 = 20480 bytes and now has 10. Offset 3 * 4096 = 12288 lies in a page
    // wholly past the new end, where a bare read of the mapping would raise a bus error.
    EXPECT_EQ(doc->byteAt(3 * 4096), 0); // read as zeros, not a crash
    ASSERT_TRUE(doc->lostMappedBytes());
    // Cancelled: nothing is written; the generic question is not asked instead.
    savePath = dir.filePath(QStringLiteral("elsewhere.bin"));
    EXPECT_FALSE(frame->saveDocumentAs(doc));
    EXPECT_EQ(lossPrompts, QStringList({QStringLiteral("big.bin (cut)")}));
    EXPECT_FALSE(QFile::exists(savePath));
    // Saving under the own name is refused as well, so the file keeps the ten bytes it was cut to.
    // This is the second loss prompt, and the ordinary replace question is still not asked.
    EXPECT_FALSE(frame->saveDocument(doc));
    EXPECT_EQ(fileBytes(path), QByteArray(10, 'b'));
    EXPECT_TRUE(replacePrompts.isEmpty());
    // Only the bytes still in the file are kept, as one undo step, and saved.
    lossAnswer = CMainFrame::LostBytesAnswer::KeepExact;
    EXPECT_TRUE(frame->saveDocumentAs(doc));
    EXPECT_EQ(fileBytes(savePath), QByteArray(10, 'b'));
    // Two cancelled saves and the accepted one make three prompts.
    EXPECT_EQ(lossPrompts.size(), 3);
    EXPECT_TRUE(replacePrompts.isEmpty());
    EXPECT_TRUE(frame->executeCommand(ID_EDIT_UNDO));
    // Undo brings back the full 20480 bytes, and with them the loss: the bytes behind the cut are
    // still gone from the file, so the document must report it again.
    EXPECT_EQ(doc->byteLength(), 5 * 4096);
    EXPECT_TRUE(doc->lostMappedBytes());
    // Told of when the program comes back to the front, once, without the false promise that
    // saving replaces the other program's change.
    lossAnswer = CMainFrame::LostBytesAnswer::Cancel;
    frame->checkFilesOnDisk();
    frame->checkFilesOnDisk();
    EXPECT_EQ(lossPrompts.size(), 4);
    EXPECT_TRUE(changeNotices.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFrameDocuments, AMappedFileWrittenToInPlaceIsToldOfAtOnceAndReloaded)
{
    QByteArray bytes(5 * 4096, 'a');
    const QString path = writeFile(QStringLiteral("big.bin"), bytes);
    // Done before the file is opened, so the document remembers the old time and the write below
    // is sure to differ from it.
    ageFile(path);
    CNorviaDoc* doc = openMapped(*frame, path);
    if (!doc)
        GTEST_SKIP() << "the file system cloned the file";
    // One inserted character makes the document modified and one byte longer than the file, which
    // the undo at the end of the test has to restore.
    doc->putCodePoint('1', 0, true);
    {
        // The inner block closes the file, which flushes the write before the test waits for the
        // notice. Sixteen bytes are overwritten from offset 64 and the length stays the same, so
        // this is reported as changed and not as cut.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(64);
        file.write("XXXXXXXXXXXXXXXX");
    }
    bytes.replace(64, 16, "XXXXXXXXXXXXXXXX");
    // The watch on the file tells of the change as it happens.
    for (int i = 0; i < 200 && lossPrompts.isEmpty(); ++i) {
        // The notice arrives through the event loop, so events have to be processed while waiting.
        // The loop ends at the first prompt or after 200 rounds, each of up to 10 ms for events
        // and 10 ms of sleep, about four seconds at most.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ::usleep(10000);
    }
    EXPECT_EQ(lossPrompts, QStringList({QStringLiteral("big.bin (changed)")}));
    // The watch has already told of this change, so a check of the files must not tell of it
    // again.
    frame->checkFilesOnDisk();
    EXPECT_EQ(lossPrompts.size(), 1);
    EXPECT_TRUE(changeNotices.isEmpty());
    // Saving asks again and writes nothing of it.
    savePath = dir.filePath(QStringLiteral("elsewhere.bin"));
    EXPECT_FALSE(frame->saveDocumentAs(doc));
    EXPECT_FALSE(QFile::exists(savePath));
    EXPECT_EQ(lossPrompts.size(), 2);
    // Reload: the file as it is now; the document as it was is one undo step away.
    lossAnswer = CMainFrame::LostBytesAnswer::Reload;
    EXPECT_FALSE(frame->saveDocument(doc)); // nothing left to save
    // Compared with the array patched above, which mirrors the write to the file. The document
    // must hold the new bytes and no longer the inserted "1".
    EXPECT_EQ(QByteArray::fromStdString(doc->bytesBetween(0, doc->byteLength())), bytes);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_TRUE(frame->executeCommand(ID_EDIT_UNDO));
    // 20480 bytes plus the inserted "1" make 20481: undo restores the edited document, not the
    // file as it was first opened.
    EXPECT_EQ(doc->byteLength(), 5 * 4096 + 1);
    EXPECT_EQ(doc->byteAt(0), '1');
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFrameDocuments, ReloadReadsTheFileAgainAsOneUndoStepWhenTheDocumentWasModified)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "one");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    writeFile(QStringLiteral("a.txt"), "two");
    // Unmodified: simply loaded again.
    EXPECT_TRUE(frame->executeCommand(ID_FILE_RELOAD));
    EXPECT_EQ(doc->bytes(), "two");
    // There were no edits to lose, so the reload leaves no undo step.
    EXPECT_FALSE(doc->undoStack().canUndo());
    // Modified: the edits are one undo step away.
    doc->putCodePoint('!', 3, true);
    writeFile(QStringLiteral("a.txt"), "three");
    EXPECT_TRUE(frame->executeCommand(ID_FILE_RELOAD));
    EXPECT_EQ(doc->bytes(), "three");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame->workspace().title(frame->activeDocumentWindow()), QStringLiteral("a.txt"));
    EXPECT_TRUE(frame->executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(doc->bytes(), "two!");
    // Undoing the reload leaves bytes that differ from the file, so the document counts as
    // modified again.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(frame->executeCommand(ID_EDIT_REDO));
    EXPECT_EQ(doc->bytes(), "three");
    // The file gone: one message, the document as it was.
    QFile::remove(path);
    // The failed read must come before any change to the document; it keeps "three" and reports
    // one error.
    EXPECT_FALSE(frame->reloadDocument(doc));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(doc->bytes(), "three");
    // Nothing to reload for a document without a file.
    frame->newDocument();
    EXPECT_FALSE(frame->commandState(ID_FILE_RELOAD).enabled);
}

TEST_F(MainFrameDocuments, TheMessageOfAFileChangedOnDiskOffersReload)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "one");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    doc->putCodePoint('1', 0, true);
    writeFile(QStringLiteral("a.txt"), "another program's");
    // The answer given to the notice. checkFilesOnDisk then reloads by itself, with no command
    // from the user.
    reloadAnswer = true;
    frame->checkFilesOnDisk();
    EXPECT_EQ(changeNotices, QStringList({QStringLiteral("a.txt")}));
    EXPECT_EQ(doc->bytes(), "another program's");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame->executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(doc->bytes(), "1one");
    // After the undo the document differs from the file, but the file has not changed since the
    // reload, so there is nothing new to tell.
    frame->checkFilesOnDisk();
    EXPECT_EQ(changeNotices.size(), 1);
    EXPECT_TRUE(lossPrompts.isEmpty());
}

TEST_F(MainFrameDocuments, CancelledSaveWritesNothingAndSaysNothing)
{
    // Cancels the work that reports progress to it, here the writing of the file, after the name
    // has already been chosen.
    test::CancellingSource cancelling;
    CNorviaDoc* doc = frame->newDocument();
    doc->putCodePoint('a', 0, true);
    doc->setProgressSource(&cancelling);
    savePath = dir.filePath(QStringLiteral("x.txt"));
    EXPECT_FALSE(frame->saveDocument(doc));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_FALSE(QFile::exists(savePath));
    // The save works through a temporary file, and a cancel must not leave it behind. Its name
    // starts with a dot, so QDir::Hidden is needed; without it the list would be empty whatever
    // the folder held.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".norvia-save-*")}, QDir::Files | QDir::Hidden), QStringList());
}

// One answer to the save prompt and what must follow from it: whether the document is closed and
// whether the file has the new bytes.
struct PromptCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool closed;
    bool saved;
};

// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// raw bytes of the struct. It has to stay in the namespace of PromptCase for that.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

// MainFrameTest takes no parameter, so the interface is added here to run the same test body once
// for each answer.
class ClosePrompt : public testing_support::MainFrameTest, public testing::WithParamInterface<PromptCase> {};

TEST_P(ClosePrompt, ModifiedDocumentAsksBeforeClosing)
{
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    doc->writeBytes(0, "z");
    doc->SetModifiedFlag(true);
    answer = GetParam().answer;
    frame->executeCommand(ID_FILE_CLOSE);
    EXPECT_EQ(prompts, QStringList({"a.txt"}));
    EXPECT_EQ(frame->documents().empty(), GetParam().closed);
    EXPECT_EQ(fileBytes(path), GetParam().saved ? QByteArray("zbc") : QByteArray("abc"));
}

// Yes closes and saves, No closes and leaves the file, Cancel does neither. The last argument
// turns the case names into test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, ClosePrompt,
                         testing::Values(PromptCase{"Yes", QMessageBox::Yes, true, true},
                                         PromptCase{"No", QMessageBox::No, true, false},
                                         PromptCase{"Cancel", QMessageBox::Cancel, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFrameDocuments, UnmodifiedDocumentClosesWithoutAsking)
{
    frame->newDocument();
    frame->executeCommand(ID_FILE_CLOSE);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(frame->documents().empty());
    EXPECT_EQ(frame->activeDocumentWindow(), nullptr);
}

TEST_F(MainFrameDocuments, ClosingOneOfTwoWindowsKeepsTheDocumentWithoutAsking)
{
    CNorviaDoc* doc = frame->newDocument();
    doc->SetModifiedFlag(true);
    frame->executeCommand(ID_WINDOW_NEW);
    const QList<QWidget*> windows = frame->workspace().windows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(frame->workspace().title(windows[0]), QStringLiteral("Untitled1:1*"));
    EXPECT_EQ(frame->workspace().title(windows[1]), QStringLiteral("Untitled1:2*"));
    // Emitting the signal stands for a click on the tab's close button. Another window still shows
    // the document, so nothing can be lost and no question is needed.
    emit frame->workspace().closeRequested(windows[1]);
    EXPECT_TRUE(prompts.isEmpty());
    ASSERT_EQ(frame->workspace().windows().size(), 1);
    // With one window left the number goes from the title, while the star stays because the
    // document is still modified.
    EXPECT_EQ(frame->workspace().title(windows[0]), QStringLiteral("Untitled1*"));
    emit frame->workspace().closeRequested(windows[0]);
    EXPECT_EQ(prompts.size(), 1); // the last window of a modified document asks
}

TEST_F(MainFrameDocuments, ClosingTheWindowWritesSettingsEvenWhenTheUserCancels)
{
    CNorviaDoc* doc = frame->newDocument();
    doc->SetModifiedFlag(true);
    frame->executeCommand(ID_VIEW_USESKIN);
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(frame->documents().size(), 1u);
    // The close was refused, yet the switched-off skin is already stored, so writing the settings
    // must not depend on the answer to the prompt.
    EXPECT_EQ(readSettings()->value("useskin").toInt(), 0);

    answer = QMessageBox::No;
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(frame->documents().empty());
}

TEST_F(MainFrameDocuments, SettingsBarsAndShortcutsComeBackAtTheNextStart)
{
    frame->settings().defaultReadFormat = ReadFormat::Utf8;
    frame->executeCommand(ID_VIEW_USESKIN);
    CommandBars& bars = frame->commandBars();
    bars.setShortcuts(ID_FILE_SAVEAS, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    // An empty list is a choice of its own: it must be stored as an empty entry, since a missing
    // entry means that the defaults apply.
    bars.setShortcuts(ID_EDIT_DELETE, {});
    bars.setToolBarItems({"ID_FILE_OPEN", "|", "ID_HELP_ABOUT"});
    bars.standardToolBar()->hide();
    // Set in the factory and not through the frame: the font that is stored at close is the one
    // the factory reports then.
    factory.font = QFont(QStringLiteral("DejaVu Sans Mono"), 14);
    frame->close();

    {
        auto stored = readSettings(); // only what differs from the defaults
        EXPECT_FALSE(stored->contains("Shortcuts/ID_FILE_NEW"));
        EXPECT_EQ(stored->value("Shortcuts/ID_FILE_SAVEAS").toString(), QStringLiteral("Ctrl+Shift+S"));
        EXPECT_TRUE(stored->contains("Shortcuts/ID_EDIT_DELETE"));
        EXPECT_TRUE(stored->value("Shortcuts/ID_EDIT_DELETE").toString().isEmpty());
    }
    // The factory is shared by both frames. Resetting its font makes sure that the 14 points
    // checked below come from the settings and are not left over.
    factory.font = QFont();
    // A new frame takes the old one's place, so the reference bars must not be used from here on;
    // the bars are fetched again.
    makeFrame();
    EXPECT_EQ(frame->defaultReadFormat(), ReadFormat::Utf8);
    EXPECT_FALSE(frame->useSkin());
    CommandBars& again = frame->commandBars();
    EXPECT_EQ(again.commandOfShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)), ID_FILE_SAVEAS);
    EXPECT_TRUE(again.shortcuts(ID_EDIT_DELETE).isEmpty());
    EXPECT_EQ(again.shortcuts(ID_EDIT_COPY).size(), 2); // untouched ones keep their defaults
    EXPECT_EQ(again.toolBarItems(), QStringList({"ID_FILE_OPEN", "|", "ID_HELP_ABOUT"}));
    EXPECT_TRUE(again.standardToolBar()->isHidden());
    EXPECT_EQ(factory.font.pointSize(), 14);
}

TEST_F(MainFrameDocuments, PreferencesChangeOnlyTheDefaultsInMemory)
{
    // Runs on the dialog that the command opens. The cast to a reference throws if it is another
    // kind of dialog, so a wrong one cannot pass unnoticed. Index 3 in the box is Binary.
    dialogAction = [](QDialog& dialog) {
        auto& preferences = dynamic_cast<CPreferencesDlg&>(dialog);
        preferences.editFormatBox()->setCurrentIndex(3);
        preferences.accept();
        return true;
    };
    frame->executeCommand(ID_EDIT_PREFERENCES);
    EXPECT_EQ(frame->defaultEditFormat(), EditFormat::Binary);
    EXPECT_EQ(factory.defaultEditFormat, EditFormat::Binary);
    // The frame and the factory know the new format at once, but nothing is written to the
    // settings yet.
    EXPECT_FALSE(readSettings()->contains("defaulteditformat"));
}

TEST_F(MainFrameDocuments, FontDialogOffersMonospacedFontsAndSetsTheEditorFont)
{
    bool monospacedOnly = false;
    // Captures by reference, which works because the command runs the dialog to its end before
    // returning. The option is noted before the dialog is accepted, as the dialog may not outlive
    // the command.
    dialogAction = [&](QDialog& dialog) {
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        monospacedOnly = fonts.testOption(QFontDialog::MonospacedFonts);
        fonts.setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 16));
        fonts.accept();
        return true;
    };
    frame->executeCommand(ID_FORMAT_FONT);
    EXPECT_TRUE(monospacedOnly);
    EXPECT_EQ(factory.fontChanges, 1);
    EXPECT_EQ(factory.font.pointSize(), 16);
}

/// The font dialog's list of sizes (the one that offers "72").
QListView* sizeList(QFontDialog& dialog)
{
    // The dialog has several lists and none is looked up by name. The one with a row that reads
    // exactly "72" is taken; null comes back if there is none.
    for (QListView* list : dialog.findChildren<QListView*>())
        if (!list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("72"), 1, Qt::MatchExactly).isEmpty())
            return list;
    return nullptr;
}

TEST_F(MainFrameDocuments, FontDialogStartsFromTheEditorFontExactly)
{
    struct Case {
        QString style;
        int pointSize;
    };
    for (const Case& c : {Case{"Book", 10}, Case{"Bold", 12}, Case{"Oblique", 9}, Case{"Bold Oblique", 11}}) {
        SCOPED_TRACE(c.style.toStdString());
        // Builds the expected font from its style name. The font given to the factory below has
        // just family, size, weight and slant, so the dialog must find "Bold Oblique" from bold
        // and italic.
        const QFont start = QFontDatabase::font(QStringLiteral("DejaVu Sans Mono"), c.style, c.pointSize);
        // Fonts as the settings keep them: family, size, weight and slant, no style name.
        QFont plain(start.family(), c.pointSize, start.weight(), start.italic());
        factory.font = plain;
        // Set back for each style, so the counts below are those of this round alone.
        factory.fontChanges = 0;
        QFont shown;
        dialogAction = [&](QDialog& dialog) {
            shown = dynamic_cast<QFontDialog&>(dialog).currentFont();
            dialog.accept();
            return true;
        };
        frame->executeCommand(ID_FORMAT_FONT);
        EXPECT_EQ(shown.family(), start.family());
        EXPECT_EQ(shown.styleName(), c.style);
        EXPECT_EQ(shown.pointSize(), c.pointSize);
        // The dialog was accepted without a change, so the frame must compare the fonts and leave
        // setEditorFont uncalled.
        EXPECT_EQ(factory.fontChanges, 0) << "OK without a change changes nothing";

        // Only the size changes.
        dialogAction = [&](QDialog& dialog) {
            auto& fonts = dynamic_cast<QFontDialog&>(dialog);
            QListView* sizes = sizeList(fonts);
            if (!sizes)
                return false;
            // Chooses the row "20" as a click in the list would. If no such row exists, value(0)
            // gives an invalid index, no size is chosen and the check for 20 points fails.
            sizes->setCurrentIndex(
                sizes->model()->match(sizes->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("20"), 1, Qt::MatchExactly).value(0));
            fonts.accept();
            return true;
        };
        frame->executeCommand(ID_FORMAT_FONT);
        // The first dialog added nothing to the count, so the 1 belongs to this size change.
        // Family, weight and slant have to come through it untouched.
        EXPECT_EQ(factory.fontChanges, 1);
        EXPECT_EQ(factory.font.family(), start.family());
        EXPECT_EQ(factory.font.italic(), start.italic());
        EXPECT_EQ(factory.font.weight(), start.weight());
        EXPECT_EQ(factory.font.pointSize(), 20);
    }
}

} // namespace
} // namespace norvia

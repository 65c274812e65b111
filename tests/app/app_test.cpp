// Start-up of the application in this process: settings location, language file, the
// command line's files, the recent file list and the application's commands.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <vector>

#include "app/norvia_app.h"
#include "app_fixture.h"
#include "charinfo/pane/char_info_view.h"
#include "charinfo/pane/help_view.h"
#include "document/memory_budget.h"
#include "editing/find/find_controller.h"
#include "frame/command_bars.h"
#include "frame/long_operation.h"
#include "frame/main_frame.h"
#include "frame/qt_test_app.h"
#include "frame/tab_workspace.h"
#include "language/language_table.h"
#include "view/child_frame.h"
#include "view/norvia_view.h"
#include "view/view_layout.h"

namespace norvia {
namespace {

/// Settings and the instance socket live in a temporary folder for each test.
class AppStart : public testing_support::AppFixture {
protected:
    // The base class sets up first, since the hooks below need its app object. Nothing is started
    // here: each test calls InitInstance itself, after it has prepared its files and settings.
    void SetUp() override
    {
        AppFixture::SetUp();
        // The frame's callbacks are put in place the moment the frame exists. InitInstance creates
        // the frame and opens the command line's files in the same call, so callbacks set after it
        // returned would miss the failures and questions of those files.
        app->onFrameCreated = [this](CMainFrame& frame) {
            // Keeps the path and drops the message text, so tests compare which files failed and
            // in what order, whatever the wording.
            frame.showFileError = [this](const QString& path, const QString&) { errors << path; };
            // The answer is read when the question comes, not when the hook is set, so a test may
            // change createAnswer between two openings.
            frame.askCreateMissingFile = [this](const QString& path) {
                createQuestions << path;
                return createAnswer;
            };
        };
    }
    /// `path` open in the shown, active main frame, its view focused in edit format `format`.
    void openFocused(const QString& path, int format, CNorviaView*& view)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null view.
        ASSERT_TRUE(app->InitInstance({path}));
        CMainFrame& frame = *app->mainFrame();
        frame.show();
        QApplication::setActiveWindow(&frame);
        // Qt runs the shortcuts of window actions in the active window, so the tests that press
        // Ctrl+Z and the like must wait here until the window system has activated the frame.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        view = app->documentWindows().viewOf(frame.activeDocumentWindow());
        ASSERT_NE(view, nullptr);
        // `format` is a command id such as ID_FORMAT_EDIT_BINARY, not an EditFormat value. The
        // command goes to the active view, which is why the document has to be open already.
        frame.executeCommand(format);
        view->setFocus();
    }
    /// A text "abc" open in Text in the shown main frame, with the character information pane
    /// shown beside it.
    void openAbcWithCharacterInformation(CCharInfo*& info, CNorviaView*& view)
    {
        // Plain ASCII, so characters and bytes have the same positions and the caret starts on the
        // a.
        const QString path = writeFile("typed.txt", "abc");
        ASSERT_TRUE(app->InitInstance({path}));
        CMainFrame& frame = *app->mainFrame();
        frame.executeCommand(ID_VIEW_CHARINFO);
        frame.show();
        QCoreApplication::processEvents();
        info = qobject_cast<CCharInfo*>(frame.charInfoPane()->widget());
        ASSERT_NE(info, nullptr);
        // Checked before any key is sent: the tests that follow compare code point pages, which
        // need a pane that takes code points.
        ASSERT_TRUE(info->acceptsCodePoints());
        view = app->documentWindows().viewOf(frame.activeDocumentWindow());
        ASSERT_NE(view, nullptr);
        frame.executeCommand(ID_FORMAT_EDIT_TEXT);
        // Lets the pane catch up with the format change, so that a test starts with the page of
        // the a already written and the next page change comes from its own keystroke.
        QCoreApplication::processEvents();
    }
    /// The application's settings, as the program writes them.
    std::unique_ptr<QSettings> settings() const
    {
        // A new object on each call. QSettings objects of the same organization and application
        // share their values within a process, so what one sets the application's own object
        // reads, and a temporary is enough for a single setValue().
        return std::make_unique<QSettings>(QStringLiteral("Ombrel Software"), QStringLiteral("Norvia"));
    }
    // `name` may hold a subfolder, which must exist already, because opening a file creates no
    // folders. The full path is returned, ready to hand to InitInstance. The file is closed when
    // the local QFile goes out of scope, so its bytes are written out before a caller opens it.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        // No QIODevice::Text, so line breaks and bytes above 0x7F reach the disk exactly as given;
        // the byte counts in the tests depend on it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    /// Runs `action` in the main window with long operations showing at once, and returns the
    /// progress texts it showed, checking that it took its busy cursor and text away.
    QStringList progressTexts(const std::function<void()>& action)
    {
        // InitInstance must have run before, since the frame and its status bar are used without a
        // null check.
        CMainFrame& frame = *app->mainFrame();
        QStringList messages;
        // The lambda holds a reference to the local list and the connection has no context object
        // to end it. It has to be disconnected before this function returns, or a later status
        // message would write into a list that is gone.
        const auto connection =
            QObject::connect(frame.statusBar(), &QStatusBar::messageChanged, [&messages](const QString& message) {
                // Taking a message away also emits messageChanged, with an empty string; that is
                // the end of the progress, not a text of it.
                if (!message.isEmpty())
                    messages << message;
            });
        // With no delay even a fast run shows its progress, so the result does not depend on the
        // speed of the machine. The delay is shared by all long operations, hence the return to
        // 500 right after the action.
        LongOperation::setDelay(0);
        action();
        LongOperation::setDelay(500);
        QObject::disconnect(connection);
        // A cursor still overridden here would mean that a setOverrideCursor() was left without
        // its restoreOverrideCursor().
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
        // Each text must carry a percentage, which also catches an unrelated status message that
        // slipped in during the action.
        for (const QString& message : messages)
            EXPECT_TRUE(message.contains(QStringLiteral("%"))) << message.toStdString();
        return messages;
    }
    /// progressTexts(), checking that the progress offered no cancel.
    void expectProgressWithoutCancel(const std::function<void()>& action)
    {
        const QStringList messages = progressTexts(action);
        // An empty list has no front(), and an action that showed no progress would prove nothing
        // about a missing cancel.
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_FALSE(messages.front().contains(QStringLiteral("Esc"))) << messages.front().toStdString();
    }

    // Paths given to showFileError, in the order reported; a path reported twice would appear
    // twice.
    QStringList errors;
    // Paths for which the frame asked whether to create the file, in the order asked.
    QStringList createQuestions;
    // The answer to that question. It starts as No, so a test that expects no question creates no
    // document by accident.
    bool createAnswer = false;
};

TEST_F(AppStart, WithoutNamesNoDocumentIsCreatedAndTheWindowIsMaximized)
{
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_NE(app->mainFrame(), nullptr);
    EXPECT_TRUE(app->mainFrame()->documents().empty());
    EXPECT_TRUE(app->mainFrame()->isMaximized());
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Norvia"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Ombrel Software"));
    // The socket path must lie in the test's own folder; otherwise the test could meet a running
    // Norvia and hand its files over to it.
    EXPECT_EQ(SingleInstance::serverPath(), QDir(dir.path()).filePath(SingleInstance::serverName()));
    EXPECT_TRUE(QFile::exists(SingleInstance::serverPath()));
}

TEST_F(AppStart, EveryNameIsOpenedAndEachFailureReportedOnce)
{
    // Names with spaces and quotation marks must arrive as they are, without being split or
    // stripped as a shell would do.
    const QString a = writeFile("with space.txt", "a");
    const QString b = writeFile("\"quoted\".txt", "b");
    const QString missing = dir.filePath("missing folder/missing.txt");
    // The missing name stands in the middle on purpose: b still has to open, which shows that a
    // failure does not end the loop over the names.
    ASSERT_TRUE(app->InitInstance({a, missing, b}));
    EXPECT_EQ(app->mainFrame()->documents().size(), 2u);
    EXPECT_EQ(errors, QStringList({missing}));
    // The folder itself is missing here, so the name goes to errors. A missing file in an existing
    // folder leads to the question instead.
    EXPECT_TRUE(createQuestions.isEmpty()) << "a file in a folder that is not there cannot be created";
}

TEST_F(AppStart, NamedFileThatDoesNotExistIsOfferedAsANewDocumentThatSavesUnderItsName)
{
    const QString declined = dir.filePath("declined.txt");
    const QString created = dir.filePath("created.txt");
    createAnswer = false;
    ASSERT_TRUE(app->InitInstance({declined}));
    CMainFrame& frame = *app->mainFrame();
    // The path is asked about and not reported as well: each missing name ends either in
    // createQuestions or in errors, never in both.
    EXPECT_EQ(createQuestions, QStringList({declined}));
    EXPECT_TRUE(frame.documents().empty());
    EXPECT_TRUE(errors.isEmpty()) << "the question says that the file does not exist";

    // A later start hands the name over: the same question, and Yes gives a new document
    // under that name, written only when it is saved.
    createAnswer = true;
    ASSERT_TRUE(frame.handOff(0, created));
    ASSERT_EQ(frame.documents().size(), 1u);
    CNorviaDoc* doc = frame.activeDocument();
    // The new document is empty and unmodified, so closing it at once would lose nothing and leave
    // no file behind.
    EXPECT_EQ(doc->bytes(), "");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame.workspace().title(frame.activeDocumentWindow()), QStringLiteral("created.txt"));
    EXPECT_FALSE(QFile::exists(created));
    EXPECT_FALSE(QFile::exists(declined));

    // The document has no bytes to overwrite yet, so two bytes are first inserted at position 0
    // and then filled with "hi".
    doc->insertBytes(2, 0);
    doc->writeBytes(0, "hi");
    doc->SetModifiedFlag(true);
    // The save asks for no name: the document took the one handed over, and this is the moment the
    // file comes into being.
    EXPECT_TRUE(frame.executeCommand(ID_FILE_SAVE));
    QFile file(created);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("hi"));
    // The recent list keeps canonical paths. canonicalFilePath() gives an empty string for a file
    // that does not exist, so this comparison makes sense only after the save.
    EXPECT_EQ(app->recentFiles().entries().value(0), QFileInfo(created).canonicalFilePath());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // Named again, the open document comes forward; File > Open asks nothing.
    ASSERT_TRUE(frame.handOff(0, created));
    EXPECT_EQ(frame.documents().size(), 1u);
    EXPECT_EQ(frame.openDocumentFile(declined), nullptr);
    // Still the two questions from before, for declined.txt and created.txt. Naming the open
    // document again and opening through openDocumentFile() added none; the latter reported its
    // missing file in errors.
    EXPECT_EQ(createQuestions.size(), 2);
    EXPECT_EQ(errors, QStringList({declined}));
}

TEST_F(AppStart, RelativeNamesMeanTheStartingFolderAndTheDocumentsFolderBecomesCurrent)
{
    writeFile("relative.txt", "r");
    const QString started = QDir::currentPath();
    // The folder must change before InitInstance, as a relative name is resolved against the
    // current folder of the process.
    QDir::setCurrent(dir.path());
    const bool ok = app->InitInstance({QStringLiteral("relative.txt")});
    const QString current = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the first assertion,
    // so that a failure cannot leave later tests running in a temporary folder about to be
    // deleted.
    QDir::setCurrent(started);
    ASSERT_TRUE(ok);
    ASSERT_EQ(app->mainFrame()->documents().size(), 1u);
    EXPECT_EQ(QString::fromStdString(app->mainFrame()->documents()[0]->GetPathName()),
              QFileInfo(dir.filePath("relative.txt")).canonicalFilePath());
    // InitInstance has moved away from the starting folder, yet the file was found: the name is
    // made absolute before the current folder changes. Where the folder went is not checked here.
    EXPECT_NE(current, QDir(dir.path()).canonicalPath());
}

TEST_F(AppStart, LanguageFileFromTheSettingsGivesTheTextsButNotTheProgramName)
{
    // The text starts with the UTF-8 byte order mark. The literal is split after it because a
    // hexadecimal escape takes every hex digit that follows: written in one piece, \xBF would
    // swallow the F of FILE_NEW.
    const QString file = writeFile("deutsch.txt", "\xEF\xBB\xBF"
                                                  "FILE_NEW=&Neu\r\nAPP_TITLE=Anders\r\n");
    // Has to be stored before InitInstance, which reads the language file while it builds the
    // command bars.
    settings()->setValue("languagefile", file);
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->mainFrame()->commandBars().action(ID_FILE_NEW)->text(), QStringLiteral("&Neu"));
    // A key the file does not give falls back to the key itself, so an incomplete translation
    // shows FILE_OPEN and not an empty menu entry.
    EXPECT_EQ(app->mainFrame()->commandBars().action(ID_FILE_OPEN)->text(), QStringLiteral("FILE_OPEN"));
    // The file does give APP_TITLE, but the title stays: the program name is not open to
    // translation.
    EXPECT_EQ(app->mainFrame()->windowTitle(), QStringLiteral("Norvia"));
}

TEST_F(AppStart, UnreadableLanguageFileLeavesOnlyTheBuiltInValues)
{
    settings()->setValue("languagefile", dir.filePath("nowhere.txt"));
    ASSERT_TRUE(app->InitInstance({}));
    // A language file that cannot be read does not stop the start; texts are looked up as if the
    // file were empty, so each key shows itself.
    EXPECT_EQ(app->mainFrame()->commandBars().action(ID_FILE_NEW)->text(), QStringLiteral("FILE_NEW"));
    EXPECT_EQ(app->mainFrame()->windowTitle(), QStringLiteral("Norvia"));
}

TEST_F(AppStart, RecentFilesAreReadAtStartClearedByTheCommandAndWrittenAtExit)
{
    {
        // The inner block destroys this object before the application starts, so the two entries
        // are stored and no second writer is left when the list is read.
        auto stored = settings();
        stored->setValue("MRU/1", "/x/one.txt");
        stored->setValue("MRU/2", "/x/two.txt");
    }
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->recentFiles().entries(), QStringList({"/x/one.txt", "/x/two.txt"}));
    CMainFrame& frame = *app->mainFrame();
    // The state is worked out from the list at the time of the call: enabled with two entries,
    // disabled below once the command has emptied it.
    EXPECT_TRUE(frame.commandState(ID_FILE_CLEARMRU).enabled);
    EXPECT_TRUE(frame.executeCommand(ID_FILE_CLEARMRU));
    EXPECT_TRUE(app->recentFiles().isEmpty());
    EXPECT_FALSE(frame.commandState(ID_FILE_CLEARMRU).enabled);

    const QString opened = writeFile("opened.txt", "o");
    frame.openDocumentFile(opened);
    // Order of a normal exit: the window closes first, then ExitInstance writes the list. The
    // settings are read back only after both.
    frame.close();
    app->ExitInstance();
    auto stored = settings();
    EXPECT_EQ(stored->value("MRU/1").toString(), QFileInfo(opened).canonicalFilePath());
    // The stored list had two entries and now has one. The second key must be removed and not just
    // left alone, or /x/two.txt would come back at the next start.
    EXPECT_FALSE(stored->contains("MRU/2"));
}

TEST_F(AppStart, NewAndOpenAreTheApplicationsCommands)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    EXPECT_TRUE(frame.executeCommand(ID_FILE_NEW));
    EXPECT_EQ(frame.documents().size(), 1u);
    const QString path = writeFile("picked.txt", "p");
    // Takes the place of the file dialog, which would block the test waiting for a user.
    app->askOpenPath = [path](const QString&) { return path; };
    EXPECT_TRUE(frame.executeCommand(ID_FILE_OPEN));
    ASSERT_EQ(frame.documents().size(), 2u);
    EXPECT_EQ(frame.activeDocument()->bytes(), "p");
    // An empty path is how the dialog says it was cancelled. The command still returns true,
    // because it was found and run, and the number of documents stays at two.
    app->askOpenPath = [](const QString&) { return QString(); };
    EXPECT_TRUE(frame.executeCommand(ID_FILE_OPEN));
    EXPECT_EQ(frame.documents().size(), 2u);
}

TEST_F(AppStart, OpenStartsInTheActiveDocumentsFolderElseTheLastOneElseTheDocuments)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    // writeFile() creates no folders, so both must exist before the files are written into them.
    QDir(dir.path()).mkpath("picked");
    QDir(dir.path()).mkpath("other");
    const QString picked = writeFile("picked/a.txt", "a");
    const QString other = writeFile("other/b.txt", "b");
    QString startedIn;
    QString answer;
    // Records the folder the dialog would start in and returns the current value of `answer`. Both
    // are held by reference, so each step below sets its answer before running the command.
    app->askOpenPath = [&](const QString& folder) {
        startedIn = folder;
        return answer;
    };
    EXPECT_TRUE(frame.executeCommand(ID_FILE_OPEN)); // cancelled
    // No document is open and nothing has been picked yet, which leaves the last fallback.
    EXPECT_EQ(startedIn, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    answer = picked;
    EXPECT_TRUE(frame.executeCommand(ID_FILE_OPEN));
    // Opened without the dialog: this makes other/ the active document's folder but not the folder
    // last picked from, a difference the last step relies on.
    frame.openDocumentFile(other);
    answer.clear();
    EXPECT_TRUE(frame.executeCommand(ID_FILE_OPEN));
    EXPECT_EQ(startedIn, QFileInfo(other).absolutePath());

    EXPECT_TRUE(frame.executeCommand(ID_FILE_NEW)); // active and without a folder
    EXPECT_TRUE(frame.executeCommand(ID_FILE_OPEN));
    // The new document has no folder, so the last one picked from counts. That is picked/,
    // although the dialog was last shown in other/: that showing was cancelled, and a cancel
    // remembers nothing.
    EXPECT_EQ(startedIn, QFileInfo(picked).absolutePath());
}

TEST_F(AppStart, AboutBoxLinksRunTheHelpCommands)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    QStringList urls;
    frame.openUrl = [&](const QString& url) { urls << url; };
    QString title;
    // Stands in for running the dialog modally. The link is followed while the dialog still
    // exists, and returning true ends it as accepted.
    frame.runDialog = [&](QDialog& dialog) {
        title = dialog.windowTitle();
        // The slot is called by name, so the test needs no access to the dialog's class. If the
        // name or the argument type no longer matched, the call would fail at run time and the URL
        // list below would stay empty.
        QMetaObject::invokeMethod(&dialog, "openCommand", Q_ARG(int, ID_HELP_FORUMS));
        return true;
    };
    EXPECT_TRUE(frame.executeCommand(ID_HELP_ABOUT));
    EXPECT_EQ(title, QStringLiteral("About Norvia"));
    // Exactly one URL, taken from the same text table the command uses, so the test holds whatever
    // address the table gives.
    EXPECT_EQ(urls, QStringList({QString::fromStdU16String(languageText("URL_FORUMS"))}));
}

TEST_F(AppStart, PanesHoldTheHelpViewAndTheCharacterInformationFedByTheEditor)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    frame.executeCommand(ID_VIEW_CHARINFO);
    frame.executeCommand(ID_HELP_HELP);
    ASSERT_NE(frame.charInfoPane(), nullptr);
    ASSERT_NE(frame.helpPane(), nullptr);
    auto* info = qobject_cast<CCharInfo*>(frame.charInfoPane()->widget());
    ASSERT_NE(info, nullptr);
    EXPECT_NE(qobject_cast<CHelpView*>(frame.helpPane()->widget()), nullptr);
    CharInfoListener* listener = app->documentWindows().environment().charInfoListener;
    ASSERT_NE(listener, nullptr);
    // The views share one environment that points to the pane as their listener. When the pane's
    // widget dies first, that pointer must be cleared, or the next caret move would call a deleted
    // object.
    delete frame.charInfoPane()->widget();
    EXPECT_EQ(app->documentWindows().environment().charInfoListener, nullptr);
}

TEST_F(AppStart, CharacterInformationShowsTheCharacterWhereTheCaretRestsAfterACommand)
{
    CCharInfo* info = nullptr;
    CNorviaView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAbcWithCharacterInformation(info, view));

    // Overwrite mode: the x replaces the a, and the caret rests on the b. The x under the
    // caret while the edit ran is no page of the pane's history.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent() delivers the key directly and returns when the edit is done, so the window need
    // not be active. The pane is brought up to date by the event processing that follows.
    QCoreApplication::sendEvent(view, &key);
    QCoreApplication::processEvents();
    // Typing x turns "abc" into "xbc" and moves the caret from position 0 to 1, which holds the b.
    EXPECT_EQ(info->history().current().page(), (PageRef{PageKind::CodePoint, 'b'}));
    for (const HistoryEntry& entry : info->history().entries())
        EXPECT_NE(entry.page(), (PageRef{PageKind::CodePoint, 'x'}));
}

/// The pane's page at each paint of a view's client area.
class PagesAtViewPaints : public QObject {
public:
    // Keeps a reference, so the pane must outlive this object.
    explicit PagesAtViewPaints(const CCharInfo& info) : info_(info) {}
    std::vector<PageRef> pages;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An event filter runs before the widget handles the event, so the page noted is the one
        // the pane shows as the painting starts.
        if (event->type() == QEvent::Paint)
            pages.push_back(info_.history().current().page());
        // False lets the paint go on; true would swallow it and the view would stay unpainted.
        return false;
    }

private:
    const CCharInfo& info_;
};

TEST_F(AppStart, CharacterInformationWritesItsPageOnceTheViewHasPaintedTheKeystroke)
{
    CCharInfo* info = nullptr;
    CNorviaView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAbcWithCharacterInformation(info, view));
    // The starting page has to be known, or an a seen at the first paint would not prove that the
    // pane waited.
    ASSERT_EQ(info->history().current().page(), (PageRef{PageKind::CodePoint, 'a'}));

    // The caret moves to the b: the view paints it there while the pane still shows the page
    // of the a (writing a page takes longer than the keystroke), then the pane moves on.
    PagesAtViewPaints paints(*info);
    // The view is a scroll area: its paint events go to the viewport, and a filter on the view
    // itself would not see them.
    view->viewport()->installEventFilter(&paints);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &right);
    // The paint may take more than one round of events to arrive. The loop stops at the first
    // paint and gives up after ten rounds, so a view that never paints fails the test without
    // hanging it.
    for (int round = 0; round < 10 && paints.pages.empty(); ++round)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_FALSE(paints.pages.empty());
    // The first paint is the one that matters; later paints may well see the new page.
    EXPECT_EQ(paints.pages.front(), (PageRef{PageKind::CodePoint, 'a'}));
    EXPECT_EQ(info->history().current().page(), (PageRef{PageKind::CodePoint, 'b'}));
}

TEST_F(AppStart, OpeningALargeFileShowsTheProgressOfItsLayout)
{
    QByteArray lines;
    // Each line holds a two-byte character, so the characters have to be cut from the bytes and
    // cannot be counted off by byte position.
    for (int i = 0; i < 20000; ++i)
        lines += "caf\xC3\xA9 line\n";
    const QString path = writeFile("large.txt", lines);
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    // Set on the running frame, after InitInstance, because the frame and its settings do not
    // exist earlier. It applies to documents opened from now on.
    frame.settings().defaultEditFormat = EditFormat::Text;
    CNorviaDoc* doc = nullptr;
    // Escape is offered while the file is read and cut, not once its layout has begun.
    const QStringList shown = progressTexts([&] { doc = frame.openDocumentFile(path); });
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.front().contains(QStringLiteral("Esc"))) << shown.front().toStdString();
    EXPECT_FALSE(shown.back().contains(QStringLiteral("Esc"))) << shown.back().toStdString();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->byteLength(), lines.size());
    CNorviaView* view = app->documentWindows().viewOf(frame.activeDocumentWindow());
    ASSERT_NE(view, nullptr);
    // 20000 line breaks give 20001 lines: the empty line after the last break counts too.
    EXPECT_EQ(view->tables().lineCount(), 20001);
}

TEST_F(AppStart, OpeningAFileInBinaryShowsTheProgressOfReadingAndCuttingIt)
{
    // Binary lays out nothing: what shows is the reading of the file and the cut of its
    // characters, which Escape would stop.
    QByteArray text;
    // Ten bytes and seven characters a line: c, a, f, a two-byte character, a space, a three-byte
    // character and the line break. The file has 2,000,000 bytes.
    for (int i = 0; i < 200000; ++i)
        text += "caf\xC3\xA9 \xE2\x82\xAC\n";
    const QString path = writeFile("large.txt", text);
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    frame.settings().defaultReadFormat = ReadFormat::Utf8;
    frame.settings().defaultEditFormat = EditFormat::Binary;
    CNorviaDoc* doc = nullptr;
    const QStringList shown = progressTexts([&] { doc = frame.openDocumentFile(path); });
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.front().contains(QStringLiteral("Esc"))) << shown.front().toStdString();
    ASSERT_NE(doc, nullptr);
    // Seven characters in each of 200000 lines, 1,400,000 in all. Counted as bytes it would be
    // 2,000,000, so the number shows that the file was read as UTF-8.
    EXPECT_EQ(doc->charCount(), 200000 * 7);
    CNorviaView* view = app->documentWindows().viewOf(frame.activeDocumentWindow());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->editFormat(), EditFormat::Binary);
}

/// Counts the paints of editor views while the active document holds the first screen of its
/// file only; `onFirst` runs at the first of them.
class FirstScreenPaints : public QObject {
public:
    // The filter sits on the application and not on a view, because the view to watch is created
    // inside openDocumentFile(), after this object.
    FirstScreenPaints(const CMainFrame& frame, std::function<void(QObject*)> onFirst) : frame_(frame), onFirst_(std::move(onFirst))
    {
        qApp->installEventFilter(this);
    }
    ~FirstScreenPaints() override { qApp->removeEventFilter(this); }
    // Paints seen so far, the first one included; zero after an opening means that the whole file
    // was laid out before anything was painted.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const CNorviaDoc* doc = frame_.activeDocument();
        // The order of the tests matters. count++ comes after the checks that this is a view's
        // paint, so other paints are not counted, and before onFirst_, so paints count even
        // without a callback. The count is raised before the callback runs, so a paint that the
        // callback causes cannot call it again.
        if (event->type() == QEvent::Paint && doc && doc->holdsFirstScreenOnly() && watched->parent() &&
            qobject_cast<CNorviaView*>(watched->parent()) && count++ == 0 && onFirst_)
            onFirst_(watched);
        return false;
    }

private:
    const CMainFrame& frame_;
    std::function<void(QObject*)> onFirst_;
};

/// A UTF-8 text of about 3 MB (four first screens), opened in Text.
QByteArray largeUtf8Text(int& lines)
{
    // `lines` is a result: it ends as the number of lines written, which callers need for the
    // expected line and character counts.
    QByteArray text;
    // The size is tied to the document's own constant, so the text stays larger than a first
    // screen if that constant changes.
    for (lines = 0; text.size() < 3 * static_cast<int>(CNorviaDoc::kFirstScreenBytes); ++lines)
        text += "caf\xC3\xA9 \xE2\x82\xAC line " + QByteArray::number(lines) + "\n";
    return text;
}

TEST_F(AppStart, ALargeFileShowsItsFirstScreenWhileTheWholeFileIsCutAndLaidOut)
{
    int lines = 0;
    const QByteArray text = largeUtf8Text(lines);
    const QString path = writeFile("large.txt", text);
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    frame.setFirstScreenFrom(1);
    frame.show();
    QCoreApplication::processEvents();
    // Characters to cut, in lines; bytes of one width, in rows.
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8, Text" : "code page, Binary");
        frame.settings().defaultReadFormat = utf8 ? ReadFormat::Utf8 : ReadFormat::Codepage;
        // In code page 1252 a character is one byte, so the second round has as many characters as
        // bytes.
        frame.settings().defaultReadFormatCodePage = 1252;
        frame.settings().defaultEditFormat = utf8 ? EditFormat::Text : EditFormat::Binary;
        // The panes tell nothing of a file that is still being read.
        QStringList panes;
        // Runs at the first paint of the first screen, inside openDocumentFile(). The object is
        // made anew for each round, so count and callback start fresh.
        FirstScreenPaints paints(frame, [&](QObject* viewport) {
            panes << QString::fromStdU16String(qobject_cast<CNorviaView*>(viewport->parent())->statusText())
                  << frame.positionPane()->text();
        });
        CNorviaDoc* doc = frame.openDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        EXPECT_GT(paints.count, 0);
        // Two empty strings also prove that the callback ran exactly once; without a paint the
        // list itself would be empty and the comparison would fail.
        EXPECT_EQ(panes, QStringList({QString(), QString()}));
        // The position pane is filled by the command update, so it needs one before its text can
        // be checked.
        frame.updateCommandUI();
        EXPECT_FALSE(frame.positionPane()->text().isEmpty());
        EXPECT_FALSE(doc->holdsFirstScreenOnly());
        EXPECT_EQ(doc->byteLength(), text.size());
        // Each line has one two-byte and one three-byte character, so it has 1 + 2 = 3 characters
        // fewer than bytes. As single bytes the two counts are equal.
        EXPECT_EQ(doc->charCount(), utf8 ? text.size() - 3 * lines : text.size());
        CNorviaView* view = app->documentWindows().viewOf(frame.activeDocumentWindow());
        ASSERT_NE(view, nullptr);
        // Text ends in a line break, hence one line more than was written. Binary has rows of a
        // fixed width, rounded up: with 16 columns, 33 bytes would give (33 + 15) / 16 = 3 rows.
        if (utf8)
            EXPECT_EQ(view->tables().lineCount(), lines + 1);
        else
            EXPECT_EQ(view->tables().rows, (text.size() + view->tables().columns - 1) / view->tables().columns);
        // Closed before the next round, because opening a file that is already open brings its
        // document forward and reads nothing again.
        EXPECT_TRUE(frame.closeDocument(doc));
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A file whose layout would not fit in the memory available opens nothing and says so; the
// documents open stay as they were.
TEST_F(AppStart, AFileWhoseLayoutWouldNotFitInMemoryOpensNothingAndSaysSo)
{
    const QString small = writeFile("small.txt", "abc");
    const QString path = writeFile("large.txt", QByteArray(3 << 20, 'x'));
    ASSERT_TRUE(app->InitInstance({small}));
    CMainFrame& frame = *app->mainFrame();
    frame.show();
    QCoreApplication::processEvents();
    frame.settings().defaultEditFormat = EditFormat::Utf8;
    // Puts the limit in place for one block and removes it in the destructor. The override holds
    // for the whole process, so a leftover would make later openings fail.
    struct LittleMemory {
        // The two terms make 65 MiB, 68157440 bytes, reported as available whatever the machine
        // really has.
        LittleMemory() { overrideAvailableMemory((std::size_t(64) << 20) + (std::size_t(1) << 20)); }
        ~LittleMemory() { overrideAvailableMemory(std::nullopt); }
    };
    CNorviaDoc* doc = nullptr;
    {
        const LittleMemory little;
        doc = frame.openDocumentFile(path);
    }
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(errors, QStringList({path}));
    // The document opened before must be the only one left: the refused file may not leave a
    // half-built document or an empty window behind.
    ASSERT_EQ(frame.documents().size(), 1u);
    EXPECT_EQ(frame.documents()[0]->bytes(), "abc");
    // Asked through the active window as well, to show that the view still belongs to small.txt.
    EXPECT_EQ(app->documentWindows().viewOf(frame.activeDocumentWindow())->document().bytes(), "abc");
}

TEST_F(AppStart, AFileLargerThanItsFirstScreenIsPaintedBeforeAPassOverItsText)
{
    // The edit formats that lay out a document in a pass over its text paint its first
    // screen first; those that take their units from the document's index lay out the
    // whole file as fast.
    struct Case {
        const char* name;
        ReadFormat readFormat;
        EditFormat editFormat;
        // Whether a paint is expected while the document still holds just its first screen.
        bool firstScreenFirst;
    };
    const Case cases[] = {
        {"UTF-8 in Text", ReadFormat::Utf8, EditFormat::Text, true},
        {"UTF-8 in Text with Markup", ReadFormat::Utf8, EditFormat::TextMarkup, true},
        {"Source Code in its automatic UTF-8 grid", ReadFormat::SourceCode, EditFormat::Automatic, true},
        {"a code page in the UTF-16 grid", ReadFormat::Codepage, EditFormat::Utf16, true},
        {"UTF-8 in its automatic UTF-8 grid", ReadFormat::Utf8, EditFormat::Automatic, false},
        {"a code page in Binary", ReadFormat::Codepage, EditFormat::Binary, false},
        {"UTF-16 in the UTF-32 grid", ReadFormat::Utf16, EditFormat::Utf32, false},
    };
    int lines = 0;
    const QByteArray text = largeUtf8Text(lines);
    const QString path = writeFile("large.txt", text);
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    frame.show();
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.settings().defaultReadFormat = c.readFormat;
        frame.settings().defaultReadFormatCodePage = 1252;
        frame.settings().defaultEditFormat = c.editFormat;
        // No callback: here the paints are just counted.
        FirstScreenPaints paints(frame, {});
        CNorviaDoc* doc = frame.openDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        // Compares two truth values, so it fails in both directions: a missing first screen where
        // one is due, and a needless one where the whole file is laid out as fast.
        EXPECT_EQ(paints.count > 0, c.firstScreenFirst);
        EXPECT_FALSE(doc->holdsFirstScreenOnly());
        EXPECT_EQ(doc->byteLength(), text.size());
        CNorviaView* view = app->documentWindows().viewOf(frame.activeDocumentWindow());
        ASSERT_NE(view, nullptr);
        // A second layout, built in one go from the finished document, is the measure for the one
        // on screen. A layout that kept something of the first screen would differ in its line
        // count, longest line or text sizes.
        ViewLayout whole;
        // Same document, edit format and font metrics as the view, so a difference can come only
        // from the way the layout was reached.
        ASSERT_TRUE(whole.build(*doc, view->editFormat(), &app->documentWindows().environment().metrics));
        const ViewLayout& shown = view->tables();
        EXPECT_EQ(shown.lineCount(), whole.lineCount());
        EXPECT_EQ(shown.longestLine, whole.longestLine);
        EXPECT_EQ(shown.maxUtf8Length, whole.maxUtf8Length);
        EXPECT_EQ(shown.utf8Bytes.size(), whole.utf8Bytes.size());
        EXPECT_EQ(shown.utf16Text.size(), whole.utf16Text.size());
        // Two empty layouts would agree in everything above; this rules them out.
        EXPECT_GT(shown.rows, 0);
        EXPECT_TRUE(frame.closeDocument(doc));
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AppStart, EscapeWhileTheFirstScreenShowsLeavesTheFileUnopened)
{
    int lines = 0;
    const QString path = writeFile("large.txt", largeUtf8Text(lines));
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    frame.settings().defaultReadFormat = ReadFormat::Utf8;
    frame.setFirstScreenFrom(1);
    frame.show();
    QCoreApplication::processEvents();
    // Escape is sent from within the first paint, so it arrives while the file is being opened,
    // with no timer and no dependence on the machine's speed.
    FirstScreenPaints paints(frame, [](QObject* viewport) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &escape);
    });
    EXPECT_EQ(frame.openDocumentFile(path), nullptr);
    // Makes sure that the first screen was painted and Escape was sent; otherwise a null result
    // could have another cause.
    EXPECT_GT(paints.count, 0);
    EXPECT_TRUE(frame.documents().empty());
    // The window that showed the first screen has to go along with the document.
    EXPECT_EQ(frame.activeDocumentWindow(), nullptr);
    // A cancel is the user's own choice and is not reported as a failure.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AppStart, PastingALargeTextShowsTheProgressOfItsLayout)
{
    const QString path = writeFile("small.txt", "ab\n");
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    frame.settings().defaultReadFormat = ReadFormat::Utf8;
    frame.settings().defaultEditFormat = EditFormat::Text;
    CNorviaDoc* doc = frame.openDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    QString pasted;
    for (int i = 0; i < 40000; ++i)
        pasted += QStringLiteral("caf\u00E9 \u20AC\n");
    // Filled before the measured action, so that the progress texts come from the paste alone.
    QGuiApplication::clipboard()->setText(pasted);
    // The bytes have changed when the views take them in: nothing can cancel that.
    expectProgressWithoutCancel([&] { frame.executeCommand(ID_EDIT_PASTE); });
    // The three characters of "ab\n" stay and 40000 lines of seven characters join them: 3 +
    // 280000. size() counts UTF-16 units, which equal characters here because none of them needs a
    // surrogate pair.
    EXPECT_EQ(doc->charCount(), 3 + pasted.size());
    CNorviaView* view = app->documentWindows().viewOf(frame.activeDocumentWindow());
    ASSERT_NE(view, nullptr);
    // 40000 pasted line breaks and the one in the file make 40001, plus the last line after them.
    EXPECT_EQ(view->tables().lineCount(), 40002);
}

TEST_F(AppStart, PositionPaneFollowsTheViewAtOnceWhenItScrolls)
{
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "line\n";
    const QString path = writeFile("long.txt", lines);
    ASSERT_TRUE(app->InitInstance({path}));
    CMainFrame& frame = *app->mainFrame();
    // A fixed size small enough for 2000 lines to need a scroll bar.
    frame.resize(800, 600);
    QCoreApplication::processEvents();
    auto* window = qobject_cast<CChildFrame*>(frame.activeDocumentWindow());
    ASSERT_NE(window, nullptr);
    frame.updateCommandUI();
    const QString before = frame.positionPane()->text();
    EXPECT_FALSE(before.isEmpty());
    QScrollBar* bar = window->pane(0)->verticalScrollBar();
    // Without a range to scroll, setValue() would change nothing and emit no signal, and the
    // comparison would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 0);
    // The signal of the scroll bar is handled inside this call. No command update and no event
    // processing comes between it and the checks, which is what "at once" means here.
    bar->setValue(bar->maximum());
    EXPECT_NE(frame.positionPane()->text(), before);
    EXPECT_EQ(frame.positionPane()->text(), QString::fromStdU16String(window->pane(0)->statusText()));
}

TEST_F(AppStart, CtrlAndTheWheelZoomEveryViewAndTheWheelAloneScrolls)
{
    QByteArray lines;
    for (int i = 0; i < 300; ++i)
        lines += "line\n";
    ASSERT_TRUE(app->InitInstance({writeFile("zoomed.txt", lines)}));
    CMainFrame& frame = *app->mainFrame();
    frame.resize(800, 600);
    // A second window on the same document, so that there are two views to lay out again.
    frame.executeCommand(ID_WINDOW_NEW);
    QCoreApplication::processEvents();
    auto* window = qobject_cast<CChildFrame*>(frame.activeDocumentWindow());
    ASSERT_NE(window, nullptr);
    CNorviaView* view = window->pane(0);
    const EditorMetrics& metrics = app->documentWindows().environment().metrics;
    const double points = metrics.editorFont().pointSizeF();
    const int lineHeight = metrics.lineHeight();
    // Sends one wheel event to the viewport; 120 units are one notch and positive values turn away
    // from the user.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    // A scroll bar's maximum grows with the height of the laid-out rows, so it tells whether a
    // view took in the new font. The windows come in the same order each time, so the values can
    // be compared by index.
    const auto scrollHeights = [&] {
        std::vector<int> heights;
        for (QWidget* w : frame.workspace().windows())
            if (auto* child = qobject_cast<CChildFrame*>(w))
                heights.push_back(child->pane(0)->verticalScrollBar()->maximum());
        return heights;
    };
    const std::vector<int> before = scrollHeights();
    // Both vectors are indexed below, which needs exactly two windows.
    ASSERT_EQ(before.size(), 2u);

    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points + 1);
    EXPECT_GT(metrics.lineHeight(), lineHeight);
    const std::vector<int> after = scrollHeights();
    EXPECT_GT(after[0], before[0]); // every view laid out its rows again, taller
    EXPECT_GT(after[1], before[1]);
    // Two notches back from points + 1 end at points - 1.
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points - 1);
    wheel(60, Qt::ControlModifier); // half a notch waits for the other half
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points - 1);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points);

    // Without Ctrl the same wheel leaves the font alone and moves the text.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points);
    EXPECT_GT(view->scrollPosition().y, 0);
    // Zooms away from the base size first, as the size is back at `points` by now and a reset
    // would have nothing to show.
    frame.executeCommand(ID_VIEW_ZOOMIN);
    EXPECT_TRUE(frame.executeCommand(ID_VIEW_ZOOMRESET));
    // The whole font is compared, not just its size: a reset returns to the configured editor
    // font.
    EXPECT_EQ(metrics.editorFont(), app->documentWindows().editorFont());
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points);
}

TEST_F(AppStart, TheEditorTypesUndoesAndFindsThroughTheMainWindow)
{
    const QString path = writeFile("typed.txt", "abc");
    ASSERT_TRUE(app->InitInstance({path}));
    CMainFrame& frame = *app->mainFrame();
    CNorviaDoc* doc = frame.activeDocument();
    ASSERT_NE(doc, nullptr);
    CNorviaView* view = app->documentWindows().viewOf(frame.activeDocumentWindow());
    ASSERT_NE(view, nullptr);
    frame.executeCommand(ID_FORMAT_EDIT_TEXT);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(view, &key);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->bytes(), "xbc"); // the program starts in overwrite mode
    frame.updateCommandUI();
    EXPECT_TRUE(frame.commandState(ID_EDIT_UNDO).enabled);
    EXPECT_TRUE(frame.executeCommand(ID_EDIT_UNDO));
    EXPECT_EQ(doc->bytes(), "abc");

    // The dialog does not exist until the command is first run, so finding it afterwards shows
    // that the command reached the find controller.
    EXPECT_EQ(app->findController()->findDialog(), nullptr);
    EXPECT_TRUE(frame.executeCommand(ID_EDIT_FIND));
    EXPECT_NE(app->findController()->findDialog(), nullptr);
}

// A shortcut pressed right after the keystroke that made its command possible runs it, with
// no idle update of the command bars between them.
TEST_F(AppStart, ShortcutsRunTheCommandsTheKeysBeforeThemMadePossible)
{
    CNorviaView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFocused(writeFile("keys.bin", "abc"), ID_FORMAT_EDIT_BINARY, view));
    CMainFrame& frame = *app->mainFrame();
    CNorviaDoc* doc = frame.activeDocument();
    QAction* undo = frame.commandBars().action(ID_EDIT_UNDO);
    // The starting point matters: Qt does not run the shortcut of a disabled action, so Ctrl+Z
    // works below only if the state is refreshed after the keystroke and before the shortcut.
    ASSERT_FALSE(undo->isEnabled());

    // The key replaces the first hex digit of the byte under the caret: a is 0x61, and 4 makes it
    // 0x41, an A.
    QTest::keyClick(view, Qt::Key_4); // the program starts in overwrite mode
    ASSERT_EQ(doc->bytes(), "Abc");
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc->bytes(), "abc");

    // Redo made possible by a change the bars have not seen yet.
    QTest::keyClick(view, Qt::Key_5);
    // Brings the bars up to date while there is nothing to redo, so that Redo is disabled in them
    // before the undo below.
    frame.updateCommandUI();
    // Undone on the stack directly, past the command, so the bars are not told and still show Redo
    // as disabled.
    doc->undoStack().undo();
    ASSERT_FALSE(frame.commandBars().action(ID_EDIT_REDO)->isEnabled());
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    // Redo brings back the 5 typed over the first digit: 0x61 becomes 0x51, a Q.
    EXPECT_EQ(doc->bytes(), "Qbc");

    // Cut needs a selection: the one Shift+Right has just made.
    ASSERT_FALSE(frame.commandBars().action(ID_EDIT_CUT)->isEnabled());
    // Home puts the caret back on the first byte, so Shift+Right selects exactly the Q that the
    // cut then removes.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(doc->bytes(), "bc");

    // A shortcut the user gave the command works the same way.
    frame.commandBars().setShortcuts(ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)});
    frame.updateCommandUI();
    // Empties the undo stack, and the update after it disables Undo in the bars again. Without
    // this the shortcut would find Undo enabled by the earlier edits.
    doc->undoStack().clear();
    frame.updateCommandUI();
    // The caret is on the b, 0x62; a 7 as first digit makes it 0x72, an r.
    QTest::keyClick(view, Qt::Key_7);
    ASSERT_EQ(doc->bytes(), "rc");
    QTest::keyClick(view, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(doc->bytes(), "bc");
}

TEST_F(AppStart, ZoomKeysZoomAndTypeNothingInTheHexColumn)
{
    CNorviaView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFocused(writeFile("zoom.bin", "abc"), ID_FORMAT_EDIT_BINARY, view));
    CMainFrame& frame = *app->mainFrame();
    CNorviaDoc* doc = frame.activeDocument();
    const EditorMetrics& metrics = app->documentWindows().environment().metrics;
    const double points = metrics.editorFont().pointSizeF();

    // A digit is input in the hex column: taken as typing, this 0 would turn the a, 0x61, into
    // 0x01. The byte check at the end would show it.
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier); // no zoom to reset
    // Both the equals key and the plus key zoom in, since on many keyboards plus is typed with
    // Shift on the equals key.
    QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points + 1);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points + 2);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points + 1);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(metrics.editorFont().pointSizeF(), points);
    EXPECT_EQ(doc->bytes(), "abc");
    // Bytes typed and typed back would pass the comparison above; the modified flag shows that
    // nothing was edited at all.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AppStart, FindShortcutRightAfterTheFirstCharacterOfAnEmptyDocumentOpensTheDialog)
{
    CNorviaView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFocused(writeFile("empty.txt", ""), ID_FORMAT_EDIT_TEXT, view));
    CMainFrame& frame = *app->mainFrame();
    // There is nothing to find in an empty document, so the command starts out disabled and the
    // first character has to enable it.
    ASSERT_FALSE(frame.commandBars().action(ID_EDIT_FIND)->isEnabled());
    QTest::keyClick(view, Qt::Key_A);
    ASSERT_EQ(frame.activeDocument()->bytes(), "a");
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(app->findController()->findDialog(), nullptr);
}

TEST_F(AppStart, TabOfTheDocumentSaysModifiedUntilUndoComesBackToTheSavedBytes)
{
    const QString path = writeFile("tab.txt", "abc");
    ASSERT_TRUE(app->InitInstance({path}));
    CMainFrame& frame = *app->mainFrame();
    QWidget* window = frame.activeDocumentWindow();
    CNorviaView* view = app->documentWindows().viewOf(window);
    ASSERT_NE(view, nullptr);
    frame.executeCommand(ID_FORMAT_EDIT_TEXT);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(view, &key);
    frame.updateCommandUI(); // as the idle update does
    // The star is added to the title when the command update runs, not at the keystroke.
    EXPECT_EQ(frame.workspace().title(window), QStringLiteral("tab.txt*"));
    EXPECT_TRUE(frame.executeCommand(ID_EDIT_UNDO));
    frame.updateCommandUI();
    // Undo returns to the bytes on disk, so the star goes away without a save.
    EXPECT_EQ(frame.workspace().title(window), QStringLiteral("tab.txt"));
}

TEST_F(AppStart, CaretPaneShowsThePlaceTheCodePointAndTheSelection)
{
    // a, e acute (2 bytes), line break, x, y, z
    const QString path = writeFile("caret.txt", "a\xC3\xA9\nxyz");
    ASSERT_TRUE(app->InitInstance({path}));
    CMainFrame& frame = *app->mainFrame();
    frame.executeCommand(ID_FORMAT_READ_UTF8);
    CNorviaDoc* doc = frame.activeDocument();
    // Six characters from seven bytes confirm that the file is now read as UTF-8. Their indexes
    // are a 0, e acute 1, line break 2, x 3, y 4, z 5; index 6 is the end.
    ASSERT_EQ(doc->charCount(), 6);
    struct Case {
        EditFormat editFormat;
        // Character indexes, whatever the edit format. Equal values mean no selection, and the
        // anchor may lie before or after the caret.
        int caret;
        int anchor;
        const char* shown;
    };
    // With caret 4 and anchor 1, e acute, the line break and x are selected: 3 characters, 2 + 1 +
    // 1 = 4 bytes. At the end, index 6, no code point is shown. The same kind of place has a
    // different offset in each grid: index 3 is byte 4 in UTF-8, while index 4 is unit 4 in
    // UTF-16. Selected bytes are those of the file, so a and e acute give 3 in UTF-32 as well.
    const Case cases[] = {
        {EditFormat::Text, 0, 0, "Ln 1, Col 1  U+0061"},
        {EditFormat::Text, 4, 1, "Ln 2, Col 2  U+0079  3 characters, 4 bytes selected"},
        {EditFormat::TextMarkup, 6, 6, "Ln 2, Col 4"},
        {EditFormat::Utf8, 1, 1, "Offset 00000001  U+00E9"},
        {EditFormat::Utf8, 3, 6, "Offset 00000004  U+0078  3 characters, 3 bytes selected"},
        {EditFormat::Utf16, 4, 4, "Offset 00000004  U+0079"},
        {EditFormat::Utf32, 2, 0, "Offset 00000002  U+000A  2 characters, 3 bytes selected"},
        {EditFormat::Binary, 5, 5, "Offset 00000005  U+007A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        frame.executeCommand(editCommandOf(c.editFormat));
        doc->setCaretChar(c.caret);
        doc->setAnchorChar(c.anchor);
        // Caret and anchor were set on the document directly; the pane takes them in at the
        // command update.
        frame.updateCommandUI();
        EXPECT_EQ(frame.caretPane()->text(), QString::fromUtf8(c.shown));
        // Asked relative to the frame, because the frame is never shown in this test and
        // isVisible() would be false for everything in it.
        EXPECT_TRUE(frame.caretPane()->isVisibleTo(&frame));
    }
}

// The values stand in the order in which a command is offered; the find controller comes after the
// frame and before the application.
enum class Owner {
    View,
    Document,
    Frame,
    Find,
    App
};

struct RouteCase {
    int id;
    Owner owner;
};

/// Which target of the chain (active view, document, main frame, application) first has
/// an entry for each command, with one document open in the real editor.
TEST_F(AppStart, CommandsReachTheirHandlersAlongTheChain)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame& frame = *app->mainFrame();
    // A document has to be open, or the chain would have neither a view nor a document at its
    // head.
    CNorviaDoc* doc = frame.newDocument();
    QWidget* window = frame.activeDocumentWindow();
    CCmdTarget* view = app->documentWindows().activeView(window);
    ASSERT_NE(view, nullptr);
    const RouteCase cases[] = {
        {ID_FILE_NEW, Owner::App},
        {ID_FILE_OPEN, Owner::App},
        {ID_FILE_CLOSE, Owner::Frame},
        {ID_FILE_SAVE, Owner::Frame},
        {ID_FILE_SAVEAS, Owner::Frame},
        {ID_FILE_CLEARMRU, Owner::App},
        {ID_FILE_EXIT, Owner::Frame},
        {ID_EDIT_UNDO, Owner::Document},
        {ID_EDIT_REDO, Owner::Document},
        {ID_EDIT_PREFERENCES, Owner::Frame},
        {ID_EDIT_CUT, Owner::View},
        {ID_EDIT_COPY, Owner::View},
        {ID_EDIT_PASTE, Owner::View},
        {ID_EDIT_DELETE, Owner::View},
        {ID_EDIT_SELECTALL, Owner::View},
        {ID_EDIT_SELECTNONE, Owner::View},
        {ID_EDIT_FIND, Owner::Find},
        {ID_EDIT_FINDNEXT, Owner::Find},
        {ID_EDIT_REPLACE, Owner::Find},
        {ID_EDIT_GOTO, Owner::Find},
        {ID_VIEW_CHARINFO, Owner::Frame},
        {ID_VIEW_USESKIN, Owner::Frame},
        {ID_VIEW_TOOLBARS, Owner::Frame},
        {XTP_ID_CUSTOMIZE, Owner::Frame},
        {ID_VIEW_STATUSBAR, Owner::Frame},
        {ID_FORMAT_READ_AUTOMATIC, Owner::Document},
        {ID_FORMAT_READ_SOURCECODE, Owner::Document},
        {ID_FORMAT_CONVERT_CODEPAGE, Owner::Document},
        {ID_FORMAT_CONVERT_SOURCECODE, Owner::Document},
        {ID_FORMAT_EDIT_AUTOMATIC, Owner::View},
        {ID_FORMAT_EDIT_UTF32, Owner::View},
        {ID_FORMAT_FONT, Owner::Frame},
        {ID_WINDOW_NEW, Owner::Frame},
        {ID_WINDOW_CASCADE, Owner::Frame},
        {ID_WINDOW_TILEHORZ, Owner::Frame},
        {ID_WINDOW_TILEVERT, Owner::Frame},
        {57653 /* ID_WINDOW_SPLIT */, Owner::View},
        {ID_NEXT_PANE, Owner::Frame},
        {ID_PREV_PANE, Owner::Frame},
        {ID_HELP_HELP, Owner::Frame},
        {ID_HELP_HOMEPAGE, Owner::Frame},
        {ID_HELP_FORUMS, Owner::Frame},
        {ID_HELP_ABOUT, Owner::App},
        {ID_FORMAT_DETECT, Owner::App},
    };
    for (const RouteCase& c : cases) {
        // Asks the targets in chain order and stops at the first with an entry, as routing does. A
        // command handled in two places therefore counts for the earlier one, and an entry added
        // to the view could take a command away from the frame.
        const Owner first = view->HandlesCommand(c.id)                    ? Owner::View
                            : doc->HandlesCommand(c.id)                   ? Owner::Document
                            : frame.HandlesCommand(c.id)                  ? Owner::Frame
                            : app->findController()->HandlesCommand(c.id) ? Owner::Find
                                                                          : Owner::App;
        EXPECT_EQ(first, c.owner) << c.id;
        // App is also what is left when no target has an entry, so the application is asked
        // itself; otherwise an id that nobody handles would pass as its command.
        if (c.owner == Owner::App) {
            EXPECT_TRUE(app->HandlesCommand(c.id)) << c.id;
        }
    }
    // Going along the chain: a Read Bytes As command changes the document, an edit format the view.
    EXPECT_TRUE(frame.executeCommand(ID_FORMAT_READ_UTF16));
    EXPECT_EQ(doc->readFormat(), ReadFormat::Utf16);
    EXPECT_TRUE(frame.executeCommand(ID_FORMAT_EDIT_BINARY));
    EXPECT_EQ(app->documentWindows().activeEditorView(window)->editFormat(), EditFormat::Binary);
    // The state is asked along the same chain and shows the new format as checked, as the menu
    // would.
    EXPECT_TRUE(frame.commandState(ID_FORMAT_EDIT_BINARY).checked);
}

} // namespace
} // namespace norvia

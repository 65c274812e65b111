// The main frame's bars: menus and toolbar translated from the language table, the status
// bar, command routing and update handlers, context menus.

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "frame/command_bars.h"
#include "frame/main_frame_fixture.h"
#include "language/language_table.h"

namespace norvia {
namespace {

using testing_support::MainFrameTest;

/// The captions of a menu, "|" for separators, "[title]" for submenus.
QStringList captions(const QMenu* menu)
{
    // The order of the tests matters: separators and submenus are listed even when hidden, while a
    // plain command has to be visible. A menu with New, a separator and a submenu Read As gives
    // "&New", "|", "[&Read As]".
    QStringList all;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            all << QStringLiteral("|");
        else if (action->menu())
            all << QStringLiteral("[%1]").arg(action->menu()->title());
        else if (action->isVisible())
            all << action->text();
    }
    return all;
}

using MainFrameBars = MainFrameTest;

TEST_F(MainFrameBars, FirstStartShowsMenusToolbarStatusBarWithOvrAndNoPane)
{
    const QStringList titles = [&] {
        QStringList t;
        for (QMenu* menu : frame->commandBars().menus())
            t << menu->title();
        return t;
    }();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "F&ormat", "&Window", "&Help"}));
    QToolBar* toolBar = frame->commandBars().standardToolBar();
    EXPECT_EQ(toolBar->windowTitle(), QStringLiteral("Standard"));
    EXPECT_FALSE(toolBar->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
    // The text follows the fake factory, whose overwrite member starts as true.
    EXPECT_EQ(frame->overwritePane()->text(), QStringLiteral("OVR"));
    EXPECT_TRUE(frame->findChildren<QDockWidget*>().isEmpty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Norvia"));
    EXPECT_TRUE(frame->documents().empty());
}

TEST_F(MainFrameBars, EditMenuReadsAsTheLanguageTableSaysWithSeparators)
{
    // Menus are taken by position, in the order the first test pins down: 0 is File, 1 is Edit and
    // 3 is Format.
    QMenu* edit = frame->commandBars().menus()[1];
    EXPECT_EQ(captions(edit), QStringList({"&Undo", "&Redo", "|", "Cu&t", "&Copy", "[Copy A&s]", "&Paste", "Paste &Hex Text", "F&ill Selection...", "&Delete", "|",
                                           "&Find...", "Find &Next", "Find Pre&vious", "Rep&lace", "&Go To...", "|",
                                           "Find Whole &Words", "Find Regular E&xpressions", "Find &Backwards", "|", "Chec&ksum...", "|",
                                           "Select &All",
                                           "Select N&one", "|", "Pr&eferences..."}));
    QAction* undo = frame->commandBars().action(ID_EDIT_UNDO);
    // The status tip has its own table entry with the suffix _LONG. The tool tip of Undo is the
    // plain word, without the ampersand that marks the access key in the caption.
    EXPECT_EQ(undo->statusTip(), QString::fromStdU16String(languageText("EDIT_UNDO_LONG")));
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(frame->commandBars().action(ID_VIEW_STATUSBAR)->toolTip(), QStringLiteral("Toggle Status Bar"));
}

TEST_F(MainFrameBars, FileAndFormatMenusHoldTheirItems)
{
    QMenu* file = frame->commandBars().menus()[0];
    // With no recent files the list's place is held by the item "Recent File"; the last test shows
    // it being replaced.
    EXPECT_EQ(captions(file), QStringList({"&New", "&Open...", "&Close", "&Save", "Save &As...", "&Reload", "|", "Recent File",
                                           "|", "Clear Recent &Files", "|", "E&xit"}));
    QMenu* format = frame->commandBars().menus()[3];
    EXPECT_EQ(captions(format), QStringList({"[&Read As]", "[&Convert Bytes To]", "[&Edit As]", "|",
                                             "&Detect Encoding...", "&Font..."}));
}

TEST_F(MainFrameBars, ACaptionThatIsNoKeyStaysAsItIs)
{
    // The loaded text has a single key, so FILE_OPEN finds no entry and its caption is the key
    // itself. The bars are built after the load because the frame's own bars were made with the
    // earlier table. The table is shared by the whole program, so it has to be put back before
    // other tests read captions.
    languageTable().loadLanguageText("FILE_NEW=&Neu\n");
    QMainWindow window;
    CommandBars bars(&window);
    EXPECT_EQ(bars.action(ID_FILE_NEW)->text(), QStringLiteral("&Neu"));
    EXPECT_EQ(bars.action(ID_FILE_OPEN)->text(), QStringLiteral("FILE_OPEN"));
    testing_support::ensureQtApplication(); // the built-in table again
}

TEST_F(MainFrameBars, ShortcutsAreTheDefaultsAndReachTheirActions)
{
    CommandBars& bars = frame->commandBars();
    EXPECT_EQ(bars.commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert)), ID_EDIT_COPY);
    EXPECT_EQ(bars.commandOfShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert)), ID_EDIT_PASTE);
    EXPECT_EQ(bars.commandOfShortcut(QKeySequence(Qt::Key_F6)), ID_NEXT_PANE);
    // Undo has two default shortcuts and Save As none, so callers must cope with a list of any
    // length.
    EXPECT_EQ(bars.shortcuts(ID_EDIT_UNDO).size(), 2);
    EXPECT_TRUE(bars.shortcuts(ID_FILE_SAVEAS).isEmpty());
}

TEST_F(MainFrameBars, CommandsRouteToViewDocumentFrameAndApplication)
{
    // The last stop of the route. It handles New itself, so the command is recorded here and no
    // document is made.
    struct App : CCmdTarget {
        App()
        {
            addCommand(ID_FILE_NEW, [this](int id) { received.push_back(id); });
        }
        std::vector<int> received;
    } app;
    frame->setApplicationTarget(&app);
    EXPECT_TRUE(frame->executeCommand(ID_FILE_NEW));
    EXPECT_EQ(app.received, std::vector<int>({ID_FILE_NEW}));

    CNorviaDoc* doc = frame->newDocument();
    // The reference points into the active window, so it is good only while that window lives.
    auto& view = testing_support::FakeWindowFactory::pane(frame->activeDocumentWindow());
    EXPECT_TRUE(frame->executeCommand(ID_EDIT_COPY)); // the view
    EXPECT_EQ(view.received, std::vector<int>({ID_EDIT_COPY}));
    EXPECT_TRUE(frame->executeCommand(ID_FORMAT_READ_UTF8)); // the document
    EXPECT_EQ(doc->readFormat(), ReadFormat::Utf8);
    EXPECT_TRUE(frame->executeCommand(ID_WINDOW_NEW)); // the frame
    // One window came from newDocument and the second from the command; both show the same
    // document.
    EXPECT_EQ(factory.created.size(), 2u);
    // app lives on this test's stack while the frame belongs to the fixture, so the frame must let
    // go of the pointer before the test returns.
    frame->setApplicationTarget(nullptr);
}

TEST_F(MainFrameBars, CommandsWithoutHandlerAreDisabledAndDoNotRun)
{
    // Being disabled and refusing to run go together: with no handler on the route, the state is
    // off and executeCommand answers false.
    EXPECT_FALSE(frame->commandState(ID_CHARINFO_PRINT).enabled);
    EXPECT_FALSE(frame->executeCommand(ID_CHARINFO_PRINT));
    // Document commands need a document.
    for (int id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVEAS, ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_NEXT_PANE}) {
        EXPECT_FALSE(frame->commandState(id).enabled) << id;
    }
    frame->newDocument();
    for (int id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVEAS, ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_NEXT_PANE}) {
        EXPECT_TRUE(frame->commandState(id).enabled) << id;
    }
    // Undo of a fresh document is disabled by the document's update handler.
    frame->updateCommandUI();
    // commandState asks the route directly, while the actions hold what the last updateCommandUI
    // put there. That is why the update comes before these two checks.
    EXPECT_FALSE(frame->commandBars().action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_TRUE(frame->commandBars().action(ID_FILE_SAVE)->isEnabled());
}

TEST_F(MainFrameBars, UpdateHandlersCheckSkinStatusBarAndFormats)
{
    frame->newDocument();
    frame->updateCommandUI();
    CommandBars& bars = frame->commandBars();
    EXPECT_TRUE(bars.action(ID_VIEW_USESKIN)->isChecked());
    EXPECT_TRUE(bars.action(ID_VIEW_STATUSBAR)->isChecked());
    EXPECT_TRUE(bars.action(ID_FORMAT_EDIT_AUTOMATIC)->isChecked());

    frame->executeCommand(ID_VIEW_USESKIN);
    frame->executeCommand(ID_VIEW_STATUSBAR);
    // The format command ends in the active fake view, whose update handler then checks UTF-16.
    // The checks below follow without a call to updateCommandUI, so executeCommand itself has to
    // refresh the actions.
    frame->executeCommand(ID_FORMAT_EDIT_UTF16);
    EXPECT_FALSE(frame->useSkin());
    EXPECT_FALSE(bars.action(ID_VIEW_USESKIN)->isChecked());
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(bars.action(ID_VIEW_STATUSBAR)->isChecked());
    EXPECT_TRUE(bars.action(ID_FORMAT_EDIT_UTF16)->isChecked());
    EXPECT_FALSE(bars.action(ID_FORMAT_EDIT_AUTOMATIC)->isChecked());
    EXPECT_NE(QApplication::palette().color(QPalette::Window), QColor(0xD6, 0xE4, 0xF5)); // the skin's colours went
    frame->executeCommand(ID_VIEW_USESKIN);
    // Switching the skin on again has to bring back the window colour, not just the check mark.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xD6, 0xE4, 0xF5));
}

TEST_F(MainFrameBars, StatusPanesFollowTheActiveViewAndTheOverwriteMode)
{
    EXPECT_TRUE(frame->positionPane()->text().isEmpty());
    EXPECT_TRUE(frame->caretPane()->text().isEmpty());
    const QString path = writeFile(QStringLiteral("five.bin"), "12345");
    CNorviaDoc* doc = frame->openDocumentFile(path);
    doc->setCaretChar(3);
    // Changing the member alone tells the frame nothing; the pane turns from OVR to INS when
    // updateCommandUI asks the factory again.
    factory.overwrite = false;
    frame->updateCommandUI();
    EXPECT_EQ(frame->positionPane()->text(), QStringLiteral("5 bytes"));
    EXPECT_EQ(frame->caretPane()->text(), QStringLiteral("caret 3"));
    EXPECT_EQ(frame->overwritePane()->text(), QStringLiteral("INS"));
}

TEST_F(MainFrameBars, HelpAddressesOpenInTheBrowser)
{
    frame->executeCommand(ID_HELP_HOMEPAGE);
    frame->executeCommand(ID_HELP_FORUMS);
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0], QString::fromStdU16String(languageText("URL_HOME")));
    EXPECT_EQ(urls[1], QString::fromStdU16String(languageText("URL_FORUMS")));
    EXPECT_TRUE(urls[0].startsWith(QStringLiteral("http")));
}

/// Chooses the `row`-th command item of the popup menu that is open when the timer fires.
void chooseInOpenMenu(int row)
{
    // Showing the menu blocks until a choice is made, so this must be called first. The timer then
    // fires inside the menu's own event loop, when the popup is already open.
    QTimer::singleShot(0, [row] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* target = nullptr;
        int seen = 0;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && seen++ == row)
                target = action;
        ASSERT_NE(target, nullptr);
        menu->setActiveAction(target);
        // Return triggers the active action. The event is sent straight to the menu, so the test
        // does not depend on keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
}

TEST_F(MainFrameBars, ContextMenuWithReturnFlagAnswersTheChosenIdWithoutRunningIt)
{
    frame->show();
    // Nothing is open, so Copy is disabled in the menu bar, yet the returning menu offers it.
    chooseInOpenMenu(2);
    // With the return flag the chosen id comes back and nothing runs, which is why a disabled
    // command can still be offered.
    const int chosen = frame->showContextMenu(frame.get(), IDR_POPUP_TEXT, 10, 10, true);
    EXPECT_EQ(chosen, ID_EDIT_COPY);

    frame->newDocument();
    auto& view = testing_support::FakeWindowFactory::pane(frame->activeDocumentWindow());
    chooseInOpenMenu(2);
    // Without the flag the command is run and the answer is 0, so the choice shows up in the
    // view's record instead.
    EXPECT_EQ(frame->showContextMenu(frame.get(), IDR_POPUP_TEXT, -1, -1, false), 0);
    EXPECT_EQ(view.received, std::vector<int>({ID_EDIT_COPY}));
    // An unknown menu id answers 0 without opening a popup, so no choice is queued for it; a
    // blocking menu would hang here.
    EXPECT_EQ(frame->showContextMenu(frame.get(), 4242, 0, 0, true), 0);
}

TEST_F(MainFrameBars, RecentFileListExpandsInTheFileMenu)
{
    recent.add(QStringLiteral("/one/a.txt"));
    recent.add(QStringLiteral("/two/b&c.txt"));
    QMenu* file = frame->commandBars().menus()[0];
    // The list is filled in when the menu is about to show, so emitting the signal does the work
    // of opening it.
    emit file->aboutToShow();
    const QStringList items = captions(file);
    // The newest file comes first, so b&c.txt, added last, is number 1. Its ampersand is doubled
    // because a single one would mark an access key and vanish from the caption.
    EXPECT_TRUE(items.contains(QStringLiteral("&1 /two/b&&c.txt")));
    EXPECT_TRUE(items.contains(QStringLiteral("&2 /one/a.txt")));
    EXPECT_FALSE(items.contains(QStringLiteral("Recent File")));
    recent.clear();
    emit file->aboutToShow();
    EXPECT_TRUE(captions(file).contains(QStringLiteral("Recent File")));
    // The placeholder is back after the list is cleared, but disabled, as there is no file for it
    // to open.
    EXPECT_FALSE(frame->commandBars().action(XTP_ID_FILE_MRU)->isEnabled());
}

} // namespace
} // namespace norvia

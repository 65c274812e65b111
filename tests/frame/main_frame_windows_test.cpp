// Tab groups, docking panes, dropped files and names handed over by a second start.

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "frame/command_bars.h"
#include "frame/main_frame_fixture.h"
#include "frame/tab_workspace.h"

namespace norvia {
namespace {

using MainFrameWindows = testing_support::MainFrameTest;

TEST_F(MainFrameWindows, TileMakesOneGroupPerDocumentAndCascadeOneGroup)
{
    for (int i = 0; i < 3; ++i)
        frame->newDocument();
    // Tiling and cascading move the windows between groups, so the active one is remembered by
    // pointer and must be the same after the rearranging.
    QWidget* active = frame->activeDocumentWindow();
    TabWorkspace& workspace = frame->workspace();
    frame->executeCommand(ID_WINDOW_TILEVERT);
    EXPECT_EQ(workspace.groupCount(), 3);
    EXPECT_EQ(workspace.orientation(), Qt::Horizontal); // side by side
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(workspace.group(i)->count(), 1);
    EXPECT_EQ(frame->activeDocumentWindow(), active);

    frame->executeCommand(ID_WINDOW_TILEHORZ);
    EXPECT_EQ(workspace.groupCount(), 3);
    EXPECT_EQ(workspace.orientation(), Qt::Vertical); // one above the other

    frame->executeCommand(ID_WINDOW_CASCADE);
    EXPECT_EQ(workspace.groupCount(), 1);
    EXPECT_EQ(workspace.group(0)->count(), 3);
    EXPECT_EQ(frame->activeDocumentWindow(), active);
}

TEST_F(MainFrameWindows, TileWithOneDocumentChangesNothingAndClosingEmptiesGroups)
{
    frame->newDocument();
    // A single document has nothing to be set beside, so the one group stays.
    frame->executeCommand(ID_WINDOW_TILEVERT);
    EXPECT_EQ(frame->workspace().groupCount(), 1);
    frame->newDocument();
    frame->executeCommand(ID_WINDOW_TILEVERT);
    ASSERT_EQ(frame->workspace().groupCount(), 2);
    // Closes the only tab of the active group. That group goes away with it, and the document in
    // the other group becomes the active one.
    frame->executeCommand(ID_FILE_CLOSE);
    EXPECT_EQ(frame->workspace().groupCount(), 1);
    EXPECT_NE(frame->activeDocumentWindow(), nullptr);
}

TEST_F(MainFrameWindows, TabsMoveIntoNewAndNeighbouringGroups)
{
    for (int i = 0; i < 3; ++i)
        frame->newDocument();
    TabWorkspace& workspace = frame->workspace();
    // A copy of the list in its first order, so `windows[1]` means the same window however the
    // tabs move later.
    const QList<QWidget*> windows = workspace.windows();
    // With a single group no direction is fixed yet, so a split either way is possible, but there
    // is no neighbour to move to.
    EXPECT_TRUE(workspace.canMoveToNewGroup(windows[1], Qt::Vertical));
    EXPECT_FALSE(workspace.canMoveToAdjacentGroup(windows[1], 1));

    // The new group comes after the old one: group 0 keeps windows 0 and 2, and group 1 holds
    // window 1 alone.
    ASSERT_TRUE(workspace.moveToNewGroup(windows[1], Qt::Horizontal));
    EXPECT_EQ(workspace.groupCount(), 2);
    EXPECT_EQ(workspace.orientation(), Qt::Horizontal);
    EXPECT_EQ(workspace.groupOf(windows[1]), 1);
    EXPECT_EQ(frame->activeDocumentWindow(), windows[1]);
    // The groups lie side by side now; a group below would need another direction.
    EXPECT_FALSE(workspace.canMoveToNewGroup(windows[0], Qt::Vertical));
    // A tab alone in its group cannot leave it for a new one.
    EXPECT_FALSE(workspace.canMoveToNewGroup(windows[1], Qt::Horizontal));

    EXPECT_FALSE(workspace.canMoveToAdjacentGroup(windows[1], 1));
    // The step is relative: -1 is the group before, 1 the group after.
    ASSERT_TRUE(workspace.moveToAdjacentGroup(windows[1], -1));
    EXPECT_EQ(workspace.groupCount(), 1); // the emptied group went away
    EXPECT_EQ(workspace.group(0)->count(), 3);
    EXPECT_EQ(frame->activeDocumentWindow(), windows[1]);
}

/// Drags the tab of `window` with the mouse to `to` (workspace coordinates) and drops it.
void dragTab(TabWorkspace& workspace, QWidget* window, QPoint to)
{
    QTabWidget* tabs = workspace.group(workspace.groupOf(window));
    QTabBar* bar = tabs->tabBar();
    const QPoint from = bar->tabRect(tabs->indexOf(window)).center();
    // Mouse events carry positions relative to the widget that gets them, so the target is turned
    // into tab bar coordinates. It may lie far outside the bar, as it does when a pressed mouse is
    // dragged away.
    const QPoint target = bar->mapFrom(&workspace, to);
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A move halfway comes before the one to the target, so the drag passes through a point in
    // between instead of jumping straight to its end.
    send(QEvent::MouseMove, (from + target) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    // For a release, Qt reports the buttons still held afterwards, hence none here although the
    // left one caused the event.
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
    // Lets anything the drop has queued run before the caller looks at the groups.
    QCoreApplication::processEvents();
}

TEST_F(MainFrameWindows, DraggedTabsMoveToTheGroupOrTheEdgeTheyAreDroppedOn)
{
    // Tab rectangles and group areas depend on the layout, so the frame gets a fixed size and is
    // shown before any position is taken.
    frame->resize(1000, 800);
    frame->show();
    for (int i = 0; i < 4; ++i)
        frame->newDocument();
    TabWorkspace& workspace = frame->workspace();
    const QList<QWidget*> windows = workspace.windows();
    const QPoint middle = workspace.rect().center();
    // The edge points lie 5 pixels inside the workspace, close enough to count as a drop on the
    // edge.
    const QPoint rightEdge(workspace.width() - 5, middle.y());
    const QPoint bottomEdge(middle.x(), workspace.height() - 5);

    // Dropped in its own group's middle: nothing moves.
    dragTab(workspace, windows[1], middle);
    EXPECT_EQ(workspace.groupCount(), 1);

    // Splits off a group on the right: windows 0, 2 and 3 stay in group 0, and window 1 becomes
    // group 1.
    dragTab(workspace, windows[1], rightEdge);
    ASSERT_EQ(workspace.groupCount(), 2);
    EXPECT_EQ(workspace.orientation(), Qt::Horizontal);
    EXPECT_EQ(workspace.groupOf(windows[1]), 1);
    EXPECT_EQ(frame->activeDocumentWindow(), windows[1]);

    // Onto the other group's area.
    dragTab(workspace, windows[2], workspace.group(1)->geometry().center());
    EXPECT_EQ(workspace.groupOf(windows[2]), 1);
    EXPECT_EQ(workspace.group(1)->count(), 2);
    EXPECT_EQ(frame->activeDocumentWindow(), windows[2]);

    // The left edge: a new first group. The bottom edge lies across the groups: nothing moves.
    dragTab(workspace, windows[3], QPoint(5, middle.y()));
    // The groups now hold window 3, window 0, and windows 1 and 2, in that order. This is why
    // window 0 is found in group 1 below, without having moved itself.
    ASSERT_EQ(workspace.groupCount(), 3);
    EXPECT_EQ(workspace.groupOf(windows[3]), 0);
    dragTab(workspace, windows[0], bottomEdge);
    EXPECT_EQ(workspace.groupCount(), 3);
    EXPECT_EQ(workspace.groupOf(windows[0]), 1);

    // The last tab of a group leaves it for another; its emptied group goes.
    dragTab(workspace, windows[3], workspace.group(1)->geometry().center());
    // Window 3 was dropped on group 1, but its own group 0 vanished, so the target moved down to
    // index 0.
    EXPECT_EQ(workspace.groupCount(), 2);
    EXPECT_EQ(workspace.groupOf(windows[3]), 0);

    // Back in one group the direction is free again, so the bottom edge that was refused before
    // now makes a group below.
    workspace.cascade();
    dragTab(workspace, windows[0], bottomEdge);
    ASSERT_EQ(workspace.groupCount(), 2);
    EXPECT_EQ(workspace.orientation(), Qt::Vertical);
    EXPECT_EQ(workspace.groupOf(windows[0]), 1);
}

TEST_F(MainFrameWindows, TabContextMenuOffersTheGroupMovesThatCanBeMade)
{
    frame->show();
    frame->newDocument();
    frame->newDocument();
    QTabBar* bar = frame->workspace().group(0)->tabBar();
    QStringList items;
    // Queued before the menu is asked for, because the request below returns only after the menu
    // has closed. The timer fires while the menu is open, reads its entries and closes it. A
    // failed ASSERT in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text() + (action->isEnabled() ? "" : " (off)");
        menu->close();
    });
    // Asks for the menu on the first tab while the second is active; the last check shows that
    // this also makes the first tab's window active.
    emit bar->customContextMenuRequested(bar->tabRect(0).center());
    // Two tabs in one group can be split either way, but with no second group both moves to a
    // neighbour are disabled.
    EXPECT_EQ(items, QStringList({"New &Horizontal Tab Group", "New &Vertical Tab Group",
                                  "Move to &Next Tab Group (off)", "Move to &Previous Tab Group (off)"}));
    EXPECT_EQ(frame->activeDocumentWindow(), frame->workspace().windows()[0]);
}

TEST_F(MainFrameWindows, NewDocumentGoesIntoTheActiveGroup)
{
    frame->newDocument();
    frame->newDocument();
    frame->executeCommand(ID_WINDOW_TILEVERT);
    // The active group, not the newest or last one, decides: with the first window active, the
    // third document joins group 0.
    frame->workspace().setActiveWindow(frame->workspace().windows()[0]);
    frame->newDocument();
    EXPECT_EQ(frame->workspace().group(0)->count(), 2);
}

TEST_F(MainFrameWindows, WindowMenuListsTheWindowsWithTheActiveOneCheckedAndActivatesTheChosen)
{
    frame->newDocument();
    frame->newDocument();
    // The Window menu is found by its position, so a menu added before it would shift this index.
    QMenu* windowMenu = frame->commandBars().menus()[4];
    // Emitting the signal by hand makes the menu fill its list without being shown.
    emit windowMenu->aboutToShow();
    QList<QAction*> listed;
    for (QAction* action : windowMenu->actions())
        if (action->text().startsWith(QLatin1Char('&')) && action->isCheckable())
            listed << action;
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0]->text(), QStringLiteral("&1 Untitled1"));
    EXPECT_FALSE(listed[0]->isChecked());
    EXPECT_TRUE(listed[1]->isChecked());
    listed[0]->trigger();
    EXPECT_EQ(frame->activeDocumentWindow(), frame->workspace().windows()[0]);
    emit windowMenu->aboutToShow(); // the list is made anew, not added to
    int count = 0;
    // Counts by the same marks as above; a list that was added to would give 4.
    for (QAction* action : windowMenu->actions())
        count += action->isCheckable() && action->text().startsWith(QLatin1Char('&')) ? 1 : 0;
    EXPECT_EQ(count, 2);
}

TEST_F(MainFrameWindows, NextAndPreviousPaneGoToTheWindowsPanes)
{
    frame->newDocument();
    // An unchecked cast: it holds only as long as the fixture's factory makes the frame's windows.
    auto* window = static_cast<testing_support::FakeWindow*>(frame->activeDocumentWindow());
    frame->executeCommand(ID_NEXT_PANE);
    EXPECT_EQ(window->activePane, 1);
    frame->executeCommand(ID_PREV_PANE);
    EXPECT_EQ(window->activePane, 0);
}

TEST_F(MainFrameWindows, CharacterInformationPaneIsCreatedOnceDockedRight)
{
    frame->show();
    frame->executeCommand(ID_VIEW_CHARINFO);
    QDockWidget* pane = frame->charInfoPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Character Information"));
    EXPECT_EQ(frame->dockWidgetArea(pane), Qt::RightDockWidgetArea);
    EXPECT_FALSE(pane->isHidden());
    // A hidden pane still exists, so the command has to show the same object again. The pointer
    // check and the count of one dock widget both guard against a second pane.
    pane->hide();
    frame->executeCommand(ID_VIEW_CHARINFO);
    EXPECT_EQ(frame->charInfoPane(), pane);
    EXPECT_FALSE(pane->isHidden());
    EXPECT_EQ(frame->findChildren<QDockWidget*>().size(), 1);
}

TEST_F(MainFrameWindows, HelpPaneAndCharacterPaneShareOnePlaceAsTabs)
{
    int made = 0;
    // Set before the first pane command, so that both panes get their content from here. The pane
    // id goes into the object name, which lets the test tell whose content it finds.
    frame->paneContentFactory = [&](int paneId, QWidget* parent) {
        ++made;
        auto* content = new QWidget(parent);
        content->setObjectName(QStringLiteral("content%1").arg(paneId));
        return content;
    };
    frame->show();
    frame->executeCommand(ID_HELP_HELP);
    frame->executeCommand(ID_VIEW_CHARINFO);
    ASSERT_NE(frame->helpPane(), nullptr);
    EXPECT_EQ(frame->helpPane()->windowTitle(), QStringLiteral("Help"));
    // Qt lists only the other panes sharing the place, not the one asked about, so one entry means
    // two tabs.
    EXPECT_EQ(frame->tabifiedDockWidgets(frame->helpPane()), QList<QDockWidget*>({frame->charInfoPane()}));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(frame->charInfoPane()->widget()->objectName(), QStringLiteral("content147"));
}

TEST_F(MainFrameWindows, OpenPanesComeBackAtTheNextStartAndClosedOnesDoNot)
{
    frame->show();
    frame->executeCommand(ID_HELP_HELP);
    frame->executeCommand(ID_VIEW_CHARINFO);
    // Hidden before the close, so only the character pane counts as open when the frame goes.
    frame->helpPane()->hide();
    frame->close();
    // The new frame reads the same settings file, which is how the open panes carry over.
    makeFrame();
    EXPECT_EQ(frame->charInfoPane(), nullptr); // not before the window shows
    frame->show();
    ASSERT_NE(frame->charInfoPane(), nullptr);
    EXPECT_FALSE(frame->charInfoPane()->isHidden());
    EXPECT_EQ(frame->dockWidgetArea(frame->charInfoPane()), Qt::RightDockWidgetArea);
    // A pane that was closed is not even created at the next start, rather than created and
    // hidden.
    EXPECT_EQ(frame->helpPane(), nullptr);
}

void dropFiles(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    // The enter event goes first, as in a real drag. Both events are delivered before `sendEvent`
    // returns, so `data` can live on the stack.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

TEST_F(MainFrameWindows, DroppedFilesOpenUnlessAModalDialogIsOpen)
{
    const QStringList files = {writeFile("1.txt", "1"), writeFile("2.txt", "2"), writeFile("3.txt", "3")};
    frame->show();
    {
        // Shown with `show` and not `exec`, so the test runs on while the dialog is open. The
        // block ends its life, and the same drop is then accepted.
        QDialog modal(frame.get());
        modal.setModal(true);
        modal.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &modal);
        dropFiles(frame.get(), files);
        EXPECT_TRUE(frame->documents().empty());
    }
    dropFiles(frame.get(), files);
    EXPECT_EQ(frame->documents().size(), 3u);
}

TEST_F(MainFrameWindows, HandedOverNameOpensOnlyForTypeZero)
{
    const QString path = writeFile("handed.txt", "x");
    EXPECT_FALSE(frame->handOff(1, path));
    EXPECT_TRUE(frame->documents().empty());
    EXPECT_TRUE(frame->handOff(0, path));
    EXPECT_EQ(frame->documents().size(), 1u);
    EXPECT_FALSE(frame->handOff(0, dir.filePath("missing folder/missing.txt")));
    // One error in all: the missing file was reported, while the name refused for its type 1 was
    // turned down without a message.
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
} // namespace norvia

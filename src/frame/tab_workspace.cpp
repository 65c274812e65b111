/*
 * Lays out document windows as tabs in one or more groups and moves them between groups by menu,
 * mouse drag, cascade or tile. Moves go through moveToGroup and emptied groups are then deleted,
 * so a group index or pointer taken before a move may not hold after it. The shared state is
 * active_, which setActiveWindow changes and announces; the moving code clears it first so that
 * the signal goes out even for a window that was already active. One group remains at all times,
 * and activeGroup and shareEqually rely on that.
 */
#include "frame/tab_workspace.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include "language/language_table.h"

namespace norvia {

TabWorkspace::TabWorkspace(QWidget* parent) : QSplitter(parent)
{
    setChildrenCollapsible(false);
    addGroup();
}

QTabWidget* TabWorkspace::addGroup(int index)
{
    auto* tabs = new QTabWidget(this);
    tabs->tabBar()->installEventFilter(this);
    tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs->tabBar(), &QWidget::customContextMenuRequested, this,
            [this, tabs](const QPoint& at) { showTabMenu(tabs, at); });
    tabs->setDocumentMode(true);
    tabs->setTabsClosable(true);
    tabs->setMovable(true);
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        // A page change in a background group leaves the active window as it is.
        QWidget* window = tabs->widget(index);
        if (window && (!active_ || groupOf(active_) == indexOf(tabs)))
            setActiveWindow(window);
    });
    // Clicking the page already in front in a background group causes no currentChanged, and that
    // signal is ignored for background groups anyway, so this is what activates the window. A
    // click beside the tabs gives -1, for which widget() is null.
    connect(tabs, &QTabWidget::tabBarClicked, this, [this, tabs](int index) {
        if (QWidget* window = tabs->widget(index))
            setActiveWindow(window);
    });
    connect(tabs, &QTabWidget::tabCloseRequested, this, [this, tabs](int index) {
        if (QWidget* window = tabs->widget(index))
            emit closeRequested(window);
    });
    insertWidget(index, tabs);
    return tabs;
}

void TabWorkspace::showTabMenu(QTabWidget* tabs, const QPoint& at)
{
    QWidget* window = tabs->widget(tabs->tabBar()->tabAt(at));
    if (!window)
        return;
    setActiveWindow(window);
    QMenu menu(this);
    const auto add = [&](const char* key, bool enabled, auto run) {
        QAction* item = menu.addAction(QString::fromStdU16String(languageText(key)));
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, this, run);
    };
    // The orientation is the direction in which the splitter lines up its groups, so this entry
    // passes Qt::Vertical and the new group lands below.
    add("TABGROUP_NEWHORZ", canMoveToNewGroup(window, Qt::Vertical),
        [this, window] { moveToNewGroup(window, Qt::Vertical); });
    add("TABGROUP_NEWVERT", canMoveToNewGroup(window, Qt::Horizontal),
        [this, window] { moveToNewGroup(window, Qt::Horizontal); });
    menu.addSeparator();
    add("TABGROUP_MOVENEXT", canMoveToAdjacentGroup(window, 1), [this, window] { moveToAdjacentGroup(window, 1); });
    add("TABGROUP_MOVEPREV", canMoveToAdjacentGroup(window, -1), [this, window] { moveToAdjacentGroup(window, -1); });
    menu.exec(tabs->tabBar()->mapToGlobal(at));
}

bool TabWorkspace::canMoveToNewGroup(QWidget* window, Qt::Orientation orientation) const
{
    const int g = groupOf(window);
    // Moving an only tab would just rebuild the same layout. A single group can still turn either
    // way, while several have already fixed the direction.
    return g >= 0 && group(g)->count() > 1 && (count() == 1 || this->orientation() == orientation);
}

bool TabWorkspace::moveToNewGroup(QWidget* window, Qt::Orientation orientation)
{
    if (!canMoveToNewGroup(window, orientation))
        return false;
    moveToNewGroupAt(window, orientation, groupOf(window) + 1);
    return true;
}

void TabWorkspace::moveToNewGroupAt(QWidget* window, Qt::Orientation orientation, int index)
{
    setOrientation(orientation);
    // The index is counted before an emptied source group goes. With single-tab groups A, B and C,
    // dropping A at the right edge inserts at 3 and then deletes group 0, leaving B, C, A. The
    // sizes are set last, once the number of groups is final.
    moveIntoGroup(window, addGroup(index));
    shareEqually();
}

void TabWorkspace::moveIntoGroup(QWidget* window, QTabWidget* target)
{
    moveToGroup(window, target);
    removeEmptyGroups();
    // setActiveWindow stays silent for the window that is already active; clearing active_ makes
    // it announce the window after the move.
    active_ = nullptr;
    setActiveWindow(window);
}

bool TabWorkspace::dropWindow(QWidget* window, QPoint point)
{
    const int source = groupOf(window);
    if (source < 0 || !rect().contains(point))
        return false;
    // The edges first: with one group, its area is the whole workspace.
    const int edgeX = width() / 5;
    const int edgeY = height() / 5;
    Qt::Orientation edge = Qt::Horizontal;
    bool atEdge = true;
    bool after = true;
    // In a workspace 1000 wide, x below 200 is the left edge and x from 800 the right one. These
    // are tested first, so a corner counts as left or right and is refused while several groups
    // are stacked vertically.
    if (point.x() < edgeX || point.x() >= width() - edgeX) {
        after = point.x() >= edgeX;
    } else if (point.y() < edgeY || point.y() >= height() - edgeY) {
        edge = Qt::Vertical;
        after = point.y() >= edgeY;
    } else {
        atEdge = false;
    }
    if (atEdge) {
        // A window alone in the only group has nowhere to go.
        if ((count() > 1 && orientation() != edge) || (count() == 1 && group(source)->count() == 1))
            return false;
        moveToNewGroupAt(window, edge, after ? count() : 0);
        return true;
    }
    for (int i = 0; i < count(); ++i) {
        if (i != source && group(i)->geometry().contains(point)) {
            moveIntoGroup(window, group(i));
            return true;
        }
    }
    return false;
}

bool TabWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    auto* bar = qobject_cast<QTabBar*>(watched);
    if (!bar || !bar->parentWidget())
        return QSplitter::eventFilter(watched, event);
    const auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press beside the tabs gives index -1 and so clears dragged_.
        if (tabs && mouse->button() == Qt::LeftButton)
            dragged_ = tabs->widget(bar->tabAt(mouse->position().toPoint()));
        break;
    }
    case QEvent::MouseMove:
        // Outside its bar the tab leaves its group where the button is released.
        if (dragged_) {
            if (bar->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                bar->unsetCursor();
            else
                bar->setCursor(Qt::DragMoveCursor);
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragged_ || mouse->button() != Qt::LeftButton)
            break;
        bar->unsetCursor();
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        // The filter sees the release before the tab bar does, and the drop may delete the group
        // that owns the bar, so the move is queued. The QPointer covers a window deleted before
        // the call runs.
        const QPointer<QWidget> window = dragged_;
        dragged_ = nullptr;
        if (!bar->rect().contains(mouse->position().toPoint())) {
            // Once the tab bar has ended its own drag of the tab.
            QMetaObject::invokeMethod(
                this,
                [this, window, at] {
                    if (window)
                        dropWindow(window, at);
                },
                Qt::QueuedConnection);
        }
        break;
    }
    default: break;
    }
    return QSplitter::eventFilter(watched, event);
}

bool TabWorkspace::canMoveToAdjacentGroup(QWidget* window, int step) const
{
    const int g = groupOf(window);
    return g >= 0 && g + step >= 0 && g + step < count();
}

bool TabWorkspace::moveToAdjacentGroup(QWidget* window, int step)
{
    if (!canMoveToAdjacentGroup(window, step))
        return false;
    moveIntoGroup(window, group(groupOf(window) + step));
    return true;
}

// Null for an index outside the splitter, such as the -1 of groupOf.
QTabWidget* TabWorkspace::group(int index) const { return qobject_cast<QTabWidget*>(widget(index)); }

int TabWorkspace::groupOf(QWidget* window) const
{
    for (int i = 0; i < count(); ++i)
        if (group(i)->indexOf(window) >= 0)
            return i;
    return -1;
}

QTabWidget* TabWorkspace::activeGroup() const
{
    const int index = active_ ? groupOf(active_) : -1;
    return group(index >= 0 ? index : 0);
}

void TabWorkspace::addWindow(QWidget* window, const QString& title)
{
    QTabWidget* tabs = activeGroup();
    // The first tab of an empty group becomes current at once, so activeWindowChanged can go out
    // from inside addTab, before the tooltip is set.
    const int index = tabs->addTab(window, title);
    tabs->setTabToolTip(index, title);
    setActiveWindow(window);
}

void TabWorkspace::removeWindow(QWidget* window)
{
    const int g = groupOf(window);
    if (g < 0)
        return;
    QTabWidget* tabs = group(g);
    const bool wasActive = window == active_;
    tabs->removeTab(tabs->indexOf(window));
    // removeTab leaves the window a child of the group's page stack; without this,
    // removeEmptyGroups would delete it along with an emptied group.
    window->setParent(nullptr);
    if (wasActive)
        active_ = nullptr;
    removeEmptyGroups();
    if (wasActive) {
        // If the group was deleted, g now names the one that followed it. When the last of three
        // groups goes, min(2, 1) picks the new last one.
        QTabWidget* next = group(std::min(g, count() - 1));
        if (next->count() == 0) {
            for (int i = 0; i < count() && next->count() == 0; ++i)
                next = group(i);
        }
        setActiveWindow(next->currentWidget());
    }
}

void TabWorkspace::setTitle(QWidget* window, const QString& title)
{
    const int g = groupOf(window);
    if (g < 0)
        return;
    QTabWidget* tabs = group(g);
    const int index = tabs->indexOf(window);
    tabs->setTabText(index, title);
    tabs->setTabToolTip(index, title);
}

QString TabWorkspace::title(QWidget* window) const
{
    const int g = groupOf(window);
    return g < 0 ? QString() : group(g)->tabText(group(g)->indexOf(window));
}

QList<QWidget*> TabWorkspace::windows() const
{
    QList<QWidget*> all;
    for (int i = 0; i < count(); ++i)
        for (int t = 0; t < group(i)->count(); ++t)
            all.append(group(i)->widget(t));
    return all;
}

void TabWorkspace::setActiveWindow(QWidget* window)
{
    if (window) {
        const int g = groupOf(window);
        if (g < 0)
            return;
        // This can re-enter through currentChanged and set active_ there; the comparison below
        // then prevents a second signal.
        group(g)->setCurrentWidget(window);
    }
    if (active_ == window)
        return;
    active_ = window;
    emit activeWindowChanged(window);
}

void TabWorkspace::moveToGroup(QWidget* window, QTabWidget* target)
{
    // The window must already be in a group, or source is null. The callers check this or take the
    // window from windows().
    QTabWidget* source = group(groupOf(window));
    if (source == target)
        return;
    const int index = source->indexOf(window);
    const QString text = source->tabText(index);
    source->removeTab(index);
    const int added = target->addTab(window, text);
    target->setTabToolTip(added, text);
}

void TabWorkspace::shareEqually()
{
    const int total = orientation() == Qt::Horizontal ? width() : height();
    // setSizes treats the values as weights, so the lost remainder does not matter: 1000 for three
    // groups gives 333 each.
    setSizes(QList<int>(count(), std::max(1, total / count())));
}

void TabWorkspace::removeEmptyGroups()
{
    // Going backwards keeps the remaining indexes valid, and deleting at once keeps count() right
    // for the code that follows.
    for (int i = count() - 1; i >= 0 && count() > 1; --i) {
        if (group(i)->count() == 0)
            delete group(i);
    }
}

void TabWorkspace::cascade()
{
    QPointer<QWidget> keep = active_;
    QTabWidget* first = group(0);
    // windows() returns a separate list, so moving tabs does not disturb the loop.
    for (QWidget* window : windows())
        moveToGroup(window, first);
    removeEmptyGroups();
    active_ = nullptr;
    setActiveWindow(keep);
}

void TabWorkspace::tile(Qt::Orientation orientation)
{
    const QList<QWidget*> all = windows();
    if (all.size() < 2)
        return;
    QPointer<QWidget> keep = active_;
    setOrientation(orientation);
    // Groups beyond the first are made as needed; the first keeps the first window.
    for (int i = 0; i < all.size(); ++i) {
        QTabWidget* target = i < count() ? group(i) : addGroup();
        moveToGroup(all[i], target);
    }
    removeEmptyGroups();
    shareEqually();
    active_ = nullptr;
    setActiveWindow(keep);
}

} // namespace norvia

#pragma once

#include <QList>
#include <QPointer>
#include <QSplitter>

class QTabWidget;

namespace norvia {

/// The tabbed document area: a splitter of tab groups, each a QTabWidget whose tabs are
/// document windows. There is always at least one group; empty groups other than the last
/// one are removed. A tab's caption and tooltip are the full title of its window.
///
/// A tab dragged with the mouse out of its tab bar moves its window where it is dropped
/// (see dropWindow); inside its bar it only changes its place among the tabs.
class TabWorkspace : public QSplitter {
    Q_OBJECT
public:
    explicit TabWorkspace(QWidget* parent = nullptr);

    /// Adds `window` as a tab of the active group and makes it active.
    void addWindow(QWidget* window, const QString& title);
    /// Takes `window` out of its group (the caller deletes it).
    void removeWindow(QWidget* window);
    void setTitle(QWidget* window, const QString& title);
    QString title(QWidget* window) const;

    /// Every window, group by group, tab by tab.
    QList<QWidget*> windows() const;
    QWidget* activeWindow() const { return active_; }
    void setActiveWindow(QWidget* window);

    int groupCount() const { return count(); }
    QTabWidget* group(int index) const;
    /// The group that holds `window`, or -1.
    int groupOf(QWidget* window) const;

    /// Every tab into the first group, in their present order.
    void cascade();
    /// One group per window, the groups above one another (Qt::Vertical) or side by side
    /// (Qt::Horizontal) with equal shares. Does nothing with fewer than two windows.
    void tile(Qt::Orientation orientation);

    /// Whether `window` can leave its group for a new one placed beside it (Qt::Horizontal)
    /// or below it (Qt::Vertical): its group holds another tab, and the groups already lie
    /// in that direction when there are several.
    bool canMoveToNewGroup(QWidget* window, Qt::Orientation orientation) const;
    bool moveToNewGroup(QWidget* window, Qt::Orientation orientation);
    /// Whether there is a group `step` places after (1) or before (-1) that of `window`.
    bool canMoveToAdjacentGroup(QWidget* window, int step) const;
    bool moveToAdjacentGroup(QWidget* window, int step);
    /// Moves `window` as a drop of its tab at `point` (in this widget's coordinates) does: on
    /// an edge of the workspace (its outer fifth) into a new group there, beside the others
    /// at the left and right edges, above or below them at the top and bottom edges; else
    /// onto the area of another group, into that group. Groups lie in one direction, so an
    /// edge across it takes nothing while there are several groups. False when nothing moved.
    bool dropWindow(QWidget* window, QPoint point);

protected:
    /// Follows a tab dragged with the mouse in any group's tab bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void activeWindowChanged(QWidget* window);
    /// The user asked to close a tab; the receiver decides and calls removeWindow.
    void closeRequested(QWidget* window);

private:
    QTabWidget* addGroup(int index = -1);
    /// Puts `window` into a new group at `index`, the groups lying in `orientation`.
    void moveToNewGroupAt(QWidget* window, Qt::Orientation orientation, int index);
    void showTabMenu(QTabWidget* tabs, const QPoint& at);
    QTabWidget* activeGroup() const;
    void moveToGroup(QWidget* window, QTabWidget* target);
    /// The same, then drops an emptied group and makes `window` the active window.
    void moveIntoGroup(QWidget* window, QTabWidget* target);
    void removeEmptyGroups();
    /// Gives every group the same share of the space.
    void shareEqually();

    QPointer<QWidget> active_;
    /// The window whose tab the left mouse button holds, or null.
    QPointer<QWidget> dragged_;
};

} // namespace norvia

#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <span>

#include "frame/command_table.h"
#include "framework/command_target.h"

class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QSettings;
class QToolBar;

namespace norvia {

/// The menus, the "Standard" toolbar, the context menus and the keyboard shortcuts, built from
/// the layouts of command_table.h. There is one QAction per command id, shared by every bar;
/// triggering it emits commandTriggered(id). Captions, tooltips and status texts come from the
/// language table; an item whose key is not in the table shows the key as it stands.
class CommandBars : public QObject {
    Q_OBJECT
public:
    /// Builds the bars into `frame` (menu bar and toolbar area).
    explicit CommandBars(QMainWindow* frame);

    QAction* action(int id) const;
    QToolBar* standardToolBar() const { return toolBar_; }
    /// The top-level menus of the menu bar, in order.
    const QList<QMenu*>& menus() const { return menus_; }
    /// The submenu of the menu bar whose caption key is `key` ("FORMAT_READ"), or null.
    QMenu* submenu(const QString& key) const;
    /// The context menu `menuId` made of the shared actions, or null for an unknown id.
    QMenu* contextMenu(int menuId);

    /// Gives every action the state its update handler reports.
    void updateActions(const std::function<CCmdUI(int id)>& state);
    /// The state the update handler of a command reports. Asked for the commands of a key's
    /// shortcuts before they are tried, so that a key finds the state the keys before it
    /// left, whether or not the bars were brought up to date since.
    std::function<CCmdUI(int id)> commandState;

    // ---- the lists that expand when their menu opens ----
    /// The recent files, already shortened for display; choosing entry i calls openRecent(i).
    std::function<QStringList()> recentFiles;
    std::function<void(int index)> openRecent;
    /// The document windows' titles and the index of the active one; choosing one activates it.
    std::function<QStringList()> windowTitles;
    std::function<int()> activeWindowIndex;
    std::function<void(int index)> activateWindowAt;

    // ---- shortcuts ----
    QList<QKeySequence> shortcuts(int id) const;
    void setShortcuts(int id, const QList<QKeySequence>& keys);
    /// The default shortcuts of every command.
    void resetShortcuts();
    /// The default shortcuts of one command.
    static QList<QKeySequence> defaultShortcutsOf(int id);
    /// The command that `keys` triggers, or 0.
    int commandOfShortcut(const QKeySequence& keys) const;
    /// Section "Shortcuts": one value per command whose keys differ from its defaults, named
    /// after the command, its keys in portable text separated by tabs (empty: no keys).
    void saveShortcuts(QSettings& settings) const;
    void loadShortcuts(QSettings& settings);

    // ---- toolbar contents ----
    /// The toolbar's items: command names, "|" for a separator, a submenu key for a drop-down.
    QStringList toolBarItems() const { return toolBarItems_; }
    void setToolBarItems(const QStringList& items);
    static QStringList defaultToolBarItems();
    /// Options of the Customize dialog's options page.
    struct Options {
        bool largeIcons = false;
        bool showToolTips = true;
        bool shortcutsInToolTips = false;
        bool operator==(const Options&) const = default;
    };
    const Options& options() const { return options_; }
    void setOptions(const Options& options);

    /// Section "CommandBars": toolbar items, the visibility of the toolbar and the options.
    void saveBars(QSettings& settings) const;
    void loadBars(QSettings& settings);

signals:
    void commandTriggered(int id);
    /// A menu is about to show: its items should be brought up to date first.
    void menuAboutToShow();

private:
    QAction* makeAction(const CommandInfo& info);
    /// Gives the action of command `id` the state `state` reports for it.
    static void updateAction(int id, QAction* action, const std::function<CCmdUI(int id)>& state);
    void fillMenu(QMenu* menu, std::span<const BarItem> items);
    QMenu* makeSubmenu(const BarItem& item, QWidget* parent);
    /// Inserts "&1 caption", "&2 caption", ... before `marker`; choosing item i calls choose(i).
    /// With `checked` the items are checkable and item *checked is checked (none for -1).
    void insertNumberedItems(QMenu* menu, QAction* marker, const QStringList& captions, std::optional<int> checked,
                             const std::function<void(int)>& choose);
    void fillRecentFiles(QMenu* menu, QAction* before);
    void fillWindowList(QMenu* menu, QAction* before);
    void fillToolbarList(QMenu* menu, QAction* before);

    QMainWindow* frame_;
    QToolBar* toolBar_ = nullptr;
    QList<QMenu*> menus_;
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> contextMenus_;
    void refreshToolTips();
    /// After any change of the shortcuts: the tooltips and the commands by first key.
    void shortcutsChanged();
    /// Whether `window` is the main window or one of its floating panes.
    bool isFrameWindow(const QWidget* window) const;
    /// The commands with a shortcut that starts with `key` take their current state.
    void updateShortcutCommands(const QKeyEvent& key);
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// The commands by the first key combination of each of their shortcuts.
    std::multimap<int, int> shortcutCommands_;

    QStringList toolBarItems_;
    Options options_;
};

/// Sets the caption, tooltip and status text of `action` from `key` (and its category from
/// `categoryKey` when given), when the language table holds the key.
void translateAction(QAction* action, const char* key, const char* categoryKey = nullptr);

} // namespace norvia

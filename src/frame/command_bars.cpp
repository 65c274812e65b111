/*
 * Makes one QAction for each command and places that same action in the menus, the toolbar and the
 * context menus, so a change of its state, text or keys shows in all of them. Triggering one emits
 * commandTriggered with the command's id. Command state comes in through updateActions, or for a
 * single key chord just before Qt tries the shortcuts. Changes of shortcuts end in
 * shortcutsChanged, which keeps the chord index and the tooltips in step. Shortcuts, toolbar
 * contents and options are saved to and loaded from QSettings.
 */
#include "frame/command_bars.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "framework/command_ids.h"
#include "language/language_table.h"

namespace norvia {

namespace {

// Marks the menu items that removeDynamicItems may take out when a list is filled again.
const char* const kDynamicProperty = "norviaDynamicItem";
const char* const kCategoryProperty = "norviaCategory";
// Stands for a separator in the list of toolbar items, including the saved one, where other
// entries are command names or submenu keys.
const QString kSeparatorItem = QStringLiteral("|");

QString text(std::u16string s) { return QString::fromStdU16String(s); }

/// The icon of a toolbar command: the desktop theme's, else one of the style's.
QIcon commandIcon(int id)
{
    struct IconName {
        int id;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const IconName kIcons[] = {
        {ID_FILE_NEW, "document-new", QStyle::SP_FileIcon},
        {ID_FILE_OPEN, "document-open", QStyle::SP_DialogOpenButton},
        {ID_FILE_SAVE, "document-save", QStyle::SP_DialogSaveButton},
        {ID_FILE_CLOSE, "document-close", QStyle::SP_DialogCloseButton},
        {ID_EDIT_UNDO, "edit-undo", QStyle::SP_ArrowBack},
        {ID_EDIT_REDO, "edit-redo", QStyle::SP_ArrowForward},
        {ID_EDIT_CUT, "edit-cut", QStyle::SP_CustomBase},
        {ID_EDIT_COPY, "edit-copy", QStyle::SP_CustomBase},
        {ID_EDIT_PASTE, "edit-paste", QStyle::SP_CustomBase},
        {ID_EDIT_FIND, "edit-find", QStyle::SP_FileDialogContentsView},
        {ID_VIEW_CHARINFO, "help-about", QStyle::SP_MessageBoxInformation},
        {ID_FORMAT_FONT, "preferences-desktop-font", QStyle::SP_CustomBase},
        {ID_HELP_HELP, "help-contents", QStyle::SP_MessageBoxQuestion},
    };
    for (const IconName& icon : kIcons) {
        if (icon.id != id)
            continue;
        QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon.theme));
        // SP_CustomBase in the table means that there is no style icon to fall back on: without a
        // theme icon, Cut gets an empty one.
        if (!themed.isNull() || icon.fallback == QStyle::SP_CustomBase)
            return themed;
        return QApplication::style()->standardIcon(icon.fallback);
    }
    return {};
}

/// Removes the items a list added the last time its menu opened.
void removeDynamicItems(QMenu* menu)
{
    // actions() returns a list of its own, so removing from the menu does not disturb the loop.
    for (QAction* item : menu->actions()) {
        if (item->property(kDynamicProperty).toBool()) {
            menu->removeAction(item);
            // Numbered items are children of the menu and die here. The toggle actions of toolbars
            // belong to their toolbars and are only taken out of the menu.
            if (item->parent() == menu)
                delete item;
        }
    }
}

QAction* dynamicItem(QMenu* menu, const QString& caption)
{
    auto* item = new QAction(caption, menu);
    item->setProperty(kDynamicProperty, true);
    return item;
}

/// A numbered menu caption: "&1 name", the name's own "&" kept literal.
QString numbered(int number, QString name)
{
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Only 1 to 9 get a mnemonic: "R&D.txt" becomes "&3 R&&D.txt" as item 3 and "12 R&&D.txt" as
    // item 12. The name goes in last, so a "%1" inside it is not replaced.
    return number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name) : QStringLiteral("%1 %2").arg(number).arg(name);
}

} // namespace

void translateAction(QAction* action, const char* key, const char* categoryKey)
{
    // Without a translation the action keeps the caption it has, which for a new action is the raw
    // key.
    if (!languageTable().contains(key))
        return;
    action->setText(text(languageText(key)));
    action->setToolTip(text(languageShortText(key)));
    action->setStatusTip(text(languageLongText(key)));
    action->setIconText(text(languageShortText(key)));
    if (categoryKey)
        action->setProperty(kCategoryProperty, text(languageText(categoryKey)));
}

CommandBars::CommandBars(QMainWindow* frame) : QObject(frame), frame_(frame)
{
    // The actions must exist before the menus and the toolbar are built, because both look them up
    // by id.
    for (const CommandInfo& info : commandTable())
        actions_[info.id] = makeAction(info);

    QMenuBar* bar = frame_->menuBar();
    bar->setWindowTitle(text(languageText(menuBarLayout().titleKey)));
    for (const BarItem& item : menuBarLayout().items) {
        QMenu* menu = makeSubmenu(item, bar);
        bar->addMenu(menu);
        menus_.append(menu);
    }

    toolBar_ = new QToolBar(text(languageText(standardToolBarLayout().titleKey)), frame_);
    toolBar_->setObjectName(QStringLiteral("Standard"));
    frame_->addToolBar(Qt::TopToolBarArea, toolBar_);
    toolBar_->installEventFilter(this);
    setToolBarItems(defaultToolBarItems());
    resetShortcuts();
    // The filter sits on the application because ShortcutOverride has to be seen at floating panes
    // too, which are windows of their own.
    qApp->installEventFilter(this);
}

// parentWidget() also leads from a dialog to the main window that owns it, so having frame_ as an
// ancestor is not enough. The window must itself be a main window or a dock widget, which keeps
// the commands from being updated for keys pressed in dialogs.
bool CommandBars::isFrameWindow(const QWidget* window) const
{
    // The main window, and the panes that float in windows of their own.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == frame_)
            return qobject_cast<const QMainWindow*>(window) || qobject_cast<const QDockWidget*>(window);
    return false;
}

void CommandBars::updateShortcutCommands(const QKeyEvent& key)
{
    // The keypad flag is dropped because the index is built from key sequences without it: Ctrl
    // with 5 on the number pad looks up Ctrl+5.
    const int chord = QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())).toCombined();
    // Several commands may start with the same chord, and each of them needs a current state.
    const auto [first, last] = shortcutCommands_.equal_range(chord);
    for (auto it = first; it != last; ++it)
        updateAction(it->second, action(it->second), commandState);
}

void CommandBars::shortcutsChanged()
{
    // The index is rebuilt whole, so no chord of a former shortcut stays behind. Any code that
    // changes the keys of an action has to end here.
    shortcutCommands_.clear();
    // Only the first chord is indexed: "Ctrl+K, Ctrl+C" is filed under Ctrl+K, as the state has to
    // be right when the first key arrives.
    for (const auto& [id, action] : actions_)
        for (const QKeySequence& keys : action->shortcuts())
            if (!keys.isEmpty())
                shortcutCommands_.emplace(keys[0].toCombined(), id);
    refreshToolTips();
}

// The two cases end differently: the override request is passed on after the update, so the key
// still reaches the shortcuts, while an unwanted tooltip event is swallowed by returning true.
bool CommandBars::eventFilter(QObject* watched, QEvent* event)
{
    // A key goes to the shortcuts only when their actions are enabled, and the idle update may
    // not have run since the keys before it: the state of the commands whose shortcuts start
    // with the key is brought up to date before the shortcuts are tried. The override request
    // comes first to the focus widget, then to its parents up to their window.
    if (event->type() == QEvent::ShortcutOverride && commandState && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && isFrameWindow(static_cast<QWidget*>(watched)))
        updateShortcutCommands(*static_cast<QKeyEvent*>(event));
    // Tooltips of the toolbar's buttons come and go with the option.
    if (event->type() == QEvent::ToolTip && !options_.showToolTips && watched->parent() == toolBar_)
        return true;
    return QObject::eventFilter(watched, event);
}

void CommandBars::setOptions(const Options& options)
{
    // Stored first, because refreshToolTips reads the new options.
    options_ = options;
    const int size = options_.largeIcons ? 24 : 16;
    toolBar_->setIconSize(QSize(size, size));
    refreshToolTips();
}

void CommandBars::refreshToolTips()
{
    // Each tip is built anew from the language table, so turning the option off removes the keys
    // and repeated calls do not pile them up.
    for (const CommandInfo& info : commandTable()) {
        QAction* a = action(info.id);
        QString tip = languageTable().contains(info.key) ? text(languageShortText(info.key))
                                                         : QString::fromLatin1(info.key);
        // Only the first shortcut is shown, as in "Save (Ctrl+S)", so the order of an action's
        // keys matters.
        if (options_.shortcutsInToolTips && !a->shortcuts().isEmpty())
            tip += QStringLiteral(" (%1)").arg(a->shortcuts().front().toString(QKeySequence::NativeText));
        a->setToolTip(tip);
    }
}

QAction* CommandBars::makeAction(const CommandInfo& info)
{
    // The frame owns the action. The key serves as the caption until translateAction finds a text
    // for it.
    auto* action = new QAction(QString::fromLatin1(info.key), frame_);
    action->setObjectName(QString::fromLatin1(info.name));
    action->setData(info.id);
    action->setIcon(commandIcon(info.id));
    action->setIconVisibleInMenu(false);
    translateAction(action, info.key, info.category);
    const int id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    // Shortcuts work while the main window or any of its children has the focus.
    frame_->addAction(action);
    return action;
}

QAction* CommandBars::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* CommandBars::submenu(const QString& key) const
{
    // The search by object name goes through nested submenus as well. Menus of toolbar buttons and
    // context menus are not below the menu bar, so they are not found.
    return frame_->menuBar()->findChild<QMenu*>(key);
}

QMenu* CommandBars::makeSubmenu(const BarItem& item, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromLatin1(item.key), parent);
    menu->setObjectName(QString::fromLatin1(item.key));
    if (languageTable().contains(item.key))
        menu->setTitle(text(languageText(item.key)));
    menu->setProperty(kCategoryProperty, text(languageText(kMenusCategory)));
    // Filling comes before the connection below: Qt calls slots in the order they were connected,
    // so menuAboutToShow runs when the lists of this menu already hold their items.
    fillMenu(menu, item.children);
    connect(menu, &QMenu::aboutToShow, this, &CommandBars::menuAboutToShow);
    return menu;
}

// The items share the actions of actions_ rather than getting copies. The ids of the list items
// must be in the command table, since their markers are used without a null check.
void CommandBars::fillMenu(QMenu* menu, std::span<const BarItem> items)
{
    for (const BarItem& item : items) {
        switch (item.kind) {
        case BarItem::Separator:
            menu->addSeparator();
            break;
        case BarItem::Command:
            menu->addAction(action(item.id));
            break;
        case BarItem::Submenu:
            menu->addMenu(makeSubmenu(item, menu));
            break;
        case BarItem::RecentFiles: {
            // The list's own item shows, disabled, while the list is empty.
            QAction* marker = action(item.id);
            menu->addAction(marker);
            connect(menu, &QMenu::aboutToShow, this, [this, menu, marker] { fillRecentFiles(menu, marker); });
            break;
        }
        case BarItem::WindowList:
        case BarItem::ToolbarList: {
            QAction* marker = action(item.id);
            // This marker stays hidden for good; it only holds the place before which the list's
            // items are inserted each time the menu opens.
            marker->setVisible(false);
            menu->addAction(marker);
            const bool windows = item.kind == BarItem::WindowList;
            connect(menu, &QMenu::aboutToShow, this, [this, menu, marker, windows] {
                windows ? fillWindowList(menu, marker) : fillToolbarList(menu, marker);
            });
            break;
        }
        }
    }
}

void CommandBars::insertNumberedItems(QMenu* menu, QAction* marker, const QStringList& captions,
                                      std::optional<int> checked, const std::function<void(int)>& choose)
{
    // Inserting each item before the marker keeps the captions in order. Numbers shown start at 1
    // but `choose` gets the index from 0: the item "&3" calls choose(2).
    for (int i = 0; i < captions.size(); ++i) {
        QAction* item = dynamicItem(menu, numbered(i + 1, captions[i]));
        // No value makes plain items; a value makes them checkable, and one that matches no index,
        // such as -1, leaves them all unticked.
        if (checked) {
            item->setCheckable(true);
            item->setChecked(i == *checked);
        }
        // The function is copied into the item, so the item calls the one that was set when the
        // menu opened, and does nothing if that was empty.
        connect(item, &QAction::triggered, this, [choose, i] {
            if (choose)
                choose(i);
        });
        menu->insertAction(marker, item);
    }
}

void CommandBars::fillRecentFiles(QMenu* menu, QAction* marker)
{
    // The items of the last opening go first, or the list would grow with each opening.
    removeDynamicItems(menu);
    const QStringList names = recentFiles ? recentFiles() : QStringList();
    // The marker is the placeholder for an empty list and disappears as soon as there is a name.
    marker->setVisible(names.isEmpty());
    marker->setEnabled(false);
    insertNumberedItems(menu, marker, names, std::nullopt, openRecent);
}

void CommandBars::fillWindowList(QMenu* menu, QAction* marker)
{
    removeDynamicItems(menu);
    const QStringList titles = windowTitles ? windowTitles() : QStringList();
    // With no callback, -1 leaves every window unticked.
    const int active = activeWindowIndex ? activeWindowIndex() : -1;
    insertNumberedItems(menu, marker, titles, active, activateWindowAt);
}

void CommandBars::fillToolbarList(QMenu* menu, QAction* marker)
{
    removeDynamicItems(menu);
    for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
        // Qt's own toggle action belongs to the toolbar and follows its visibility. Marking it as
        // dynamic gets it taken out at the next opening without being deleted.
        QAction* toggle = bar->toggleViewAction();
        toggle->setProperty(kDynamicProperty, true);
        toggle->setStatusTip(text(languageLongText("VIEW_TOOLBARS_LIST")));
        menu->insertAction(marker, toggle);
    }
}

QMenu* CommandBars::contextMenu(int menuId)
{
    // A context menu is built once for each id and then reused, so callers get a shared menu that
    // the frame owns and must not delete it. An id without a layout gives null.
    if (const auto it = contextMenus_.find(menuId); it != contextMenus_.end())
        return it->second;
    const BarLayout* layout = contextMenuLayout(menuId);
    if (!layout)
        return nullptr;
    auto* menu = new QMenu(text(languageText(layout->titleKey)), frame_);
    menu->setProperty(kCategoryProperty, text(languageText(kPopupsCategory)));
    fillMenu(menu, layout->items);
    connect(menu, &QMenu::aboutToShow, this, &CommandBars::menuAboutToShow);
    contextMenus_[menuId] = menu;
    return menu;
}

void CommandBars::updateActions(const std::function<CCmdUI(int)>& state)
{
    // `state` is called for every action but the list markers, so it must hold a function and
    // answer for all those ids.
    for (const auto& [id, action] : actions_)
        updateAction(id, action, state);
}

void CommandBars::updateAction(int id, QAction* action, const std::function<CCmdUI(int)>& state)
{
    // The markers of the lists keep the state their menus give them.
    if (id == XTP_ID_FILE_MRU || id == XTP_ID_WINDOWLIST || id == XTP_ID_TOOLBARLIST)
        return;
    const CCmdUI ui = state(id);
    action->setEnabled(ui.enabled);
    // A command becomes checkable the first time it is checked and stays so; from then on an
    // unchecked state is applied too, which clears the tick.
    if (ui.checked || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(ui.checked);
    }
    // Without a text from the state the present caption stays.
    if (ui.text)
        action->setText(QString::fromStdU16String(*ui.text));
}

// ---- shortcuts ----

QList<QKeySequence> CommandBars::shortcuts(int id) const
{
    QAction* a = action(id);
    return a ? a->shortcuts() : QList<QKeySequence>();
}

void CommandBars::setShortcuts(int id, const QList<QKeySequence>& keys)
{
    if (QAction* a = action(id))
        a->setShortcuts(keys);
    // Needed even for a single command, since the chord index and the tooltips are derived from
    // the actions' keys.
    shortcutsChanged();
}

QList<QKeySequence> CommandBars::defaultShortcutsOf(int id)
{
    QList<QKeySequence> keys;
    // A command may have several entries; they keep the table's order, and the first is the one
    // tooltips show.
    for (const DefaultShortcut& s : defaultShortcuts())
        if (s.id == id)
            keys.append(QKeySequence(QString::fromLatin1(s.keys), QKeySequence::PortableText));
    return keys;
}

void CommandBars::resetShortcuts()
{
    for (const auto& [id, action] : actions_)
        action->setShortcuts(defaultShortcutsOf(id));
    shortcutsChanged();
}

int CommandBars::commandOfShortcut(const QKeySequence& keys) const
{
    // Compares whole sequences: "Ctrl+K" does not find a command on "Ctrl+K, Ctrl+C". A result of
    // 0 means that no command has these keys.
    for (const auto& [id, action] : actions_)
        if (action->shortcuts().contains(keys))
            return id;
    return 0;
}

void CommandBars::saveShortcuts(QSettings& settings) const
{
    // Clears the old entries, so a command that is back at its defaults does not keep a stale one.
    settings.remove(QStringLiteral("Shortcuts"));
    settings.beginGroup(QStringLiteral("Shortcuts"));
    // Only what differs from the defaults: a command that lost its keys is stored empty.
    for (const CommandInfo& info : commandTable()) {
        const QList<QKeySequence> current = action(info.id)->shortcuts();
        if (current == defaultShortcutsOf(info.id))
            continue;
        QStringList keys;
        for (const QKeySequence& sequence : current)
            keys.append(sequence.toString(QKeySequence::PortableText));
        // Entries go by command name, with the keys in portable text and a tab between them, such
        // as Ctrl+C, tab, Ctrl+Ins.
        settings.setValue(QString::fromLatin1(info.name), keys.join(QLatin1Char('\t')));
    }
    settings.endGroup();
}

void CommandBars::loadShortcuts(QSettings& settings)
{
    settings.beginGroup(QStringLiteral("Shortcuts"));
    // A command without an entry is left alone. As only differences are saved, the actions should
    // have their default keys when this runs.
    const QStringList names = settings.childKeys();
    for (const QString& name : names) {
        const CommandInfo* info = findCommandByName(name.toStdString());
        if (!info)
            continue;
        QList<QKeySequence> keys;
        // Skipping empty parts turns an empty entry into no keys at all, so a command whose keys
        // were removed does not get its defaults back.
        for (const QString& key : settings.value(name).toString().split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
            const QKeySequence sequence(key, QKeySequence::PortableText);
            if (!sequence.isEmpty())
                keys.append(sequence);
        }
        action(info->id)->setShortcuts(keys);
    }
    settings.endGroup();
    // One rebuild after the loop covers all the commands changed in it.
    shortcutsChanged();
}

// ---- toolbar contents ----

QStringList CommandBars::defaultToolBarItems()
{
    QStringList items;
    for (const BarItem& item : standardToolBarLayout().items) {
        if (item.kind == BarItem::Separator)
            items.append(kSeparatorItem);
        else if (item.kind == BarItem::Submenu)
            items.append(QString::fromLatin1(item.key));
        else
            items.append(QString::fromLatin1(findCommand(item.id)->name));
    }
    return items;
}

void CommandBars::setToolBarItems(const QStringList& items)
{
    toolBar_->clear();
    // Filled again below with accepted names only, so an unknown name disappears from the toolbar
    // and from what saveBars writes.
    toolBarItems_.clear();
    for (const QString& name : items) {
        if (name == kSeparatorItem) {
            toolBar_->addSeparator();
            toolBarItems_.append(name);
            continue;
        }
        // Command names are tried first; only a name that is no command is looked up among the
        // submenus of the standard toolbar layout.
        if (const CommandInfo* info = findCommandByName(name.toStdString())) {
            toolBar_->addAction(action(info->id));
            if (QWidget* button = toolBar_->widgetForAction(action(info->id)))
                button->installEventFilter(this);
            toolBarItems_.append(name);
            continue;
        }
        // A submenu of the menu bar as a drop-down button.
        for (const BarItem& menuItem : standardToolBarLayout().items) {
            if (menuItem.kind != BarItem::Submenu || name != QLatin1String(menuItem.key))
                continue;
            auto* button = new QToolButton(toolBar_);
            button->setText(text(languageShortText(menuItem.key)));
            button->setToolTip(text(languageShortText(menuItem.key)));
            button->setStatusTip(text(languageLongText(menuItem.key)));
            // The button has no action of its own, so a click opens the menu at once.
            button->setPopupMode(QToolButton::InstantPopup);
            // This is a separate menu owned by the button, though its commands are the shared
            // actions.
            button->setMenu(makeSubmenu(menuItem, button));
            toolBar_->addWidget(button);
            button->installEventFilter(this);
            toolBarItems_.append(name);
        }
    }
}

void CommandBars::saveBars(QSettings& settings) const
{
    settings.beginGroup(QStringLiteral("CommandBars"));
    settings.setValue(QStringLiteral("Standard/items"), toolBarItems_);
    // isHidden() tells the toolbar's own setting; isVisible() would also be false whenever the
    // main window is not shown.
    settings.setValue(QStringLiteral("Standard/visible"), !toolBar_->isHidden());
    settings.setValue(QStringLiteral("Options/largeicons"), options_.largeIcons);
    settings.setValue(QStringLiteral("Options/showtooltips"), options_.showToolTips);
    settings.setValue(QStringLiteral("Options/shortcutsintooltips"), options_.shortcutsInToolTips);
    settings.endGroup();
}

void CommandBars::loadBars(QSettings& settings)
{
    settings.beginGroup(QStringLiteral("CommandBars"));
    // Without a stored value the toolbar keeps its present contents, and likewise its visibility
    // below.
    if (settings.contains(QStringLiteral("Standard/items")))
        setToolBarItems(settings.value(QStringLiteral("Standard/items")).toStringList());
    if (settings.contains(QStringLiteral("Standard/visible")))
        toolBar_->setVisible(settings.value(QStringLiteral("Standard/visible")).toBool());
    // Missing options fall back to the defaults of a new Options, not to the ones now in use.
    Options options;
    options.largeIcons = settings.value(QStringLiteral("Options/largeicons"), options.largeIcons).toBool();
    options.showToolTips = settings.value(QStringLiteral("Options/showtooltips"), options.showToolTips).toBool();
    options.shortcutsInToolTips =
        settings.value(QStringLiteral("Options/shortcutsintooltips"), options.shortcutsInToolTips).toBool();
    settings.endGroup();
    // Applies the icon size and rebuilds the tooltips, which assigning options_ alone would not
    // do.
    setOptions(options);
}

} // namespace norvia

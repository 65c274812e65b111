#pragma once

#include <span>
#include <string_view>

namespace norvia {

/// One command of the program: its id, its symbolic name (used where shortcuts are stored),
/// the language key of its caption, tooltip and status text, and the key of its category in
/// the Customize dialog.
struct CommandInfo {
    int id;
    const char* name;
    const char* key;
    const char* category;
};

/// Every command, in menu order. Ids are unique.
std::span<const CommandInfo> commandTable();
/// The command with `id`, or nullptr.
const CommandInfo* findCommand(int id);
/// The command named `name` (for example "ID_FILE_NEW"), or nullptr.
const CommandInfo* findCommandByName(std::string_view name);

/// A default keyboard shortcut: `keys` in the portable text form of QKeySequence
/// ("Ctrl+N", "Shift+Del").
struct DefaultShortcut {
    const char* keys;
    int id;
};

/// The 23 default shortcuts, used until the user changes them.
std::span<const DefaultShortcut> defaultShortcuts();

/// An entry of a menu, the toolbar or a context menu.
struct BarItem {
    enum Kind {
        Command, ///< the command `id`
        Separator,
        Submenu,     ///< a submenu titled `key` holding `children` (id 0 unless it has one)
        RecentFiles, ///< expands to the recent file list
        WindowList,  ///< expands to one item per document window
        ToolbarList, ///< expands to one item per toolbar
    };
    Kind kind;
    int id = 0;
    const char* key = nullptr;
    std::span<const BarItem> children = {};
};

/// A bar: the menu bar, a toolbar or a context menu, with the language key of its title.
struct BarLayout {
    int id;
    const char* titleKey;
    std::span<const BarItem> items;
};

/// The menu bar: its items are the submenus File, Edit, View, Format, Window and Help.
const BarLayout& menuBarLayout();
/// The "Standard" toolbar.
const BarLayout& standardToolBarLayout();
/// The context menu of the editor (IDR_POPUP_TEXT) and of the character information pane
/// (IDR_POPUP_CHARINFO); nullptr for another id.
const BarLayout* contextMenuLayout(int menuId);

/// Category keys of the submenus and of the context menus.
inline constexpr const char* kMenusCategory = "CAT_MENUS";
inline constexpr const char* kPopupsCategory = "CAT_POPUPS";

} // namespace norvia

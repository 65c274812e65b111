/*
 * Static data for the program's commands, their default keys and the bars they appear in, with the
 * lookups that hand this data out. Rows of kCommands tie an id to a stored name and language keys;
 * the bar arrays refer to commands by id and nest through the children spans, so a submenu's array
 * has to be defined before the array that holds it. The accessors return spans, references or
 * pointers into these arrays, which live for the whole run: nothing is copied and callers free
 * nothing. Nothing here changes at run time, so no call has to come before another. A command
 * placed in a bar also needs its row in kCommands, or findCommand returns null for it.
 */
#include "frame/command_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "framework/command_ids.h"

namespace norvia {

namespace {

// The editor view defines this id (view/view_command_ids.h); the table needs only its value.
constexpr int kWindowSplitId = 57653;

// Each row holds id, name, language key and category key. The name is what saved shortcuts and
// toolbar items are written under, so renaming one cuts existing settings off from their command,
// while the key can change along with the language table. Ids must stay unique, because
// findCommand stops at the first match. The expanding lists, such as XTP_ID_FILE_MRU, have rows
// here too.
constexpr CommandInfo kCommands[] = {
    {ID_FILE_NEW, "ID_FILE_NEW", "FILE_NEW", "CAT_FILE"},
    {ID_FILE_OPEN, "ID_FILE_OPEN", "FILE_OPEN", "CAT_FILE"},
    {ID_FILE_CLOSE, "ID_FILE_CLOSE", "FILE_CLOSE", "CAT_FILE"},
    {ID_FILE_SAVE, "ID_FILE_SAVE", "FILE_SAVE", "CAT_FILE"},
    {ID_FILE_SAVEAS, "ID_FILE_SAVEAS", "FILE_SAVEAS", "CAT_FILE"},
    {ID_FILE_RELOAD, "ID_FILE_RELOAD", "FILE_RELOAD", "CAT_FILE"},
    {XTP_ID_FILE_MRU, "XTP_ID_FILE_MRU", "FILE_MRU", "CAT_FILE"},
    {ID_FILE_CLEARMRU, "ID_FILE_CLEARMRU", "FILE_CLEARMRU", "CAT_FILE"},
    {ID_FILE_EXIT, "ID_FILE_EXIT", "FILE_EXIT", "CAT_FILE"},

    {ID_EDIT_UNDO, "ID_EDIT_UNDO", "EDIT_UNDO", "CAT_EDIT"},
    {ID_EDIT_REDO, "ID_EDIT_REDO", "EDIT_REDO", "CAT_EDIT"},
    {ID_EDIT_CUT, "ID_EDIT_CUT", "EDIT_CUT", "CAT_EDIT"},
    {ID_EDIT_COPY, "ID_EDIT_COPY", "EDIT_COPY", "CAT_EDIT"},
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", "EDIT_PASTE", "CAT_EDIT"},
    {ID_EDIT_DELETE, "ID_EDIT_DELETE", "EDIT_DELETE", "CAT_EDIT"},
    {ID_EDIT_FIND, "ID_EDIT_FIND", "EDIT_FIND", "CAT_EDIT"},
    {ID_EDIT_FINDNEXT, "ID_EDIT_FINDNEXT", "EDIT_FINDNEXT", "CAT_EDIT"},
    {ID_EDIT_FINDPREV, "ID_EDIT_FINDPREV", "EDIT_FINDPREV", "CAT_EDIT"},
    {ID_EDIT_FIND_WHOLEWORD, "ID_EDIT_FIND_WHOLEWORD", "EDIT_FIND_WHOLEWORD", "CAT_EDIT"},
    {ID_EDIT_FIND_REGEX, "ID_EDIT_FIND_REGEX", "EDIT_FIND_REGEX", "CAT_EDIT"},
    {ID_EDIT_FIND_BACKWARDS, "ID_EDIT_FIND_BACKWARDS", "EDIT_FIND_BACKWARDS", "CAT_EDIT"},
    {ID_EDIT_REPLACE, "ID_EDIT_REPLACE", "EDIT_REPLACE", "CAT_EDIT"},
    {ID_EDIT_GOTO, "ID_EDIT_GOTO", "EDIT_GOTO", "CAT_EDIT"},
    {ID_EDIT_SELECTALL, "ID_EDIT_SELECTALL", "EDIT_SELECTALL", "CAT_EDIT"},
    {ID_EDIT_SELECTNONE, "ID_EDIT_SELECTNONE", "EDIT_SELECTNONE", "CAT_EDIT"},
    {ID_EDIT_PREFERENCES, "ID_EDIT_PREFERENCES", "EDIT_PREFERENCES", "CAT_EDIT"},

    {ID_VIEW_CHARINFO, "ID_VIEW_CHARINFO", "VIEW_CHARINFO", "CAT_VIEW"},
    {ID_VIEW_USESKIN, "ID_VIEW_USESKIN", "VIEW_USESKIN", "CAT_VIEW"},
    {ID_VIEW_TOOLBARS, "ID_VIEW_TOOLBARS", "VIEW_TOOLBARS", "CAT_VIEW"},
    {XTP_ID_TOOLBARLIST, "XTP_ID_TOOLBARLIST", "VIEW_TOOLBARS_LIST", "CAT_VIEW"},
    {XTP_ID_CUSTOMIZE, "XTP_ID_CUSTOMIZE", "VIEW_TOOLBARS_CUSTOMIZE", "CAT_VIEW"},
    {ID_VIEW_STATUSBAR, "ID_VIEW_STATUSBAR", "VIEW_STATUSBAR", "CAT_VIEW"},

    {ID_FORMAT_READ_AUTOMATIC, "ID_FORMAT_READ_AUTOMATIC", "FORMAT_READ_AUTOMATIC", "CAT_FORMAT"},
    {ID_FORMAT_READ_CODEPAGE, "ID_FORMAT_READ_CODEPAGE", "FORMAT_READ_CODEPAGE", "CAT_FORMAT"},
    {ID_FORMAT_READ_UTF8, "ID_FORMAT_READ_UTF8", "FORMAT_READ_UTF8", "CAT_FORMAT"},
    {ID_FORMAT_READ_UTF16, "ID_FORMAT_READ_UTF16", "FORMAT_READ_UTF16", "CAT_FORMAT"},
    {ID_FORMAT_READ_UTF16BE, "ID_FORMAT_READ_UTF16BE", "FORMAT_READ_UTF16BE", "CAT_FORMAT"},
    {ID_FORMAT_READ_UTF32, "ID_FORMAT_READ_UTF32", "FORMAT_READ_UTF32", "CAT_FORMAT"},
    {ID_FORMAT_READ_UTF32BE, "ID_FORMAT_READ_UTF32BE", "FORMAT_READ_UTF32BE", "CAT_FORMAT"},
    {ID_FORMAT_READ_SOURCECODE, "ID_FORMAT_READ_SOURCECODE", "FORMAT_READ_SOURCECODE", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_CODEPAGE, "ID_FORMAT_CONVERT_CODEPAGE", "FORMAT_CONVERT_CODEPAGE", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_UTF8, "ID_FORMAT_CONVERT_UTF8", "FORMAT_CONVERT_UTF8", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_UTF16, "ID_FORMAT_CONVERT_UTF16", "FORMAT_CONVERT_UTF16", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_UTF16BE, "ID_FORMAT_CONVERT_UTF16BE", "FORMAT_CONVERT_UTF16BE", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_UTF32, "ID_FORMAT_CONVERT_UTF32", "FORMAT_CONVERT_UTF32", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_UTF32BE, "ID_FORMAT_CONVERT_UTF32BE", "FORMAT_CONVERT_UTF32BE", "CAT_FORMAT"},
    {ID_FORMAT_CONVERT_SOURCECODE, "ID_FORMAT_CONVERT_SOURCECODE", "FORMAT_CONVERT_SOURCECODE", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_AUTOMATIC, "ID_FORMAT_EDIT_AUTOMATIC", "FORMAT_EDIT_AUTOMATIC", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_TEXT, "ID_FORMAT_EDIT_TEXT", "FORMAT_EDIT_TEXT", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_TEXTMARKUP, "ID_FORMAT_EDIT_TEXTMARKUP", "FORMAT_EDIT_TEXTMARKUP", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_BINARY, "ID_FORMAT_EDIT_BINARY", "FORMAT_EDIT_BINARY", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_UTF8, "ID_FORMAT_EDIT_UTF8", "FORMAT_EDIT_UTF8", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_UTF16, "ID_FORMAT_EDIT_UTF16", "FORMAT_EDIT_UTF16", "CAT_FORMAT"},
    {ID_FORMAT_EDIT_UTF32, "ID_FORMAT_EDIT_UTF32", "FORMAT_EDIT_UTF32", "CAT_FORMAT"},
    {ID_FORMAT_FONT, "ID_FORMAT_FONT", "FORMAT_FONT", "CAT_FORMAT"},
    {ID_FORMAT_DETECT, "ID_FORMAT_DETECT", "FORMAT_DETECT", "CAT_FORMAT"},

    {ID_WINDOW_NEW, "ID_WINDOW_NEW", "WINDOW_NEW", "CAT_WINDOW"},
    {ID_WINDOW_CASCADE, "ID_WINDOW_CASCADE", "WINDOW_CASCADE", "CAT_WINDOW"},
    {ID_WINDOW_TILEHORZ, "ID_WINDOW_TILEHORZ", "WINDOW_TILEHORZ", "CAT_WINDOW"},
    {ID_WINDOW_TILEVERT, "ID_WINDOW_TILEVERT", "WINDOW_TILEVERT", "CAT_WINDOW"},
    {kWindowSplitId, "ID_WINDOW_SPLIT", "WINDOW_SPLIT", "CAT_WINDOW"},
    {ID_NEXT_PANE, "ID_NEXT_PANE", "WINDOW_NEXTPANE", "CAT_WINDOW"},
    {ID_PREV_PANE, "ID_PREV_PANE", "WINDOW_PREVPANE", "CAT_WINDOW"},
    {XTP_ID_WINDOWLIST, "XTP_ID_WINDOWLIST", "WINDOW_LIST", "CAT_WINDOW"},

    {ID_HELP_HELP, "ID_HELP_HELP", "HELP_HELP", "CAT_HELP"},
    {ID_HELP_HOMEPAGE, "ID_HELP_HOMEPAGE", "HELP_HOMEPAGE", "CAT_HELP"},
    {ID_HELP_FORUMS, "ID_HELP_FORUMS", "HELP_FORUMS", "CAT_HELP"},
    {ID_HELP_ABOUT, "ID_HELP_ABOUT", "HELP_ABOUT", "CAT_HELP"},

    {ID_CHARINFO_COPYALL, "ID_CHARINFO_COPYALL", "CHARINFO_COPYALL", "CAT_CHARINFO"},
    {ID_CHARINFO_SELECTALL, "ID_CHARINFO_SELECTALL", "CHARINFO_SELECTALL", "CAT_CHARINFO"},
    {ID_CHARINFO_PRINT, "ID_CHARINFO_PRINT", "CHARINFO_PRINT", "CAT_CHARINFO"},
};

// A command may have several rows: ID_EDIT_UNDO has both "Ctrl+Z" and "Alt+Backspace", and cut,
// copy and paste each have two as well. To collect a command's defaults, go through the whole
// array rather than stop at the first hit. Each key text appears once, so a key leads to a single
// command; keep that when adding a row.
constexpr DefaultShortcut kShortcuts[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+Y", ID_EDIT_REDO},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"Del", ID_EDIT_DELETE},
    {"Ctrl+A", ID_EDIT_SELECTALL},
    {"Ctrl+D", ID_EDIT_SELECTNONE},
    {"Ctrl+F", ID_EDIT_FIND},
    {"F3", ID_EDIT_FINDNEXT},
    {"Shift+F3", ID_EDIT_FINDPREV},
    {"Ctrl+H", ID_EDIT_REPLACE},
    {"Ctrl+G", ID_EDIT_GOTO},
    {"Ctrl+U", ID_VIEW_CHARINFO},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
    {"F1", ID_HELP_HELP},
};

using K = BarItem::Kind;

// Builds a plain command entry and leaves children empty. The key repeats the one in the command's
// kCommands row, so a changed key has to be changed in both places.
constexpr BarItem cmd(int id, const char* key) { return {K::Command, id, key}; }
// Only the kind is given, so id stays 0 and key stays null. Code that walks a bar has to test the
// kind before it reads the key. One constant serves every bar, since entries are copied into the
// arrays.
constexpr BarItem kSep{K::Separator};

// The recent files entry is written out in braces because cmd would give it the kind Command, and
// it would then be one plain item instead of a list that expands. Separators on both sides keep
// the varying number of files apart from the fixed commands.
constexpr BarItem kFileMenu[] = {
    cmd(ID_FILE_NEW, "FILE_NEW"),
    cmd(ID_FILE_OPEN, "FILE_OPEN"),
    cmd(ID_FILE_CLOSE, "FILE_CLOSE"),
    cmd(ID_FILE_SAVE, "FILE_SAVE"),
    cmd(ID_FILE_SAVEAS, "FILE_SAVEAS"),
    cmd(ID_FILE_RELOAD, "FILE_RELOAD"),
    kSep,
    {K::RecentFiles, XTP_ID_FILE_MRU, "FILE_MRU"},
    kSep,
    cmd(ID_FILE_CLEARMRU, "FILE_CLEARMRU"),
    kSep,
    cmd(ID_FILE_EXIT, "FILE_EXIT"),
};

// The order on screen comes from this array, not from kCommands: the whole word, regex and
// backwards options form a group after ID_EDIT_GOTO here, but stand before ID_EDIT_REPLACE in the
// table.
constexpr BarItem kEditMenu[] = {
    cmd(ID_EDIT_UNDO, "EDIT_UNDO"),
    cmd(ID_EDIT_REDO, "EDIT_REDO"),
    kSep,
    cmd(ID_EDIT_CUT, "EDIT_CUT"),
    cmd(ID_EDIT_COPY, "EDIT_COPY"),
    cmd(ID_EDIT_PASTE, "EDIT_PASTE"),
    cmd(ID_EDIT_DELETE, "EDIT_DELETE"),
    kSep,
    cmd(ID_EDIT_FIND, "EDIT_FIND"),
    cmd(ID_EDIT_FINDNEXT, "EDIT_FINDNEXT"),
    cmd(ID_EDIT_FINDPREV, "EDIT_FINDPREV"),
    cmd(ID_EDIT_REPLACE, "EDIT_REPLACE"),
    cmd(ID_EDIT_GOTO, "EDIT_GOTO"),
    kSep,
    cmd(ID_EDIT_FIND_WHOLEWORD, "EDIT_FIND_WHOLEWORD"),
    cmd(ID_EDIT_FIND_REGEX, "EDIT_FIND_REGEX"),
    cmd(ID_EDIT_FIND_BACKWARDS, "EDIT_FIND_BACKWARDS"),
    kSep,
    cmd(ID_EDIT_SELECTALL, "EDIT_SELECTALL"),
    cmd(ID_EDIT_SELECTNONE, "EDIT_SELECTNONE"),
    kSep,
    cmd(ID_EDIT_PREFERENCES, "EDIT_PREFERENCES"),
};

// Children of the VIEW_TOOLBARS submenu below: a list with one item per toolbar, followed by the
// fixed customize command.
constexpr BarItem kToolbarsMenu[] = {
    {K::ToolbarList, XTP_ID_TOOLBARLIST, "VIEW_TOOLBARS_LIST"},
    cmd(XTP_ID_CUSTOMIZE, "VIEW_TOOLBARS_CUSTOMIZE"),
};

// Unlike the other submenus here, VIEW_TOOLBARS carries an id of its own, ID_VIEW_TOOLBARS, which
// also has a row in kCommands.
constexpr BarItem kViewMenu[] = {
    cmd(ID_VIEW_CHARINFO, "VIEW_CHARINFO"),
    kSep,
    cmd(ID_VIEW_USESKIN, "VIEW_USESKIN"),
    kSep,
    {K::Submenu, ID_VIEW_TOOLBARS, "VIEW_TOOLBARS", kToolbarsMenu},
    cmd(ID_VIEW_STATUSBAR, "VIEW_STATUSBAR"),
};

// The automatic choice stands alone above the separator; the seven entries after it match those of
// kConvertMenu in the same order. An encoding added to one usually needs its counterpart, with its
// own id, in the other.
constexpr BarItem kReadMenu[] = {
    cmd(ID_FORMAT_READ_AUTOMATIC, "FORMAT_READ_AUTOMATIC"),
    kSep,
    cmd(ID_FORMAT_READ_CODEPAGE, "FORMAT_READ_CODEPAGE"),
    cmd(ID_FORMAT_READ_UTF8, "FORMAT_READ_UTF8"),
    cmd(ID_FORMAT_READ_UTF16, "FORMAT_READ_UTF16"),
    cmd(ID_FORMAT_READ_UTF16BE, "FORMAT_READ_UTF16BE"),
    cmd(ID_FORMAT_READ_UTF32, "FORMAT_READ_UTF32"),
    cmd(ID_FORMAT_READ_UTF32BE, "FORMAT_READ_UTF32BE"),
    cmd(ID_FORMAT_READ_SOURCECODE, "FORMAT_READ_SOURCECODE"),
};

// There is no automatic entry here, because a conversion needs a definite target.
constexpr BarItem kConvertMenu[] = {
    cmd(ID_FORMAT_CONVERT_CODEPAGE, "FORMAT_CONVERT_CODEPAGE"),
    cmd(ID_FORMAT_CONVERT_UTF8, "FORMAT_CONVERT_UTF8"),
    cmd(ID_FORMAT_CONVERT_UTF16, "FORMAT_CONVERT_UTF16"),
    cmd(ID_FORMAT_CONVERT_UTF16BE, "FORMAT_CONVERT_UTF16BE"),
    cmd(ID_FORMAT_CONVERT_UTF32, "FORMAT_CONVERT_UTF32"),
    cmd(ID_FORMAT_CONVERT_UTF32BE, "FORMAT_CONVERT_UTF32BE"),
    cmd(ID_FORMAT_CONVERT_SOURCECODE, "FORMAT_CONVERT_SOURCECODE"),
};

// Used twice, as the FORMAT_EDIT submenu of the Format menu and as the drop-down in
// kStandardToolBar, so a change here shows up in both.
constexpr BarItem kEditFormatMenu[] = {
    cmd(ID_FORMAT_EDIT_AUTOMATIC, "FORMAT_EDIT_AUTOMATIC"),
    kSep,
    cmd(ID_FORMAT_EDIT_TEXT, "FORMAT_EDIT_TEXT"),
    cmd(ID_FORMAT_EDIT_TEXTMARKUP, "FORMAT_EDIT_TEXTMARKUP"),
    kSep,
    cmd(ID_FORMAT_EDIT_BINARY, "FORMAT_EDIT_BINARY"),
    kSep,
    cmd(ID_FORMAT_EDIT_UTF8, "FORMAT_EDIT_UTF8"),
    cmd(ID_FORMAT_EDIT_UTF16, "FORMAT_EDIT_UTF16"),
    cmd(ID_FORMAT_EDIT_UTF32, "FORMAT_EDIT_UTF32"),
};

// The three submenus have id 0 and are told apart by their key alone, which is also what
// CommandBars::submenu searches for, for example "FORMAT_READ".
constexpr BarItem kFormatMenu[] = {
    {K::Submenu, 0, "FORMAT_READ", kReadMenu},
    {K::Submenu, 0, "FORMAT_CONVERT", kConvertMenu},
    {K::Submenu, 0, "FORMAT_EDIT", kEditFormatMenu},
    kSep,
    cmd(ID_FORMAT_DETECT, "FORMAT_DETECT"),
    cmd(ID_FORMAT_FONT, "FORMAT_FONT"),
};

// The window list comes last, so that it can grow with the number of document windows without
// moving the fixed commands above it.
constexpr BarItem kWindowMenu[] = {
    cmd(ID_WINDOW_NEW, "WINDOW_NEW"),
    cmd(ID_WINDOW_CASCADE, "WINDOW_CASCADE"),
    cmd(ID_WINDOW_TILEHORZ, "WINDOW_TILEHORZ"),
    cmd(ID_WINDOW_TILEVERT, "WINDOW_TILEVERT"),
    kSep,
    cmd(kWindowSplitId, "WINDOW_SPLIT"),
    cmd(ID_NEXT_PANE, "WINDOW_NEXTPANE"),
    cmd(ID_PREV_PANE, "WINDOW_PREVPANE"),
    kSep,
    {K::WindowList, XTP_ID_WINDOWLIST, "WINDOW_LIST"},
};

constexpr BarItem kHelpMenu[] = {
    cmd(ID_HELP_HELP, "HELP_HELP"),
    kSep,
    cmd(ID_HELP_HOMEPAGE, "HELP_HOMEPAGE"),
    cmd(ID_HELP_FORUMS, "HELP_FORUMS"),
    kSep,
    cmd(ID_HELP_ABOUT, "HELP_ABOUT"),
};

// The order here is the order of the top-level menus. The entries have id 0, and their keys, such
// as "FILE", are caption keys rather than command names.
constexpr BarItem kMenuBar[] = {
    {K::Submenu, 0, "FILE", kFileMenu},
    {K::Submenu, 0, "EDIT", kEditMenu},
    {K::Submenu, 0, "VIEW", kViewMenu},
    {K::Submenu, 0, "FORMAT", kFormatMenu},
    {K::Submenu, 0, "WINDOW", kWindowMenu},
    {K::Submenu, 0, "HELP", kHelpMenu},
};

// The default contents of the toolbar. In the text form of toolbar items the first entries read
// "ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_SAVE", "|", and the drop-down is written with its key,
// "FORMAT_EDIT".
constexpr BarItem kStandardToolBar[] = {
    cmd(ID_FILE_NEW, "FILE_NEW"),
    cmd(ID_FILE_OPEN, "FILE_OPEN"),
    cmd(ID_FILE_SAVE, "FILE_SAVE"),
    kSep,
    cmd(ID_EDIT_UNDO, "EDIT_UNDO"),
    cmd(ID_EDIT_REDO, "EDIT_REDO"),
    cmd(ID_EDIT_CUT, "EDIT_CUT"),
    cmd(ID_EDIT_COPY, "EDIT_COPY"),
    cmd(ID_EDIT_PASTE, "EDIT_PASTE"),
    kSep,
    cmd(ID_VIEW_CHARINFO, "VIEW_CHARINFO"),
    kSep,
    {K::Submenu, 0, "FORMAT_EDIT", kEditFormatMenu},
    kSep,
    cmd(ID_HELP_HELP, "HELP_HELP"),
};

// Every command here is also in kEditMenu under the same id, so both places share one QAction and
// with it the same caption, state and shortcuts.
constexpr BarItem kTextPopup[] = {
    cmd(ID_EDIT_UNDO, "EDIT_UNDO"),
    kSep,
    cmd(ID_EDIT_CUT, "EDIT_CUT"),
    cmd(ID_EDIT_COPY, "EDIT_COPY"),
    cmd(ID_EDIT_PASTE, "EDIT_PASTE"),
    cmd(ID_EDIT_DELETE, "EDIT_DELETE"),
    kSep,
    cmd(ID_EDIT_SELECTALL, "EDIT_SELECTALL"),
};

// These three commands appear in no other bar of this table, so this menu is their only place
// among the layouts.
constexpr BarItem kCharInfoPopup[] = {
    cmd(ID_CHARINFO_COPYALL, "CHARINFO_COPYALL"),
    cmd(ID_CHARINFO_SELECTALL, "CHARINFO_SELECTALL"),
    kSep,
    cmd(ID_CHARINFO_PRINT, "CHARINFO_PRINT"),
};

// Ids of bars, not of commands: they fill BarLayout::id and have no rows in kCommands.
constexpr int kMenuBarId = 128;
constexpr int kStandardToolBarId = 129;

// Each layout only views its item array through a span, so it is cheap to hand out and follows any
// edit of the array, its length included.
const BarLayout kMenuBarLayout{kMenuBarId, "MENU_BAR", kMenuBar};
const BarLayout kStandardToolBarLayout{kStandardToolBarId, "TB_STANDARD", kStandardToolBar};
const BarLayout kTextPopupLayout{IDR_POPUP_TEXT, "POPUP_TEXT", kTextPopup};
const BarLayout kCharInfoPopupLayout{IDR_POPUP_CHARINFO, "POPUP_CHARINFO", kCharInfoPopup};

} // namespace

std::span<const CommandInfo> commandTable() { return kCommands; }

const CommandInfo* findCommand(int id)
{
    // A linear scan that compares the id member of each row. For 57653 it runs on to the
    // "ID_WINDOW_SPLIT" row and returns that one.
    const auto it = std::ranges::find(kCommands, id, &CommandInfo::id);
    // The end iterator means no row matched and must not be dereferenced. Otherwise &*it turns the
    // iterator into a pointer to the row in the static table, which stays valid.
    return it == std::end(kCommands) ? nullptr : &*it;
}

const CommandInfo* findCommandByName(std::string_view name)
{
    // Comparing with a string_view compares the characters, not the pointers, so text read from
    // settings matches. The match is exact and case-sensitive: "ID_FILE_NEW" is found, while the
    // key "FILE_NEW", the separator "|" and the drop-down key "FORMAT_EDIT" give null.
    const auto it = std::ranges::find_if(kCommands, [name](const CommandInfo& c) { return c.name == name; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const DefaultShortcut> defaultShortcuts() { return kShortcuts; }

const BarLayout& menuBarLayout() { return kMenuBarLayout; }
const BarLayout& standardToolBarLayout() { return kStandardToolBarLayout; }

// Returns a pointer rather than a reference, as the two bar accessors do, because the id comes
// from the caller and may name no context menu. A new context menu needs its array, its layout and
// a branch here.
const BarLayout* contextMenuLayout(int menuId)
{
    if (menuId == IDR_POPUP_TEXT)
        return &kTextPopupLayout;
    if (menuId == IDR_POPUP_CHARINFO)
        return &kCharInfoPopupLayout;
    // An unknown id ends here, and so do the ids of the menu bar and the toolbar, which have
    // accessors of their own.
    return nullptr;
}

} // namespace norvia

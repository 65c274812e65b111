// The command table, the default shortcuts and the layout of the bars as data.

#include <gtest/gtest.h>

#include <QKeySequence>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "frame/command_table.h"
#include "framework/command_ids.h"
#include "language/language_loading.h"
#include "language/language_table.h"
#include "view/view_command_ids.h"

namespace norvia {
namespace {

// Holds the command table, the default shortcuts and the bar layouts against one another and
// against the texts of the built-in language table. The command id ties them together: shortcuts
// and command items carry an id, findCommand turns it into a row, and the row's key must have a
// text in the language table. Two helpers read the nested bar items, one visiting the whole tree
// and one writing a single level as a line of text. The tests share nothing but the constant
// language table returned here, so they can run in whatever order.
const LanguageTable& builtInTable()
{
    // Loaded on the first call and kept until the program ends, so the tests that need texts pay
    // for loading once. It is const, so no test can change what a later one sees.
    static const LanguageTable table = [] {
        LanguageTable t;
        loadStartupLanguage(t, "");
        return t;
    }();
    return table;
}

// Walks depth first and visits a submenu before its children: for the File menu that is FILE
// itself, then FILE_NEW, FILE_OPEN and so on. The recursion ends at items whose children are
// empty. Separators are visited too, so a visitor that needs a key or a command has to sort them
// out itself.
void forEachItem(std::span<const BarItem> items, const std::function<void(const BarItem&)>& visit)
{
    for (const BarItem& item : items) {
        visit(item);
        forEachItem(item.children, visit);
    }
}

TEST(CommandTable, IdsAndNamesAreUniqueAndFoundAgain)
{
    std::set<int> ids;
    // Holds std::string and not const char*, so two rows with the same spelling collide even when
    // their literals lie at different addresses.
    std::set<std::string> names;
    for (const CommandInfo& c : commandTable()) {
        // insert() reports false in `second` when the value was there already, so the failure
        // falls on the later of two equal rows and prints its name.
        EXPECT_TRUE(ids.insert(c.id).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        // Compares addresses, so the lookup must return the row in the table itself and not a copy
        // or another row with the same id.
        EXPECT_EQ(findCommand(c.id), &c);
        EXPECT_EQ(findCommandByName(c.name), &c);
    }
    // A failed lookup gives a null pointer, which callers have to test for. 4242 stands for an
    // unknown id here, so it must stay out of the table.
    EXPECT_EQ(findCommand(4242), nullptr);
    EXPECT_EQ(findCommandByName("ID_NOT_A_COMMAND"), nullptr);
}

TEST(CommandTable, KeysAndCategoriesAreInTheBuiltInLanguageTable)
{
    // A closed list: a command put into a new category fails here until the category is added, and
    // the new category needs a text in the language table as well.
    const std::set<std::string> categories = {"CAT_FILE", "CAT_EDIT", "CAT_VIEW", "CAT_FORMAT",
                                              "CAT_WINDOW", "CAT_HELP", "CAT_CHARINFO"};
    for (const CommandInfo& c : commandTable()) {
        EXPECT_TRUE(builtInTable().contains(c.key)) << c.key;
        EXPECT_TRUE(categories.count(c.category)) << c.name << " " << c.category;
        EXPECT_TRUE(builtInTable().contains(c.category)) << c.category;
    }
    // The loop looks up the categories that commands carry. These two come from constants, so they
    // are looked up on their own.
    EXPECT_TRUE(builtInTable().contains(kMenusCategory));
    EXPECT_TRUE(builtInTable().contains(kPopupsCategory));
}

// One expected row. `id` is the constant as the program spells it and `value` the plain number it
// must have, so renumbering a constant makes the two differ.
struct IdCase {
    int id;
    int value;
    const char* name;
    const char* key;
};

// Adds nothing to the base class; it gives the parameterised test its name and its parameter type.
class CommandIds : public testing::TestWithParam<IdCase> {};

TEST_P(CommandIds, HaveTheirNumberNameAndKey)
{
    const IdCase& c = GetParam();
    EXPECT_EQ(c.id, c.value);
    // Searches by the plain number and not by the constant, so the table row itself must hold that
    // number.
    const CommandInfo* info = findCommand(c.value);
    // Stops the case here on a miss, because the next two checks read through the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, c.name);
    EXPECT_STREQ(info->key, c.key);
}

// Each IdCase runs as a test of its own, so one wrong row doesn't hide the others. The key is
// written out because it can't be derived from the name: ID_FILE_NEW goes with FILE_NEW, but
// ID_PREV_PANE goes with WINDOW_PREVPANE and XTP_ID_TOOLBARLIST with VIEW_TOOLBARS_LIST.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandIds,
    testing::Values(IdCase{ID_FILE_NEW, 57600, "ID_FILE_NEW", "FILE_NEW"},
                    IdCase{ID_FILE_SAVEAS, 57604, "ID_FILE_SAVEAS", "FILE_SAVEAS"},
                    IdCase{ID_FILE_RELOAD, 1100, "ID_FILE_RELOAD", "FILE_RELOAD"},
                    IdCase{XTP_ID_FILE_MRU, 35003, "XTP_ID_FILE_MRU", "FILE_MRU"},
                    IdCase{ID_FILE_CLEARMRU, 1022, "ID_FILE_CLEARMRU", "FILE_CLEARMRU"},
                    IdCase{ID_FILE_EXIT, 57665, "ID_FILE_EXIT", "FILE_EXIT"},
                    IdCase{ID_EDIT_CUT, 57635, "ID_EDIT_CUT", "EDIT_CUT"},
                    IdCase{ID_EDIT_COPY, 57634, "ID_EDIT_COPY", "EDIT_COPY"},
                    IdCase{ID_EDIT_FINDNEXT, 1048, "ID_EDIT_FINDNEXT", "EDIT_FINDNEXT"},
                    IdCase{ID_EDIT_PREFERENCES, 1034, "ID_EDIT_PREFERENCES", "EDIT_PREFERENCES"},
                    IdCase{ID_VIEW_CHARINFO, 1086, "ID_VIEW_CHARINFO", "VIEW_CHARINFO"},
                    IdCase{ID_VIEW_INSPECTOR, 1160, "ID_VIEW_INSPECTOR", "VIEW_INSPECTOR"},
                    IdCase{ID_BOOKMARK_TOGGLE, 1200, "ID_BOOKMARK_TOGGLE", "BOOKMARK_TOGGLE"},
                    IdCase{ID_BOOKMARK_NEXT, 1201, "ID_BOOKMARK_NEXT", "BOOKMARK_NEXT"},
                    IdCase{ID_BOOKMARK_PREVIOUS, 1202, "ID_BOOKMARK_PREVIOUS", "BOOKMARK_PREVIOUS"},
                    IdCase{ID_VIEW_BOOKMARKS, 1203, "ID_VIEW_BOOKMARKS", "VIEW_BOOKMARKS"},
                    IdCase{ID_VIEW_ZOOMIN, 1170, "ID_VIEW_ZOOMIN", "VIEW_ZOOMIN"},
                    IdCase{ID_VIEW_ZOOMOUT, 1171, "ID_VIEW_ZOOMOUT", "VIEW_ZOOMOUT"},
                    IdCase{ID_VIEW_ZOOMRESET, 1172, "ID_VIEW_ZOOMRESET", "VIEW_ZOOMRESET"},
                    IdCase{ID_VIEW_LINENUMBERS, 1173, "ID_VIEW_LINENUMBERS", "VIEW_LINENUMBERS"},
                    IdCase{XTP_ID_TOOLBARLIST, 59392, "XTP_ID_TOOLBARLIST", "VIEW_TOOLBARS_LIST"},
                    IdCase{ID_VIEW_STATUSBAR, 59393, "ID_VIEW_STATUSBAR", "VIEW_STATUSBAR"},
                    IdCase{ID_FORMAT_READ_SOURCECODE, 1068, "ID_FORMAT_READ_SOURCECODE", "FORMAT_READ_SOURCECODE"},
                    IdCase{ID_FORMAT_CONVERT_CODEPAGE, 1069, "ID_FORMAT_CONVERT_CODEPAGE", "FORMAT_CONVERT_CODEPAGE"},
                    IdCase{ID_FORMAT_EDIT_UTF32, 1082, "ID_FORMAT_EDIT_UTF32", "FORMAT_EDIT_UTF32"},
                    IdCase{ID_FORMAT_FONT, 57696, "ID_FORMAT_FONT", "FORMAT_FONT"},
                    IdCase{ID_FORMAT_DETECT, 1093, "ID_FORMAT_DETECT", "FORMAT_DETECT"},
                    IdCase{ID_WINDOW_SPLIT, 57653, "ID_WINDOW_SPLIT", "WINDOW_SPLIT"},
                    IdCase{ID_PREV_PANE, 57681, "ID_PREV_PANE", "WINDOW_PREVPANE"},
                    IdCase{ID_HELP_FORUMS, 1037, "ID_HELP_FORUMS", "HELP_FORUMS"},
                    IdCase{ID_HELP_ABOUT, 57664, "ID_HELP_ABOUT", "HELP_ABOUT"},
                    IdCase{ID_CHARINFO_PRINT, 1090, "ID_CHARINFO_PRINT", "CHARINFO_PRINT"}));

TEST(DefaultShortcuts, AreTheThirtyOneSingleKeysOfTheTable)
{
    // Counts rows, not commands: a command with two keys takes two rows. Adding or removing a
    // default key means changing this number.
    ASSERT_EQ(defaultShortcuts().size(), 31u);
    std::map<int, int> keysPerCommand;
    std::set<QKeySequence> seen;
    for (const DefaultShortcut& s : defaultShortcuts()) {
        // PortableText reads the key names in their fixed English form, so the result doesn't
        // depend on the platform or the language of the desktop.
        const QKeySequence sequence(QString::fromLatin1(s.keys), QKeySequence::PortableText);
        // One key press with its modifiers counts as 1. A sequence typed in two steps, such as
        // "Ctrl+K, Ctrl+C", would count as 2 and fail.
        EXPECT_EQ(sequence.count(), 1) << s.keys;
        // Compares the parsed keys, so two spellings of the same key are caught as well. Qt treats
        // a key that two active actions share as ambiguous and triggers neither of them.
        EXPECT_TRUE(seen.insert(sequence).second) << s.keys << " twice";
        EXPECT_NE(findCommand(s.id), nullptr) << s.keys;
        ++keysPerCommand[s.id];
    }
    // operator[] gives 0 for a command without a row, so a lost shortcut shows up as 0 against 2.
    EXPECT_EQ(keysPerCommand[ID_EDIT_UNDO], 2);
    EXPECT_EQ(keysPerCommand[ID_EDIT_CUT], 2);
    EXPECT_EQ(keysPerCommand[ID_EDIT_COPY], 2);
    EXPECT_EQ(keysPerCommand[ID_EDIT_PASTE], 2);
    EXPECT_EQ(keysPerCommand[ID_VIEW_ZOOMIN], 2); // Ctrl+Plus and Ctrl+=
    EXPECT_EQ(keysPerCommand[ID_VIEW_ZOOMOUT], 1);
    EXPECT_EQ(keysPerCommand[ID_VIEW_ZOOMRESET], 1);
}

/// The command whose default shortcut is `keys` (0: none).
int commandOf(QKeyCombination keys)
{
    // Both sides are compared as parsed sequences, so the spelling in the table doesn't matter.
    // The first match is returned, which is enough because the test above requires the keys to
    // differ.
    for (const DefaultShortcut& s : defaultShortcuts())
        if (QKeySequence(QString::fromLatin1(s.keys), QKeySequence::PortableText) == QKeySequence(keys))
            return s.id;
    return 0;
}

TEST(DefaultShortcuts, InsertAndDeleteCombinationsCopyPasteAndCut)
{
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY);
    EXPECT_EQ(commandOf(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE);
    EXPECT_EQ(commandOf(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT);
    // Delete without a modifier must stay apart from Shift+Delete, which cuts. The modifiers are
    // part of the comparison, so neither can be found in place of the other.
    EXPECT_EQ(commandOf(QKeyCombination(Qt::Key_Delete)), ID_EDIT_DELETE);
    EXPECT_EQ(commandOf(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO);
    EXPECT_EQ(commandOf(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE);
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_U), ID_VIEW_CHARINFO);
}

TEST(DefaultShortcuts, ZoomTakesCtrlPlusOrEqualsMinusAndZero)
{
    // Qt reports Plus and Equal as different keys, so zooming in needs a row for each. On
    // keyboards where "+" is Shift and "=", the second row lets the user leave out Shift.
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_Plus), ID_VIEW_ZOOMIN);
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_Equal), ID_VIEW_ZOOMIN);
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_Minus), ID_VIEW_ZOOMOUT);
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_0), ID_VIEW_ZOOMRESET);
}

TEST(DefaultShortcuts, F2GoesFromBookmarkToBookmarkAndCtrlF2TogglesOne)
{
    // The three commands share F2 and differ in the modifier alone, so a lost modifier in the
    // table would give the wrong command or a duplicate key.
    EXPECT_EQ(commandOf(Qt::CTRL | Qt::Key_F2), ID_BOOKMARK_TOGGLE);
    EXPECT_EQ(commandOf(QKeyCombination(Qt::Key_F2)), ID_BOOKMARK_NEXT);
    EXPECT_EQ(commandOf(Qt::SHIFT | Qt::Key_F2), ID_BOOKMARK_PREVIOUS);
}

TEST(BarLayouts, CommandItemsUseTheKeyOfTheirCommandAndSubmenusHaveKeys)
{
    // contextMenuLayout returns a pointer that can be null, while the other two return references.
    // Taking their addresses lets one loop cover the four layouts, and the null check comes before
    // the first use.
    for (const BarLayout* bar : {&menuBarLayout(), &standardToolBarLayout(), contextMenuLayout(IDR_POPUP_TEXT),
                                 contextMenuLayout(IDR_POPUP_CHARINFO)}) {
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(builtInTable().contains(bar->titleKey)) << bar->titleKey;
        forEachItem(bar->items, [&](const BarItem& item) {
            // A separator has no text or command to check. Submenus go on to the key check but
            // skip the command lookup.
            if (item.kind == BarItem::Separator)
                return;
            EXPECT_TRUE(builtInTable().contains(item.key)) << item.key;
            if (item.kind == BarItem::Command) {
                const CommandInfo* info = findCommand(item.id);
                // An ASSERT inside the lambda leaves the lambda and not the test, so the walk goes
                // on with the next item.
                ASSERT_NE(info, nullptr) << item.key;
                // An item repeats the key of its command. If the two differed, the bar would name
                // a text other than the one the command table gives.
                EXPECT_STREQ(info->key, item.key);
            }
        });
    }
    EXPECT_EQ(contextMenuLayout(4242), nullptr);
}

TEST(BarLayouts, EveryMenuCommandIsOnTheMenuBarOrAContextMenu)
{
    // Takes the ids of separators and submenus as well. That doesn't matter, because the set is
    // only asked for ids of the command table.
    std::set<int> placed;
    // The text context menu needs no visit: its six commands are on the Edit menu too. The toolbar
    // is left out on purpose of the rule, so a command found only there fails.
    for (const BarLayout* bar : {&menuBarLayout(), contextMenuLayout(IDR_POPUP_CHARINFO)})
        forEachItem(bar->items, [&](const BarItem& item) { placed.insert(item.id); });
    for (const CommandInfo& c : commandTable())
        EXPECT_TRUE(placed.count(c.id)) << c.name;
}

/// The items of a layout as text: keys, "|" for separators, "[KEY]" around submenus.
std::string describe(std::span<const BarItem> items)
{
    // Writes one level: a submenu appears as its key in brackets and its children are left out.
    // The Format menu becomes "[FORMAT_READ] [FORMAT_CONVERT] [FORMAT_EDIT] | FORMAT_DETECT
    // FORMAT_FONT", and a deeper level takes another call with the children.
    std::string text;
    for (const BarItem& item : items) {
        if (!text.empty())
            text += ' ';
        if (item.kind == BarItem::Separator)
            text += '|';
        else if (item.kind == BarItem::Submenu)
            text += std::string("[") + item.key + "]";
        else
            text += item.key;
    }
    return text;
}

TEST(BarLayouts, MenusToolbarAndContextMenusHoldTheirItemsWithSeparators)
{
    const auto& menus = menuBarLayout().items;
    // Must hold before the lines below index into the menus, so a shorter menu bar ends the test
    // here.
    ASSERT_EQ(menus.size(), 6u);
    EXPECT_EQ(describe(menus), "[FILE] [EDIT] [VIEW] [FORMAT] [WINDOW] [HELP]");
    EXPECT_EQ(describe(menus[0].children),
              "FILE_NEW FILE_OPEN FILE_CLOSE FILE_SAVE FILE_SAVEAS FILE_RELOAD | FILE_MRU | FILE_CLEARMRU | FILE_EXIT");
    EXPECT_EQ(describe(menus[1].children),
              "EDIT_UNDO EDIT_REDO | EDIT_CUT EDIT_COPY [EDIT_COPYAS] EDIT_PASTE EDIT_PASTEHEX EDIT_FILL EDIT_DELETE | EDIT_FIND EDIT_FINDNEXT EDIT_FINDPREV "
              "EDIT_REPLACE EDIT_GOTO | EDIT_FIND_WHOLEWORD EDIT_FIND_REGEX EDIT_FIND_BACKWARDS | EDIT_CHECKSUM | EDIT_SELECTALL "
              "EDIT_SELECTNONE | EDIT_PREFERENCES");
    EXPECT_EQ(describe(menus[2].children), "VIEW_CHARINFO VIEW_INSPECTOR VIEW_BOOKMARKS | "
                                           "BOOKMARK_TOGGLE BOOKMARK_NEXT BOOKMARK_PREVIOUS | VIEW_USESKIN | [VIEW_TOOLBARS] VIEW_STATUSBAR | "
                                           "VIEW_ZOOMIN VIEW_ZOOMOUT VIEW_ZOOMRESET | VIEW_LINENUMBERS");
    EXPECT_EQ(describe(menus[3].children), "[FORMAT_READ] [FORMAT_CONVERT] [FORMAT_EDIT] | FORMAT_DETECT FORMAT_FONT");
    // Index 3 is Format and its child 2 is FORMAT_EDIT, the third submenu. Separators count as
    // children too, so an item put in front of it would shift this index.
    EXPECT_EQ(describe(menus[3].children[2].children),
              "FORMAT_EDIT_AUTOMATIC | FORMAT_EDIT_TEXT FORMAT_EDIT_TEXTMARKUP | FORMAT_EDIT_BINARY | "
              "FORMAT_EDIT_UTF8 FORMAT_EDIT_UTF16 FORMAT_EDIT_UTF32");
    EXPECT_EQ(describe(menus[4].children),
              "WINDOW_NEW WINDOW_CASCADE WINDOW_TILEHORZ WINDOW_TILEVERT | WINDOW_SPLIT WINDOW_NEXTPANE "
              "WINDOW_PREVPANE | WINDOW_LIST");
    EXPECT_EQ(describe(standardToolBarLayout().items),
              "FILE_NEW FILE_OPEN FILE_SAVE | EDIT_UNDO EDIT_REDO EDIT_CUT EDIT_COPY EDIT_PASTE | VIEW_CHARINFO | "
              "[FORMAT_EDIT] | HELP_HELP");
    EXPECT_EQ(describe(contextMenuLayout(IDR_POPUP_TEXT)->items),
              "EDIT_UNDO | EDIT_CUT EDIT_COPY EDIT_PASTE EDIT_DELETE | EDIT_SELECTALL");
    EXPECT_EQ(describe(contextMenuLayout(IDR_POPUP_CHARINFO)->items),
              "CHARINFO_COPYALL CHARINFO_SELECTALL | CHARINFO_PRINT");
}

} // namespace
} // namespace norvia

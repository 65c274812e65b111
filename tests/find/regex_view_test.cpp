// Regular expressions, whole words, Find Previous and hex wildcards in an editor view, with
// the controller's commands and the Find dialog.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include "document/undo_records.h"
#include "editing/find/edit_hex.h"
#include "editing/find/find_dlg.h"
#include "find_view_fixture.h"
#include "framework/command_ids.h"

namespace norvia {
namespace {

using test::FindViewFixture;
using test::hexBytes;
using test::toHex;

// Adds a shortcut for regular expression searches to the view fixture, which supplies the
// document, the view, the controller and the count of finished passes.
class RegexView : public FindViewFixture {
protected:
    // Sets a case sensitive regular expression search in the controller's own state and returns
    // that same state by reference. It leaves wholeWord and backwards alone, so a test that needs
    // them sets them itself. The commands read this state, so call it before them.
    FindState& regex(std::u16string pattern, std::u16string replacement = {})
    {
        FindState& s = controller.state();
        s.findType = FindTextString;
        s.regex = true;
        s.matchCase = true;
        s.findText = std::move(pattern);
        s.replaceText = std::move(replacement);
        return s;
    }
};

// Positions count characters, not bytes: "a1" is 0 to 2, "bb22" is 3 to 7 and "ccc333" is 8 to 14,
// though each character takes two bytes. The fourth search finds nothing new and ends the pass
// with the message.
TEST_F(RegexView, FindNextSelectsEachMatchWithItsLengthInUtf16BigEndian)
{
    // "a1 bb22 ccc333" in UTF-16 BE.
    std::string bytes;
    // Big endian puts the high byte first, which is zero for these ASCII letters.
    for (const char c : std::string("a1 bb22 ccc333"))
        bytes += std::string(1, '\0') + c;
    openAt(bytes, ReadFormat::Utf16BE, EditFormat::Utf16);
    regex(u"\\p{L}+\\d+");
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < 3; ++i) {
        controller.findNextInActiveView();
        found.push_back(selection());
    }
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{0, 2}, {3, 7}, {8, 14}}));
    controller.findNextInActiveView();
    EXPECT_EQ(doneMessages, 1);
}

// In "cat concat cat_ cat" the letters stand at 0, 7, 11 and 16. With whole word on, 7 is out
// because letters come before it and 11 because the underscore counts as part of a word, which
// leaves 16 and 0.
TEST_F(RegexView, FindPreviousGoesBackAndWrapsOnceAroundTheStart)
{
    openAt("cat concat cat_ cat", ReadFormat::Utf8, EditFormat::Utf8, 19);
    FindState& s = controller.state();
    s.findType = FindTextString;
    s.findText = u"cat";
    s.wholeWord = true;
    controller.onEditFindPrevious();
    EXPECT_EQ(selection(), std::make_pair(16, 19));
    controller.onEditFindPrevious();
    EXPECT_EQ(selection(), std::make_pair(0, 3));
    EXPECT_FALSE(s.backwards); // Find Previous leaves the switch as it was
    // Without whole word the previous one ends inside "concat".
    s.wholeWord = false;
    // The view keeps a selection start of its own beside the document's caret, so both are put at
    // 14. The "cat" of "cat_" ends exactly there and must still count as a previous match.
    setCaret(14, 14);
    view->setSelStart(14, 0);
    controller.onEditFindPrevious();
    EXPECT_EQ(selection(), std::make_pair(11, 14));
    controller.onEditFindPrevious();
    EXPECT_EQ(selection(), std::make_pair(7, 10));
    EXPECT_EQ(doneMessages, 0);
    // Find Next follows the switch.
    s.backwards = true;
    controller.onEditFindNext();
    EXPECT_EQ(selection(), std::make_pair(0, 3));
    controller.onEditFindNext();
    EXPECT_EQ(selection(), std::make_pair(16, 19)); // wrapped around the start
    controller.onEditFindNext();
    EXPECT_EQ(doneMessages, 1); // back at the origin: the pass is over
}

// Replace acts on a selected match and then selects the next one, so the first call changes
// nothing and the third can replace at once. Undo takes back the last date and leaves the first
// one replaced.
TEST_F(RegexView, ReplaceFillsInTheGroupsAsOneUndoStepEach)
{
    openAt("x 2027-01-04 y 1999-12-31", ReadFormat::Utf8, EditFormat::Utf8);
    // The replacement names its groups in three notations: by name, with a dollar sign and with a
    // backslash. For 2027-01-04 they give 04, 01 and 2027.
    regex(u"(\\d+)-(\\d+)-(?<day>\\d+)", u"${day}.$2.\\1");
    controller.replaceInActiveView(); // selects the first match
    EXPECT_EQ(selection(), std::make_pair(2, 12));
    controller.replaceInActiveView();
    EXPECT_EQ(std::string(doc.bytes()), "x 04.01.2027 y 1999-12-31");
    EXPECT_EQ(doc.undoStack().undoList().size(), 1u);
    controller.replaceInActiveView();
    EXPECT_EQ(std::string(doc.bytes()), "x 04.01.2027 y 31.12.1999");
    EXPECT_EQ(doc.undoStack().undoList().size(), 2u);
    doc.undoStack().undo();
    EXPECT_EQ(std::string(doc.bytes()), "x 04.01.2027 y 1999-12-31");
}

// "ab" becomes "[a]" and "aab" becomes "[aa]", while the last "b" has no "a" before it and stays.
// That makes two records inside one group, and a single undo must restore the exact bytes.
TEST_F(RegexView, ReplaceAllInAUtf16DocumentIsOneUndoStep)
{
    std::string bytes;
    // Little endian here: the letter comes first and its zero high byte after it.
    for (const char c : std::string("ab aab b"))
        bytes += std::string(1, c) + '\0';
    openAt(bytes, ReadFormat::Utf16, EditFormat::Utf16);
    regex(u"(a+)b", u"[$1]");
    controller.replaceAllInActiveView();
    std::string expected;
    for (const char c : std::string("[a] [aa] b"))
        expected += std::string(1, c) + '\0';
    EXPECT_EQ(toHex(doc.bytes()), toHex(expected));
    ASSERT_EQ(doc.undoStack().undoList().size(), 1u);
    EXPECT_EQ(static_cast<const UndoOpGroup&>(*doc.undoStack().undoList().back()).size(), 2u);
    doc.undoStack().undo();
    EXPECT_EQ(toHex(doc.bytes()), toHex(bytes));
}

TEST_F(RegexView, ARefusedPatternIsToldAndChangesNothing)
{
    // The text contains the pattern literally, at 0 to 3, so falling back to a plain search would
    // move the selection or change the bytes and fail the test.
    openAt("ab(ab", ReadFormat::Utf8, EditFormat::Utf8, 1);
    regex(u"ab(", u"x");
    QString told;
    int64_t at = -1;
    controller.showBadPattern = [&](const QString& message, int64_t offset) {
        told = message;
        at = offset;
    };
    // Find, Replace and Replace All must each refuse the pattern in the same way, before touching
    // the selection, the bytes or the undo stack.
    for (auto operation : {&FindController::findNextInActiveView, &FindController::replaceInActiveView,
                           &FindController::replaceAllInActiveView}) {
        // Cleared each time, so that a message from the previous command cannot pass for this
        // one's.
        told.clear();
        (controller.*operation)();
        EXPECT_TRUE(told.contains(QStringLiteral("parenthesis"))) << told.toStdString();
        // Offset 3 is the end of "ab(", where the closing parenthesis is still awaited.
        EXPECT_EQ(at, 3);
        EXPECT_EQ(std::string(doc.bytes()), "ab(ab");
        EXPECT_EQ(selection(), std::make_pair(1, 1));
        EXPECT_EQ(doneMessages, 0);
    }
    EXPECT_FALSE(doc.undoStack().canUndo());
}

// The switches work both ways: a command changes the state and ticks the box of the open dialog,
// and a click on a box changes the state.
TEST_F(RegexView, TheSwitchesAreCommandsAndBoxesOfTheDialog)
{
    openAt("abc", ReadFormat::Utf8, EditFormat::Utf8);
    controller.onEditFind();
    CFindDlg* dialog = controller.findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->regexBox()->isChecked());
    controller.OnCmdMsg(ID_EDIT_FIND_REGEX);
    controller.OnCmdMsg(ID_EDIT_FIND_WHOLEWORD);
    EXPECT_TRUE(controller.state().regex);
    EXPECT_TRUE(dialog->regexBox()->isChecked());
    EXPECT_TRUE(dialog->wholeWordBox()->isChecked());
    dialog->backwardsBox()->click();
    EXPECT_TRUE(controller.state().backwards);
    dialog->regexBox()->click();
    EXPECT_FALSE(controller.state().regex);
    // The boxes are for text: a hex search has none of them.
    dialog->hexRadio()->click();
    EXPECT_FALSE(dialog->regexBox()->isEnabled());
    dialog->close();
}

// The pattern covers three bytes, so it matches 41 07 00 at 1 to 4 and 41 08 01 at 4 to 7. The
// second match begins right where the first one ends.
TEST_F(RegexView, HexWildcardsAreTypedAndFoundInBinary)
{
    openAt(hexBytes("00 41 07 00 41 08 01"), ReadFormat::Codepage, EditFormat::Binary);
    controller.onEditFind();
    CFindDlg* dialog = controller.findDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->hexRadio()->click();
    dialog->findEdit()->setFocus();
    test::typeText(dialog->findEdit(), QStringLiteral("41 ?? 0?"));
    test::loseFocus(dialog->findEdit());
    EXPECT_EQ(dialog->findEdit()->text(), QStringLiteral("41 ?? 0?"));
    const FindState& s = controller.state();
    EXPECT_EQ(s.findWords, (std::vector<uint32_t>{0x41, 0, 0}));
    EXPECT_EQ(s.findMasks, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFF0}));
    controller.findNextInActiveView();
    EXPECT_EQ(doc.anchorChar(), 1);
    EXPECT_EQ(doc.caretChar(), 4);
    controller.findNextInActiveView();
    EXPECT_EQ(doc.anchorChar(), 4);
    EXPECT_EQ(doc.caretChar(), 7);
    dialog->close();
}

} // namespace
} // namespace norvia

// The replacement operations called directly: caret placement, neighbours, quiet batches.

#include <gtest/gtest.h>

#include "../view/layout_tables.h"
#include "editing/edit_operations.h"
#include "editing_fixture.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

// Calls the replacement operations directly on a view instead of through keys or commands, with
// the new content given as code points, UTF-8 bytes or raw bytes. New bytes may join the
// characters beside the selection, so the tests check character counts and caret positions as well
// as the bytes. A quiet call leaves part of the follow-up to its caller.
class EditOperationsTest : public EditingFixture {};

TEST_F(EditOperationsTest, NoCodePointsDeletesTheSelectionAndLeavesTheCaretAtItsStart)
{
    open("abcdef", ReadFormat::Utf8, EditFormat::Text);
    setCaret(4, 1);
    EditOperations(*view).replaceSelectionWithCodePoints(nullptr, 0);
    EXPECT_EQ(doc.bytes(), "aef");
    EXPECT_EQ(doc.caretChar(), 1);
    EXPECT_EQ(doc.anchorChar(), 1);
    EXPECT_EQ(lastRecordType(), UndoOpBlockReplace::kTypeCode);
}

TEST_F(EditOperationsTest, Utf8SelectionAtTheEndTakesNoNextNeighbour)
{
    open("ab\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::Utf8);
    // The selected euro sign is the last character, so nothing follows that the new bytes could
    // join.
    setCaret(3, 2);
    EditOperations(*view).replaceSelectionWithUtf8Bytes("\xC3\xA9z");
    EXPECT_EQ(doc.bytes(), "ab\xC3\xA9z");
    EXPECT_EQ(doc.caretChar(), 4);
    EXPECT_EQ(doc.charCount(), 4);
}

TEST_F(EditOperationsTest, Utf8BytesJoinAnIncompleteSequenceBeforeThem)
{
    // The view shows E2 82 as one character; a pasted AC completes it.
    open(hexBytes("41 E2 82 42"), ReadFormat::Utf8, EditFormat::Utf8);
    ASSERT_EQ(doc.charCount(), 3);
    setCaret(2, 2);
    EditOperations(*view).replaceSelectionWithUtf8Bytes("\xAC");
    EXPECT_EQ(bytes(), "41 E2 82 AC 42");
    EXPECT_EQ(doc.charCount(), 3);
    // Position 2 is just after the joined character: the pasted byte adds to character 1 instead
    // of making one of its own.
    EXPECT_EQ(doc.caretChar(), 2);
}

TEST_F(EditOperationsTest, Utf8DocumentKeepsAnIncompleteSequenceAsGiven)
{
    open("ab", ReadFormat::Utf8, EditFormat::Utf8);
    setCaret(2, 2);
    EditOperations(*view).replaceSelectionWithUtf8Bytes("\xE2");
    // E2 opens a three-byte sequence; alone it is stored unchanged, not replaced.
    EXPECT_EQ(bytes(), "61 62 E2");
    EXPECT_EQ(doc.bytes(), view->tables().utf8Bytes);
    undoAll();
    EXPECT_EQ(doc.bytes(), "ab");
}

// The document takes the grid's units as they stand, with the characters after the
// selection moved: a quiet replacement (a step of Replace All) leaves the grid in step with the
// document without laying it out again, however the number of characters changes.
TEST_F(EditOperationsTest, QuietUtf8ReplacementKeepsTheGridOfAUtf8DocumentInStep)
{
    open("ab\xC3\xA9"
         "cdef\xE2\x82\xACgh",
         ReadFormat::Utf8, EditFormat::Utf8);
    for (const std::string units : {"x", "\xE2\x82\xAC\xF0\x9F", "", "\x80\x80yz"}) {
        SCOPED_TRACE(toHex(units));
        setCaret(4, 1);
        EditOperations(*view).replaceSelectionWithUtf8Bytes(units, true);
        EXPECT_TRUE(view->tablesInStep());
        ViewLayout fresh;
        ASSERT_TRUE(fresh.build(doc, EditFormat::Utf8, &env.metrics));
        EXPECT_EQ(Tables::of(view->tables()), Tables::of(fresh));
    }
}

TEST_F(EditOperationsTest, QuietReplacementLeavesViewsAndAnchorToTheCaller)
{
    open("abcd", ReadFormat::Utf8, EditFormat::Text);
    auto other = secondView(EditFormat::Utf8);
    setCaret(2, 1);
    const uint32_t x = 'x';
    EditOperations(*view).replaceSelectionWithCodePoints(&x, 1, true);
    EXPECT_EQ(doc.bytes(), "axcd");
    EXPECT_EQ(doc.anchorChar(), 1);
    EXPECT_EQ(doc.caretChar(), 2);
    EXPECT_EQ(other->tables().utf8Bytes, "abcd");
}

TEST_F(EditOperationsTest, BinaryCaretDigitFollowsTheNewBytesInTheHexColumnOnly)
{
    struct Case {
        int column;
        bool caretOnLast;
        int caret;
        int digit;
    };
    // Three new bytes over the first three of a UTF-16 document: the caret lands in the
    // middle of a character.
    for (const Case c : {Case{0, false, 1, 2}, Case{0, true, 1, 1}, Case{1, false, 1, 0}}) {
        open(hexBytes("41 00 42 00 43 00"), ReadFormat::Utf16, EditFormat::Binary);
        view->setFocusColumn(c.column);
        setCaret(1, 0, 2, 0);
        const uint8_t data[3] = {1, 2, 3};
        EditOperations(*view).replaceSelectionWithBytes(data, 3, false, c.caretOnLast);
        EXPECT_EQ(bytes(), "01 02 03 00 43 00");
        // The new bytes are 0 to 2. The caret goes behind them to byte 3, digit 2 of character 1,
        // or with caretOnLast to the second digit of byte 2, which is digit 1. In the character
        // column the digit is 0.
        EXPECT_EQ(doc.caretChar(), c.caret);
        EXPECT_EQ(view->caretDigit(), c.digit) << c.column << c.caretOnLast;
    }
}

} // namespace
} // namespace norvia::test

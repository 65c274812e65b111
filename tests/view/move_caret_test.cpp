// moveCaret: one table of keys per edit format, and the notifications after the move.

#include <QApplication>
#include <QKeyEvent>

#include "view/edit_format.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

/// Records the hints a document sends to its views.
class HintSpy : public CView {
public:
    // The sender and the object are ignored, so a test compares only which hints arrived and in
    // what order.
    void OnUpdate(CView*, int hint, CObject*) override { hints.push_back(hint); }
    std::vector<int> hints;
};

/// Caret, anchor, their digits and the focused column.
struct Position {
    // Members left out of a braced list stay 0, so {1, 1} also demands that both digits and the
    // focus column are 0, while {6, 6, 4, 4} puts caret and anchor on character 6, both at digit
    // 4.
    int caret = 0;
    int anchor = 0;
    int digit = 0;
    int anchorDigit = 0;
    // 0 is the hex column and 1 the character column; Tab in the Binary cases goes from 0 to 1.
    int focus = 0;
    bool operator==(const Position&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Position; without it a failure shows raw bytes.
void PrintTo(const Position& p, std::ostream* os)
{
    *os << "{caret " << p.caret << " anchor " << p.anchor << " digit " << p.digit << " anchorDigit "
        << p.anchorDigit << " focus " << p.focus << "}";
}

// The cases fill these members by position, so their order is part of every table below. ctrl
// comes last, with a default, so that only the cases that need it name it.
struct MoveCase {
    const char* name;
    int key;
    bool extend;
    bool digitwise;
    Position before;
    Position after;
    bool ctrl = false;
};

class MoveCaretTest : public ViewFixture {
protected:
    // Runs each case on a newly opened document. The width matters in the hex formats, where it
    // sets how many units fit on a row and so how far Up, Down, Home and End go.
    void runCases(const std::string& bytes, ReadFormat read, EditFormat edit, const std::vector<MoveCase>& cases, int width = 200)
    {
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(c.name);
            open(bytes, read, edit, QSize(width, 200));
            setCaret(c.before.caret, c.before.anchor, c.before.digit, c.before.anchorDigit);
            // Set for every case, since the same key can act differently by column: in UTF-16,
            // Right stops at the low surrogate in the hex column but skips the pair in the
            // character column.
            view->setFocusColumn(c.before.focus);
            view->moveCaret(c.key, c.extend, c.digitwise, c.ctrl);
            // All five members are compared, so a case also fails when the key disturbs something
            // it should leave alone, such as the anchor or the focus column.
            EXPECT_EQ(position(), c.after);
        }
    }
    Position position() const
    {
        // Caret and anchor belong to the document, while the digits and the focus column are kept
        // by the view, so a position has to be gathered from both.
        return {static_cast<int>(doc.caretChar()), static_cast<int>(doc.anchorChar()), view->caretDigit(), view->anchorDigit(), view->focusColumn()};
    }
};

// Bytes 0..5 "abcdef", bytes 6..8 the euro sign (character 6), then "ghijklmnop" from
// byte 9 (character 7). Eight bytes per row, so the euro sign spans rows 0 and 1.
const std::string kBinaryText = "abcdef\xE2\x82\xAC"
                                "ghijklmnop";

TEST_F(MoveCaretTest, Binary)
{
    // Each byte has two digits, so character 6 has digits 0 to 5 and its third byte starts at
    // digit 4. Down from byte 0 reaches byte 8, which is {6, 6, 4, 4}. Up from character 7, byte
    // 9, reaches byte 1. Down from character 12 would be byte 22 of 19, so it stops at the end,
    // position 17.
    const std::vector<MoveCase> cases = {
        {"Right moves a byte", kNavRight, false, false, {0, 0}, {1, 1}},
        {"Right digitwise walks nibbles", kNavRight, false, true, {0, 0}, {0, 0, 1, 1}},
        {"Right digitwise from the low nibble", kNavRight, false, true, {0, 0, 1, 1}, {1, 1}},
        {"Right inside a three-byte character", kNavRight, false, false, {6, 6, 2, 2}, {6, 6, 4, 4}},
        {"Right from its last byte", kNavRight, false, false, {6, 6, 4, 4}, {7, 7}},
        {"Left onto the last byte of the previous character", kNavLeft, false, false, {7, 7}, {6, 6, 4, 4}},
        {"Left digitwise onto its low nibble", kNavLeft, false, true, {7, 7}, {6, 6, 5, 5}},
        {"Left from an odd digit: start of its byte", kNavLeft, false, false, {6, 6, 3, 3}, {6, 6, 2, 2}},
        {"Left from an even digit: 2 back", kNavLeft, false, false, {6, 6, 2, 2}, {6, 6, 0, 0}},
        {"Up by a row of bytes", kNavUp, false, false, {7, 7}, {1, 1}},
        {"Up digitwise keeps the nibble", kNavUp, false, true, {7, 7, 1, 1}, {1, 1, 1, 1}},
        {"Down into the middle of a character", kNavDown, false, false, {0, 0}, {6, 6, 4, 4}},
        {"Down beyond the end", kNavDown, false, false, {12, 12}, {17, 17}},
        {"End on the middle byte of a character", kNavEnd, false, false, {0, 0}, {6, 6, 2, 2}},
        {"Home inside a character from the row above", kNavHome, false, false, {7, 7}, {6, 6, 4, 4}},
        {"Ctrl+End", kNavEnd, false, false, {3, 3}, {17, 17}, true},
        {"Ctrl+Home", kNavHome, false, false, {9, 9, 1, 1}, {0, 0}, true},
        {"Shift+Right keeps the anchor and whole bytes", kNavRight, true, true, {6, 6, 2, 2}, {6, 6, 2, 2}},
        {"Shift+Right extends", kNavRight, true, false, {2, 2}, {3, 2, 0, 0}},
        {"Left at 0 with a selection collapses it", kNavLeft, false, false, {0, 3}, {0, 0}},
        {"Tab with a selection keeps it", kNavTab, false, false, {0, 3}, {0, 3, 0, 0, 1}},
        {"Tab rounds the digit to its byte", kNavTab, false, false, {2, 2, 1, 1}, {2, 2, 0, 0, 1}},
    };
    // The default width of 200 is what gives the eight bytes per row that the expected positions
    // count on.
    runCases(kBinaryText, ReadFormat::Utf8, EditFormat::Binary, cases);
}

TEST_F(MoveCaretTest, Utf16)
{
    // D83D DE00 (character 0), then 'A'..'P' (characters 1..16); eight words per row.
    std::string bytes = hexBytes("3DD8 00DE");
    // The braces make a string of two bytes, the letter and a zero, which is one little-endian
    // word. Parentheses would select the constructor that takes a count and a character.
    for (char c = 'A'; c <= 'P'; ++c)
        bytes += std::string{c, '\0'};
    // The pair takes words 0 and 1, so character n from 1 on is word n + 1. Down from character 1
    // goes from word 2 to word 10, character 9; Up from character 8 goes from word 9 to word 1,
    // the low surrogate at digit 4. Unlike in Binary, the anchor digit stays 0 when the caret
    // digit moves.
    const std::vector<MoveCase> cases = {
        {"Right in the hex column goes to the low surrogate", kNavRight, false, false, {0, 0}, {0, 0, 4, 0}},
        {"Right from the low surrogate: next character", kNavRight, false, false, {0, 0, 4, 0}, {1, 1}},
        {"Left onto the low surrogate", kNavLeft, false, false, {1, 1}, {0, 0, 4, 0}},
        {"Left from digit 4 to 0", kNavLeft, false, false, {0, 0, 4, 0}, {0, 0}},
        {"Left inside a word: its first digit", kNavLeft, false, false, {0, 0, 6, 0}, {0, 0, 4, 0}},
        {"Right digitwise at the last digit", kNavRight, false, true, {0, 0, 7, 0}, {1, 1}},
        {"Left digitwise onto the last digit", kNavLeft, false, true, {1, 1}, {0, 0, 7, 0}},
        {"Right in the character column skips the pair", kNavRight, false, false, {0, 0, 0, 0, 1}, {1, 1, 0, 0, 1}},
        {"Down by eight words", kNavDown, false, false, {1, 1}, {9, 9}},
        {"Up onto the low surrogate's word", kNavUp, false, false, {8, 8}, {0, 0, 4, 0}},
        {"End of the row", kNavEnd, false, false, {2, 2}, {6, 6}},
        {"Home from the second row", kNavHome, false, false, {12, 12}, {7, 7}},
    };
    runCases(bytes, ReadFormat::Utf16, EditFormat::Utf16, cases);
}

TEST_F(MoveCaretTest, Utf8AndUtf32)
{
    // The euro sign has digits 0 to 5 and each letter only 0 and 1. A row steps by eight
    // characters here, so Down from character 0 lands on character 8, where digit 5 becomes 1 if
    // the move is digitwise and 0 if not. There are 11 characters, so End from character 9 stops
    // at position 11.
    const std::vector<MoveCase> utf8 = {
        {"Right digitwise walks every digit", kNavRight, false, true, {0, 0, 4, 0}, {0, 0, 5, 0}},
        {"then the next character", kNavRight, false, true, {0, 0, 5, 0}, {1, 1}},
        {"Right not digitwise", kNavRight, false, false, {0, 0}, {1, 1}},
        {"Left digitwise onto the last digit", kNavLeft, false, true, {1, 1}, {0, 0, 5, 0}},
        {"Left not digitwise from an odd digit", kNavLeft, false, false, {0, 0, 3, 0}, {0, 0, 2, 0}},
        {"Down clamps the digit to the shorter character", kNavDown, false, false, {0, 0, 5, 0}, {8, 8, 0, 0}},
        {"Down digitwise keeps the nibble", kNavDown, false, true, {0, 0, 5, 0}, {8, 8, 1, 0}},
        {"Up below 0", kNavUp, false, false, {3, 3}, {0, 0}},
        {"End of the row: at most the end", kNavEnd, false, false, {9, 9}, {11, 11}},
    };
    runCases("\xE2\x82\xAC"
             "abcdefghij",
             ReadFormat::Utf8, EditFormat::Utf8, utf8);

    // A character has eight digits whatever its value, so digit 7 is the last one and the next
    // digitwise step goes to digit 0 of the following character.
    const std::vector<MoveCase> utf32 = {
        {"Left with a digit: digit 0", kNavLeft, false, false, {1, 1, 3, 0}, {1, 1}},
        {"Right drops the digit", kNavRight, false, false, {1, 1, 3, 0}, {2, 2}},
        {"Right digitwise to digit 7 and on", kNavRight, false, true, {1, 1, 7, 0}, {2, 2}},
    };
    runCases(hexBytes("41000000 42000000 43000000"), ReadFormat::Utf32, EditFormat::Utf32, utf32, 400);
}

TEST_F(MoveCaretTest, Text)
{
    // line 0 "abcdef" CR LF (chars 0..7), line 1 "ab" LF (8..10),
    // line 2 e, U+0301, "x\ty" (11..15)
    const std::string text = "abcdef\r\nab\ne\xCC\x81x\ty";
    const std::vector<MoveCase> cases = {
        {"Right before CR LF passes both", kNavRight, false, false, {6, 6}, {8, 8}},
        {"Left after CR LF stops before the CR", kNavLeft, false, false, {8, 8}, {6, 6}},
        {"Right keeps a combining mark with its base", kNavRight, false, false, {11, 11}, {13, 13}},
        {"Left over a base and its mark", kNavLeft, false, false, {13, 13}, {11, 11}},
        {"Up keeps the x position", kNavUp, false, false, {9, 9}, {1, 1}},
        {"Down onto a shorter line: end of its content", kNavDown, false, false, {5, 5}, {10, 10}},
        {"Down from the end of content of a CR LF line", kNavDown, false, false, {6, 6}, {10, 10}},
        {"Down never stops inside a cluster", kNavDown, false, false, {9, 9}, {13, 13}},
        {"Down on the last line goes to the end", kNavDown, false, false, {12, 12}, {16, 16}},
        {"Up on line 0 goes to 0", kNavUp, false, false, {3, 3}, {0, 0}},
        {"End before the CR LF", kNavEnd, false, false, {2, 2}, {6, 6}},
        {"Home", kNavHome, false, false, {15, 15}, {11, 11}},
        {"Shift+Right extends", kNavRight, true, false, {2, 2}, {3, 2}},
    };
    runCases(text, ReadFormat::Utf8, EditFormat::Text, cases, 400);
}

TEST_F(MoveCaretTest, TextHomeStopsAfterALeadingByteOrderMark)
{
    // The mark is character 0 and "xyz" is 1 to 3, so Home from the end has to stop at 1, not at
    // the start of the line.
    open("\xEF\xBB\xBFxyz", ReadFormat::Utf8, EditFormat::Text);
    setCaret(3, 3);
    view->moveCaret(kNavHome, false, false, false);
    EXPECT_EQ(doc.caretChar(), 1);
}

TEST_F(MoveCaretTest, TextWithMarkup)
{
    const std::vector<MoveCase> cases = {
        {"Up keeps the column", kNavUp, false, false, {16, 16}, {11, 11}},
        {"Down clamps to the end of content", kNavDown, false, false, {5, 5}, {12, 12}},
        {"Left by one character", kNavLeft, false, false, {5, 5}, {4, 4}},
        {"Right over the CR", kNavRight, false, false, {6, 6}, {7, 7}},
        {"End before the CR LF", kNavEnd, false, false, {1, 1}, {6, 6}},
    };
    // line 0 "abcdef" CR LF (0..7), line 1 "abcd" LF (8..12), line 2 "abcdefgh" (13..20)
    runCases("abcdef\r\nabcd\nabcdefgh", ReadFormat::Utf8, EditFormat::TextMarkup, cases, 400);
}

TEST_F(MoveCaretTest, NotificationsOnlyWhenSomethingChanged)
{
    HintSpy spy;
    open("abc", ReadFormat::Utf8, EditFormat::TextMarkup);
    // Added only after open, so hints sent while the document is being opened are not recorded.
    doc.AddView(&spy);
    setCaret(0, 0);
    view->moveCaret(kNavHome, false, false, true); // Ctrl+Home at 0
    EXPECT_TRUE(spy.hints.empty());
    // The list is not cleared here, so the next check also requires that setCaret itself sends the
    // spy no hint.
    setCaret(3, 3);
    view->moveCaret(kNavDown, false, false, false); // Down at the end
    EXPECT_TRUE(spy.hints.empty());
    view->moveCaret(kNavLeft, false, false, false);
    EXPECT_EQ(spy.hints, std::vector<int>{kHintScrollToCaret});
    spy.hints.clear();
    // Caret and anchor are both at 2 already, so this hint comes without any change of position.
    view->moveCaret(kNavNone, false, true, false); // no key: collapse and notify
    EXPECT_EQ(spy.hints, std::vector<int>{kHintScrollToCaret});
    // The document belongs to the fixture and outlives the local spy, so it must let go of the
    // pointer before the test ends.
    doc.RemoveView(&spy);
}

TEST_F(MoveCaretTest, InsertTogglesOverwriteAndTheCaretShape)
{
    open("ab", ReadFormat::Codepage, EditFormat::Binary);
    view->activateWindow();
    view->setFocus();
    // Activation and focus can arrive through the event loop, so the events are handled before the
    // focus is asserted.
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    env.overwriteMode = true;
    // The caret starts on the second digit of its byte, so the reset to digit 0 after Insert can
    // be seen.
    setCaret(1, 1, 1, 1);
    view->createCaret();
    EXPECT_EQ(view->caretRect().width(), cw()); // a block in overwrite mode
    view->moveCaret(kNavInsert, false, false, false);
    EXPECT_FALSE(env.overwriteMode);
    EXPECT_EQ(view->caretDigit(), 0);
    // In insert mode the caret is a line one pixel wide instead of a block as wide as a character.
    EXPECT_EQ(view->caretRect().width(), 1);
    EXPECT_EQ(doc.caretChar(), 1);
    EXPECT_EQ(view->anchorDigit(), 1); // the selection is left alone
    view->moveCaret(kNavInsert, false, false, false);
    EXPECT_TRUE(env.overwriteMode);
}

/// Takes the keys it is told to take.
class KeySpy : public ViewKeyHandler {
public:
    // The key is recorded before it is compared, so seen also counts the keys the handler takes.
    // Returning true keeps the key from moving the caret.
    bool keyPressed(CNorviaView&, int key, Qt::KeyboardModifiers, const QString&) override
    {
        seen.push_back(key);
        return key == takes;
    }
    // 0 equals none of the keys pressed in the test, so nothing is taken until this is set.
    int takes = 0;
    std::vector<int> seen;
};

TEST_F(MoveCaretTest, KeysReachMoveCaretAfterTheKeyHandler)
{
    KeySpy spy;
    env.keyHandler = &spy;
    open("abcdef", ReadFormat::Utf8, EditFormat::TextMarkup);
    // sendEvent delivers the key directly and returns once it is handled, so the position can be
    // checked right after each press.
    const auto press = [this](int key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(view.get(), &event);
    };
    setCaret(1, 1);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(position(), (Position{2, 1}));
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(position(), (Position{6, 6}));
    press(Qt::Key_Left, Qt::ControlModifier); // only Home and End with Ctrl
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(doc.caretChar(), 6);
    spy.takes = Qt::Key_Left;
    press(Qt::Key_Left, Qt::NoModifier); // taken by the handler
    EXPECT_EQ(doc.caretChar(), 6);
    // Right, End and three times Left: the handler sees even the combinations that the view then
    // ignores.
    EXPECT_EQ(spy.seen.size(), 5u);
    // The spy is local to this test, so the environment must not keep pointing at it.
    env.keyHandler = nullptr;
}

} // namespace
} // namespace norvia::test

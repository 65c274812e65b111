// Hit testing, caret points, scrolling to the caret, mouse selection and hover.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "view/edit_format.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

// Turns grid positions into client points and sends mouse events to the viewport, so that the
// tests can state expectations in units, columns and characters instead of pixels.
class HitTest : public ViewFixture {
protected:
    /// Client point over hex digit `digit` (0-based column inside the cell, gap included) of
    /// grid unit `unit` of a byte format, or over its character cell.
    QPoint hexPoint(int unit, int column) const
    {
        // A row starts with a margin of 2 pixels and nine character widths of address, then k
        // cells of h widths. With k = 16 and h = 3, unit 17 at column 1 lies in row 1 at 9 + 3 + 1
        // = 13 widths. The added halves aim at the middle of a column and line, away from rounding
        // at the edges.
        const int k = view->tables().columns;
        const int h = view->tables().hexCellWidth();
        return {2 + 9 * cw() + (unit % k) * h * cw() + column * cw() + cw() / 2, 2 + (unit / k) * lh() + lh() / 2};
    }
    QPoint charPoint(int unit) const
    {
        // The character area begins after the k * h widths of the hex area and gives a unit one
        // width.
        const int k = view->tables().columns;
        const int h = view->tables().hexCellWidth();
        return {2 + (9 + k * h) * cw() + (unit % k) * cw() + cw() / 2, 2 + (unit / k) * lh() + lh() / 2};
    }
    void mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt leaves the released button out of the held buttons. A move with the default button
        // therefore counts as a drag, and one with NoButton as plain hovering.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || button == Qt::NoButton ? Qt::NoButton
                                                                                                      : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button, buttons, mods);
        QApplication::sendEvent(view->viewport(), &event);
    }
};

struct TextHitCase {
    const char* name;
    QPoint point;
    bool clamp;
    int expected;
};

TEST_F(HitTest, TextPoints)
{
    // Character indices are a 0, b 1, CR 2, LF 3, c 4 and d 5, with 6 as the end of the text.
    open("ab\r\ncd", ReadFormat::Utf8, EditFormat::Text);
    const TextHitCase cases[] = {
        {"left half of a character", {2 + 1, 5}, false, 0},
        {"right half still gives the character", {2 + cw() - 1, 5}, false, 0},
        {"second character", cell(1, 0), false, 1},
        {"right of a CR LF line: before the CR", cell(30, 0), true, 2},
        {"right of a line without clamping: none", cell(30, 0), false, -1},
        {"right of the last line: end of text", cell(30, 1), true, 6},
        {"left of the text: first character of the line", {0, 2 + lh() + 3}, true, 4},
        {"below the last row: end", cell(0, 9), true, 6},
        {"below the last row without clamping: none", cell(0, 9), false, -1},
        {"above the first row: start", {10, 0}, true, 0},
    };
    // With clamp a point outside the text goes to the nearest valid position, without it to -1. At
    // the end of a CR LF line that position is 2, before the CR, so a caret placed there stays on
    // its line.
    for (const TextHitCase& c : cases)
        EXPECT_EQ(view->hitTest(c.point, c.clamp).charIndex, c.expected) << c.name;
}

TEST_F(HitTest, MarkupPointsByCell)
{
    // Here CR and LF take cells as well: the first row holds indices 0 to 4 in cells 0 to 4, and c
    // is index 5.
    open("a\tb\r\nc", ReadFormat::Utf8, EditFormat::TextMarkup);
    EXPECT_EQ(view->hitTest(cell(1, 0), false).charIndex, 1); // the tab is one cell
    EXPECT_EQ(view->hitTest(cell(4, 0), false).charIndex, 4); // the LF's own cell
    EXPECT_EQ(view->hitTest(cell(7, 0), true).charIndex, 3);  // beyond: before the CR
    EXPECT_EQ(view->hitTest(cell(7, 0), false).charIndex, -1);
    EXPECT_EQ(view->hitTest(cell(0, 1), false).charIndex, 5);
}

TEST_F(HitTest, TextTabIsOneWideUnit)
{
    open("a\tb", ReadFormat::Utf8, EditFormat::Text);
    // The tab starts in cell 1 and reaches to the stop at column 8, so cell 5 still belongs to it
    // and b begins in cell 8.
    EXPECT_EQ(view->hitTest(cell(5, 0), false).charIndex, 1);
    EXPECT_EQ(view->hitTest(cell(8, 0), false).charIndex, 2);
}

// The expected result lists the character index, the hex digit within that character and whether
// the point lies in the character column.
struct ByteHitCase {
    const char* name;
    QPoint point;
    HitResult expected;
};

TEST_F(HitTest, BinaryDigitsOverWholeCharacters)
{
    // Read as UTF-8 so that the second character has two bytes (1 and 2).
    open("a\xC3\xA9"
         "bcdefghijklmnopqrs",
         ReadFormat::Utf8, EditFormat::Binary);
    ASSERT_EQ(view->tables().columns, 16);
    // The text has 20 characters in 21 bytes, so from byte 2 on the character index is one less
    // than the byte index: byte 16, the first of the second row, is character 15. Digits count
    // through the whole character, two to a byte, so the low nibble of a second byte is digit 3.
    const ByteHitCase cases[] = {
        {"high nibble", hexPoint(0, 0), {0, 0, false}},
        {"low nibble", hexPoint(0, 1), {0, 1, false}},
        {"first half of the gap counts as the low nibble", hexPoint(0, 2) - QPoint(cw() / 2 - 1, 0), {0, 1, false}},
        {"second half of the gap is the next byte", hexPoint(0, 2), {1, 0, false}},
        {"second byte of a character: digits 2 and 3", hexPoint(2, 1), {1, 3, false}},
        {"character column", charPoint(2), {1, 2, true}},
        {"second row", hexPoint(16, 0), {15, 0, false}},
        {"after the last byte of the last row: end", hexPoint(24, 0), {20, 0, false}},
        {"below the last row: end", hexPoint(80, 0), {20, 0, false}},
        {"address column gives the row's first byte", {10, 2 + lh() + 3}, {15, 0, false}},
    };
    for (const ByteHitCase& c : cases)
        EXPECT_EQ(view->hitTest(c.point, true), c.expected) << c.name;
    EXPECT_EQ(view->hitTest(hexPoint(80, 0), false).charIndex, -1);
    // The address column belongs to a row only when clamping; otherwise it is no hit.
    EXPECT_EQ(view->hitTest({10, 5}, false).charIndex, -1);
}

TEST_F(HitTest, Utf16LowSurrogateCountsFromDigitFour)
{
    // The bytes are the little-endian words D83D, DE00 and 0041, so units 0 and 1 form one
    // character. Column 2 of unit 1 is digit 4 + 2 = 6. Over the character cell of the low
    // surrogate the digit is 0, unlike the second byte in Binary.
    open(hexBytes("3DD8 00DE 4100"), ReadFormat::Utf16, EditFormat::Utf16);
    EXPECT_EQ(view->hitTest(hexPoint(1, 2), true), (HitResult{0, 6, false}));
    EXPECT_EQ(view->hitTest(hexPoint(2, 0), true), (HitResult{1, 0, false}));
    EXPECT_EQ(view->hitTest(charPoint(1), true), (HitResult{0, 0, true}));
}

TEST_F(HitTest, Utf8ColumnsBecomeHexDigits)
{
    open("\xC3\xA9z", ReadFormat::Utf8, EditFormat::Utf8);
    // The longest character has two bytes, and each takes two digits and a gap. Columns 0, 1, 3
    // and 4 thus hold digits 0 to 3, and the shorter z leaves the rest of its cell empty.
    ASSERT_EQ(view->tables().hexCellWidth(), 6);
    EXPECT_EQ(view->hitTest(hexPoint(0, 1), true).digit, 1);
    EXPECT_EQ(view->hitTest(hexPoint(0, 3), true).digit, 2); // second byte, high nibble
    EXPECT_EQ(view->hitTest(hexPoint(0, 4), true).digit, 3);
    EXPECT_EQ(view->hitTest(hexPoint(1, 4), true), (HitResult{1, 1, false})); // one byte: at most digit 1
}

TEST_F(HitTest, CaretPoints)
{
    open("ab\r\ncd", ReadFormat::Utf8, EditFormat::Text);
    // Index 2 is the CR, so the caret stands behind the two cells of ab on the first row. Index 5
    // is d, one cell into the second.
    doc.setCaretChar(2);
    EXPECT_EQ(view->caretPoint(), QPoint(2 + 2 * cw(), 2));
    doc.setCaretChar(5);
    EXPECT_EQ(view->caretPoint(), QPoint(2 + cw(), 2 + lh()));

    open("a\xC3\xA9z", ReadFormat::Utf8, EditFormat::Binary);
    setCaret(1, 1, 3);
    EXPECT_EQ(view->caretPoint(), QPoint(2 + 9 * cw() + cw() * (2 * 3 + 1), 2)); // byte 2, low nibble
    // With the focus on the character column the caret moves past the hex area, three widths for
    // each unit of a row, to the cell of byte 2.
    view->setFocusColumn(1);
    EXPECT_EQ(view->caretPoint(), QPoint(2 + 9 * cw() + cw() * (3 * view->tables().columns + 2), 2));

    open(hexBytes("3DD8 00DE"), ReadFormat::Utf16, EditFormat::Utf16);
    // A UTF-16 unit has four digits and then a gap, so digit 5 lies in column 5 + 1 = 6.
    setCaret(0, 0, 5);
    EXPECT_EQ(view->caretPoint(), QPoint(2 + 9 * cw() + cw() * (5 + 1), 2));

    open("\xC3\xA9", ReadFormat::Utf8, EditFormat::Utf8);
    setCaret(0, 0, 3);
    EXPECT_EQ(view->caretPoint(), QPoint(2 + 9 * cw() + cw() * 4, 2)); // digits skip the gaps
}

TEST_F(HitTest, ScrollCaretIntoViewByWholeLines)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\n";
    open(text, ReadFormat::Utf8, EditFormat::Text);
    doc.setCaretChar(50 * 5);
    view->scrollCaretIntoView(false);
    const int page = 200 - 200 % lh();
    EXPECT_EQ(view->verticalScrollBar()->value(), 51 * lh() - page);
    EXPECT_EQ(view->verticalScrollBar()->value() % lh(), 0);
    doc.setCaretChar(3 * 5);
    view->scrollCaretIntoView(false);
    EXPECT_EQ(view->verticalScrollBar()->value(), 3 * lh());
}

TEST_F(HitTest, SelectionStartIsKeptOnlyWhenAsked)
{
    open("abcdef", ReadFormat::Utf8, EditFormat::Utf8);
    setCaret(4, 2, 1, 3);
    // With true the stored selection start stays at 0 although the selection runs from 2 to 4.
    // With false it is taken anew from the selection and becomes 2.
    view->scrollCaretIntoView(true);
    EXPECT_EQ(view->selStartChar(), 0);
    view->scrollCaretIntoView(false);
    EXPECT_EQ(view->selStartChar(), 2);
    EXPECT_EQ(view->selStartDigit(), 1);
}

TEST_F(HitTest, ClickDigitFollowsTheOverwriteMode)
{
    struct Case {
        const char* name;
        std::string bytes;
        ReadFormat read;
        EditFormat edit;
        int unit;
        int column;
        bool overwrite;
        int digit;
    };
    // Overwriting keeps the digit under the mouse. Inserting goes back to the start of what can be
    // inserted: the byte in Binary, the 16-bit unit in UTF-16, the whole character in UTF-8. So
    // column 2 of the low surrogate gives 6 when overwriting but 4 when inserting.
    const Case cases[] = {
        {"Binary insert: even digit", "ab", ReadFormat::Codepage, EditFormat::Binary, 1, 1, false, 0},
        {"Binary overwrite: the digit clicked", "ab", ReadFormat::Codepage, EditFormat::Binary, 1, 1, true, 1},
        {"UTF-16 low surrogate, insert: digit 4", hexBytes("3DD8 00DE"), ReadFormat::Utf16, EditFormat::Utf16,
         1, 2, false, 4},
        {"UTF-16 low surrogate, overwrite", hexBytes("3DD8 00DE"), ReadFormat::Utf16, EditFormat::Utf16, 1, 2,
         true, 6},
        {"UTF-8 insert: digit 0", "\xC3\xA9", ReadFormat::Utf8, EditFormat::Utf8, 0, 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bytes, c.read, c.edit);
        env.overwriteMode = c.overwrite;
        mouse(QEvent::MouseButtonPress, hexPoint(c.unit, c.column));
        mouse(QEvent::MouseButtonRelease, hexPoint(c.unit, c.column));
        // Only the Binary cases have a second character to click on; in the others both units or
        // bytes belong to character 0.
        EXPECT_EQ(doc.caretChar(), c.unit == 1 && c.edit == EditFormat::Binary ? 1 : 0);
        EXPECT_EQ(view->caretDigit(), c.digit);
        EXPECT_EQ(view->mouseState(), 0);
    }
}

TEST_F(HitTest, ClickShiftClickAndDrag)
{
    // The LF has index 8 and i has 9, so cell 5 of the second row is 9 + 5 = 14, and the text ends
    // at 17.
    open("abcdefgh\nijklmnop", ReadFormat::Utf8, EditFormat::TextMarkup);
    mouse(QEvent::MouseButtonPress, cell(2, 0));
    EXPECT_EQ(doc.caretChar(), 2);
    EXPECT_EQ(doc.anchorChar(), 2);
    // The state is 0 with no button held, 1 after a press and 2 once the mouse has reached another
    // position.
    EXPECT_EQ(view->mouseState(), 1);
    mouse(QEvent::MouseMove, cell(2, 0) + QPoint(2, 0)); // same cell: nothing happens
    EXPECT_EQ(view->mouseState(), 1);
    mouse(QEvent::MouseMove, cell(5, 1));
    EXPECT_EQ(view->mouseState(), 2);
    EXPECT_EQ(doc.caretChar(), 14);
    EXPECT_EQ(doc.anchorChar(), 2);
    mouse(QEvent::MouseMove, cell(3, 9)); // below the last row: the end
    EXPECT_EQ(doc.caretChar(), 17);
    mouse(QEvent::MouseButtonRelease, cell(3, 9));
    EXPECT_EQ(view->mouseState(), 0);
    // Shift moves only the caret; the anchor stays at 2, where the first click put it, even after
    // the drag has ended.
    mouse(QEvent::MouseButtonPress, cell(6, 0), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, cell(6, 0), Qt::ShiftModifier);
    EXPECT_EQ(doc.caretChar(), 6);
    EXPECT_EQ(doc.anchorChar(), 2);
}

TEST_F(HitTest, HoverIsSharedAndClearedBelowTheText)
{
    open("abc", ReadFormat::Utf8, EditFormat::TextMarkup);
    auto other = secondView(EditFormat::Binary);
    mouse(QEvent::MouseMove, cell(1, 0), Qt::NoModifier, Qt::NoButton);
    // The hover position is read from the document, not from the view under the mouse, which is
    // how a second view can share it.
    EXPECT_EQ(doc.hoverChar(), 1);
    mouse(QEvent::MouseMove, cell(1, 5), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(doc.hoverChar(), -1);
    // Puts the hover back on a character, so that the leave event has something to clear.
    mouse(QEvent::MouseMove, cell(2, 0), Qt::NoModifier, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_EQ(doc.hoverChar(), -1);
}

TEST_F(HitTest, ScrollBarsAndWheelMoveByWholeLines)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\n";
    open(text, ReadFormat::Utf8, EditFormat::Text);
    QScrollBar* bar = view->verticalScrollBar();
    // The position of two and a half lines must be rounded down to a whole line once the slider
    // action is handled.
    bar->setSliderPosition(2 * lh() + lh() / 2); // a thumb between two lines
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(bar->value(), 2 * lh());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 3 * lh());
    // An angle of 120 is one notch of the wheel, and a negative one scrolls down, by the number of
    // lines set in Qt.
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(bar->value(), (3 + QApplication::wheelScrollLines()) * lh());
    QWheelEvent half(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &half); // half a notch scrolls nothing yet
    EXPECT_EQ(bar->value() % lh(), 0);
    EXPECT_EQ(bar->value(), (3 + QApplication::wheelScrollLines()) * lh());
}

/// Records the code points handed over when the caret is placed.
class CharInfoSpy : public CharInfoListener {
public:
    bool acceptsCodePoints() const override { return open; }
    void ShowCodePoint(uint32_t codePoint) override { shown.push_back(codePoint); }
    // Stands for whether the pane is open; the test switches it to see that a closed one receives
    // nothing.
    bool open = true;
    std::vector<uint32_t> shown;
};

TEST_F(HitTest, PlacingTheCaretShowsItsCodePoint)
{
    CharInfoSpy spy;
    env.charInfoListener = &spy;
    open("a\xE2\x82\xAC", ReadFormat::Utf8, EditFormat::TextMarkup);
    mouse(QEvent::MouseButtonPress, cell(1, 0));
    mouse(QEvent::MouseButtonRelease, cell(1, 0));
    // Only the last code point is checked, so the press and the release may both report it.
    ASSERT_FALSE(spy.shown.empty());
    EXPECT_EQ(spy.shown.back(), 0x20ACu);
    spy.shown.clear();
    doc.setCaretChar(2); // the end: no character
    view->placeCaret();
    EXPECT_TRUE(spy.shown.empty());
    spy.open = false; // a closed pane is not told
    doc.setCaretChar(0);
    view->placeCaret();
    EXPECT_TRUE(spy.shown.empty());
    // The spy is a local object and is destroyed before the fixture, so the environment must not
    // keep its address.
    env.charInfoListener = nullptr;
}

TEST_F(HitTest, KeyboardContextMenuOpensBelowTheCaret)
{
    open("abc\ndef", ReadFormat::Utf8, EditFormat::TextMarkup);
    // Index 5 is e, one cell into the second row. The menu belongs at the lower edge of that row,
    // which is two line heights below the margin.
    doc.setCaretChar(5);
    QPoint asked(-1, -1);
    QObject::connect(view.get(), &CNorviaView::contextMenuRequested, [&asked](const QPoint& at) { asked = at; });
    // A keyboard request carries no useful position, so the view has to work it out from the
    // caret. The mouse request further down brings its own global position, which is passed on
    // unchanged.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QApplication::sendEvent(view->viewport(), &keyboard);
    EXPECT_EQ(asked, view->viewport()->mapToGlobal(QPoint(2 + cw(), 2 + 2 * lh())));
    QContextMenuEvent mouseMenu(QContextMenuEvent::Mouse, QPoint(30, 4), QPoint(130, 104));
    QApplication::sendEvent(view->viewport(), &mouseMenu);
    EXPECT_EQ(asked, QPoint(130, 104));
}

} // namespace
} // namespace norvia::test

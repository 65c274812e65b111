// Painting: the colours of cells rendered into an image.

#include <QApplication>
#include <QImage>

#include <functional>

#include "view/edit_format.h"
#include "view/view_colours.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

using PixelTest = std::function<bool(QColor)>;

// The margin of 40 over both other channels keeps greys and pale fills out: (224, 224, 224) and
// (236, 233, 216) fail, while the underline green (64, 192, 64) passes with 192 > 104.
bool greenish(QColor c) { return c.green() > 80 && c.green() > c.red() + 40 && c.green() > c.blue() + 40; }
// The margin of 60 must hold against green as well as red. That keeps the selection fills out: for
// (173, 214, 255), blue beats red + 60 = 233 but not green + 60 = 274. The light blue underline
// (128, 128, 255) passes.
bool bluish(QColor c) { return c.blue() > 100 && c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }
// The bound on green tells red from the oranges of the view: the hover fill (255, 175, 68) and the
// address frame (255, 128, 0) both fail at green < 110.
bool reddish(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
// An upper bound instead of exact black, because the smoothed edges of a glyph blend its colour
// with the background.
bool dark(QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }
// Compares the 8-bit channels through rgb(), which leaves alpha out, so the way a QColor was built
// does not matter.
PixelTest exactly(QColor expected)
{
    // Captured by value, because the returned function outlives the parameter.
    return [expected](QColor c) { return c.rgb() == expected.rgb(); };
}

// The tests open bytes in the fixture's view, set caret, anchor and hover on the shared document,
// render the viewport and sample pixels of computed cells. The cell rectangles repeat the layout
// of the view from its column count and cell widths and take no account of scrolling, so they hold
// for a view that stands at its top left. A change to the margins or to the address column has to
// be made here too.
class PaintTest : public ViewFixture {
protected:
    // Grabs the viewport, not the whole view, so the image coordinates are the client coordinates
    // that the cell rectangles use, with one image pixel to a client unit.
    QImage render() const { return view->viewport()->grab().toImage(); }
    // The bounds are inclusive, as QRect::bottom() is top + height - 1, and an empty rectangle
    // gives false. The area must lie inside the image: outside it pixelColor returns an invalid
    // colour whose channels are 0, which dark() would accept.
    static bool anyPixel(const QImage& image, QRect area, const PixelTest& test)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    }
    /// Client rectangle of hex cell `unit` (its text part) or of its character cell.
    QRect hexCell(int unit) const
    {
        // Two pixels of margin and nine character widths of address column come before the first
        // cell. With 16 columns and cells 3 characters wide, unit 17 is column 1 of row 1: left 2
        // + 12 * cw(), top 2 + lh(), width 2 * cw(), as the last character of a cell is the gap to
        // the next.
        const int k = view->tables().columns;
        const int h = view->tables().hexCellWidth();
        return {2 + 9 * cw() + (unit % k) * h * cw(), 2 + (unit / k) * lh(), (h - 1) * cw(), lh()};
    }
    QRect charCell(int unit) const
    {
        // The character column follows the last hex cell, so with 16 columns and cells 3 wide it
        // starts 9 + 48 = 57 character widths in, and unit 17 lies at 2 + 58 * cw() in the second
        // row.
        const int k = view->tables().columns;
        const int h = view->tables().hexCellWidth();
        return {2 + (9 + k * h) * cw() + (unit % k) * cw(), 2 + (unit / k) * lh(), cw(), lh()};
    }
    // Counts columns of one character width, which are not characters where a tab is expanded: in
    // the Text format the "b" of "a\tb" is at column 8.
    QRect textCell(int column, int row) const { return {2 + column * cw(), 2 + row * lh(), cw(), lh()}; }
    /// The top-right pixel of a cell: inside its highlight, clear of glyphs and the caret.
    static QColor backgroundOf(const QImage& image, QRect cell) { return image.pixelColor(cell.right() - 1, cell.top()); }
    /// Whether the same-sized areas `inA` of `a` and `inB` of `b` hold the same pixels.
    static bool samePixels(const QImage& a, QRect inA, const QImage& b, QRect inB)
    {
        // The size comes from `inA` alone; of `inB` just the corner is used, so the caller has to
        // pass areas of the same size.
        for (int y = 0; y < inA.height(); ++y)
            for (int x = 0; x < inA.width(); ++x)
                if (a.pixel(inA.left() + x, inA.top() + y) != b.pixel(inB.left() + x, inB.top() + y))
                    return false;
        return true;
    }
    // The opposite of exactly(): what it finds is ink of whatever colour, which suits glyphs such
    // as emoji whose colours the tests do not fix.
    static PixelTest differsFrom(QColor background)
    {
        return [background](QColor c) { return c.rgb() != background.rgb(); };
    }
    /// Opens `bytes` in the active view with the caret at the end, so that no cell is
    /// highlighted, and renders it.
    QImage renderPlain(const std::string& bytes, ReadFormat read, EditFormat edit)
    {
        // The order matters: charCount() has to be that of the text just opened. Activating the
        // view gives it the white background instead of the inactive grey, and a caret equal to
        // the anchor, past the last character, leaves no selection and no caret character.
        open(bytes, read, edit, QSize(1000, 200));
        view->activate();
        setCaret(doc.charCount(), doc.charCount());
        return render();
    }
};

// E9 is the counterpart to the line feed: a byte above ASCII that is a letter in the code page, so
// it has to come out in the text colour and not in the control colour.
TEST_F(PaintTest, BinaryControlBytesAreGreen)
{
    open("\x0A\xE9", ReadFormat::Codepage, EditFormat::Binary);
    const QImage image = render();
    EXPECT_TRUE(anyPixel(image, hexCell(0), greenish));
    EXPECT_TRUE(anyPixel(image, charCell(0), greenish)); // the picture of LF
    EXPECT_FALSE(anyPixel(image, hexCell(1), greenish));
    EXPECT_TRUE(anyPixel(image, hexCell(1), dark));
    EXPECT_TRUE(anyPixel(image, charCell(1), dark)); // é
}

TEST_F(PaintTest, HighlightsOfHoverSelectionAndCaret)
{
    struct Case {
        const char* name;
        int caret;
        int anchor;
        // A character index like the caret and the anchor; -1 stands for no hover.
        int hover;
        bool focused;
        int column;
        QColor expected;
    };
    // A selection from 0 to 3 covers characters 0, 1 and 2, so column 2 is its last cell and
    // column 3 the first one past it. The hover case samples character 1, which is inside that
    // selection, to show which of the two fills is on top.
    const Case cases[] = {
        {"caret character without selection", 1, 1, -1, false, 1, {255, 243, 207}},
        {"hover wins over the selection", 0, 3, 1, true, 1, {255, 175, 68}},
        {"selection in the focused view is light", 0, 3, -1, true, 2, {173, 214, 255}},
        {"selection in an unfocused view is dark", 0, 3, -1, false, 2, {141, 182, 224}},
        {"past the selection: background", 0, 3, -1, true, 3, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("abcdef", ReadFormat::Utf8, EditFormat::TextMarkup);
        view->activate();
        // Focus arrives through the event loop, so the events are processed before it is checked.
        // The check is an ASSERT because without focus the selection would take its dark colour
        // and the comparison below would mislead.
        if (c.focused) {
            view->activateWindow();
            view->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(view->hasFocus());
        } else {
            // The view stays the active one and loses just the keyboard focus, which is what sets
            // the two selection colours apart here.
            view->clearFocus();
        }
        // Caret, anchor and hover are set afresh for each case, so nothing carries over from the
        // case before.
        doc.setCaretChar(c.caret);
        doc.setAnchorChar(c.anchor);
        doc.setHoverChar(c.hover);
        EXPECT_EQ(backgroundOf(render(), textCell(c.column, 0)), c.expected);
    }
}

TEST_F(PaintTest, HoverShowsInEveryViewAndBinaryMarksAllBytes)
{
    // Character 1 is "é", bytes 1 and 2, and "z" is byte 3. Hovering the character therefore has
    // to mark two hex cells and leave the third alone.
    open("a\xC3\xA9z", ReadFormat::Utf8, EditFormat::Binary);
    // Past the last of the three characters, so that the fill of the caret character does not
    // cover a sampled cell.
    doc.setCaretAndAnchor(3);
    doc.setHoverChar(1);
    const QImage image = render();
    const QColor hover(255, 175, 68);
    EXPECT_EQ(backgroundOf(image, hexCell(1)), hover);
    EXPECT_EQ(backgroundOf(image, hexCell(2)), hover);
    EXPECT_EQ(backgroundOf(image, charCell(2)), hover);
    EXPECT_NE(backgroundOf(image, hexCell(3)), hover);
}

TEST_F(PaintTest, InactiveViewIsGreyAndItsSelectionDark)
{
    open("abcdefgh", ReadFormat::Codepage, EditFormat::Binary);
    // A second view on the same document; activating it makes the first one inactive while both
    // share caret and selection.
    auto other = secondView(EditFormat::Binary);
    other->activate();
    setCaret(0, 2, 0, 0);
    const QImage image = render();
    // A point far beyond the eight units, where nothing but the background is painted.
    EXPECT_EQ(image.pixelColor(590, 190), QColor(224, 224, 224));
    EXPECT_EQ(backgroundOf(image, hexCell(1)), QColor(141, 182, 224));
    EXPECT_EQ(backgroundOf(image, charCell(1)), QColor(141, 182, 224));
    // Activation brings back the white background and the light selection, but just in the column
    // that has the focus; the character column keeps the dark one.
    view->activate();
    const QImage active = render();
    EXPECT_EQ(active.pixelColor(590, 190), QColor(255, 255, 255));
    EXPECT_EQ(backgroundOf(active, hexCell(1)), QColor(173, 214, 255)); // the focused column
    EXPECT_EQ(backgroundOf(active, charCell(1)), QColor(141, 182, 224));
}

TEST_F(PaintTest, ShadingInBlocksOfFourByFour)
{
    open(std::string(200, 'x'), ReadFormat::Codepage, EditFormat::Binary);
    view->activate();
    // The caret goes to the last unit, away from the sampled cells, so that these show their
    // shading and no highlight.
    setCaret(199, 199);
    const QImage image = render();
    const int k = view->tables().columns;
    // focused hex column: block 0 group 0 white, group 1 tinted; block 1 group 0 tinted
    EXPECT_EQ(backgroundOf(image, hexCell(1)), QColor(255, 255, 255));
    // Unit 5 is in the second group of four columns. Unit 4 * k + 1 starts from row 4, the second
    // block of rows, and 4 * k + 5 is in both, which gives the deepest of the shades.
    EXPECT_EQ(backgroundOf(image, hexCell(5)), QColor(236, 233, 216));
    EXPECT_EQ(backgroundOf(image, hexCell(4 * k + 1)), QColor(236, 233, 216));
    EXPECT_EQ(backgroundOf(image, hexCell(4 * k + 5)), QColor(219, 213, 181));
    // the character column is not focused
    EXPECT_EQ(backgroundOf(image, charCell(1)), QColor(224, 224, 224));
    // The same unit as in the hex column above, with the shade for a column without focus.
    EXPECT_EQ(backgroundOf(image, charCell(4 * k + 5)), QColor(187, 181, 149));
    EXPECT_EQ(image.pixelColor(2 + 8 * cw() + 1, 5), QColor(255, 224, 192)); // address column
}

TEST_F(PaintTest, EmptyDocumentShowsOnlyTheAddressFrame)
{
    open("", ReadFormat::Codepage, EditFormat::Binary);
    view->activate();
    const QImage image = render();
    // Row 1 lies in the two-pixel margin above the first line, where the frame runs; three pixels
    // lower the address column is already plain background, as there is no row to give it a fill.
    EXPECT_EQ(image.pixelColor(4, 1), QColor(255, 128, 0));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(2 + 10 * cw(), 5), QColor(255, 255, 255));
}

TEST_F(PaintTest, SequenceUnderlinesAndMalformedUnits)
{
    struct Case {
        const char* name;
        std::string bytes;
        ReadFormat read;
        EditFormat edit;
        int unit;
        int underlineColumn; // character width inside the hex cell where the colour is sampled
        PixelTest test;
    };
    const QColor first(64, 192, 64);
    const QColor rest(128, 128, 255);
    // The UTF-16 and UTF-32 bytes are little-endian: 3DD8 00DE is the pair D83D DE00, and 00001100
    // is 110000, one above the last code point. C0 80 and ED A0 80 are set against each other: the
    // encoded surrogate counts as well formed here, the overlong zero does not.
    const Case cases[] = {
        {"UTF-8 C3 A9: green under the first byte", "\xC3\xA9", ReadFormat::Utf8, EditFormat::Utf8, 0, 1,
         exactly(first)},
        {"UTF-8 C3 A9: light blue under the second", "\xC3\xA9", ReadFormat::Utf8, EditFormat::Utf8, 0, 4,
         exactly(rest)},
        {"UTF-8 overlong C0 80 is malformed", "\xC0\x80", ReadFormat::Utf8, EditFormat::Utf8, 0, 2, reddish},
        {"UTF-8 ED A0 80 is well formed", "\xED\xA0\x80", ReadFormat::Utf8, EditFormat::Utf8, 0, 1,
         exactly(first)},
        {"UTF-16 high surrogate of a pair: green", hexBytes("3DD8 00DE"), ReadFormat::Utf16, EditFormat::Utf16,
         0, 2, exactly(first)},
        {"UTF-16 low surrogate of a pair: light blue", hexBytes("3DD8 00DE"), ReadFormat::Utf16,
         EditFormat::Utf16, 1, 2, exactly(rest)},
        {"UTF-16 lone low surrogate is malformed", hexBytes("00DE 4100"), ReadFormat::Utf16, EditFormat::Utf16,
         0, 2, reddish},
        {"UTF-32 above 10FFFF is malformed", hexBytes("00001100"), ReadFormat::Utf32, EditFormat::Utf32, 0, 4,
         reddish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bytes, c.read, c.edit);
        const QRect cellRect = hexCell(c.unit);
        // The baseline of the cell. The strip runs from one pixel above it to the bottom of the
        // cell: with a line height of 16 and a descent of 4, pixel rows 11 to 15 of the cell. Hex
        // digits stand above the baseline, so the underline colour is looked for where they hardly
        // reach.
        const int base = cellRect.top() + lh() - env.metrics.descent();
        const QRect strip(cellRect.left() + c.underlineColumn * cw(), base - 1, cw(), env.metrics.descent() + 1);
        EXPECT_TRUE(anyPixel(render(), strip, c.test));
    }
}

TEST_F(PaintTest, ReplacementMarkerAndPairCells)
{
    // The units are DE00, D835 and DC00: a low surrogate with nothing before it, then a pair that
    // makes U+1D400 and takes cells 1 and 2.
    open(hexBytes("00DE 35D8 00DC"), ReadFormat::Utf16, EditFormat::Utf16);
    const QImage image = render();
    EXPECT_TRUE(anyPixel(image, charCell(0), reddish));  // lone low surrogate
    EXPECT_TRUE(anyPixel(image, charCell(1), dark));     // the pair, drawn once
    EXPECT_FALSE(anyPixel(image, charCell(2), reddish)); // its second cell is no malformed unit

    // Wider than the default, since a UTF-32 hex cell holds more digits and the character column
    // starts after all of the hex columns.
    open(hexBytes("00001100"), ReadFormat::Utf32, EditFormat::Utf32, QSize(900, 200));
    EXPECT_TRUE(anyPixel(render(), charCell(0), reddish));
}

TEST_F(PaintTest, CombiningMarksAreBlue)
{
    // Five characters in five cells: "e", the combining acute U+0301, tab, CR and LF. The mark has
    // a cell of its own here and is not drawn over the "e".
    open("e\xCC\x81\t\r\n", ReadFormat::Utf8, EditFormat::TextMarkup);
    QImage image = render();
    EXPECT_TRUE(anyPixel(image, textCell(1, 0), bluish));
    EXPECT_FALSE(anyPixel(image, textCell(0, 0), bluish));
    for (int column : {2, 3, 4}) // tab, CR, LF as green pictures
        EXPECT_TRUE(anyPixel(image, textCell(column, 0), greenish)) << column;

    // Read as UTF-8 but shown as UTF-16, so the three bytes become two units and hex cell 1 is the
    // mark.
    open("e\xCC\x81", ReadFormat::Utf8, EditFormat::Utf16);
    image = render();
    EXPECT_TRUE(anyPixel(image, hexCell(1), bluish));
    EXPECT_FALSE(anyPixel(image, hexCell(0), bluish));
}

TEST_F(PaintTest, MarkupDrawsEveryCharacterInItsOwnCell)
{
    // A byte order mark, "a", tab, "b": the mark of U+FEFF in cell 0, the tab's picture
    // alone in cell 2.
    const QImage image = renderPlain("\xEF\xBB\xBF"
                                     "a\tb",
                                     ReadFormat::Utf8, EditFormat::TextMarkup);
    for (int column : {0, 2})
        EXPECT_TRUE(anyPixel(image, textCell(column, 0), greenish)) << column;
    for (int column : {1, 3}) {
        EXPECT_TRUE(anyPixel(image, textCell(column, 0), dark)) << column;
        EXPECT_FALSE(anyPixel(image, textCell(column, 0), greenish)) << column;
    }
    // Column 4 is past the "b", so the letter must not spill to its right; columns 0 and 2 hold
    // pictures in the control colour and no letter.
    for (int column : {0, 2, 4})
        EXPECT_FALSE(anyPixel(image, textCell(column, 0), dark)) << column;
}

TEST_F(PaintTest, InvisibleAndWideCharactersStayInsideTheirCells)
{
    const QColor white(255, 255, 255);
    const QColor grey(224, 224, 224); // the character column's first group when it has no focus
    struct Case {
        const char* name;
        std::string bytes; // the character between two spaces, or in the middle of three
        ReadFormat read;
        EditFormat edit;
        bool mark; // shown by the mark in the control colour
    };
    const Case cases[] = {
        {"zero width space", " \xE2\x80\x8B ", ReadFormat::Utf8, EditFormat::TextMarkup, true},
        {"byte order mark", " \xEF\xBB\xBF ", ReadFormat::Utf8, EditFormat::TextMarkup, true},
        {"word joiner", " \xE2\x81\xA0 ", ReadFormat::Utf8, EditFormat::TextMarkup, true},
        {"soft hyphen", " \xC2\xAD ", ReadFormat::Utf8, EditFormat::TextMarkup, true},
        {"line separator", " \xE2\x80\xA8 ", ReadFormat::Utf8, EditFormat::TextMarkup, true},
        {"emoji", " \xF0\x9F\x98\x80 ", ReadFormat::Utf8, EditFormat::TextMarkup, false},
        {"Coptic letter wider than the cell", " \xCF\xA2 ", ReadFormat::Utf8, EditFormat::TextMarkup, false},
        {"CJK ideograph", " \xE4\xB8\xAD ", ReadFormat::Utf8, EditFormat::TextMarkup, false},
        {"combining mark on its own", " \xCC\x81 ", ReadFormat::Utf8, EditFormat::TextMarkup, false},
        {"emoji in UTF-8", " \xF0\x9F\x98\x80 ", ReadFormat::Utf8, EditFormat::Utf8, false},
        {"emoji in UTF-16", " \xF0\x9F\x98\x80 ", ReadFormat::Utf8, EditFormat::Utf16, false},
        {"emoji in UTF-32", " \xF0\x9F\x98\x80 ", ReadFormat::Utf8, EditFormat::Utf32, false},
        {"zero width space in UTF-32", " \xE2\x80\x8B ", ReadFormat::Utf8, EditFormat::Utf32, true},
        {"soft hyphen in Binary", " \xAD ", ReadFormat::Codepage, EditFormat::Binary, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = renderPlain(c.bytes, c.read, c.edit);
        const bool text = c.edit == EditFormat::TextMarkup;
        // Picks the cell for the format under test: the text itself in TextMarkup, the character
        // column in the other formats.
        const auto cellOf = [&](int column) { return text ? textCell(column, 0) : charCell(column); };
        const PixelTest ink = differsFrom(text ? white : grey);
        EXPECT_TRUE(anyPixel(image, cellOf(1), ink));
        // Compared for equality, so the check works both ways: invisible characters must show the
        // green mark, and the visible ones must not.
        EXPECT_EQ(anyPixel(image, cellOf(1), greenish), c.mark);
        // The neighbours hold spaces or nothing, so ink found there has spilled out of cell 1.
        for (int column : {0, 2, 3})
            EXPECT_FALSE(anyPixel(image, cellOf(column), ink)) << column;
    }
    // A glyph after a zero-width character keeps its own cell.
    QImage image = renderPlain("a\xE2\x80\x8B"
                               "b",
                               ReadFormat::Utf8, EditFormat::TextMarkup);
    // If the zero width space took no cell, "b" would move to column 1; both checks together catch
    // that.
    EXPECT_TRUE(anyPixel(image, textCell(2, 0), dark));
    EXPECT_FALSE(anyPixel(image, textCell(1, 0), dark));
}

TEST_F(PaintTest, RightToLeftLettersKeepTheOrderOfTheDocument)
{
    // Each letter's cell looks as the letter does alone in the first cell.
    for (const EditFormat edit : {EditFormat::TextMarkup, EditFormat::Utf8}) {
        // Here `column` counts letters in both formats, although each of these letters is two
        // bytes long in UTF-8.
        const auto cellOf = [&](int column) {
            return edit == EditFormat::Utf8 ? charCell(column) : textCell(column, 0);
        };
        for (const std::string word : {"\xD7\x90\xD7\x91", "\xD8\xA8\xD8\xAA"}) {
            const QImage image = renderPlain(word, ReadFormat::Utf8, edit);
            for (int k = 0; k < 2; ++k) {
                const QImage alone = renderPlain(word.substr(2 * k, 2), ReadFormat::Utf8, edit);
                // Drawn as one run, the word would be laid out from right to left and the Arabic
                // letters would take their joined shapes. Either would make cell k differ from the
                // letter drawn alone.
                EXPECT_TRUE(samePixels(image, cellOf(k), alone, cellOf(0))) << static_cast<int>(edit) << " " << k;
            }
        }
    }
}

TEST_F(PaintTest, TextGlyphsStayOnTheirMeasuredCells)
{
    // A glyph far along a line is drawn where its highlight, hit test and caret put it.
    std::string line(400, ' ');
    line[150] = 'W';
    line[390] = 'W';
    // Wide enough to keep column 391 in the image for characters up to 8 pixels wide: 2 + 392 * 8
    // = 3138.
    open(line, ReadFormat::Utf8, EditFormat::Text, QSize(3300, 100));
    for (int column : {150, 390}) {
        EXPECT_TRUE(anyPixel(render(), textCell(column, 0).adjusted(0, 2, 0, -4), dark)) << column;
        // One pixel on either side is left out, as the smoothed edge of the W may touch the
        // neighbouring cell. An advance that is off by a fraction of a pixel adds up over 390
        // characters, which is why a late column is checked too.
        EXPECT_FALSE(anyPixel(render(), textCell(column + 1, 0).adjusted(1, 0, -1, 0), dark)) << column;
        EXPECT_FALSE(anyPixel(render(), textCell(column - 1, 0).adjusted(1, 0, -1, 0), dark)) << column;
    }
}

TEST_F(PaintTest, TextGlyphsAfterAFormatCharacterKeepTheirEdges)
{
    // "b" lies between its measured edges; the room the format character takes stays empty.
    for (const char* format : {"\xE2\x80\x8B", "\xC2\xAD", "\xEF\xBB\xBF"}) {
        const QImage image = renderPlain(std::string("a") + format + "b", ReadFormat::Utf8, EditFormat::Text);
        const auto edgesOf = [&](int unit) {
            // The edges are measured from the start of the text, so the two-pixel margin is added.
            // Unit 1 is the format character and unit 2 the "b", whatever number of bytes the
            // former takes. If the format character has no width, its rectangle is empty and
            // anyPixel gives false.
            const auto [left, right] = view->tables().unitEdges(unit);
            return QRect(2 + left, 2, right - left, lh());
        };
        EXPECT_TRUE(anyPixel(image, edgesOf(2), dark)) << format;
        EXPECT_FALSE(anyPixel(image, edgesOf(1), dark)) << format;
    }
}

TEST_F(PaintTest, TextTabReachesTheNextStop)
{
    open("a\tb", ReadFormat::Utf8, EditFormat::Text);
    const QImage image = render();
    // "a" fills column 0 and the tab runs from column 1 to the stop at column 8. The first pixel
    // of each column between is skipped, as the edge of "a" may reach into column 1.
    EXPECT_TRUE(anyPixel(image, textCell(8, 0), dark));
    for (int column = 1; column < 8; ++column)
        EXPECT_FALSE(anyPixel(image, textCell(column, 0).adjusted(1, 0, 0, 0), dark)) << column;
}

TEST_F(PaintTest, DarkSchemePaintsEveryRoleFromItsRow)
{
    env.colourScheme = ColourScheme::Dark;
    const ViewColours& c = viewColours(ColourScheme::Dark);
    // Allows for smoothed glyphs: the differences of the three channels together must stay below
    // 40, so 10 off in each passes with 30 and 15 off in each fails with 45.
    const auto near = [](QColor expected) {
        return [expected](QColor got) {
            return std::abs(got.red() - expected.red()) + std::abs(got.green() - expected.green()) +
                       std::abs(got.blue() - expected.blue()) <
                   40;
        };
    };

    // Text: light glyphs on the dark background, none of the Standard black.
    QImage image = renderPlain("W\tW", ReadFormat::Utf8, EditFormat::Text);
    EXPECT_EQ(image.pixelColor(590, 190), c.background);
    EXPECT_TRUE(anyPixel(image, textCell(0, 0), near(c.text)));
    EXPECT_FALSE(anyPixel(image, textCell(0, 0), near(Qt::black)));
    // Column 3 is within the tab, which the Text format leaves blank: no picture and no ink.
    EXPECT_FALSE(anyPixel(image, textCell(3, 0), differsFrom(c.background)));
    setCaret(0, 0);
    EXPECT_EQ(backgroundOf(render(), textCell(0, 0)), c.caretChar);

    // Binary: the address column, the shading of both columns, the control colour.
    open(std::string(200, 'x') + "\x0A", ReadFormat::Codepage, EditFormat::Binary);
    view->activate();
    // Selects units 0 to 2, which puts unit 1 inside the selection and leaves unit 4 * k + 5 with
    // its plain shading.
    setCaret(0, 3);
    image = render();
    const int k = view->tables().columns;
    EXPECT_EQ(image.pixelColor(2 + 8 * cw() + 1, 5), c.addressFill);
    EXPECT_TRUE(anyPixel(image, hexCell(0).adjusted(0, 0, -1, 0), near(c.text))); // the address digits
    EXPECT_EQ(backgroundOf(image, hexCell(1)), c.selection);
    EXPECT_EQ(backgroundOf(image, charCell(1)), c.selectionDark);
    // Index 3 is the shade for a unit in both a tinted group and a tinted block, as in the test of
    // the shading.
    EXPECT_EQ(backgroundOf(image, hexCell(4 * k + 5)), c.focusedShades[3]);
    EXPECT_EQ(backgroundOf(image, charCell(4 * k + 5)), c.otherShades[3]);
    EXPECT_TRUE(anyPixel(image, hexCell(200), near(c.control)));
    EXPECT_TRUE(anyPixel(image, hexCell(199), near(c.text)));

    // Another view is the active one: this one paints the inactive background.
    auto other = secondView(EditFormat::Binary);
    other->activate();
    EXPECT_EQ(render().pixelColor(590, 190), c.backgroundInactive);
    // Built directly on the document, with no format set and no activation, so its middle shows
    // the inactive background. The resize gives it an area to grab.
    CNorviaView empty(doc, env);
    empty.resize(100, 100);
    EXPECT_EQ(empty.viewport()->grab().toImage().pixelColor(50, 50), c.backgroundInactive);
}

} // namespace
} // namespace norvia::test

namespace norvia::test {
namespace {

TEST_F(PaintTest, BookmarkedBytesLieOnTheirBandInBothColumnsAndInText)
{
    // Kept for the end of the test, taken at the pixel that backgroundOf() samples, so that the
    // cell can be compared after the bookmarks are cleared.
    const QColor plain = renderPlain("abcdef", ReadFormat::Utf8, EditFormat::Binary).pixelColor(hexCell(1).right() - 1, hexCell(1).top());
    // Start and length in bytes: this one covers bytes 1 and 2, the next byte 4 alone, which
    // leaves byte 3 between them without a band.
    doc.bookmarks().toggle(1, 2);
    doc.bookmarks().add({4, 1, {}, 0x102030});
    QImage image = render();
    EXPECT_EQ(backgroundOf(image, hexCell(1)), colours::kBookmark);
    EXPECT_EQ(backgroundOf(image, charCell(2)), colours::kBookmark);
    EXPECT_EQ(backgroundOf(image, hexCell(4)), QColor(0x10, 0x20, 0x30)); // its own colour
    EXPECT_EQ(backgroundOf(image, hexCell(3)), backgroundOf(image, hexCell(0)));
    // The selection lies over the band.
    setCaret(2, 1);
    // Caret 2 and anchor 1 select character 1, which is byte 1 and inside the first bookmark.
    EXPECT_EQ(backgroundOf(render(), hexCell(1)), colours::kSelection);
    // Without bookmarks the cells are as they were.
    doc.bookmarks().clear();
    // Back to where renderPlain() left the caret, since a selection or caret character would
    // change the sampled cell.
    setCaret(doc.charCount(), doc.charCount());
    EXPECT_EQ(backgroundOf(render(), hexCell(1)), plain);

    // Text: the characters whose bytes a bookmark meets, "é" for a bookmark on its second byte.
    renderPlain("a\xC3\xA9z", ReadFormat::Utf8, EditFormat::Text);
    // Byte 2 is A9, the second byte of "é", which is character 1. The band has to cover the whole
    // character although the bookmark misses its first byte.
    doc.bookmarks().toggle(2, 1);
    image = render();
    EXPECT_EQ(backgroundOf(image, textCell(1, 0)), colours::kBookmark);
    EXPECT_EQ(backgroundOf(image, textCell(0, 0)), colours::kBackground);
    EXPECT_EQ(backgroundOf(image, textCell(2, 0)), colours::kBackground);
}

} // namespace
} // namespace norvia::test

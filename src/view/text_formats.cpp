// The rules of the text formats: Text measures each unit's edges, Text with Markup gives each
// character a cell of the font's width.

#include <algorithm>

#include "document/norvia_doc.h"
#include "language/language_table.h"
#include "view/char_boundaries.h"
#include "view/format_kinds.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// Whether unit `pos` of the Text format lies between the CR and the LF of a CR LF.
bool endsInCrLf(const ViewLayout& t, int64_t pos)
{
    // Both tests on `pos` guard the reads: `at - 1` needs a unit before it and `at` one after it,
    // so the start and the end of the text answer false. In "a\r\nb" only position 2 answers true.
    const Utf16Text& text = t.utf16Text;
    const auto at = static_cast<std::size_t>(pos);
    return pos > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n';
}

} // namespace

// Asks the format's own `charAtX` first and falls back on a line's start or end only when `clamp`
// is set. Without it a miss leaves `charIndex` at -1. The digit and the column flag keep their
// defaults, as text lines have neither.
HitResult TextLinesFormat::hitTest(const FormatContext& c, int64_t x, int64_t row, bool clamp) const
{
    const ViewLayout& t = c.tables;
    HitResult hit;
    if (row >= 0 && row < t.lineCount()) {
        const auto [first, units] = t.lineRange(row);
        const int64_t ch = charAtX(c, row, first, first + units, x);
        if (ch >= 0) {
            hit.charIndex = ch;
            return hit;
        }
        if (!clamp)
            return hit;
        // A point left of the line, or on a line without units, goes to the line's start; any
        // other miss goes to the end of its content.
        hit.charIndex = x < 0 || units == 0 ? t.unitToCharIndex(first) : t.unitToCharIndex(t.lineContentEnd(row));
        return hit;
    }
    // Above the first line gives character 0, below the last one `charCount()`, the caret position
    // after the last character.
    if (clamp)
        hit.charIndex = row < 0 ? 0 : c.doc.charCount();
    return hit;
}

int TextLinesFormat::caretCellWidth(const FormatContext& c, int) const { return c.charWidth; }

int64_t TextLinesFormat::rowOfChar(const FormatContext& c, int64_t ch) const { return c.tables.lineOfChar(ch).first; }

// `rows` is signed. A target outside the document doesn't stop at the nearest line in the same
// column: it goes to the very start or the very end of the text.
void TextLinesFormat::moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool, bool, int) const
{
    const ViewLayout& t = c.tables;
    const int64_t target = t.lineOfChar(m.caret).first + rows;
    if (target < 0) {
        m.caret = 0;
        return;
    }
    if (target >= t.lineCount()) {
        m.caret = c.doc.charCount();
        return;
    }
    m.caret = charOnLine(c, m.caret, target, t.lineRange(target).first, t.lineContentEnd(target));
}

void TextLinesFormat::moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const
{
    const ViewLayout& t = c.tables;
    const int64_t line = t.lineOfChar(m.caret).first;
    m.caret = t.unitToCharIndex(toEnd ? t.lineContentEnd(line) : t.lineRange(line).first);
}

std::u16string TextLinesFormat::rowsText(const FormatContext& c, int64_t first, int64_t end) const
{
    // A document without bytes shows only its total, which is 0 whatever its format lays out.
    const int64_t rows = c.tables.rows;
    const bool empty = c.doc.byteLength() == 0;
    std::u16string text;
    if (!empty)
        text = CNorviaView::formatNumber(first + 1) + u" - " + CNorviaView::formatNumber(std::min(rows, end));
    return withTotal(text, empty ? 0 : rows, "UNITS_LINES");
}

std::u16string TextLinesFormat::caretPlaceText(const FormatContext& c, int64_t caret) const
{
    const ViewLayout& t = c.tables;
    const int64_t line = t.lineOfChar(caret).first;
    const int64_t lineStart = t.unitToCharIndex(t.lineRange(line).first);
    // The column counts characters from the line's start, not units or pixels; both numbers are
    // shown from one.
    return languageTextWith("STATUS_LINECOL",
                            {CNorviaView::formatNumber(line + 1), CNorviaView::formatNumber(caret - lineStart + 1)});
}

DocPoint TextFormat::caretPoint(const FormatContext& c, int64_t caret, int, int) const
{
    const auto [line, unit] = c.tables.lineOfChar(caret);
    return {c.tables.unitEdges(unit).first, line * c.lineHeight};
}

int64_t TextFormat::charAtX(const FormatContext& c, int64_t line, int64_t first, int64_t end, int64_t x) const
{
    // Right edges never decrease along a line: the unit hit is the first whose right edge
    // lies beyond x; its left edge is the previous right edge.
    const ViewLayout& t = c.tables;
    if (x < 0 || end == first)
        return -1;
    const std::vector<int32_t>& edges = t.lineEdges(line);
    // The line may have fewer edges than units, so the search result counts only below both ends.
    const int64_t limit = std::min(end, first + static_cast<int64_t>(edges.size()));
    // `upper_bound` skips an edge equal to x: with right edges 10, 20, 30 and x = 10 it gives
    // index 1, the unit that starts at 10. Past the last edge, `i` reaches `limit` and the result
    // is -1.
    const int64_t i = first + (std::upper_bound(edges.begin(), edges.end(), x) - edges.begin());
    return i < limit && t.unitEdges(i).first <= x ? t.unitToCharIndex(i) : -1;
}

// Keeps the caret's pixel x rather than its column, since units differ in width.
int64_t TextFormat::charOnLine(const FormatContext& c, int64_t caret, int64_t, int64_t first, int64_t end) const
{
    const ViewLayout& t = c.tables;
    const int x = t.unitEdges(t.lineOfChar(caret).second).first;
    // Left edges never decrease along a line: the last position at or before x.
    int64_t lo = first;
    int64_t hi = end;
    while (lo < hi) {
        // Rounds up so that `lo = mid` always advances: with lo 4 and hi 5, rounding down would
        // give 4 again and never end.
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (t.unitEdges(mid).first <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    int64_t pos = lo;
    if (pos != 0)
        pos = nextCharBoundary(t.utf16Text, previousCharBoundary(t.utf16Text, pos));
    if (endsInCrLf(t, pos))
        --pos;
    return t.unitToCharIndex(pos);
}

void TextFormat::moveLeft(const FormatContext& c, CaretPlace& m, bool, bool, bool) const
{
    const ViewLayout& t = c.tables;
    if (m.caret > 0) {
        // Works in units, because boundaries are found in the UTF-16 text, and converts back to a
        // character at the end.
        int64_t pos = previousCharBoundary(t.utf16Text, t.charToUnits(m.caret).first);
        // Stepping back from after a CR LF must not stop between the two: in "a\r\nb", 3 goes to
        // 1.
        if (endsInCrLf(t, pos))
            --pos;
        m.caret = t.unitToCharIndex(pos);
    }
}

void TextFormat::moveRight(const FormatContext& c, CaretPlace& m, bool, bool, bool) const
{
    const ViewLayout& t = c.tables;
    if (m.caret < c.doc.charCount()) {
        const auto [first, units] = t.charToUnits(m.caret);
        // Searches from the character's last unit, so that a character of several units is passed
        // whole: first 5 with 2 units searches from 6. The `max` keeps a character without units
        // from searching before `first`.
        int64_t pos = nextCharBoundary(t.utf16Text, first + std::max<int64_t>(units, 1) - 1);
        if (endsInCrLf(t, pos))
            ++pos;
        m.caret = t.unitToCharIndex(pos);
    }
}

DocPoint MarkupFormat::caretPoint(const FormatContext& c, int64_t caret, int, int) const
{
    const ViewLayout& t = c.tables;
    const int64_t line = t.lineOfChar(caret).first;
    return {(caret - t.unitToCharIndex(t.lineRange(line).first)) * c.charWidth, line * c.lineHeight};
}

int64_t MarkupFormat::charAtX(const FormatContext& c, int64_t, int64_t first, int64_t end, int64_t x) const
{
    const int64_t s = c.tables.unitToCharIndex(first);
    const int64_t e = c.tables.unitToCharIndex(end);
    // x must be tested for being negative, as division truncates towards zero and -3 / 8 would hit
    // the first character. With s = 100, e = 105 and cells of 8, x = 17 gives 102 and x = 40 gives
    // -1.
    return x >= 0 && x < (e - s) * c.charWidth ? s + x / c.charWidth : -1;
}

int64_t MarkupFormat::charOnLine(const FormatContext& c, int64_t caret, int64_t, int64_t first, int64_t end) const
{
    const ViewLayout& t = c.tables;
    // With cells of equal width the column in characters stands for x; a shorter target line holds
    // the caret at its content end.
    const int64_t column = caret - t.unitToCharIndex(t.lineRange(t.lineOfChar(caret).first).first);
    return std::min(t.unitToCharIndex(first) + column, t.unitToCharIndex(end));
}

void MarkupFormat::moveLeft(const FormatContext&, CaretPlace& m, bool, bool, bool) const { stepLeftByChar(m); }

void MarkupFormat::moveRight(const FormatContext& c, CaretPlace& m, bool, bool, bool) const { stepRightByChar(c, m); }

} // namespace norvia

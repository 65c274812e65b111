// The rules of the byte formats' grids. They share the columns (address, hex cells, character
// cells) and differ in what a cell holds: a byte (Binary), the bytes of a character (UTF-8),
// a word (UTF-16) or a code point (UTF-32).

#include <algorithm>

#include "document/norvia_doc.h"
#include "language/language_table.h"
#include "view/format_kinds.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// Nothing at a unit past the end: the end itself when clamping.
void beyond(const FormatContext& c, HitResult& hit, bool clamp)
{
    // A cell past the end has no digits, so the digit that hitTest read from `x` is dropped, with
    // or without clamping.
    hit.charIndex = clamp ? c.doc.charCount() : -1;
    hit.digit = 0;
}

/// The first byte of character `ch` (0 before the first).
int64_t firstByte(const FormatContext& c, int64_t ch)
{
    int64_t length = 0;
    int64_t offset = 0;
    c.doc.charSpan(ch, length, offset);
    return std::max<int64_t>(offset, 0);
}

// The bytes and units of one character are a few, counted in digits.
int byteCount(const FormatContext& c, int64_t ch)
{
    int64_t length = 0;
    int64_t offset = 0;
    c.doc.charSpan(ch, length, offset);
    return static_cast<int>(length);
}

/// Units of the character in the grid's own units (UTF-8 bytes, UTF-16 words).
int unitCount(const FormatContext& c, int64_t ch) { return static_cast<int>(c.tables.charToUnits(ch).second); }

// Stops at charCount(), the caret place after the last character, and leaves the digit alone
// there.
void nextChar(const FormatContext& c, CaretPlace& m)
{
    if (m.caret < c.doc.charCount()) {
        ++m.caret;
        m.digit = 0;
    }
}

} // namespace

HitResult GridFormat::hitTest(const FormatContext& c, int64_t x, int64_t row, bool clamp) const
{
    const ViewLayout& t = c.tables;
    const int cw = c.charWidth;
    HitResult hit;
    const int k = t.columns;
    // Without columns there are no cells to find and the divisions by the cell count below have no
    // meaning, so clamping can pick just the document's start or end.
    if (k <= 0) {
        if (clamp)
            hit.charIndex = row < 0 ? 0 : c.doc.charCount();
        return hit;
    }
    const int h = t.hexCellWidth();
    const int half = cw / 2;
    const int address = t.addressCells();
    const int charColumnX = (k * h + address) * cw;
    // A `unit` still at -2 after the branches means that `x` met no cell and clamping was off;
    // hitUnit is then skipped.
    int64_t unit = -2; // none yet
    if (row < 0) {
        hit.inCharColumn = x >= charColumnX;
        if (clamp)
            hit.charIndex = 0;
        return hit;
    }
    if (row >= t.rows) {
        hit.inCharColumn = x >= charColumnX;
        // This is the cell after the last row's last one, which hitUnit takes as past the end and
        // turns into the document's end.
        if (clamp)
            unit = k * t.rows;
    } else if (x < half + (address - 1) * cw) {
        if (clamp)
            unit = row * k;
    } else if (x < half + (k * h + address - 1) * cw) {
        // The hit area starts half a character left of the first hex digit, so the space between
        // two cells is shared between its neighbours.
        const auto xInHex = static_cast<int>(x - (half + (address - 1) * cw));
        unit = row * k + xInHex / (h * cw);
        // With cw = 10 and h = 3, offsets 0 to 14 in the cell end as digit 0 and 15 to 29 as digit
        // 1: the division gives 0 to 3, a result of h is lowered to h - 1, and anything above 0
        // then drops by one. The largest digit is thus h - 2.
        int d = (half + xInHex % (h * cw)) / cw;
        if (d >= h)
            --d;
        if (d > 0)
            --d;
        hit.digit = d;
    } else if (x < charColumnX) {
        // The half character between the last hex cell and the character column clamps to the last
        // digit position of the row's last cell.
        if (clamp) {
            unit = row * k + k - 1;
            hit.digit = h - 2;
        }
    } else if (x < ((h + 1) * k + address) * cw) {
        hit.inCharColumn = true;
        unit = row * k + (x - charColumnX) / cw;
    } else {
        hit.inCharColumn = true;
        // In a partly filled last row this cell may lie past the end of the document; hitUnit
        // deals with that.
        if (clamp)
            unit = row * k + k - 1;
    }
    if (unit == -2) {
        hit.digit = 0;
        return hit;
    }
    hitUnit(c, unit, hit, clamp);
    return hit;
}

DocPoint GridFormat::caretPoint(const FormatContext& c, int64_t caret, int digit, int focusColumn) const
{
    const ViewLayout& t = c.tables;
    const int cw = c.charWidth;
    int64_t x = t.addressCells() * cw;
    const int k = t.columns;
    // Guards the divisions by `k` below; the caret then stands at the left edge of the hex column
    // in the top row.
    if (k <= 0)
        return {x, 0};
    // The cell must be final before row and column are taken from it, as a later unit of a
    // character can lie on the next row. In Binary with 16 columns, a character at byte 15 with
    // digit 3 gives cell 16 and digit 1: row 1, first cell, second digit.
    int64_t u = gridCellOf(c, caret);
    caretCell(u, digit);
    const int h = t.hexCellWidth();
    // The character column follows k hex cells of h characters and has one character per cell, so
    // the digit plays no part there.
    x += focusColumn == 1 ? cw * (h * k + u % k) : cw * ((u % k) * h + digit);
    return {x, (u / k) * c.lineHeight};
}

int GridFormat::caretCellWidth(const FormatContext& c, int focusColumn) const
{
    return focusColumn == 0 ? c.charWidth * hexCellChars(c) : c.charWidth;
}

// Counts from the character's first cell: a character that runs over a row's end belongs to the
// row where it starts.
int64_t GridFormat::rowOfChar(const FormatContext& c, int64_t ch) const
{
    const int k = c.tables.columns;
    return k > 0 ? gridCellOf(c, ch) / k : 0;
}

// Digit by digit, the step from a first digit goes to the last digit of the character before, such
// as digit 3 of a two-byte character in UTF-8. Unit steps go to unitLeft, which a format can
// replace.
void GridFormat::moveLeft(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const
{
    if (!digitwise) {
        unitLeft(c, m, extend, hexColumn);
    } else if (m.digit > 0) {
        --m.digit;
    } else if (m.caret > 0) {
        --m.caret;
        m.digit = lastDigit(c, m.caret);
    }
}

// Where lastDigit is -1, past the end, the digit test fails and nextChar leaves the caret in
// place.
void GridFormat::moveRight(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const
{
    if (!digitwise)
        unitRight(c, m, extend, hexColumn);
    else if (m.digit < lastDigit(c, m.caret))
        ++m.digit;
    else
        nextChar(c, m);
}

void GridFormat::unitLeft(const FormatContext&, CaretPlace& m, bool, bool) const { stepLeftByChar(m); }

void GridFormat::unitRight(const FormatContext& c, CaretPlace& m, bool, bool) const { stepRightByChar(c, m); }

// Takes cell numbers as character numbers and looks up their first units. `total` stays 0 here, so
// an override that builds on this must fill it in.
GridFormat::RowUnits GridFormat::rowUnits(const FormatContext& c, int64_t first, int64_t end) const
{
    const int64_t k = c.tables.columns;
    const auto unitOf = [&c](int64_t ch) { return c.tables.charToUnits(std::max<int64_t>(ch, -1)).first; };
    RowUnits units;
    units.first = unitOf(first * k);
    units.last = unitOf(end * k - 1);
    return units;
}

std::u16string GridFormat::rowsText(const FormatContext& c, int64_t first, int64_t end) const
{
    const RowUnits units = rowUnits(c, first, end);
    std::u16string text;
    // A document without bytes shows only its total.
    if (c.doc.byteLength() != 0) {
        // `m` is the offset of the last unit, and the range is cut to it because a last row may be
        // partly empty. In UTF-16 with 20 words and 16 columns, rows [0, 2) end at unit 31 but
        // show as 00000000 - 00000013 / 00000013.
        const int64_t m = std::max<int64_t>(units.total - 1, 0);
        text = hexNumber(units.first, 8) + u" - " + hexNumber(std::min(m, units.last), 8) + u" / " + hexNumber(m, 8);
    }
    return withTotal(text, units.total, units.unitsKey);
}

std::u16string GridFormat::caretPlaceText(const FormatContext& c, int64_t caret) const
{
    // Gives the offset of the character's first unit; the digit is not passed in, so a caret on a
    // later byte or word shows the same offset.
    return languageTextWith("STATUS_OFFSET", {hexNumber(c.tables.charToUnits(caret).first, 8)});
}

// ---- Binary ----

int64_t BinaryGrid::gridCellOf(const FormatContext& c, int64_t ch) const
{
    int64_t length = 0;
    int64_t offset = 0;
    c.doc.charSpan(ch, length, offset);
    return offset;
}

void BinaryGrid::caretCell(int64_t& unit, int& digit) const
{
    // Two digits make a byte: digit 5 is the second digit of the byte two cells after the
    // character's first.
    unit += digit / 2;
    digit %= 2;
}

void BinaryGrid::hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const
{
    // Cells after the last byte are drawn back to the document's length, which the test below
    // treats as the end.
    const int64_t i = std::min(unit, c.doc.byteLength());
    hit.charIndex = c.doc.charFromByte(i);
    if (hit.charIndex >= c.doc.charCount()) {
        beyond(c, hit, clamp);
    } else if (hit.charIndex >= 0) {
        // Within the character: a few bytes.
        hit.digit += static_cast<int>(2 * (i - firstByte(c, hit.charIndex)));
    }
}

int BinaryGrid::lastDigit(const FormatContext& c, int64_t ch) const { return 2 * byteCount(c, ch) - 1; }

void BinaryGrid::moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool, bool digitwise, int d0) const
{
    // The move is made in bytes, since characters differ in length and a row holds a fixed number
    // of bytes. The byte reached is then split again into a character and a digit: byte 21 in a
    // character that starts at byte 20 gives digit 2, or 3 when moving digitwise from an odd
    // digit.
    const int64_t target = firstByte(c, m.caret) + m.digit / 2 + rows * c.tables.columns;
    if (target < 0) {
        m.caret = m.digit = 0;
    } else if (target >= c.doc.byteLength()) {
        m.caret = c.doc.charCount();
        m.digit = 0;
    } else {
        m.caret = c.doc.charFromByte(target);
        m.digit = static_cast<int>(2 * (target - firstByte(c, m.caret))) + (digitwise ? d0 % 2 : 0);
    }
}

void BinaryGrid::moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const
{
    const int64_t count = c.doc.charCount();
    // At least 1, so that the divisions below hold before the layout has any columns.
    const int k = std::max(1, c.tables.columns);
    const int64_t byte = firstByte(c, m.caret) + m.digit / 2;
    // With 16 columns and the caret on byte 21, Home goes to byte 16 and End to byte 31. Either
    // may fall inside a character, hence the digit worked out below.
    const int64_t target = toEnd ? byte / k * k + k - 1 : byte / k * k;
    if (toEnd && target >= c.doc.byteLength()) {
        m.caret = count;
        m.digit = 0;
        return;
    }
    m.caret = c.doc.charFromByte(target);
    m.digit = m.caret < count ? static_cast<int>(2 * (target - firstByte(c, m.caret))) : 0;
}

void BinaryGrid::moveLeft(const FormatContext& c, CaretPlace& m, bool, bool digitwise, bool) const
{
    if (m.digit == 0) {
        if (m.caret > 0) {
            --m.caret;
            // Enters the character before at its last byte: for two bytes that is digit 2, or
            // digit 3 when stepping by digits.
            m.digit = 2 * byteCount(c, m.caret) - 2 + (digitwise ? 1 : 0);
        }
    } else if (digitwise) {
        --m.digit;
    } else {
        // From a byte's second digit to its first (3 to 2), from a first digit to the byte before
        // (2 to 0).
        m.digit = m.digit % 2 ? m.digit - 1 : m.digit - 2;
    }
}

void BinaryGrid::moveRight(const FormatContext& c, CaretPlace& m, bool, bool digitwise, bool) const
{
    if (!digitwise) {
        // Rounds down to the byte's first digit, so that a step from either digit lands on the
        // start of the next byte. In a three-byte character the stops are 0, 2 and 4, then the
        // next character.
        m.digit &= ~1;
        if (m.digit < 2 * byteCount(c, m.caret) - 2) {
            m.digit += 2;
            return;
        }
    } else if (m.digit < lastDigit(c, m.caret)) {
        ++m.digit;
        return;
    }
    nextChar(c, m);
}

GridFormat::RowUnits BinaryGrid::rowUnits(const FormatContext& c, int64_t first, int64_t end) const
{
    RowUnits units = GridFormat::rowUnits(c, first, end);
    units.total = c.doc.byteLength();
    return units;
}

// ---- UTF-8 and UTF-32: a cell per character ----

void CharCellGrid::hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const
{
    // Cell and character numbers are the same here, and the digit found by hitTest is kept for a
    // cell inside the document.
    if (unit >= c.doc.charCount())
        beyond(c, hit, clamp);
    else
        hit.charIndex = unit;
}

void CharCellGrid::moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool, bool digitwise, int d0) const
{
    const int64_t count = c.doc.charCount();
    // One cell per character makes a row exactly `columns` characters. The digit is carried over,
    // and keepDigitInChar corrects it where the new character is shorter.
    const int64_t target = m.caret + rows * c.tables.columns;
    if (target < 0) {
        m.caret = m.digit = 0;
    } else if (target >= count) {
        m.caret = count;
        m.digit = 0;
    } else {
        m.caret = target;
        keepDigitInChar(c, m, digitwise, d0);
    }
}

void CharCellGrid::moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const
{
    const int k = std::max(1, c.tables.columns);
    // End stops at the document's end when the last row is not full. With 16 columns and the caret
    // at character 20, Home gives 16 and End gives 31 or the character count, whichever is less.
    m.caret = toEnd ? std::min<int64_t>(c.doc.charCount(), m.caret / k * k + k - 1) : m.caret / k * k;
    m.digit = 0;
}

// Adds the spaces between the bytes: digits 0, 1, 2, 3, 4, 5 stand at positions 0, 1, 3, 4, 6, 7
// of the cell.
void Utf8Grid::caretCell(int64_t&, int& digit) const { digit += digit / 2; }

// Two digits per byte and a space between bytes, without one after the last: a longest character
// of three bytes needs 8 characters.
int Utf8Grid::hexCellChars(const FormatContext& c) const { return 3 * c.tables.maxUtf8Length - 1; }

void Utf8Grid::hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const
{
    CharCellGrid::hitUnit(c, unit, hit, clamp);
    // Past the end the base method has already set the result, and there is no character whose
    // length could be looked up.
    if (unit >= c.doc.charCount())
        return;
    // The cell shows a space after each byte's two digits.
    int d = hit.digit - hit.digit / 3;
    // Cells are as wide as the longest character needs, so a hit may fall in the blank part after
    // a shorter one. For a one-byte character, a hit that works out as digit 4 becomes its last
    // digit, 1.
    const int64_t n = c.tables.charToUnits(unit).second;
    if (n > 0 && d >= 2 * n)
        d = static_cast<int>(2 * n - 1);
    hit.digit = d;
}

int Utf8Grid::lastDigit(const FormatContext& c, int64_t ch) const { return 2 * unitCount(c, ch) - 1; }

void Utf8Grid::keepDigitInChar(const FormatContext& c, CaretPlace& m, bool digitwise, int d0) const
{
    const int b = unitCount(c, m.caret);
    // Moving from digit 5 onto a two-byte character, whose digits end at 3, puts the caret on its
    // last byte: digit 2, or 3 when digitwise and `d0` is odd.
    if (m.digit >= 2 * b)
        m.digit = 2 * b - 2 + (digitwise ? d0 % 2 : 0);
}

GridFormat::RowUnits Utf8Grid::rowUnits(const FormatContext& c, int64_t first, int64_t end) const
{
    RowUnits units = GridFormat::rowUnits(c, first, end);
    units.total = static_cast<int64_t>(c.tables.utf8Bytes.size());
    return units;
}

// A code point shows as eight digits; -1 at the end makes moveRight go to nextChar, which stays
// there.
int Utf32Grid::lastDigit(const FormatContext& c, int64_t ch) const { return ch < c.doc.charCount() ? 7 : -1; }

void Utf32Grid::unitLeft(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const
{
    // From inside the code point the first step only returns to its first digit; the next one
    // reaches the character before.
    if (m.digit > 0)
        m.digit = 0;
    else
        GridFormat::unitLeft(c, m, extend, hexColumn);
}

void Utf32Grid::unitRight(const FormatContext& c, CaretPlace& m, bool, bool) const
{
    // The digit is cleared even when the caret cannot move on.
    m.digit = 0;
    if (m.caret < c.doc.charCount())
        ++m.caret;
}

GridFormat::RowUnits Utf32Grid::rowUnits(const FormatContext& c, int64_t first, int64_t end) const
{
    RowUnits units = GridFormat::rowUnits(c, first, end);
    units.unitsKey = "UNITS_WORDS";
    units.total = static_cast<int64_t>(c.tables.utf32Chars.size());
    return units;
}

// ---- UTF-16 ----

int64_t Utf16Grid::gridCellOf(const FormatContext& c, int64_t ch) const { return c.tables.charToUnits(ch).first; }

void Utf16Grid::caretCell(int64_t& unit, int& digit) const
{
    // Digits 4 to 7 belong to the second word of a surrogate pair, which has its own cell. A
    // character has at most two words, so one subtraction is enough.
    if (digit >= 4) {
        ++unit;
        digit -= 4;
    }
}

void Utf16Grid::hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const
{
    const ViewLayout& t = c.tables;
    if (unit >= static_cast<int64_t>(t.utf16Text.size())) {
        beyond(c, hit, clamp);
        return;
    }
    // A low surrogate is the second word of its character only when it shares the character
    // of the high surrogate before it.
    const auto at = static_cast<std::size_t>(unit);
    // A hit on the third digit of the second word becomes digit 2 + 4 = 6. In the character column
    // the digit stays 0, so both cells of a pair lead to the start of the character.
    if (!hit.inCharColumn && unit > 0 && isLowSurrogate(t.utf16Text[at]) && isHighSurrogate(t.utf16Text[at - 1]) &&
        t.unitToCharIndex(unit - 1) == t.unitToCharIndex(unit))
        hit.digit += 4;
    hit.charIndex = t.unitToCharIndex(unit);
}

int Utf16Grid::lastDigit(const FormatContext& c, int64_t ch) const { return 4 * unitCount(c, ch) - 1; }

void Utf16Grid::moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool extend, bool digitwise,
                         int d0) const
{
    const ViewLayout& t = c.tables;
    // Counts in words, from the word of a pair that the caret stands on, so the caret keeps its
    // column when pairs lie in between.
    const int64_t target = t.charToUnits(m.caret).first + m.digit / 4 + rows * t.columns;
    if (target < 0) {
        m.caret = m.digit = 0;
    } else if (target >= static_cast<int64_t>(t.utf16Text.size())) {
        m.caret = c.doc.charCount();
        m.digit = 0;
    } else {
        m.caret = t.unitToCharIndex(target);
        // Extending a selection lands on the start of the character, even if the target is the
        // second word of its pair. Otherwise that word gives digit 4, plus the old place within
        // the word when moving digitwise.
        m.digit = extend ? 0 : static_cast<int>(4 * (target - t.charToUnits(m.caret).first)) + (digitwise ? d0 % 4 : 0);
    }
}

void Utf16Grid::moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const
{
    const ViewLayout& t = c.tables;
    const int k = std::max(1, t.columns);
    const int64_t word = t.charToUnits(m.caret).first + m.digit / 4;
    const int64_t target = toEnd ? word / k * k + k - 1 : word / k * k;
    // Tested for Home as well as End, so a target at or after the last word's end becomes the
    // document's end before the text is looked up.
    if (target >= static_cast<int64_t>(t.utf16Text.size())) {
        m.caret = c.doc.charCount();
        m.digit = 0;
        return;
    }
    m.caret = t.unitToCharIndex(target);
    // Digit 4 when the row's edge cuts a pair and the target is its second word, else 0.
    m.digit = static_cast<int>(4 * (target - t.charToUnits(m.caret).first));
}

void Utf16Grid::unitLeft(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const
{
    // A selection and the character column move by whole characters; word steps are for the plain
    // caret in the hex column.
    if (!hexColumn || extend) {
        GridFormat::unitLeft(c, m, extend, hexColumn);
    } else if (m.digit % 4 != 0) {
        // Leftward stops in a pair are the start of the current word, then the first word, then
        // the character before: digit 6 goes to 4, then to 0.
        m.digit -= m.digit % 4;
    } else if (m.digit == 4) {
        m.digit = 0;
    } else if (m.caret > 0) {
        --m.caret;
        // The last word of the character before: digit 4 for a pair, 0 for a single word.
        m.digit = 4 * unitCount(c, m.caret) - 4;
    }
}

void Utf16Grid::unitRight(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const
{
    if (!hexColumn || extend) {
        GridFormat::unitRight(c, m, extend, hexColumn);
        return;
    }
    // Rounds down to the start of the word. In a pair, digits 0 to 3 then step to 4, while 4 to 7
    // step to the next character.
    m.digit &= ~3;
    if (m.digit < 4 * unitCount(c, m.caret) - 4)
        m.digit += 4;
    else
        nextChar(c, m);
}

GridFormat::RowUnits Utf16Grid::rowUnits(const FormatContext& c, int64_t first, int64_t end) const
{
    // Cells are words here, so the offsets follow from the row numbers without a table. `last` may
    // exceed the text; rowsText cuts it.
    const int64_t k = c.tables.columns;
    RowUnits units;
    units.unitsKey = "UNITS_WORDS";
    units.first = first * k;
    units.last = end * k - 1;
    units.total = static_cast<int64_t>(c.tables.utf16Text.size());
    return units;
}

} // namespace norvia

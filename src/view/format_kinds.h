#pragma once

// The edit formats' rules, one class each: the text formats show lines (text_formats.cpp), the
// byte formats a grid of address, hex and character columns that differ in the width of a
// unit and in what a cell holds (grid_formats.cpp).

#include "view/format_geometry.h"

namespace norvia {

/// Left by a character, or onto the first digit of the caret's unit when it stands on the
/// second; Right onto the next character's first digit.
void stepLeftByChar(CaretPlace& m);
void stepRightByChar(const FormatContext& c, CaretPlace& m);
/// `text` followed by the total units of the document in the position pane's way.
std::u16string withTotal(const std::u16string& text, int64_t total, const char* unitsKey);

/// Text and Text with Markup: one row per line, the caret between characters.
class TextLinesFormat : public FormatGeometry {
public:
    HitResult hitTest(const FormatContext& c, int64_t x, int64_t row, bool clamp) const override;
    int caretCellWidth(const FormatContext& c, int focusColumn) const override;
    int64_t rowOfChar(const FormatContext& c, int64_t ch) const override;
    void moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool extend, bool digitwise,
                  int d0) const override;
    void moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const override;
    std::u16string rowsText(const FormatContext& c, int64_t first, int64_t end) const override;
    std::u16string caretPlaceText(const FormatContext& c, int64_t caret) const override;

protected:
    /// The character hit at `x` on line `line`, its units [first, end); -1 for none.
    virtual int64_t charAtX(const FormatContext& c, int64_t line, int64_t first, int64_t end, int64_t x) const = 0;
    /// The character on line `target` (content units [first, end)) below or above `caret`.
    virtual int64_t charOnLine(const FormatContext& c, int64_t caret, int64_t target, int64_t first,
                               int64_t end) const = 0;
};

/// Text: proportional glyphs measured by their edges, the caret on grapheme boundaries.
class TextFormat final : public TextLinesFormat {
public:
    DocPoint caretPoint(const FormatContext& c, int64_t caret, int digit, int focusColumn) const override;
    void moveLeft(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;
    void moveRight(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;

protected:
    int64_t charAtX(const FormatContext& c, int64_t line, int64_t first, int64_t end, int64_t x) const override;
    int64_t charOnLine(const FormatContext& c, int64_t caret, int64_t target, int64_t first, int64_t end) const override;
};

/// Text with Markup: one cell of the font's width per character.
class MarkupFormat final : public TextLinesFormat {
public:
    DocPoint caretPoint(const FormatContext& c, int64_t caret, int digit, int focusColumn) const override;
    void moveLeft(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;
    void moveRight(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;

protected:
    int64_t charAtX(const FormatContext& c, int64_t line, int64_t first, int64_t end, int64_t x) const override;
    int64_t charOnLine(const FormatContext& c, int64_t caret, int64_t target, int64_t first, int64_t end) const override;
};

/// The byte formats: rows of `columns` units, each a hex cell in the hex column and a cell
/// in the character column, after the address.
class GridFormat : public FormatGeometry {
public:
    HitResult hitTest(const FormatContext& c, int64_t x, int64_t row, bool clamp) const override;
    DocPoint caretPoint(const FormatContext& c, int64_t caret, int digit, int focusColumn) const override;
    int caretCellWidth(const FormatContext& c, int focusColumn) const override;
    int64_t rowOfChar(const FormatContext& c, int64_t ch) const override;
    void moveLeft(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;
    void moveRight(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;
    std::u16string rowsText(const FormatContext& c, int64_t first, int64_t end) const override;
    std::u16string caretPlaceText(const FormatContext& c, int64_t caret) const override;

protected:
    /// The first cell of character `ch`.
    virtual int64_t gridCellOf(const FormatContext& c, int64_t ch) const = 0;
    /// The caret's cell from the first cell of its character, and its digit inside that cell
    /// in character cells (the UTF-8 grid's cells show a space after each byte).
    virtual void caretCell(int64_t& unit, int& digit) const = 0;
    /// The width of the caret's cell in the hex column, in character cells.
    virtual int hexCellChars(const FormatContext& c) const = 0;
    /// Fills in the character and digit of unit `unit` hit at digit `hit.digit` of its cell.
    virtual void hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const = 0;
    /// The last digit of character `ch` (-1 past the end where the format has none).
    virtual int lastDigit(const FormatContext& c, int64_t ch) const = 0;
    /// Left and Right by a unit rather than a digit: the UTF-16 grid steps by word in the hex
    /// column, the others by character.
    virtual void unitLeft(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const;
    virtual void unitRight(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const;
    /// The position pane's unit name, the units of the document and the units of rows
    /// [first, end) (the last may lie past the end).
    struct RowUnits {
        const char* unitsKey = "UNITS_BYTES";
        int64_t first = 0;
        int64_t last = 0;
        int64_t total = 0;
    };
    virtual RowUnits rowUnits(const FormatContext& c, int64_t first, int64_t end) const;
};

/// Binary: a cell per byte, the caret on a digit of a byte of its character.
class BinaryGrid final : public GridFormat {
public:
    void moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool extend, bool digitwise,
                  int d0) const override;
    void moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const override;
    void moveLeft(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;
    void moveRight(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const override;
    int unitStartDigit(int digit) const override { return digit & ~1; }
    int selectionEndDigit(int digit) const override { return digit & ~1; }
    int anchorDigit(int digit) const override { return digit; }

protected:
    int64_t gridCellOf(const FormatContext& c, int64_t ch) const override;
    void caretCell(int64_t& unit, int& digit) const override;
    int hexCellChars(const FormatContext&) const override { return 2; }
    void hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const override;
    int lastDigit(const FormatContext& c, int64_t ch) const override;
    RowUnits rowUnits(const FormatContext& c, int64_t first, int64_t end) const override;
};

/// The UTF-8 and UTF-32 grids: a cell per character.
class CharCellGrid : public GridFormat {
public:
    void moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool extend, bool digitwise,
                  int d0) const override;
    void moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const override;

protected:
    int64_t gridCellOf(const FormatContext&, int64_t ch) const override { return ch; }
    void hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const override;
    /// The caret's digit after a vertical move onto character `m.caret`.
    virtual void keepDigitInChar(const FormatContext&, CaretPlace&, bool, int) const {}
};

/// UTF-8: a character's bytes in one cell, the caret on one of their digits.
class Utf8Grid final : public CharCellGrid {
protected:
    void caretCell(int64_t& unit, int& digit) const override;
    int hexCellChars(const FormatContext& c) const override;
    void hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const override;
    int lastDigit(const FormatContext& c, int64_t ch) const override;
    void keepDigitInChar(const FormatContext& c, CaretPlace& m, bool digitwise, int d0) const override;
    RowUnits rowUnits(const FormatContext& c, int64_t first, int64_t end) const override;
};

/// UTF-32: a code point per cell.
class Utf32Grid final : public CharCellGrid {
protected:
    void caretCell(int64_t&, int&) const override {}
    int hexCellChars(const FormatContext&) const override { return 8; }
    int lastDigit(const FormatContext& c, int64_t ch) const override;
    void unitLeft(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const override;
    void unitRight(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const override;
    RowUnits rowUnits(const FormatContext& c, int64_t first, int64_t end) const override;
};

/// UTF-16: a cell per word, a character of a surrogate pair in two.
class Utf16Grid final : public GridFormat {
public:
    void moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool extend, bool digitwise,
                  int d0) const override;
    void moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const override;
    int unitStartDigit(int digit) const override { return digit & ~3; }

protected:
    int64_t gridCellOf(const FormatContext& c, int64_t ch) const override;
    void caretCell(int64_t& unit, int& digit) const override;
    int hexCellChars(const FormatContext&) const override { return 4; }
    void hitUnit(const FormatContext& c, int64_t unit, HitResult& hit, bool clamp) const override;
    int lastDigit(const FormatContext& c, int64_t ch) const override;
    void unitLeft(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const override;
    void unitRight(const FormatContext& c, CaretPlace& m, bool extend, bool hexColumn) const override;
    RowUnits rowUnits(const FormatContext& c, int64_t first, int64_t end) const override;
};

} // namespace norvia

#pragma once

// The geometry and the caret rules of each edit format: where a point of the content lies,
// where the caret is drawn, how a navigation key moves it, and what the status pane tells of
// the rows shown and of the caret. One object per format, chosen by formatGeometry(); the
// view hands it the document, its tables and the cell size.

#include <cstdint>
#include <string>

#include "document/formats.h"

namespace norvia {

class CNorviaDoc;
class ViewLayout;
struct HitResult;
struct DocPoint;

/// What a format's rules read: the document, the view's tables of it and the cell size.
struct FormatContext {
    const CNorviaDoc& doc;
    const ViewLayout& tables;
    int charWidth = 0;
    int lineHeight = 0;
};

/// The caret as a movement carries it: its character and its hex digit.
struct CaretPlace {
    int64_t caret = 0;
    int digit = 0;
};

/// One edit format's answers. Points are in document pixels from the content's top-left
/// corner (inside the margin).
class FormatGeometry {
public:
    virtual ~FormatGeometry() = default;

    /// What lies at `x` on row `row` (-1 above the first); `clamp` takes the nearest
    /// character where none lies there.
    virtual HitResult hitTest(const FormatContext& c, int64_t x, int64_t row, bool clamp) const = 0;
    /// The top-left corner of the caret at character `caret` and digit `digit`, in column
    /// `focusColumn` (0: the hex column of a grid, 1: its character column).
    virtual DocPoint caretPoint(const FormatContext& c, int64_t caret, int digit, int focusColumn) const = 0;
    /// The width of the cell the caret stands in, which scrolling brings into view.
    virtual int caretCellWidth(const FormatContext& c, int focusColumn) const = 0;
    /// The row that shows character `ch`.
    virtual int64_t rowOfChar(const FormatContext& c, int64_t ch) const = 0;

    /// Up and Down, Page Up and Page Down: `rows` rows down (up when negative). `d0` is the
    /// digit before the movement.
    virtual void moveRows(const FormatContext& c, CaretPlace& m, int64_t rows, bool extend, bool digitwise,
                          int d0) const = 0;
    /// Home and End without Ctrl: the start or the end of the caret's row.
    virtual void moveToRowEnd(const FormatContext& c, CaretPlace& m, bool toEnd) const = 0;
    /// Left and Right: `digitwise` steps one hex digit, `hexColumn` says the caret is in the
    /// hex column of a grid.
    virtual void moveLeft(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const = 0;
    virtual void moveRight(const FormatContext& c, CaretPlace& m, bool extend, bool digitwise, bool hexColumn) const = 0;

    /// The caret's digit rounded down to the start of its unit: where a click out of
    /// overwrite mode, or leaving overwrite mode, puts it (the first digit of a byte in
    /// Binary, of a word in UTF-16, else the character's first).
    virtual int unitStartDigit(int) const { return 0; }
    /// The caret's digit at the end of a selection, and the anchor's digit where the caret
    /// lands: only Binary selects bytes inside a character.
    virtual int selectionEndDigit(int) const { return 0; }
    virtual int anchorDigit(int) const { return 0; }

    /// The position pane's text for rows [first, end) shown: their range and the total
    /// units of the document.
    virtual std::u16string rowsText(const FormatContext& c, int64_t first, int64_t end) const = 0;
    /// The caret pane's place of character `caret`: line and column, or the offset of its unit.
    virtual std::u16string caretPlaceText(const FormatContext& c, int64_t caret) const = 0;
};

/// The rules of `format` (resolved: Automatic and any other id get the UTF-32 grid's, as a
/// grid of a cell per character).
const FormatGeometry& formatGeometry(EditFormat format);

/// `value` in upper-case hex, at least `digits` digits, as the status panes and the
/// announcements to assistive technology tell numbers.
std::u16string hexNumber(int64_t value, int digits);

} // namespace norvia

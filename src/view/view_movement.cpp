// Caret movement by navigation key in every edit format.

#include "view/norvia_view.h"

#include <QGuiApplication>

#include <algorithm>

#include "document/norvia_doc.h"
#include "view/char_boundaries.h"
#include "view/edit_format.h"

namespace norvia {

namespace {

/// One movement's working state: the caret and digit being moved, and what the key's rule
/// needs to read from the view and the document.
class CaretMover {
public:
    // The mover works on its own copies of caret and digit. Nothing reaches the view or the
    // document until moveCaret writes both back.
    CaretMover(const CNorviaView& view, int caret, int digit)
        : view_(view), doc_(view.document()), t_(view.tables()), caret(caret), digit(digit)
    {
    }

    // A negative offset reported by charSpan is read as byte 0.
    int firstByte(int ch) const
    {
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(ch, length, offset);
        return static_cast<int>(std::max<int64_t>(offset, 0));
    }
    int byteCount(int ch) const
    {
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(ch, length, offset);
        return length;
    }
    /// Units of the character in the view's own units (UTF-8 bytes, UTF-16 words).
    int unitCount(int ch) const { return t_.charToUnits(ch).second; }
    // Index of the last hex digit: two digits to a UTF-8 byte, four to a UTF-16 word, eight to a
    // UTF-32 value. A three-byte UTF-8 character gives 5. At the end of a UTF-32 document the
    // result is -1, so right() finds no digit to step to.
    int lastDigit(int ch) const
    {
        switch (t_.editFormat) {
        case EditFormat::Utf8: return 2 * unitCount(ch) - 1;
        case EditFormat::Utf16: return 4 * unitCount(ch) - 1;
        case EditFormat::Utf32: return ch < doc_.charCount() ? 7 : -1;
        default: return 2 * byteCount(ch) - 1;
        }
    }
    // At the end of the document neither field changes, so callers need no check of their own.
    void nextChar()
    {
        if (caret < doc_.charCount()) {
            ++caret;
            digit = 0;
        }
    }

    void vertical(int rowsDelta, bool extend, bool digitwise, int d0);
    void verticalText(int linesDelta);
    void rowEnd(bool toEnd);
    void left(bool extend, bool digitwise, bool hexColumn);
    void right(bool extend, bool digitwise, bool hexColumn);

    const CNorviaView& view_;
    const CNorviaDoc& doc_;
    const ViewLayout& t_;
    // Character index from 0 to charCount(), where charCount() is the position after the last
    // character.
    int caret;
    // Hex digit within the character at the caret, counted from 0 across all its bytes or words.
    int digit;
};

// Moves by whole rows in the unit that fills a column: bytes in Binary, words in Utf16, characters
// otherwise. A target before the start goes to position 0, one past the end goes to charCount().
// d0 is the digit before the move and matters only for digitwise movement.
void CaretMover::vertical(int rowsDelta, bool extend, bool digitwise, int d0)
{
    const int count = doc_.charCount();
    const int step = rowsDelta * t_.columns;
    switch (t_.editFormat) {
    case EditFormat::Binary: {
        const int64_t target = int64_t(firstByte(caret)) + digit / 2 + step;
        if (target < 0) {
            caret = digit = 0;
        } else if (target >= doc_.byteLength()) {
            caret = count;
            digit = 0;
        } else {
            caret = doc_.charFromByte(static_cast<int>(target));
            // A character can span several bytes, so the digit is rebuilt from the byte's place in
            // it. With 16 columns, byte 21 moves down to byte 37; if that character starts at 36,
            // the digit is 2, or 3 when digitwise movement began on an odd digit.
            digit = 2 * (static_cast<int>(target) - firstByte(caret)) + (digitwise ? d0 % 2 : 0);
        }
        return;
    }
    case EditFormat::Utf16: {
        const int64_t target = int64_t(t_.charToUnits(caret).first) + digit / 4 + step;
        if (target < 0) {
            caret = digit = 0;
        } else if (target >= static_cast<int64_t>(t_.utf16Text.size())) {
            caret = count;
            digit = 0;
        } else {
            caret = t_.unitToCharIndex(static_cast<int>(target));
            // When extending, the digit goes to 0, because a selection in this format runs between
            // whole characters.
            digit = extend ? 0 : 4 * (static_cast<int>(target) - t_.charToUnits(caret).first) + (digitwise ? d0 % 4 : 0);
        }
        return;
    }
    default: {
        const int64_t target = int64_t(caret) + step;
        if (target < 0) {
            caret = digit = 0;
        } else if (target >= count) {
            caret = count;
            digit = 0;
        } else {
            caret = static_cast<int>(target);
            if (t_.editFormat == EditFormat::Utf8) {
                const int b = unitCount(caret);
                // The new character may have fewer bytes than the old one. Digit 5 carried into a
                // two-byte character exceeds its last digit, 3, so it falls back to the last byte:
                // digit 2, or 3 if digitwise.
                if (digit >= 2 * b)
                    digit = 2 * b - 2 + (digitwise ? d0 % 2 : 0);
            }
        }
        return;
    }
    }
}

// Moves by lines and leaves the digit alone. TextMarkup keeps the character column, while Text
// keeps the horizontal position, which needs a search through the edges of the target line.
void CaretMover::verticalText(int linesDelta)
{
    const int line = t_.lineOfChar(caret).first;
    const int target = line + linesDelta;
    if (target < 0) {
        caret = 0;
        return;
    }
    if (target >= t_.lineCount()) {
        caret = doc_.charCount();
        return;
    }
    const int first = t_.lineRange(target).first;
    const int end = t_.lineContentEnd(target);
    if (t_.editFormat == EditFormat::TextMarkup) {
        const int column = caret - t_.unitToCharIndex(t_.lineRange(line).first);
        // A shorter line stops the caret at the end of its content: column 10 carried into a line
        // of 4 characters lands at column 4.
        caret = std::min(t_.unitToCharIndex(first) + column, t_.unitToCharIndex(end));
        return;
    }
    const int x = t_.unitEdges(t_.lineOfChar(caret).second).first;
    // Left edges never decrease along a line: the last position at or before x.
    int lo = first;
    int hi = end;
    while (lo < hi) {
        // Rounding up makes the search end. With lo 3 and hi 4, mid is 4, so either branch shrinks
        // the range; rounding down would give 3 and could repeat forever.
        const int mid = lo + (hi - lo + 1) / 2;
        if (t_.unitEdges(mid).first <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    int pos = lo;
    // One step back and one forward returns a position that is already a boundary, and moves one
    // inside a character to that character's end. Position 0 has nothing before it and is left
    // out.
    if (pos != 0)
        pos = nextCharBoundary(t_.utf16Text, previousCharBoundary(t_.utf16Text, pos));
    // The caret must not rest between the two halves of a CR LF pair, so it goes in front of the
    // CR.
    if (pos > 0 && pos < static_cast<int>(t_.utf16Text.size()) && t_.utf16Text[pos - 1] == u'\r' && t_.utf16Text[pos] == u'\n')
        --pos;
    caret = t_.unitToCharIndex(pos);
}

void CaretMover::rowEnd(bool toEnd)
{
    const int count = doc_.charCount();
    // Keeps the divisions below valid when the view has no columns.
    const int k = std::max(1, t_.columns);
    switch (t_.editFormat) {
    case EditFormat::Binary: {
        const int byte = firstByte(caret) + digit / 2;
        // Integer division finds the row start: with 16 columns, byte 37 gives 32 for Home and 47
        // for End.
        const int target = toEnd ? byte / k * k + k - 1 : byte / k * k;
        if (toEnd && target >= doc_.byteLength()) {
            caret = count;
            digit = 0;
            return;
        }
        caret = doc_.charFromByte(target);
        // At charCount() there is no character for the digit to point into.
        digit = caret < count ? 2 * (target - firstByte(caret)) : 0;
        return;
    }
    case EditFormat::Utf16: {
        const int word = t_.charToUnits(caret).first + digit / 4;
        const int target = toEnd ? word / k * k + k - 1 : word / k * k;
        if (target >= static_cast<int>(t_.utf16Text.size())) {
            caret = count;
            digit = 0;
            return;
        }
        caret = t_.unitToCharIndex(target);
        // The target can be the second word of a surrogate pair, in which case the digit is 4.
        digit = 4 * (target - t_.charToUnits(caret).first);
        return;
    }
    case EditFormat::Utf8:
    case EditFormat::Utf32:
        // Columns hold whole characters here, so the caret index is divided directly. End on a
        // short last row stops at charCount().
        caret = toEnd ? std::min(count, caret / k * k + k - 1) : caret / k * k;
        digit = 0;
        return;
    default: {
        const int line = t_.lineOfChar(caret).first;
        caret = t_.unitToCharIndex(toEnd ? t_.lineContentEnd(line) : t_.lineRange(line).first);
        return;
    }
    }
}

// Steps back by a digit, a byte, a word or a character, depending on the format and flags. At the
// start of the document the caret stays where it is.
void CaretMover::left(bool extend, bool digitwise, bool hexColumn)
{
    const EditFormat format = t_.editFormat;
    if (format == EditFormat::Binary) {
        if (digit == 0) {
            if (caret > 0) {
                --caret;
                // Enters the previous character at its last byte: for two bytes that is digit 2,
                // or 3 when digitwise.
                digit = 2 * byteCount(caret) - 2 + (digitwise ? 1 : 0);
            }
        } else if (digitwise) {
            --digit;
        } else {
            // An odd digit first returns to the start of its own byte, an even one goes to the
            // byte before: 3 becomes 2, and 2 becomes 0.
            digit = digit % 2 ? digit - 1 : digit - 2;
        }
        return;
    }
    if (format == EditFormat::Text) {
        if (caret > 0) {
            int pos = previousCharBoundary(t_.utf16Text, t_.charToUnits(caret).first);
            // A boundary between CR and LF is passed over, so the pair counts as one step.
            if (pos > 0 && t_.utf16Text[pos - 1] == u'\r' && t_.utf16Text[pos] == u'\n')
                --pos;
            caret = t_.unitToCharIndex(pos);
        }
        return;
    }
    if (digitwise && format != EditFormat::TextMarkup) {
        if (digit > 0) {
            --digit;
        } else if (caret > 0) {
            --caret;
            digit = lastDigit(caret);
        }
        return;
    }
    // Without a selection, the hex column of Utf16 moves by words, so both halves of a surrogate
    // pair can be reached.
    if (format == EditFormat::Utf16 && hexColumn && !extend) {
        if (digit % 4 != 0) {
            digit -= digit % 4;
        } else if (digit == 4) {
            digit = 0;
        } else if (caret > 0) {
            --caret;
            // Start of the last word: 4 for a surrogate pair, 0 for a single word.
            digit = 4 * unitCount(caret) - 4;
        }
        return;
    }
    if (format == EditFormat::Utf32 && digit > 0)
        digit = 0;
    else if (digit % 2)
        --digit;
    else if (caret > 0)
        --caret;
}

void CaretMover::right(bool extend, bool digitwise, bool hexColumn)
{
    const EditFormat format = t_.editFormat;
    const int count = doc_.charCount();
    if (format == EditFormat::Binary) {
        const int b = byteCount(caret);
        if (!digitwise) {
            // Clearing the low bit returns to the start of the byte before stepping on. In a
            // three-byte character the stops are 0, 2 and 4, and then the next character.
            digit &= ~1;
            if (digit < 2 * b - 2) {
                digit += 2;
                return;
            }
        } else if (digit < 2 * b - 1) {
            ++digit;
            return;
        }
        nextChar();
        return;
    }
    if (format == EditFormat::Text) {
        if (caret < count) {
            const auto [first, units] = t_.charToUnits(caret);
            // The search starts from the character's last unit, so the boundary found lies beyond
            // the whole character. The minimum of 1 keeps the start from falling before first.
            int pos = nextCharBoundary(t_.utf16Text, first + std::max(units, 1) - 1);
            if (pos > 0 && pos < static_cast<int>(t_.utf16Text.size()) && t_.utf16Text[pos - 1] == u'\r' && t_.utf16Text[pos] == u'\n')
                ++pos;
            caret = t_.unitToCharIndex(pos);
        }
        return;
    }
    if (digitwise && format != EditFormat::TextMarkup) {
        if (digit < lastDigit(caret))
            ++digit;
        else
            nextChar();
        return;
    }
    if (format == EditFormat::Utf16 && hexColumn && !extend) {
        digit &= ~3;
        if (digit < 4 * unitCount(caret) - 4)
            digit += 4;
        else
            nextChar();
        return;
    }
    if (format == EditFormat::Utf32)
        digit = 0;
    else
        digit &= ~1;
    if (caret < count)
        ++caret;
}

} // namespace

void CNorviaView::moveCaret(int key, bool extend, bool digitwise)
{
    moveCaret(key, extend, digitwise, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
}

// Notes the old caret, digit, column and selection, lets a CaretMover work out the new place, then
// writes it back and settles the anchor, scrolling and caret shape by comparing with the old
// state.
void CNorviaView::moveCaret(int key, bool extend, bool digitwise, bool ctrl)
{
    const int c0 = doc_.caretChar();
    const int d0 = caretDigit_;
    const int f0 = focusColumn_;
    const bool s0 = !selectionEmpty();
    const bool binary = editFormat_ == EditFormat::Binary;
    const bool hexColumn = isByteFormat(editFormat_) && focusColumn_ == 0;
    const int count = doc_.charCount();
    // At least one row, so the page keys still move in a window lower than a line.
    const int pageRows = std::max(1, pageSize().height() / env_.metrics.lineHeight());
    CaretMover m(*this, c0, d0);

    switch (key) {
    case kNavInsert:
        env_.overwriteMode = !env_.overwriteMode;
        // Outside overwrite mode the caret stands before a whole unit, so the digit is rounded
        // down to its byte or word, or to the character's start.
        if (!env_.overwriteMode)
            caretDigit_ = binary ? caretDigit_ & ~1 : editFormat_ == EditFormat::Utf16 ? caretDigit_ & ~3
                                                                                       : 0;
        createCaret();
        return;
    case kNavTab:
        focusColumn_ = 1 - focusColumn_;
        m.digit = binary ? m.digit & ~1 : 0;
        break;
    case kNavUp:
    case kNavPageUp:
    case kNavDown:
    case kNavPageDown: {
        const bool up = key == kNavUp || key == kNavPageUp;
        const int n = key == kNavUp || key == kNavDown ? 1 : pageRows;
        // Leaving the switch rather than the method lets the code below still drop a selection.
        if (up ? c0 == 0 : c0 == count)
            break;
        if (isTextFormat(editFormat_))
            m.verticalText(up ? -n : n);
        else
            m.vertical(up ? -n : n, extend, digitwise, d0);
        break;
    }
    case kNavEnd:
    case kNavHome:
        if (ctrl) {
            m.caret = key == kNavEnd ? count : 0;
            m.digit = 0;
        } else {
            m.rowEnd(key == kNavEnd);
        }
        break;
    case kNavLeft:
        m.left(extend, digitwise, hexColumn);
        break;
    case kNavRight:
        m.right(extend, digitwise, hexColumn);
        break;
    default:
        break;
    }
    doc_.setCaretChar(m.caret);
    caretDigit_ = m.digit;

    const bool caretMoved = doc_.caretChar() != c0 || caretDigit_ != d0;
    const bool changed = caretMoved || focusColumn_ != f0;
    // An unmoved caret still goes on for kNavNone, or when a plain key has to drop a selection.
    if (!changed && key != kNavNone && (!s0 || extend))
        return;
    // Extending keeps the anchor and rounds the caret to a whole byte or character. Otherwise the
    // anchor joins the caret, except when Tab only switches the column, which keeps the selection.
    if (extend && changed) {
        caretDigit_ = binary ? caretDigit_ & ~1 : 0;
    } else if (caretMoved || key == kNavNone || (s0 && focusColumn_ == f0)) {
        doc_.setAnchorChar(doc_.caretChar());
        anchorDigit_ = binary ? caretDigit_ : 0;
    }
    scrollCaretIntoView(false);
    // The caret is only repositioned while the selection stays empty or stays present; a change
    // between the two creates it anew.
    if (!selectionEmpty() == s0)
        placeCaret();
    else
        createCaret();
    notifyOthers(kHintScrollToCaret);
}

} // namespace norvia

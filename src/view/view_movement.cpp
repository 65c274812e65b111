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
    CaretMover(const CNorviaView& view, int64_t caret, int digit)
        : view_(view), doc_(view.document()), t_(view.tables()), caret(caret), digit(digit)
    {
    }

    int64_t firstByte(int64_t ch) const
    {
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(ch, length, offset);
        return std::max<int64_t>(offset, 0);
    }
    // The bytes and units of one character are a few, counted in digits.
    int byteCount(int64_t ch) const
    {
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(ch, length, offset);
        return static_cast<int>(length);
    }
    /// Units of the character in the view's own units (UTF-8 bytes, UTF-16 words).
    int unitCount(int64_t ch) const { return static_cast<int>(t_.charToUnits(ch).second); }
    /// Hex digits from the first unit of character `ch` to `unit`, `perUnit` to a unit.
    int digitsFrom(int64_t ch, int64_t unit, int perUnit) const { return static_cast<int>(perUnit * (unit - t_.charToUnits(ch).first)); }
    int lastDigit(int64_t ch) const
    {
        switch (t_.editFormat) {
        case EditFormat::Utf8: return 2 * unitCount(ch) - 1;
        case EditFormat::Utf16: return 4 * unitCount(ch) - 1;
        case EditFormat::Utf32: return ch < doc_.charCount() ? 7 : -1;
        default: return 2 * byteCount(ch) - 1;
        }
    }
    /// Whether unit `pos` of the Text format lies between the CR and the LF of a CR LF.
    bool endsInCrLf(int64_t pos) const
    {
        const Utf16Text& text = t_.utf16Text;
        const auto at = static_cast<std::size_t>(pos);
        return pos > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n';
    }
    void nextChar()
    {
        if (caret < doc_.charCount()) {
            ++caret;
            digit = 0;
        }
    }

    void vertical(int64_t rowsDelta, bool extend, bool digitwise, int d0);
    void verticalText(int64_t linesDelta);
    void rowEnd(bool toEnd);
    void left(bool extend, bool digitwise, bool hexColumn);
    void right(bool extend, bool digitwise, bool hexColumn);

    const CNorviaView& view_;
    const CNorviaDoc& doc_;
    const ViewLayout& t_;
    int64_t caret;
    int digit;
};

void CaretMover::vertical(int64_t rowsDelta, bool extend, bool digitwise, int d0)
{
    const int64_t count = doc_.charCount();
    const int64_t step = rowsDelta * t_.columns;
    switch (t_.editFormat) {
    case EditFormat::Binary: {
        const int64_t target = firstByte(caret) + digit / 2 + step;
        if (target < 0) {
            caret = digit = 0;
        } else if (target >= doc_.byteLength()) {
            caret = count;
            digit = 0;
        } else {
            caret = doc_.charFromByte(target);
            digit = static_cast<int>(2 * (target - firstByte(caret))) + (digitwise ? d0 % 2 : 0);
        }
        return;
    }
    case EditFormat::Utf16: {
        const int64_t target = t_.charToUnits(caret).first + digit / 4 + step;
        if (target < 0) {
            caret = digit = 0;
        } else if (target >= static_cast<int64_t>(t_.utf16Text.size())) {
            caret = count;
            digit = 0;
        } else {
            caret = t_.unitToCharIndex(target);
            digit = extend ? 0 : digitsFrom(caret, target, 4) + (digitwise ? d0 % 4 : 0);
        }
        return;
    }
    default: {
        const int64_t target = caret + step;
        if (target < 0) {
            caret = digit = 0;
        } else if (target >= count) {
            caret = count;
            digit = 0;
        } else {
            caret = target;
            if (t_.editFormat == EditFormat::Utf8) {
                const int b = unitCount(caret);
                if (digit >= 2 * b)
                    digit = 2 * b - 2 + (digitwise ? d0 % 2 : 0);
            }
        }
        return;
    }
    }
}

void CaretMover::verticalText(int64_t linesDelta)
{
    const int64_t line = t_.lineOfChar(caret).first;
    const int64_t target = line + linesDelta;
    if (target < 0) {
        caret = 0;
        return;
    }
    if (target >= t_.lineCount()) {
        caret = doc_.charCount();
        return;
    }
    const int64_t first = t_.lineRange(target).first;
    const int64_t end = t_.lineContentEnd(target);
    if (t_.editFormat == EditFormat::TextMarkup) {
        const int64_t column = caret - t_.unitToCharIndex(t_.lineRange(line).first);
        caret = std::min(t_.unitToCharIndex(first) + column, t_.unitToCharIndex(end));
        return;
    }
    const int x = t_.unitEdges(t_.lineOfChar(caret).second).first;
    // Left edges never decrease along a line: the last position at or before x.
    int64_t lo = first;
    int64_t hi = end;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (t_.unitEdges(mid).first <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    int64_t pos = lo;
    if (pos != 0)
        pos = nextCharBoundary(t_.utf16Text, previousCharBoundary(t_.utf16Text, pos));
    if (endsInCrLf(pos))
        --pos;
    caret = t_.unitToCharIndex(pos);
}

void CaretMover::rowEnd(bool toEnd)
{
    const int64_t count = doc_.charCount();
    const int k = std::max(1, t_.columns);
    switch (t_.editFormat) {
    case EditFormat::Binary: {
        const int64_t byte = firstByte(caret) + digit / 2;
        const int64_t target = toEnd ? byte / k * k + k - 1 : byte / k * k;
        if (toEnd && target >= doc_.byteLength()) {
            caret = count;
            digit = 0;
            return;
        }
        caret = doc_.charFromByte(target);
        digit = caret < count ? static_cast<int>(2 * (target - firstByte(caret))) : 0;
        return;
    }
    case EditFormat::Utf16: {
        const int64_t word = t_.charToUnits(caret).first + digit / 4;
        const int64_t target = toEnd ? word / k * k + k - 1 : word / k * k;
        if (target >= static_cast<int64_t>(t_.utf16Text.size())) {
            caret = count;
            digit = 0;
            return;
        }
        caret = t_.unitToCharIndex(target);
        digit = digitsFrom(caret, target, 4);
        return;
    }
    case EditFormat::Utf8:
    case EditFormat::Utf32:
        caret = toEnd ? std::min<int64_t>(count, caret / k * k + k - 1) : caret / k * k;
        digit = 0;
        return;
    default: {
        const int64_t line = t_.lineOfChar(caret).first;
        caret = t_.unitToCharIndex(toEnd ? t_.lineContentEnd(line) : t_.lineRange(line).first);
        return;
    }
    }
}

void CaretMover::left(bool extend, bool digitwise, bool hexColumn)
{
    const EditFormat format = t_.editFormat;
    if (format == EditFormat::Binary) {
        if (digit == 0) {
            if (caret > 0) {
                --caret;
                digit = 2 * byteCount(caret) - 2 + (digitwise ? 1 : 0);
            }
        } else if (digitwise) {
            --digit;
        } else {
            digit = digit % 2 ? digit - 1 : digit - 2;
        }
        return;
    }
    if (format == EditFormat::Text) {
        if (caret > 0) {
            int64_t pos = previousCharBoundary(t_.utf16Text, t_.charToUnits(caret).first);
            if (endsInCrLf(pos))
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
    if (format == EditFormat::Utf16 && hexColumn && !extend) {
        if (digit % 4 != 0) {
            digit -= digit % 4;
        } else if (digit == 4) {
            digit = 0;
        } else if (caret > 0) {
            --caret;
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
    const int64_t count = doc_.charCount();
    if (format == EditFormat::Binary) {
        const int b = byteCount(caret);
        if (!digitwise) {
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
            int64_t pos = nextCharBoundary(t_.utf16Text, first + std::max<int64_t>(units, 1) - 1);
            if (endsInCrLf(pos))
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

void CNorviaView::moveCaret(int key, bool extend, bool digitwise, bool ctrl)
{
    const int64_t c0 = doc_.caretChar();
    const int d0 = caretDigit_;
    const int f0 = focusColumn_;
    const bool s0 = !selectionEmpty();
    const bool binary = editFormat_ == EditFormat::Binary;
    const bool hexColumn = isByteFormat(editFormat_) && focusColumn_ == 0;
    const int64_t count = doc_.charCount();
    const int pageRows = std::max(1, pageSize().height() / env_.metrics.lineHeight());
    CaretMover m(*this, c0, d0);

    switch (key) {
    case kNavInsert:
        env_.overwriteMode = !env_.overwriteMode;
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
    if (!changed && key != kNavNone && (!s0 || extend))
        return;
    if (extend && changed) {
        caretDigit_ = binary ? caretDigit_ & ~1 : 0;
    } else if (caretMoved || key == kNavNone || (s0 && focusColumn_ == f0)) {
        doc_.setAnchorChar(doc_.caretChar());
        anchorDigit_ = binary ? caretDigit_ : 0;
    }
    scrollCaretIntoView(false);
    if (!selectionEmpty() == s0)
        placeCaret();
    else
        createCaret();
    notifyOthers(kHintScrollToCaret);
}

} // namespace norvia

// Hit testing, the caret's point and shape, and scrolling the caret into view.

#include "view/norvia_view.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "document/norvia_doc.h"
#include "view/edit_format.h"
#include "view/view_accessible.h"

namespace norvia {

namespace {

int heldToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

QPoint DocPoint::toPoint() const { return {heldToInt(x), heldToInt(y)}; }

DocPoint CNorviaView::scrollPosition() const { return {horizontalScrollBar()->value(), scrollTop_}; }

QSize CNorviaView::pageSize() const
{
    const int cw = env_.metrics.charWidth();
    const int lh = env_.metrics.lineHeight();
    const QSize client = viewport()->size();
    return {std::max(cw, client.width() - client.width() % cw), std::max(lh, client.height() - client.height() % lh)};
}

DocPoint CNorviaView::caretPoint() const
{
    const int cw = env_.metrics.charWidth();
    const int lh = env_.metrics.lineHeight();
    const int64_t caret = doc_.caretChar();
    int64_t x = 2;
    int64_t y = 2;
    if (editFormat_ == EditFormat::Text) {
        const auto [line, unit] = tables_.lineOfChar(caret);
        y += line * lh;
        x += tables_.unitEdges(unit).first;
        return {x, y};
    }
    if (editFormat_ == EditFormat::TextMarkup) {
        const auto [line, unit] = tables_.lineOfChar(caret);
        y += line * lh;
        x += (caret - tables_.unitToCharIndex(tables_.lineRange(line).first)) * cw;
        return {x, y};
    }
    x += tables_.addressCells() * cw;
    const int k = tables_.columns;
    if (k <= 0)
        return {x, y};
    int d = caretDigit_;
    int64_t u = gridCellOf(caret);
    switch (editFormat_) {
    case EditFormat::Binary:
        u += d / 2;
        d %= 2;
        break;
    case EditFormat::Utf8:
        d += d / 2;
        break;
    case EditFormat::Utf16:
        if (d >= 4) {
            ++u;
            d -= 4;
        }
        break;
    default:
        break;
    }
    const int h = tables_.hexCellWidth();
    y += (u / k) * lh;
    x += focusColumn_ == 1 ? cw * (h * k + u % k) : cw * ((u % k) * h + d);
    return {x, y};
}

void CNorviaView::scrollCaretIntoView(bool keepStarts)
{
    if (!keepStarts) {
        selStartChar_ = std::min(doc_.caretChar(), doc_.anchorChar());
        selStartDigit_ = std::min(caretDigit_, anchorDigit_);
    }
    const int lh = env_.metrics.lineHeight();
    const DocPoint scroll = scrollPosition();
    const QSize page = pageSize();
    int w = env_.metrics.charWidth();
    if (isByteFormat(editFormat_) && focusColumn_ == 0) {
        switch (editFormat_) {
        case EditFormat::Binary: w *= 2; break;
        case EditFormat::Utf8: w *= 3 * tables_.maxUtf8Length - 1; break;
        case EditFormat::Utf16: w *= 4; break;
        default: w *= 8; break;
        }
    }
    const DocPoint caret = caretPoint() - DocPoint(2, 2);
    int64_t left = scroll.x;
    int64_t top = scroll.y;
    if (left + page.width() < caret.x + w)
        left = caret.x + w - page.width();
    if (caret.x < left)
        left = caret.x;
    if (top + page.height() < caret.y + lh)
        top = caret.y + lh - page.height();
    if (caret.y < top)
        top = caret.y;
    scrollTo({left, top});
    repaintChanged({});
}

void CNorviaView::setDigitsHeld(int caret, int anchor)
{
    const auto held = [this](int64_t ch, int digit) {
        if (isTextFormat(editFormat_) || ch >= doc_.charCount())
            return 0;
        int64_t last = 0;
        switch (editFormat_) {
        case EditFormat::Utf8: last = 2 * tables_.charToUnits(ch).second - 1; break;
        case EditFormat::Utf16: last = 4 * tables_.charToUnits(ch).second - 1; break;
        case EditFormat::Utf32: last = 7; break;
        default: {
            int64_t length = 0;
            int64_t offset = 0;
            doc_.charSpan(ch, length, offset);
            last = 2 * length - 1;
        }
        }
        return static_cast<int>(std::clamp<int64_t>(digit, 0, std::max<int64_t>(last, 0)));
    };
    caretDigit_ = held(doc_.caretChar(), caret);
    anchorDigit_ = held(doc_.anchorChar(), anchor);
}

void CNorviaView::scrollTo(DocPoint pos)
{
    horizontalScrollBar()->setValue(heldToInt(pos.x));
    setScrollTop(pos.y);
}

HitResult CNorviaView::hitTest(QPoint point, bool clamp) const
{
    const int cw = env_.metrics.charWidth();
    const int lh = env_.metrics.lineHeight();
    const DocPoint scroll = scrollPosition();
    const int64_t x = point.x() + scroll.x - 2;
    const int64_t y = point.y() + scroll.y - 2;
    const int64_t row = y < 0 ? -1 : y / lh;
    const int64_t count = doc_.charCount();
    HitResult hit;

    if (isTextFormat(editFormat_)) {
        const int64_t rows = tables_.lineCount();
        if (row >= 0 && row < rows) {
            const auto [first, units] = tables_.lineRange(row);
            const int64_t end = first + units;
            if (editFormat_ == EditFormat::Text) {
                // Right edges never decrease along a line: the unit hit is the first whose
                // right edge lies beyond x; its left edge is the previous right edge.
                if (x >= 0 && units > 0) {
                    const std::vector<int32_t>& edges = tables_.lineEdges(row);
                    const int64_t limit = std::min(end, first + static_cast<int64_t>(edges.size()));
                    const int64_t i = first + (std::upper_bound(edges.begin(), edges.end(), x) - edges.begin());
                    if (i < limit && tables_.unitEdges(i).first <= x) {
                        hit.charIndex = tables_.unitToCharIndex(i);
                        return hit;
                    }
                }
            } else {
                const int64_t s = tables_.unitToCharIndex(first);
                const int64_t e = tables_.unitToCharIndex(end);
                if (x >= 0 && x < (e - s) * cw) {
                    hit.charIndex = s + x / cw;
                    return hit;
                }
            }
            if (!clamp)
                return hit;
            hit.charIndex = x < 0 || units == 0 ? tables_.unitToCharIndex(first)
                                                : tables_.unitToCharIndex(tables_.lineContentEnd(row));
            return hit;
        }
        if (clamp)
            hit.charIndex = row < 0 ? 0 : count;
        return hit;
    }

    const int k = tables_.columns;
    if (k <= 0) {
        if (clamp)
            hit.charIndex = row < 0 ? 0 : count;
        return hit;
    }
    const int h = tables_.hexCellWidth();
    const int half = cw / 2;
    const int address = tables_.addressCells();
    const int charColumnX = (k * h + address) * cw;
    int64_t unit = -2; // none yet
    if (row < 0) {
        hit.inCharColumn = x >= charColumnX;
        if (clamp)
            hit.charIndex = 0;
        return hit;
    }
    if (row >= tables_.rows) {
        hit.inCharColumn = x >= charColumnX;
        if (clamp)
            unit = k * tables_.rows;
    } else if (x < half + (address - 1) * cw) {
        if (clamp)
            unit = row * k;
    } else if (x < half + (k * h + address - 1) * cw) {
        const auto xInHex = static_cast<int>(x - (half + (address - 1) * cw));
        unit = row * k + xInHex / (h * cw);
        int d = (half + xInHex % (h * cw)) / cw;
        if (d >= h)
            --d;
        if (d > 0)
            --d;
        hit.digit = d;
    } else if (x < charColumnX) {
        if (clamp) {
            unit = row * k + k - 1;
            hit.digit = h - 2;
        }
    } else if (x < ((h + 1) * k + address) * cw) {
        hit.inCharColumn = true;
        unit = row * k + (x - charColumnX) / cw;
    } else {
        hit.inCharColumn = true;
        if (clamp)
            unit = row * k + k - 1;
    }
    if (unit == -2) {
        hit.digit = 0;
        return hit;
    }

    const auto beyond = [&] {
        hit.charIndex = clamp ? count : -1;
        hit.digit = 0;
    };
    switch (editFormat_) {
    case EditFormat::Binary: {
        const int64_t i = std::min(unit, doc_.byteLength());
        hit.charIndex = doc_.charFromByte(i);
        if (hit.charIndex >= count) {
            beyond();
        } else if (hit.charIndex >= 0) {
            int64_t length = 0;
            int64_t offset = 0;
            doc_.charSpan(hit.charIndex, length, offset);
            // Within the character: a few bytes.
            hit.digit += static_cast<int>(2 * (i - offset));
        }
        break;
    }
    case EditFormat::Utf8: {
        if (unit >= count) {
            beyond();
            break;
        }
        hit.charIndex = unit;
        int d = hit.digit - hit.digit / 3;
        const int64_t n = tables_.charToUnits(unit).second;
        if (n > 0 && d >= 2 * n)
            d = static_cast<int>(2 * n - 1);
        hit.digit = d;
        break;
    }
    case EditFormat::Utf16: {
        if (unit >= static_cast<int64_t>(tables_.utf16Text.size())) {
            beyond();
            break;
        }
        // A low surrogate is the second word of its character only when it shares the
        // character of the high surrogate before it.
        if (!hit.inCharColumn && unit > 0 && isLowSurrogate(tables_.utf16Text[static_cast<std::size_t>(unit)]) && isHighSurrogate(tables_.utf16Text[static_cast<std::size_t>(unit) - 1]) && tables_.unitToCharIndex(unit - 1) == tables_.unitToCharIndex(unit))
            hit.digit += 4;
        hit.charIndex = tables_.unitToCharIndex(unit);
        break;
    }
    default:
        if (unit >= count)
            beyond();
        else
            hit.charIndex = unit;
        break;
    }
    return hit;
}

QRect CNorviaView::caretRect() const
{
    if (!caretExists_)
        return {};
    return {clientPoint(caretPoint()), QSize(blockCaret_ ? env_.metrics.charWidth() : 1, env_.metrics.lineHeight())};
}

void CNorviaView::placeCaret()
{
    if (caretExists_) {
        caretOn_ = true;
        repaintChanged({});
        caretBlink_.start();
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
    CharInfoListener* listener = env_.charInfoListener;
    if (listener && listener->acceptsCodePoints() && doc_.caretChar() < doc_.charCount())
        listener->ShowCodePoint(doc_.codePointAt(doc_.caretChar()));
    notifyViewCaretMoved(*this);
}

QVariant CNorviaView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return caretRect().translated(viewport()->pos());
    return QAbstractScrollArea::inputMethodQuery(query);
}

void CNorviaView::createCaret()
{
    destroyCaret();
    if (!hasFocus())
        return;
    blockCaret_ = env_.overwriteMode && selectionEmpty() && mouseState_ != 2;
    caretExists_ = true;
    placeCaret();
}

void CNorviaView::destroyCaret()
{
    if (caretExists_)
        repaintChanged({});
    caretExists_ = false;
    caretOn_ = false;
    caretBlink_.stop();
}

void CNorviaView::toggleCaretBlink()
{
    caretOn_ = !caretOn_;
    viewport()->update(caretRect());
}

} // namespace norvia

// Hit testing, the caret's point and shape, and scrolling the caret into view.

#include "view/norvia_view.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "document/norvia_doc.h"
#include "view/view_accessible.h"

namespace norvia {

namespace {

// A plain cast could wrap a 64-bit position to the wrong sign; held, 3,000,000,000 becomes
// 2,147,483,647.
int heldToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

QPoint DocPoint::toPoint() const { return {heldToInt(x), heldToInt(y)}; }

// The vertical part comes from scrollTop_ rather than from a scroll bar, whose value is an int.
DocPoint CNorviaView::scrollPosition() const { return {horizontalScrollBar()->value(), scrollTop_}; }

// Rounds the viewport down to whole cells, but never below one: 805 pixels at a character width of
// 8 give 800, and a height of 10 at a line height of 16 gives 16.
QSize CNorviaView::pageSize() const
{
    const int cw = env_.metrics.charWidth();
    const int lh = env_.metrics.lineHeight();
    const QSize client = viewport()->size();
    return {std::max(cw, client.width() - client.width() % cw), std::max(lh, client.height() - client.height() % lh)};
}

DocPoint CNorviaView::caretPoint() const
{
    const DocPoint p = formatRules().caretPoint(formatContext(), doc_.caretChar(), caretDigit_, focusColumn_);
    // The 2 pixel margin must match the one that scrollCaretIntoView() and hitTest() take off
    // again.
    return {p.x + 2, p.y + 2};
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
    const int w = formatRules().caretCellWidth(formatContext(), focusColumn_);
    const DocPoint caret = caretPoint() - DocPoint(2, 2);
    int64_t left = scroll.x;
    int64_t top = scroll.y;
    // The right edge is tested before the left, so a cell wider than the page ends up showing its
    // start. With a page of 80, scroll 0 and a 10 pixel cell at 100, left becomes 30.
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

// Holds both digits within the cells of their characters: in UTF-8 a character of 3 units has
// digits 0 to 5, so 7 becomes 5. Text formats and the position after the last character get 0.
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
        // A character without units gives last = -1; the inner max keeps the upper bound of the
        // clamp from falling below the lower.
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
    const DocPoint scroll = scrollPosition();
    const int64_t x = point.x() + scroll.x - 2;
    const int64_t y = point.y() + scroll.y - 2;
    // Division truncates towards zero, so without the test a point just above the text would count
    // as row 0.
    const int64_t row = y < 0 ? -1 : y / env_.metrics.lineHeight();
    return formatRules().hitTest(formatContext(), x, row, clamp);
}

QRect CNorviaView::caretRect() const
{
    if (!caretExists_)
        return {};
    return {clientPoint(caretPoint()), QSize(blockCaret_ ? env_.metrics.charWidth() : 1, env_.metrics.lineHeight())};
}

// Restarting the blink with the caret on keeps it visible while it moves. The listener and the
// accessibility notification are served even when no caret exists.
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
    // caretRect() is in viewport coordinates, while the query is answered in those of the whole
    // widget.
    if (query == Qt::ImCursorRectangle)
        return caretRect().translated(viewport()->pos());
    return QAbstractScrollArea::inputMethodQuery(query);
}

void CNorviaView::createCaret()
{
    destroyCaret();
    if (!hasFocus())
        return;
    // The shape is chosen only here, so a change of overwrite mode or selection shows once the
    // caret is created again.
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

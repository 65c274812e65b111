// Mouse, focus, wheel, scroll bars and context menu of the editor view.

#include "view/norvia_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "document/norvia_doc.h"

namespace norvia {

// A left press puts the caret on the character under the pointer and starts what may become a
// drag; other buttons go to the base class. Caret, digit, column and anchor are all set before the
// view scrolls and notifyOthers runs, so whoever is told finds the new state complete.
void CNorviaView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const HitResult hit = hitTest(event->position().toPoint(), true);
    doc_.setCaretChar(hit.charIndex);
    const FormatGeometry& rules = formatRules();
    // Overwrite mode keeps the digit clicked.
    caretDigit_ = env_.overwriteMode ? hit.digit : rules.unitStartDigit(hit.digit);
    focusColumn_ = hit.inCharColumn ? 1 : 0;
    // With Shift the anchor stays where it was, so the selection runs from there to the click.
    // Without it the anchor follows the caret and an earlier selection is dropped.
    if (event->modifiers() & Qt::ShiftModifier) {
        caretDigit_ = rules.selectionEndDigit(caretDigit_);
    } else {
        doc_.setAnchorChar(doc_.caretChar());
        anchorDigit_ = rules.anchorDigit(caretDigit_);
    }
    // 1 is a press that has not moved yet, 2 a drag under way, 0 no press.
    mouseState_ = 1;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    scrollCaretIntoView(false);
    placeCaret();
    notifyOthers(kHintScrollToCaret);
}

void CNorviaView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (mouseState_ != 0) {
        const HitResult hit = hitTest(point, true);
        // A move that gives the caret's present character, digit and column ends here, without
        // scrolling or telling the others.
        if (hit.charIndex == doc_.caretChar() && hit.digit == caretDigit_ && (hit.inCharColumn ? 1 : 0) == focusColumn_)
            return;
        doc_.setCaretChar(hit.charIndex);
        caretDigit_ = formatRules().selectionEndDigit(hit.digit);
        focusColumn_ = hit.inCharColumn ? 1 : 0;
        // The highlight routines test the hover before the selection, so a hover left standing
        // would cover part of the range being dragged.
        doc_.setHoverChar(-1);
        // The first move turns the press into a drag and creates the caret anew; later moves just
        // place it.
        if (mouseState_ == 1) {
            mouseState_ = 2;
            createCaret();
        }
        scrollCaretIntoView(false);
        placeCaret();
        notifyOthers(kHintScrollToCaret);
        return;
    }
    const int64_t c = hitTest(point, false).charIndex;
    // Moves within one character cause no repaint.
    if (c != doc_.hoverChar()) {
        doc_.setHoverChar(c);
        viewport()->update();
        notifyOthers(kHintRepaint);
    }
}

void CNorviaView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mouseState_ != 0)
        endMouseCapture();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void CNorviaView::endMouseCapture()
{
    mouseState_ = 0;
    createCaret();
}

void CNorviaView::mouseLeft()
{
    // -1 stands for no character under the pointer.
    doc_.setHoverChar(-1);
    viewport()->update();
    notifyOthers(kHintRepaint);
}

bool CNorviaView::viewportEvent(QEvent* event)
{
    // While the button is held the hover is left to mouseMoveEvent, which clears it as the drag
    // goes on.
    if (event->type() == QEvent::Leave && mouseState_ == 0)
        mouseLeft();
    return QAbstractScrollArea::viewportEvent(event);
}

void CNorviaView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier && env_.zoomRequested) {
        // Fine wheels send less than a full step at a time, so the rest is carried over. With 120
        // to a step, three deltas of 50 make 150: one step, and 30 stays for the next event.
        // Division and remainder both round towards zero, so turning the other way works alike.
        zoomRemainder_ += event->angleDelta().y();
        const int steps = zoomRemainder_ / QWheelEvent::DefaultDeltasPerStep;
        zoomRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
        event->accept();
        if (steps != 0)
            env_.zoomRequested(steps);
        return;
    }
    const int lh = env_.metrics.lineHeight();
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0) {
        // A positive delta scrolls up. With lines of 20 and 3 lines a step, one step from 107
        // gives 47, cut to 40. A target below zero is left to the clamp in setScrollTop.
        int64_t target = scrollTop_ - int64_t{steps} * QApplication::wheelScrollLines() * lh;
        target -= target % lh;
        setScrollTop(target);
    }
    event->accept();
}

// The arrows and the page steps move the position by a line or a page, even where the bar
// stands for it in proportion; the thumb and the arrows stop on whole lines.
void CNorviaView::onVerticalAction(int action)
{
    QScrollBar* bar = verticalScrollBar();
    const int lh = env_.metrics.lineHeight();
    int64_t top = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: top = scrollTop_ + lh; break;
    case QAbstractSlider::SliderSingleStepSub: top = scrollTop_ - lh; break;
    case QAbstractSlider::SliderPageStepAdd: top = scrollTop_ + pageSize().height(); break;
    case QAbstractSlider::SliderPageStepSub: top = scrollTop_ - pageSize().height(); break;
    default: top = verticalScale_.topOf(bar->sliderPosition()); break;
    }
    top = verticalScale_.clamp(top);
    setScrollTop(top - top % lh);
    // The bar takes its slider's position once this action is done: the one of the position.
    bar->setSliderPosition(verticalScale_.barValue(scrollTop_));
}

void CNorviaView::setScrollTop(int64_t top)
{
    top = verticalScale_.clamp(top);
    if (top == scrollTop_)
        return;
    // The position is stored before the bar moves, because setValue runs scrollContentsBy at once
    // and listeners to its signal must find the new position.
    scrollTop_ = top;
    QScrollBar* bar = verticalScrollBar();
    const int value = verticalScale_.barValue(top);
    if (bar->value() != value) {
        // The flag tells scrollContentsBy that the bar is following the position, so it does not
        // compute the position back from the coarser bar value.
        showingScrollTop_ = true;
        bar->setValue(value); // repaints and tells, through scrollContentsBy
        showingScrollTop_ = false;
    } else {
        // A bar that stands for taller content may not move for a line.
        viewport()->update();
        emit verticalPositionChanged();
    }
}

void CNorviaView::showScrollTopOnBar()
{
    QScrollBar* bar = verticalScrollBar();
    scrollTop_ = verticalScale_.clamp(scrollTop_);
    // The flag must cover setRange too: a shorter range can itself push the bar's value down and
    // reach scrollContentsBy before setValue has run.
    showingScrollTop_ = true;
    bar->setSingleStep(verticalScale_.barDistance(env_.metrics.lineHeight()));
    bar->setPageStep(verticalScale_.barDistance(pageSize().height()));
    bar->setRange(0, verticalScale_.barMaximum());
    bar->setValue(verticalScale_.barValue(scrollTop_));
    showingScrollTop_ = false;
}

void CNorviaView::scrollContentsBy(int, int dy)
{
    // A bar moved from elsewhere (a program setting its value) moves the position to where it
    // points, unless it still points at the position; taller content stops on a whole line.
    const int value = verticalScrollBar()->value();
    if (dy != 0 && !showingScrollTop_ && verticalScale_.barValue(scrollTop_) != value) {
        scrollTop_ = verticalScale_.topOf(value);
        if (!verticalScale_.fitsBar())
            scrollTop_ -= scrollTop_ % env_.metrics.lineHeight();
    }
    viewport()->update();
    if (dy != 0)
        emit verticalPositionChanged();
}

void CNorviaView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    activate();
    createCaret();
    // In the text formats the selection's colour depends on the focus, so gaining or losing it
    // needs a repaint.
    viewport()->update();
}

void CNorviaView::focusOutEvent(QFocusEvent* event)
{
    destroyCaret();
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CNorviaView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Opened from the keyboard, the menu appears one line below the caret instead of at the
        // pointer. A caret scrolled off above or to the left gives a negative coordinate, and the
        // viewport's top left corner is used instead.
        QPoint local = clientPoint(caretPoint()) + QPoint(0, env_.metrics.lineHeight());
        if (local.x() < 0 || local.y() < 0)
            local = QPoint(0, 0);
        global = viewport()->mapToGlobal(local);
    }
    emit contextMenuRequested(global);
    event->accept();
}

} // namespace norvia

// The gutter of line numbers of the text formats, and the view's side of it: which rows it
// numbers and the room it takes left of the client.

#include "view/line_number_gutter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "view/edit_format.h"
#include "view/norvia_view.h"
#include "view/view_colours.h"

namespace norvia {

bool CNorviaView::showsLineNumbers() const
{
    return env_.lineNumbers && isTextFormat(editFormat_) && tables_.document() && tables_.editFormat == editFormat_;
}

std::vector<CNorviaView::NumberedRow> CNorviaView::shownLineNumbers() const
{
    std::vector<NumberedRow> rows;
    if (!showsLineNumbers())
        return rows;
    // Rows are painted from client y 2 on, as the text rows are; the rows of the text formats
    // are the lines of the line table, so the first row in the client gives its number.
    const int lh = env_.metrics.lineHeight();
    const int height = viewport()->height();
    const int64_t lines = tables_.lineCount();
    for (int64_t row = std::max<int64_t>(0, scrollTop_ / lh - 1); row < lines; ++row) {
        const int64_t top = 2 + row * lh - scrollTop_;
        if (top >= height)
            break;
        if (top + lh > 0)
            rows.push_back({static_cast<int>(top), row + 1});
    }
    return rows;
}

void CNorviaView::updateLineNumberGutter()
{
    const bool shown = showsLineNumbers();
    if (!shown && !gutter_)
        return;
    if (!gutter_)
        gutter_ = new LineNumberGutter(*this);
    const int width = shown ? LineNumberGutter::widthFor(tables_.lineCount(), env_.metrics.charWidth()) : 0;
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    const QRect client = viewport()->geometry();
    gutter_->setGeometry(client.left() - width, client.top(), width, client.height());
    gutter_->setVisible(shown);
    if (shown)
        gutter_->refresh();
}

namespace {

/// The gutter's colours: those of the address column of the grids.
struct GutterColours {
    QColor fill;
    QColor edge;
    QColor text;
};

GutterColours gutterColours(ColourScheme scheme)
{
    const ViewColours& colours = viewColours(scheme);
    return {colours.addressFill, colours.addressFrame, colours.text};
}

} // namespace

LineNumberGutter::LineNumberGutter(CNorviaView& view) : QWidget(&view), view_(view)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&view, &CNorviaView::verticalPositionChanged, this, &LineNumberGutter::refresh);
}

int LineNumberGutter::widthFor(int64_t lines, int charWidth)
{
    int digits = 1;
    for (int64_t rest = std::max<int64_t>(lines, 1); rest >= 10; rest /= 10)
        ++digits;
    return (digits + 1) * charWidth;
}

LineNumberGutter::Shown LineNumberGutter::current() const
{
    return {view_.scrollPosition().y, view_.tables().lineCount(), view_.environment().metrics.fontGeneration(),
            height(), view_.environment().colourScheme};
}

void LineNumberGutter::refresh()
{
    if (current() != painted_)
        update();
}

void LineNumberGutter::paintEvent(QPaintEvent*)
{
    const EditorMetrics& metrics = view_.environment().metrics;
    const GutterColours colours = gutterColours(view_.environment().colourScheme);
    QPainter painter(this);
    painter.fillRect(rect(), colours.fill);
    painter.setPen(colours.edge);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setFont(metrics.editorFont());
    painter.setPen(colours.text);
    const int right = width() - metrics.charWidth() / 2;
    for (const CNorviaView::NumberedRow& row : view_.shownLineNumbers()) {
        const QString number = QString::number(row.number);
        painter.drawText(right - metrics.textWidth(number), row.y + metrics.ascent(), number);
    }
    painted_ = current();
}

// A click in the gutter does nothing: it neither moves the caret nor reaches the views behind.
void LineNumberGutter::mousePressEvent(QMouseEvent* event) { event->accept(); }
void LineNumberGutter::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void LineNumberGutter::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void LineNumberGutter::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(view_.viewport(), event); }

} // namespace norvia

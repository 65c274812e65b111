#include "charinfo/pane/progressive_page_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include "charinfo/pane/page_slices.h"

namespace norvia {

ProgressivePageWriter::ProgressivePageWriter(QTextBrowser& browser) : QObject(&browser), browser_(browser)
{
    // Pages are written, never edited: no undo records for the slices.
    browser_.document()->setUndoRedoEnabled(false);
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ProgressivePageWriter::appendForOneTurn);
    QScrollBar* bar = browser_.verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, &ProgressivePageWriter::applyPendingScroll);
    // A scroll by the user wins over a position still waiting for the page to grow.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { pendingScroll_ = -1; });
}

void ProgressivePageWriter::write(const QString& page, int scrollTop)
{
    timer_.stop();
    PageSlices sliced = slicePage(page, kFirstRows, kSliceRows);
    slices_ = std::move(sliced.slices);
    next_ = 0;
    pendingScroll_ = -1;
    browser_.document()->setDefaultStyleSheet(sliced.styleSheet);
    setHtmlKeepingTheScrollBar(sliced.head);
    if (!slices_.isEmpty())
        measureColumns();
    pendingScroll_ = scrollTop;
    applyPendingScroll();
    if (loading())
        timer_.start();
}

void ProgressivePageWriter::setHtmlKeepingTheScrollBar(const QString& html)
{
    // A new page empties the document first: a scroll bar that is shown would hide for the
    // empty page and show again for the new one, and the page be laid out twice, once in each
    // width. The bar stays while the page is set; then it shows as the new page needs.
    const Qt::ScrollBarPolicy policy = browser_.verticalScrollBarPolicy();
    const bool keepBar = policy == Qt::ScrollBarAsNeeded && browser_.verticalScrollBar()->isVisible();
    if (keepBar)
        browser_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    browser_.setHtml(html);
    if (keepBar)
        browser_.setVerticalScrollBarPolicy(policy);
}

void ProgressivePageWriter::finish()
{
    if (!loading())
        return;
    timer_.stop();
    while (loading())
        appendSlice();
    emit finished();
}

void ProgressivePageWriter::appendSlice()
{
    QTextDocument* document = browser_.document();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    const int start = end.position();
    end.insertHtml(slices_[next_++]);

    // Each slice is a table of its own: it continues the list directly below the previous one,
    // without the gap the style sheet puts above a table, in the columns of the first rows.
    QTextCursor inSlice(document);
    inSlice.setPosition(start + 1);
    if (QTextTable* table = inSlice.currentTable()) {
        QTextTableFormat format = table->format();
        format.setTopMargin(0);
        if (columnWidths_.size() == table->columns())
            format.setColumnWidthConstraints(columnWidths_);
        table->setFormat(format);
    }
}

void ProgressivePageWriter::measureColumns()
{
    columnWidths_.clear();
    QTextTable* list = nullptr;
    for (QTextFrame* frame : browser_.document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            list = table;
    if (!list || list->rows() < 2)
        return;
    // The left edges of the cells of the last row, then the table's right edge.
    QAbstractTextDocumentLayout* layout = browser_.document()->documentLayout();
    QList<qreal> edges;
    for (int column = 0; column < list->columns(); ++column)
        edges.append(layout->blockBoundingRect(list->cellAt(list->rows() - 1, column).firstCursorPosition().block()).left());
    edges.append(layout->frameBoundingRect(list).right());
    for (int column = 0; column < list->columns(); ++column)
        columnWidths_.append(QTextLength(QTextLength::FixedLength, edges[column + 1] - edges[column]));
}

void ProgressivePageWriter::appendForOneTurn()
{
    // One slice at least; another only while it is likely to fit in the budget, judged by
    // the slice before it (slices cost more as the page grows).
    QElapsedTimer turn;
    turn.start();
    qint64 lastSlice = 0;
    do {
        const qint64 before = turn.elapsed();
        appendSlice();
        lastSlice = turn.elapsed() - before;
    } while (loading() && turn.elapsed() + lastSlice <= kTurnBudgetMs);

    if (loading())
        timer_.start();
    else
        emit finished();
}

void ProgressivePageWriter::applyPendingScroll()
{
    if (pendingScroll_ < 0)
        return;
    QScrollBar* bar = browser_.verticalScrollBar();
    // The page grows while slices are appended and laid out: a position beyond its current end
    // waits for it.
    if (pendingScroll_ > bar->maximum())
        return;
    const int target = pendingScroll_;
    pendingScroll_ = -1;
    bar->setValue(target);
}

} // namespace norvia

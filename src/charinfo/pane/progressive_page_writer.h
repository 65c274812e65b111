#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTextLength>
#include <QTimer>

class QTextBrowser;

namespace norvia {

/// Writes pages into a QTextBrowser without blocking on long ones: the first rows of a page's
/// row list are shown at once, the rest is appended in slices on later turns of the event
/// loop, each turn within a small time budget. Writing a new page drops what is left of the
/// previous one.
///
/// The scroll position asked for with a page is applied as soon as the page is tall enough
/// for it, unless the user scrolls first or another page is written.
class ProgressivePageWriter : public QObject {
    Q_OBJECT
public:
    /// Rows shown at once; a few screens of a block page.
    static constexpr int kFirstRows = 120;
    /// Rows read into the page per slice.
    static constexpr int kSliceRows = 60;
    /// Time one event-loop turn may spend appending slices, in milliseconds.
    static constexpr int kTurnBudgetMs = 25;

    explicit ProgressivePageWriter(QTextBrowser& browser);

    /// Shows `page` (complete HTML) and scrolls it to `scrollTop`.
    void write(const QString& page, int scrollTop);
    /// Appends every slice still waiting, so that the whole page is in the browser.
    void finish();
    bool loading() const { return next_ < slices_.size(); }

signals:
    /// The last slice of the page has been appended.
    void finished();

private:
    void setHtmlKeepingTheScrollBar(const QString& html);
    void appendSlice();
    void appendForOneTurn();
    void applyPendingScroll();
    void measureColumns();

    QTextBrowser& browser_;
    QStringList slices_;
    /// The column widths of the list's first rows, given to every slice.
    QList<QTextLength> columnWidths_;
    qsizetype next_ = 0;
    int pendingScroll_ = -1;
    QTimer timer_;
};

} // namespace norvia

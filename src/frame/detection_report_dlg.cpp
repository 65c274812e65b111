/*
 * Shows an encoding report as a read-only table and lets the user leave with one of two results: a
 * byte offset or a candidate reading. Table rows are never sorted, so a row number is also the
 * index into the report's candidates, and the handlers depend on that. Each handler checks its
 * row, stores the result and then accepts; the caller tells the two apart by which accessor holds
 * a value. Closing by the OK button rejects and leaves both unset.
 */
#include "frame/detection_report_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "frame/reading_name.h"
#include "language/language_table.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

/// A byte offset as the editor's offsets read: eight hex digits.
QString offsetText(int64_t offset)
{
    // Eight is the least width, filled with zeros: 255 gives 000000FF. A larger offset such as
    // 0x123456789 takes the digits it needs and is not cut.
    return QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper();
}

// The table takes ownership of the returned item through setItem. Numbers are aligned right so
// that their digits line up.
QTableWidgetItem* cell(const QString& value, bool number)
{
    auto* item = new QTableWidgetItem(value);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// Works on its own copy of the report, so the caller's may go away while the dialog is open. The
// table is filled and measured before the layout exists, because the starting size depends on the
// width of the columns.
CDetectionReportDlg::CDetectionReportDlg(const EncodingReport& report, QWidget* parent)
    : QDialog(parent), report_(report)
{
    setWindowTitle(text("DLGDETECT"));
    setWindowIcon(QApplication::windowIcon());
    setSizeGripEnabled(true);

    table_ = new QTableWidget(static_cast<int>(report_.candidates.size()), 4, this);
    table_->setHorizontalHeaderLabels(
        {text("DLGDETECT_FORMAT"), text("DLGDETECT_CONFIDENCE"), text("DLGDETECT_MALFORMED"), text("DLGDETECT_FIRST")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const EncodingCandidate& c = report_.candidates[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, cell(readingName(c.readFormat, c.codePage), false));
        table_->setItem(row, 1, cell(QString::number(c.confidence), true));
        table_->setItem(row, 2, cell(QString::number(c.malformed), true));
        // A negative offset means the candidate has no malformed unit. Its cell shows a dash, gets
        // no underline, and onCellClicked ignores it.
        QTableWidgetItem* first = cell(c.firstMalformed >= 0 ? offsetText(c.firstMalformed) : QStringLiteral("-"), true);
        if (c.firstMalformed >= 0) {
            // An offset that goes there when clicked looks like a link.
            QFont link = first->font();
            link.setUnderline(true);
            first->setFont(link);
        }
        table_->setItem(row, kFirstMalformedColumn, first);
    }
    table_->resizeColumnsToContents();
    // Measured before the last section is set to stretch. After that, the last column's width
    // would follow the table's size instead of its contents.
    const int contentWidth = tableWidth();
    for (int column = 0; column < kFirstMalformedColumn; ++column)
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    if (!report_.candidates.empty())
        table_->selectRow(0);

    const QString note =
        report_.sampled()
            ? text("DLGDETECT_SAMPLED").arg(QString::number(report_.bytesRead), QString::number(report_.totalBytes))
            : text("DLGDETECT_WHOLE").arg(report_.totalBytes);
    note_ = new QLabel(note, this);
    note_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    readAs_ = buttons->addButton(text("DLGDETECT_READAS"), QDialogButtonBox::ActionRole);
    // Set by hand because row 0 was selected before itemSelectionChanged is connected below. An
    // empty report starts with the button off.
    readAs_->setEnabled(!report_.candidates.empty());
    // The OK button has the reject role since it only closes the report: the dialog's result is
    // Rejected and no choice is stored.
    buttons->addButton(text("DLG_OK"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    const QMargins margins = layout->contentsMargins();
    // At least 560 wide, and more when the columns need it: contents of 600 with margins of 9 on
    // each side give 618, while contents of 400 stay at 560.
    resize(std::max(560, contentWidth + margins.left() + margins.right()), 420);

    connect(table_, &QTableWidget::cellClicked, this, &CDetectionReportDlg::onCellClicked);
    // On an underlined offset the first click of a double-click already accepts with that offset,
    // so this takes effect on the other cells, including those with a dash.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { readRowAs(row); });
    // Both tests are needed, because a row can remain current after its selection has been
    // removed.
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { readAs_->setEnabled(table_->currentRow() >= 0 && !table_->selectedItems().isEmpty()); });
    connect(readAs_, &QPushButton::clicked, this, [this] { readRowAs(table_->currentRow()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The scroll bar is always counted, even if no scrolling is needed. With a frame of 1, columns
// adding up to 360 and a scroll bar of 15, the result is 2 + 360 + 15 = 377.
int CDetectionReportDlg::tableWidth() const
{
    int width = 2 * table_->frameWidth();
    for (int column = 0; column < table_->columnCount(); ++column)
        width += table_->columnWidth(column);
    return width + table_->verticalScrollBar()->sizeHint().width();
}

void CDetectionReportDlg::onCellClicked(int row, int column)
{
    if (column != kFirstMalformedColumn || row < 0 || row >= static_cast<int>(report_.candidates.size()))
        return;
    const int64_t first = report_.candidates[static_cast<std::size_t>(row)].firstMalformed;
    if (first < 0)
        return;
    // Stored before accept(), so that whoever reacts to the dialog's finish can already read it.
    chosenOffset_ = first;
    accept();
}

// Serves both the button and the double-click. The button passes currentRow(), which is -1 when
// there is none, so the range is checked here.
void CDetectionReportDlg::readRowAs(int row)
{
    if (row < 0 || row >= static_cast<int>(report_.candidates.size()))
        return;
    // Copies the whole candidate, so the choice does not depend on the table afterwards.
    chosenReading_ = report_.candidates[static_cast<std::size_t>(row)];
    accept();
}

} // namespace norvia

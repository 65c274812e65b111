/*
 * Shows the bytes at the active view's caret as a table of typed values and writes edited values
 * back. The timer, the byte-order box, the show event and a finished write all lead to refresh(),
 * which redraws only when its new snapshot differs from shown_. An edit runs from ValueDelegate
 * through a zero-delay timer to writeValue(), which parses the text, checks that the bytes fit and
 * hands them to overwriteBytesAt(). The view is asked for anew through activeView_ each time and
 * is not kept.
 */
#include "inspector/pane/data_inspector_pane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "document/norvia_doc.h"
#include "inspector/pane/inspector_edit.h"
#include "language/language_table.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// How often the pane looks at the caret while it is shown: when the event loop has nothing
/// else to do, so that a keystroke never waits for the rows.
constexpr int kIdleIntervalMs = 100;
/// The raw value of a row (empty for a row that cannot be read), which an editor starts from.
constexpr int kValueRole = Qt::UserRole;
/// Set on a value editor once Enter was pressed in it: only then is its value written.
const char* const kEnterPressed = "enterPressed";

QString text(const char* key)
{
    return QString::fromStdU16String(languageText(key));
}

QString messageOf(const InspectorParse& parsed)
{
    QString message = text(parsed.errorKey);
    for (std::size_t i = 0; i < parsed.args.size(); ++i)
        message.replace(QStringLiteral("%") + QString::number(i + 1), QString::fromStdString(parsed.args[i]));
    return message;
}

/// Edits a value in a line edit; writes it only when the edit ended with Enter, not when the
/// editor merely lost the focus.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(CDataInspector* pane) : QStyledItemDelegate(pane), pane_(pane) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        // The delegate commits on Enter only after the line edit has handled the key, so the
        // property is already set when setModelData() runs.
        connect(editor, &QLineEdit::returnPressed, editor, [editor] { editor->setProperty(kEnterPressed, true); });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        line->setText(index.data(kValueRole).toString());
        // A key that starts the edit replaces the value.
        line->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (!editor->property(kEnterPressed).toBool())
            return;
        // A second commit from the same editor, such as one on losing the focus, must not write
        // again.
        editor->setProperty(kEnterPressed, false);
        const QString value = static_cast<QLineEdit*>(editor)->text();
        // The row and the text are copied out because the editor and the index may be gone when
        // the deferred call runs; with pane_ as its context, the call is dropped if the pane is
        // destroyed first.
        const int row = index.row();
        // After the editor has closed: the rows are read again once the bytes changed.
        QTimer::singleShot(0, pane_, [pane = pane_, row, value] { pane->writeValue(row, value); });
    }

private:
    CDataInspector* pane_;
};

} // namespace

CDataInspector::CDataInspector(std::function<CNorviaView*()> activeView, QWidget* parent)
    : QWidget(parent), activeView_(std::move(activeView))
{
    setObjectName(QStringLiteral("dataInspector"));
    showMessage = [this](const QString& message) {
        QMessageBox::warning(this, text("APP_TITLE"), message);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* orderRow = new QHBoxLayout;
    auto* orderLabel = new QLabel(text("INSPECTOR_BYTE_ORDER"), this);
    orderBox_ = new QComboBox(this);
    orderBox_->addItem(text("INSPECTOR_LITTLE_ENDIAN"));
    orderBox_->addItem(text("INSPECTOR_BIG_ENDIAN"));
    orderLabel->setBuddy(orderBox_);
    orderRow->addWidget(orderLabel);
    orderRow->addWidget(orderBox_, 1);
    layout->addLayout(orderRow);
    offsetLabel_ = new QLabel(this);
    layout->addWidget(offsetLabel_);

    table_ = new QTableWidget(static_cast<int>(kInspectorFieldCount), 2, this);
    table_->setHorizontalHeaderLabels({text("INSPECTOR_COLUMN_TYPE"), text("INSPECTOR_COLUMN_VALUE")});
    table_->verticalHeader()->hide();
    // Rows one line high, so that every row fits a pane of ordinary height.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setItemDelegateForColumn(1, new ValueDelegate(this));
    table_->setToolTip(text("INSPECTOR_EDIT_HINT"));
    // Every cell gets its item here, once; refresh() and showRows() change these items without
    // testing for null.
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto* label = new QTableWidgetItem(text(inspectorFields()[static_cast<std::size_t>(row)].labelKey));
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(row, 0, label);
        table_->setItem(row, 1, new QTableWidgetItem);
    }
    table_->resizeColumnToContents(0);
    layout->addWidget(table_, 1);

    connect(orderBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const ByteOrder order = index == 1 ? ByteOrder::Big : ByteOrder::Little;
        if (order == order_)
            return;
        order_ = order;
        refresh();
        if (byteOrderChanged)
            byteOrderChanged(order);
    });

    // Repeats while the pane is shown: showEvent() starts it and hideEvent() stops it. A tick that
    // finds nothing changed ends at the snapshot comparison in refresh().
    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(kIdleIntervalMs);
    connect(idleTimer_, &QTimer::timeout, this, &CDataInspector::refresh);
    refresh();
}

CDataInspector::~CDataInspector() = default;

void CDataInspector::setByteOrder(ByteOrder order)
{
    order_ = order;
    // Keeps the box's handler from running, so that a switch made by the program is not reported
    // through byteOrderChanged; the rows therefore have to be refreshed here.
    const QSignalBlocker quiet(orderBox_);
    orderBox_->setCurrentIndex(order == ByteOrder::Big ? 1 : 0);
    refresh();
}

int64_t CDataInspector::inspectedOffset(const CNorviaView& view)
{
    const CNorviaDoc& d = view.document();
    const bool binary = view.editFormat() == EditFormat::Binary;
    // In binary format two digits make one byte, so digit 5 of a character that starts at byte 32
    // gives byte 34. A negative start counts as 0, and the result never exceeds the document's
    // length.
    const auto byteOf = [&](int64_t ch, int digit) {
        int64_t length = 0;
        int64_t offset = 0;
        d.charSpan(ch, length, offset);
        return std::min(std::max<int64_t>(offset, 0) + (binary ? digit / 2 : 0), d.byteLength());
    };
    // Takes the smaller of the two ends, so a selection reads from the same byte whichever way it
    // was made.
    return std::min(byteOf(d.caretChar(), view.caretDigit()), byteOf(d.anchorChar(), view.anchorDigit()));
}

void CDataInspector::refresh()
{
    // A value being typed stays as it is until its editor closes.
    for (const QLineEdit* editor : table_->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return;
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    Shown now;
    now.order = order_;
    if (view) {
        const CNorviaDoc& d = view->document();
        // Later refreshes only compare this address and do not follow it, so it may outlast the
        // document.
        now.doc = &d;
        now.changeSerial = d.changeSerial();
        now.contentVersion = d.contentVersion();
        now.offset = inspectedOffset(*view);
    }
    // Without a view and in little-endian order the snapshot equals a default Shown; anyShown_
    // makes the first refresh fill the rows even then.
    if (anyShown_ && now == shown_)
        return;
    shown_ = now;
    anyShown_ = true;
    if (!view) {
        offsetLabel_->setText(text("INSPECTOR_NO_DOCUMENT"));
        for (int row = 0; row < table_->rowCount(); ++row) {
            QTableWidgetItem* item = table_->item(row, 1);
            item->setText({});
            item->setData(kValueRole, QString());
            // Leaving out the editable flag keeps an editor from opening while there is no
            // document; showRows() gives the flag back.
            item->setFlags(Qt::ItemIsEnabled);
        }
        return;
    }
    // At least eight hexadecimal digits, padded with zeros: 43981 shows as 0000ABCD. Only the
    // number is put in upper case, not the label around it.
    offsetLabel_->setText(text("INSPECTOR_OFFSET").replace(QStringLiteral("%1"), QStringLiteral("%1").arg(now.offset, 8, 16, QLatin1Char('0')).toUpper()));
    const std::string bytes = view->document().bytesBetween(now.offset, now.offset + static_cast<int64_t>(kInspectorBytes));
    showRows(inspectBytes(bytes, order_));
}

// Fills table row i from rows[i], so the rows must come in field order and not outnumber the
// table's.
void CDataInspector::showRows(const std::vector<InspectorRow>& rows)
{
    const QColor unreadable = palette().color(QPalette::Disabled, QPalette::Text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InspectorRow& row = rows[i];
        QTableWidgetItem* item = table_->item(static_cast<int>(i), 1);
        const QString value = QString::fromStdString(row.value);
        item->setText(row.problemKey ? text(row.problemKey) : value);
        item->setData(kValueRole, value);
        item->setForeground(row.problemKey ? QBrush(unreadable) : QBrush());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
}

void CDataInspector::refuse(const QString& message)
{
    if (showMessage)
        showMessage(message);
}

bool CDataInspector::writeValue(int row, const QString& value)
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view || row < 0 || row >= static_cast<int>(kInspectorFieldCount))
        return false;
    const InspectorField field = inspectorFields()[static_cast<std::size_t>(row)].field;
    // The text is parsed and its length checked before overwriteBytesAt() is reached, so a value
    // refused here leaves the document untouched.
    const InspectorParse parsed = parseInspectorValue(field, value.toStdString(), order_);
    if (!parsed.ok()) {
        refuse(messageOf(parsed));
        return false;
    }
    const int64_t offset = inspectedOffset(*view);
    const auto count = static_cast<int64_t>(parsed.bytes.size());
    // The value replaces existing bytes and does not extend the document: 8 bytes at offset 5 of
    // 10 would end at 13 and are refused, while an end at exactly 10 passes.
    if (offset + count > view->document().byteLength()) {
        refuse(text("INSPECTOR_ERROR_PAST_END").replace(QStringLiteral("%1"), QString::number(count)));
        return false;
    }
    if (!overwriteBytesAt(*view, offset, parsed.bytes))
        return false;
    refresh();
    return true;
}

void CDataInspector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer stood still while the pane was hidden, so the rows may be out of date.
    refresh();
    idleTimer_->start();
}

void CDataInspector::hideEvent(QHideEvent* event)
{
    idleTimer_->stop();
    QWidget::hideEvent(event);
}

} // namespace norvia

#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

#include "inspector/data_inspector.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QTimer;

namespace norvia {

class CNorviaDoc;
class CNorviaView;

/// The data inspector pane: the rows for the bytes at the active editor view's caret (the
/// first bytes of the selection), read in the chosen byte order, above a byte-order switch.
/// It looks again while the event loop is idle and it is shown, and refreshes its rows only
/// when the document, the offset or the byte order changed. A value typed into a row and
/// confirmed with Enter is written over the bytes at the offset as one undo step; a value
/// the row refuses is told of and changes nothing.
class CDataInspector : public QWidget {
    Q_OBJECT
public:
    /// `activeView` answers the editor view whose caret the pane follows, or null.
    explicit CDataInspector(std::function<CNorviaView*()> activeView, QWidget* parent = nullptr);
    ~CDataInspector() override;

    ByteOrder byteOrder() const { return order_; }
    void setByteOrder(ByteOrder order);
    /// Called when the user switches the byte order.
    std::function<void(ByteOrder)> byteOrderChanged;
    /// Tells the user why a value was refused; a warning box unless replaced (tests).
    std::function<void(const QString& message)> showMessage;

    /// Reads the rows again now when anything they show changed.
    void refresh();
    /// Writes `text` as the value of row `row` (a field, in row order); false, with the
    /// message shown and nothing changed, when it is refused.
    bool writeValue(int row, const QString& text);

    /// The byte offset the rows read from in `view`: the caret's byte, or the selection's first.
    static int64_t inspectedOffset(const CNorviaView& view);

    QTableWidget* table() const { return table_; }
    QLabel* offsetLabel() const { return offsetLabel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showRows(const std::vector<InspectorRow>& rows);
    void refuse(const QString& message);

    std::function<CNorviaView*()> activeView_;
    ByteOrder order_ = ByteOrder::Little;
    QComboBox* orderBox_ = nullptr;
    QLabel* offsetLabel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTimer* idleTimer_ = nullptr;

    /// What the rows show now.
    struct Shown {
        const CNorviaDoc* doc = nullptr;
        uint64_t changeSerial = 0;
        int64_t contentVersion = 0;
        int64_t offset = -1;
        ByteOrder order = ByteOrder::Little;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    bool anyShown_ = false;
};

} // namespace norvia

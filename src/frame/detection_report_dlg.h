#pragma once

#include <QDialog>

#include <optional>

#include "document/encoding_detector.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace norvia {

/// The detector's whole report on a document: one row per candidate reading, best first,
/// with its confidence, its malformed units and the byte offset of the first. A click on the
/// offset of a row's first malformed unit chooses that offset; Read as (or a double-click on
/// a row) chooses the row's reading. Either closes the dialog. The columns are as wide as
/// their contents, and the dialog as wide as the columns.
class CDetectionReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDetectionReportDlg(const EncodingReport& report, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLabel* note() const { return note_; }
    QPushButton* readAsButton() const { return readAs_; }
    /// The offset chosen by a click, or -1.
    int64_t chosenOffset() const { return chosenOffset_; }
    /// The reading chosen by Read as or a double-click, if any.
    const std::optional<EncodingCandidate>& chosenReading() const { return chosenReading_; }

    /// The column of the offsets of the first malformed units.
    static constexpr int kFirstMalformedColumn = 3;

private:
    void onCellClicked(int row, int column);
    void readRowAs(int row);
    /// The width of the table's columns as they are now, with its frame and a scroll bar.
    int tableWidth() const;

    EncodingReport report_;
    QTableWidget* table_;
    QLabel* note_;
    QPushButton* readAs_;
    int64_t chosenOffset_ = -1;
    std::optional<EncodingCandidate> chosenReading_;
};

} // namespace norvia

#pragma once

#include <QDialog>

#include "document/encoding_detector.h"

class QLabel;
class QTableWidget;

namespace norvia {

/// The detector's whole report on a document: one row per candidate reading, best first,
/// with its confidence, its malformed units and the byte offset of the first. A click on a
/// row that has a malformed unit chooses that offset and closes the dialog.
class CDetectionReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDetectionReportDlg(const EncodingReport& report, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLabel* note() const { return note_; }
    /// The offset chosen by a click, or -1.
    int64_t chosenOffset() const { return chosenOffset_; }

private:
    void onRowClicked(int row);

    EncodingReport report_;
    QTableWidget* table_;
    QLabel* note_;
    int64_t chosenOffset_ = -1;
};

} // namespace norvia

#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace norvia {

class BackgroundChecksums;
class CNorviaDoc;
class CNorviaView;

/// The checksums of a stretch of a document's bytes, one row each with a Copy button, and Copy
/// All. They are computed on a thread of their own while the dialog shows how far it has come;
/// the windows stay usable meanwhile, and the document may change (the values are of the bytes
/// as they were when the dialog opened). Escape stops the work, and closes the dialog once
/// nothing runs.
class CChecksumDlg : public QDialog {
public:
    /// Begins on the bytes [from, to) of `doc`; `selection` tells whether they are the
    /// selection's or the whole document's.
    CChecksumDlg(const CNorviaDoc& doc, int64_t from, int64_t to, bool selection, QWidget* parent = nullptr);
    ~CChecksumDlg() override;

    /// Whether the work has ended (finished or stopped).
    bool ended() const;
    /// The value shown in row `row` (of kAllChecksums' order); empty until it is known.
    QString value(int row) const;
    QPushButton* copyButton(int row) const { return copies_[static_cast<std::size_t>(row)]; }
    QPushButton* copyAllButton() const { return copyAll_; }
    QLabel* note() const { return note_; }
    /// The rows as Copy All puts them on the clipboard: one "name: value" line each.
    QString allValues() const;

    void reject() override;

private:
    /// Looks at the work: moves the progress on, shows the values once they are there.
    void poll();

    std::unique_ptr<BackgroundChecksums> work_;
    std::vector<QLineEdit*> values_;
    std::vector<QPushButton*> copies_;
    std::vector<QLabel*> names_;
    QLabel* note_;
    QProgressBar* progress_;
    QPushButton* copyAll_;
    QTimer* timer_;
};

/// Adds Edit > Checksum to the view's command map: the dialog for the view's selection (the
/// whole document when nothing is selected), shown beside the window.
void registerChecksumCommand(CNorviaView& view);

} // namespace norvia

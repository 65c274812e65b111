#pragma once

#include <QDialog>

#include <cstdint>

#include "document/norvia_doc.h"

class QListWidget;
class QPushButton;

namespace norvia {

/// The code page selection dialog: a resizable list of the installed code pages in ascending
/// order. The caller sets `codePage` (0: the ANSI code page), runs the dialog and, after OK,
/// reads `codePage`. OK while no item is selected counts as Cancel, so a caller never
/// receives a code page that is not in the list.
class CCodePageDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCodePageDlg(QWidget* parent = nullptr);

    /// Translates the dialog and fills the list; exec() runs it first.
    void OnInitDialog();
    int exec() override;
    void accept() override;
    /// The System Default button: selects the ANSI code page, or nothing when it is not listed.
    void OnDefault();

    QListWidget* list() const { return list_; }
    QPushButton* defaultButton() const { return defaultButton_; }

    int32_t codePage = 0;
    int defaultIndex = -1;

private:
    QListWidget* list_;
    QPushButton* defaultButton_;
    bool initialised_ = false;
};

/// Asks for a code page with the code page dialog, for documents.
class DialogCodePageChooser : public CodePageChooser {
public:
    explicit DialogCodePageChooser(QWidget* parent) : parent_(parent) {}
    uint32_t chooseCodePage(uint32_t preselected) override;

private:
    QWidget* parent_;
};

} // namespace norvia

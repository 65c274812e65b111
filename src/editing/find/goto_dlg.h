#pragma once

#include <QDialog>

#include "editing/find/goto_position.h"

class QLabel;

namespace norvia {

class CEditLineNum;

/// The modal Go To dialog: a label naming the unit, the number box, Go To and Cancel.
/// `gotoUnit` and `gotoNumber` are set before it opens; after Go To, `gotoNumber` holds
/// the number typed.
class CGotoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGotoDlg(QWidget* parent = nullptr);

    int gotoUnit = GotoLine;
    int gotoNumber = 0;

    /// Translates the captions, names the unit and shows the number (done once, by exec).
    void OnInitDialog();
    int exec() override;
    void accept() override;

    CEditLineNum* numberEdit() const { return edit_; }
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
    CEditLineNum* edit_;
    bool initialised_ = false;
};

} // namespace norvia

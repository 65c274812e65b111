/*
 * Asks for a line number or an offset: the caller sets unit and number, OnInitDialog turns them
 * into label and text, and accept reads the typed number back into gotoNumber.
 */
#include "editing/find/goto_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/find/edit_line_num.h"
#include "language/language_table.h"
#include "language/qt/translate_window.h"

namespace norvia {

CGotoDlg::CGotoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DLGGOTO"));
    label_ = new QLabel(QStringLiteral("DLGGOTO_LINENUM"), this);
    edit_ = new CEditLineNum(this);
    label_->setBuddy(edit_);
    auto* go = new QPushButton(QStringLiteral("DLGGOTO_GOTO"), this);
    go->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("DLG_CANCEL"), this);
    cancel->setAutoDefault(false);
    connect(go, &QPushButton::clicked, this, &CGotoDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CGotoDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
}

void CGotoDlg::OnInitDialog()
{
    if (initialised_)
        return;
    initialised_ = true;
    // The key is chosen before translateWindow, which replaces it with the caption; for lines the
    // constructor's key stays.
    if (gotoUnit == GotoByte)
        label_->setText(QStringLiteral("DLGGOTO_LINENUM_BYTES"));
    else if (gotoUnit == GotoWord)
        label_->setText(QStringLiteral("DLGGOTO_LINENUM_WORDS"));
    translateWindow(this);
    // setNumber formats by hexInput, so the base is set first: 31 shows as 1F for an offset and as
    // 31 for a line.
    edit_->hexInput = gotoUnit != GotoLine;
    edit_->setNumber(gotoNumber);
    edit_->selectAll();
    edit_->setFocus();
}

int CGotoDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CGotoDlg::accept()
{
    // Read on this path alone, so Cancel leaves gotoNumber as it was.
    gotoNumber = edit_->number();
    QDialog::accept();
}

} // namespace norvia

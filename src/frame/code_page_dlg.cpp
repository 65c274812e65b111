/*
 * Lets the user pick one installed code page and hands the number back through the public codePage
 * member. The constructor only builds the widgets; exec() fills the list later, because the caller
 * sets codePage in between. Each row keeps its number as item data, which accept() reads back, so
 * the visible name is never parsed.
 */
#include "frame/code_page_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/codepage/codepage.h"
#include "language/qt/translate_window.h"

namespace norvia {

CCodePageDlg::CCodePageDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DLGCODEPAGE"));
    setSizeGripEnabled(true);
    auto* label = new QLabel(QStringLiteral("DLGCODEPAGE_CODEPAGELABEL"), this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(list_);

    auto* ok = new QPushButton(QStringLiteral("DLG_OK"), this);
    ok->setDefault(true);
    defaultButton_ = new QPushButton(QStringLiteral("DLGCODEPAGE_DEFAULT"), this);
    defaultButton_->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("DLG_CANCEL"), this);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CCodePageDlg::accept);
    connect(defaultButton_, &QPushButton::clicked, this, &CCodePageDlg::OnDefault);
    connect(cancel, &QPushButton::clicked, this, &CCodePageDlg::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CCodePageDlg::accept);

    // The buttons keep their distance to the bottom-left corner; the list takes the rest.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(defaultButton_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(340, 300);
}

void CCodePageDlg::OnInitDialog()
{
    // A repeated exec() keeps the list, the captions and the current selection of the first run.
    if (initialised_)
        return;
    initialised_ = true;
    translateWindow(this);
    const uint32_t ansi = codepage::ansiCodePage();
    if (codePage == 0)
        codePage = static_cast<int32_t>(ansi);
    list_->clear();
    // Stays -1 when the ANSI code page is not among the installed ones, which OnDefault() relies
    // on.
    defaultIndex = -1;
    for (const auto& [number, name] : codepage::installedCodePages()) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setData(Qt::UserRole, number);
        if (number == static_cast<uint32_t>(codePage))
            list_->setCurrentItem(item);
        // The item has just been appended by its constructor, so its row is the count less one:
        // the third item gives 2.
        if (number == ansi)
            defaultIndex = list_->count() - 1;
    }
    if (QListWidgetItem* current = list_->currentItem())
        list_->scrollToItem(current);
    list_->setFocus();
}

int CCodePageDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CCodePageDlg::OnDefault()
{
    list_->setCurrentRow(defaultIndex);
    // With nothing selected, a following OK ends in reject().
    if (defaultIndex < 0)
        list_->clearSelection();
}

void CCodePageDlg::accept()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // Rejecting here leaves codePage as it was before OK.
    if (selected.isEmpty()) {
        reject();
        return;
    }
    codePage = static_cast<int32_t>(selected.front()->data(Qt::UserRole).toUInt());
    QDialog::accept();
}

uint32_t DialogCodePageChooser::chooseCodePage(uint32_t preselected)
{
    CCodePageDlg dialog(parent_);
    dialog.codePage = static_cast<int32_t>(preselected);
    dialog.exec();
    // Cancel and OK return the same way: after Cancel the result is the preselected number, or the
    // ANSI code page if 0 was passed, since OnInitDialog() has replaced the 0.
    return static_cast<uint32_t>(dialog.codePage);
}

} // namespace norvia

#include "editing/find/find_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>

#include <memory>

#include "document/norvia_doc.h"
#include "document/undo_records.h"
#include "editing/find/edit_hex.h"
#include "editing/find/find_dlg.h"
#include "editing/find/goto_dlg.h"
#include "editing/find/goto_position.h"
#include "editing/find/replace_once.h"
#include "editing/find/search_document.h"
#include "framework/command_ids.h"
#include "language/language_table.h"
#include "view/norvia_view.h"

namespace norvia {

FindController::FindController(QWidget* dialogParent, std::function<CNorviaView*()> activeView)
    : dialogParent_(dialogParent), activeView_(std::move(activeView))
{
    showSearchDone = [this] {
        // The message belongs to the window it was asked from (the Find dialog when its Find
        // Next ran), which has the focus again when the message closes.
        const QPointer<QWidget> owner = QApplication::activeWindow() ? QApplication::activeWindow() : dialogParent_;
        QMessageBox::information(owner, QString::fromStdU16String(languageText("APP_TITLE")), searchDoneText());
        if (owner)
            owner->activateWindow();
    };
    runGotoDialog = [](CGotoDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
    auto update = [this](CCmdUI& ui) { onUpdateEditFind(ui); };
    addCommand(ID_EDIT_FIND, [this](int) { onEditFind(); }, update);
    addCommand(ID_EDIT_REPLACE, [this](int) { onEditReplace(); }, update);
    addCommand(ID_EDIT_FINDNEXT, [this](int) { onEditFindNext(); }, update);
    addCommand(ID_EDIT_GOTO, [this](int) { onEditGoTo(); }, [this](CCmdUI& ui) { onUpdateEditGoTo(ui); });
}

QString FindController::searchDoneText() const
{
    QString text = QString::fromStdU16String(languageText("DLGFIND_MSG_DONE"));
    if (replacementsMade_ >= 0)
        text += QStringLiteral("\n") +
            QString::fromStdU16String(languageText("DLGFIND_MSG_REPLACED")).arg(replacementsMade_);
    return text;
}

FindController::~FindController()
{
    delete findDialog_.data();
}

CFindDlg* FindController::findDialog() const
{
    return findDialog_.data();
}

void FindController::openDialog(int variant)
{
    if (!findDialog_) {
        findDialog_ = new CFindDlg(*this, static_cast<CFindDlg::Variant>(variant), dialogParent_);
        findDialog_->show();
    }
    findDialog_->raise();
    findDialog_->activateWindow();
    if (state_.findType == FindCharClass)
        findDialog_->classList()->setFocus();
    else
        findDialog_->findEdit()->setFocus();
}

void FindController::onEditFind()
{
    openDialog(CFindDlg::FindVariant);
}

void FindController::onEditReplace()
{
    openDialog(CFindDlg::ReplaceVariant);
}

void FindController::onEditFindNext()
{
    findNextInActiveView();
}

void FindController::onUpdateEditFind(CCmdUI& ui) const
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    ui.Enable(view && view->document().charCount() > 0);
}

void FindController::onUpdateEditGoTo(CCmdUI& ui) const
{
    ui.Enable(activeView_ && activeView_());
}

void FindController::findNextInActiveView()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view)
        return;
    if (state_.patternEmpty()) {
        onEditFind();
        return;
    }
    searchDocument(*view, SearchNext, state_, showSearchDone);
}

void FindController::replaceInActiveView()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (view && !state_.patternEmpty())
        replaceOnce(*view, false, state_, showSearchDone);
}

void FindController::replaceAllInActiveView()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view || state_.patternEmpty())
        return;
    // Every replacement of one Replace All is one undo step, so that the undo limits can never
    // drop a part of it.
    UndoStack& undo = view->document().undoStack;
    struct Group {
        UndoStack& stack;
        ~Group() { stack.endGroup(); }
    } group{undo};
    auto records = std::make_unique<UndoOpGroup>(view->document());
    const UndoOpGroup& made = *records;
    undo.beginGroup(std::move(records));
    const auto finished = [this, &made] {
        replacementsMade_ = static_cast<int>(made.size());
        showSearchDone();
        replacementsMade_ = -1;
    };
    while (replaceOnce(*view, true, state_, finished)) {
    }
}

void FindController::onEditGoTo()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view)
        return;
    const GotoRequest request = gotoRequestFor(*view);
    CGotoDlg dialog(dialogParent_);
    dialog.gotoUnit = request.gotoUnit;
    dialog.gotoNumber = request.gotoNumber;
    dialog.OnInitDialog();
    if (!runGotoDialog(dialog))
        return;
    goToNumber(*view, dialog.gotoNumber);
}

} // namespace norvia

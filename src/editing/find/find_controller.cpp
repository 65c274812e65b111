#include "editing/find/find_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/document_snapshot.h"
#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "editing/find/edit_hex.h"
#include "editing/find/find_dlg.h"
#include "editing/find/goto_dlg.h"
#include "editing/find/goto_position.h"
#include "editing/find/regex_search.h"
#include "editing/find/replace_once.h"
#include "editing/find/search_document.h"
#include "editing/unwritable_question.h"
#include "editing/view_selection.h"
#include "frame/long_operation.h"
#include "framework/command_ids.h"
#include "language/language_table.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// Whether `watched` is a view of `doc` or a part of one.
bool isPartOfViewOf(const QObject* watched, const CNorviaDoc& doc)
{
    // The nearest view up the parent chain decides, so a child widget of a view counts as part of
    // it; an object with no view above it gives false.
    for (const QObject* o = watched; o; o = o->parent())
        if (const auto* view = qobject_cast<const CNorviaView*>(o))
            return &view->document() == &doc;
    return false;
}

} // namespace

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
    showSearchOverLostBytes = [this] {
        const QPointer<QWidget> owner = QApplication::activeWindow() ? QApplication::activeWindow() : dialogParent_;
        QMessageBox::warning(owner, QString::fromStdU16String(languageText("APP_TITLE")),
                             QString::fromStdU16String(languageText("DLGFIND_MSG_LOST")));
        if (owner)
            owner->activateWindow();
    };
    showBadPattern = [this](const QString& message, int64_t offset) {
        const QPointer<QWidget> owner = QApplication::activeWindow() ? QApplication::activeWindow() : dialogParent_;
        QMessageBox::warning(owner, QString::fromStdU16String(languageText("APP_TITLE")),
                             QString::fromStdU16String(languageText("DLGFIND_MSG_BADREGEX")).arg(message).arg(offset));
        if (owner)
            owner->activateWindow();
    };
    runGotoDialog = [](CGotoDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
    auto update = [this](CCmdUI& ui) { onUpdateEditFind(ui); };
    addCommand(
        ID_EDIT_FIND, [this](int) { onEditFind(); }, update);
    addCommand(
        ID_EDIT_REPLACE, [this](int) { onEditReplace(); }, update);
    addCommand(
        ID_EDIT_FINDNEXT, [this](int) { onEditFindNext(); }, update);
    addCommand(
        ID_EDIT_FINDPREV, [this](int) { onEditFindPrevious(); }, update);
    addSwitch(ID_EDIT_FIND_WHOLEWORD, &FindState::wholeWord);
    addSwitch(ID_EDIT_FIND_REGEX, &FindState::regex);
    addSwitch(ID_EDIT_FIND_BACKWARDS, &FindState::backwards);
    addCommand(
        ID_EDIT_GOTO, [this](int) { onEditGoTo(); }, [this](CCmdUI& ui) { onUpdateEditGoTo(ui); });
}

void FindController::addSwitch(int id, bool FindState::*flag)
{
    addCommand(
        id,
        [this, flag](int) {
            state_.*flag = !(state_.*flag);
            if (findDialog_)
                findDialog_->fillFromState();
        },
        [this, flag](CCmdUI& ui) {
            ui.Enable();
            ui.SetCheck(state_.*flag);
        });
}

bool FindController::patternUsable()
{
    if (state_.findType != FindTextString || !state_.regex)
        return true;
    const RegexPattern pattern(state_.findText, RegexOptions{state_.matchCase, state_.wholeWord});
    if (pattern.valid())
        return true;
    showBadPattern(QString::fromStdString(pattern.errorMessage()), pattern.errorOffset());
    return false;
}

QString FindController::searchDoneText() const
{
    QString text = QString::fromStdU16String(languageText("DLGFIND_MSG_DONE"));
    // Zero counts too: a Replace All that replaced nothing reports 0, while -1 leaves the line
    // out.
    if (replacementsMade_ >= 0)
        text += QStringLiteral("\n") +
                QString::fromStdU16String(languageText("DLGFIND_MSG_REPLACED")).arg(replacementsMade_);
    return text;
}

std::function<void()> FindController::searchEndOf(CNorviaView& view)
{
    return [this, &view] {
        if (view.document().lostMappedBytes())
            showSearchOverLostBytes();
        else
            showSearchDone();
    };
}

FindController::~FindController()
{
    // The dialog refers to this controller and to state_, so it must go before the members do.
    delete findDialog_.data();
}

CFindDlg* FindController::findDialog() const
{
    return findDialog_.data();
}

void FindController::openDialog(int variant)
{
    // The dialog deletes itself on close, which clears the QPointer, so the next command builds a
    // new one. The variant matters at creation; an open dialog is raised as it is.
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

void FindController::onEditFindPrevious()
{
    const bool backwards = state_.backwards;
    state_.backwards = true;
    findNextInActiveView();
    state_.backwards = backwards;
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
    if (!patternUsable())
        return;
    searchDocument(*view, SearchNext, state_, searchEndOf(*view));
}

void FindController::replaceInActiveView()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view || state_.patternEmpty() || !patternUsable())
        return;
    // Replace goes on towards the end of the document.
    const bool backwards = state_.backwards;
    state_.backwards = false;
    replaceOnce(*view, false, state_, searchEndOf(*view), nullptr, [this, view] {
        const std::vector<uint32_t> cps = replacementCodePoints(*view, state_);
        return mayWriteCodePoints(*view, cps.data(), cps.size());
    });
    state_.backwards = backwards;
}

void FindController::replaceAllInActiveView()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view || state_.patternEmpty() || !patternUsable())
        return;
    // The question about characters the document cannot write comes before anything changes
    // and outside the pass: a pass that meets such a replacement first stops at it, changing
    // nothing, and once the user has answered, the pass runs again from the start.
    UnwritableText lost;
    std::optional<int64_t> replacements = replaceAllPass(*view, [this, view, &lost] {
        const std::vector<uint32_t> cps = replacementCodePoints(*view, state_);
        lost = lossToAskAbout(*view, cps.data(), cps.size());
        return lost.count == 0;
    });
    if (lost.count > 0) {
        if (!settleLoss(*view, lost))
            return;
        replacements = replaceAllPass(*view, {});
    }
    if (replacements) {
        replacementsMade_ = *replacements;
        const std::function<void()> tellEnd = searchEndOf(*view);
        tellEnd();
        replacementsMade_ = -1;
    }
}

std::optional<int64_t> FindController::replaceAllPass(CNorviaView& view, const std::function<bool()>& mayReplace)
{
    CNorviaDoc& doc = view.document();
    const ViewSelection selection(view);
    int64_t replacements = -1; // set when the pass is over
    bool stopped = false;
    {
        DocumentSnapshot before(doc);
        LongOperation operation(&view);
        // The pass tells the views of the document about its changes only when it ends.
        operation.holdBack([&doc](QObject* watched) { return isPartOfViewOf(watched, doc); });
        // Every replacement of one Replace All is one undo step, so that the undo limits can
        // never drop a part of it; the pass tells the views when it is over. A cancelled pass
        // gives the step up.
        EditTransaction replaceAll(doc, &view);
        replaceAll.makeOneUndoStep();
        replaceAll.tellNoOne();
        const auto finished = [&replacements, &replaceAll] { replacements = static_cast<int64_t>(replaceAll.stepRecords()); };
        // Asked before the first replacement only.
        bool asked = !mayReplace;
        const auto mayGoOn = [&asked, &stopped, &mayReplace] {
            if (asked)
                return true;
            asked = true;
            stopped = !mayReplace();
            return !stopped;
        };
        const int64_t startChar = doc.caretChar();
        bool cancelled = false;
        while (replaceOnce(view, true, state_, finished, &cancelled, mayGoOn)) {
            const int64_t count = std::max<int64_t>(doc.charCount(), 1);
            if (!operation.step((doc.caretChar() - startChar + count) % count, count)) {
                cancelled = true;
                break;
            }
        }
        if (cancelled || stopped) {
            // The document, its undo steps, caret and selection are as before the command.
            before.restore(); // lays the views out again, which collapses the selection
            selection.restore(view);
            replacements = -1;
        } else {
            replaceAll.commit();
        }
    }
    if (replacements < 0)
        return std::nullopt;
    return replacements;
}

void FindController::onEditGoTo()
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (!view)
        return;
    const GotoRequest request = gotoRequestFor(*view);
    CGotoDlg dialog(dialogParent_);
    dialog.gotoUnit = request.gotoUnit;
    // The number box reads and shows a 32-bit number.
    dialog.gotoNumber = static_cast<int>(std::clamp<int64_t>(request.gotoNumber, INT32_MIN, INT32_MAX));
    dialog.OnInitDialog();
    if (!runGotoDialog(dialog))
        return;
    goToNumber(*view, dialog.gotoNumber);
}

} // namespace norvia

#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

#include "editing/find/find_state.h"
#include "framework/command_target.h"

class QWidget;

namespace norvia {

class CFindDlg;
class CGotoDlg;
class CNorviaView;

/// The find state of the whole program and the commands that use it: Find (Ctrl+F),
/// Replace (Ctrl+H), Find Next (F3) and Go To (Ctrl+G), with the modeless Find dialog. The
/// main frame owns one and puts it into its command routing after itself.
class FindController : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    /// `dialogParent` is the window the dialogs belong to (the main frame); `activeView`
    /// gives the active view of the active document window when it is an editor view.
    FindController(QWidget* dialogParent, std::function<CNorviaView*()> activeView);
    ~FindController() override;

    FindState& state() { return state_; }
    /// The open Find dialog, or null.
    CFindDlg* findDialog() const;

    // ---- commands ----
    void onEditFind();
    void onEditReplace();
    void onEditFindNext();
    /// Find Previous (Shift+F3): Find Next towards the start of the document.
    void onEditFindPrevious();
    void onUpdateEditFind(CCmdUI& ui) const;
    void onEditGoTo();
    void onUpdateEditGoTo(CCmdUI& ui) const;

    // ---- operations of the dialog's buttons ----
    void findNextInActiveView();
    void replaceInActiveView();
    void replaceAllInActiveView();

    // ---- what the user is told and asked; replaceable so that tests need no modal boxes ----
    /// The message that a pass through the document is over (DLGFIND_MSG_DONE).
    std::function<void()> showSearchDone;
    /// Its text: after Replace All it also says how many replacements were made.
    QString searchDoneText() const;
    /// Told in its place when the pass went over bytes that the document's mapped file lost
    /// or another program changed (DLGFIND_MSG_LOST): the pass cannot say it found all.
    std::function<void()> showSearchOverLostBytes;
    /// Told, in place of a search, why the regular expression cannot be used: the engine's
    /// message and the character of the pattern it stopped at (DLGFIND_MSG_BADREGEX).
    std::function<void(const QString& message, int64_t offset)> showBadPattern;
    /// Runs the Go To dialog; true when it ended with Go To.
    std::function<bool(CGotoDlg& dialog)> runGotoDialog;

private:
    /// One pass of Replace All in `view`, one undo step; `mayReplace` (when given) is asked
    /// before the first replacement. The replacements made, or nothing when the pass was
    /// cancelled or stopped by `mayReplace` (everything is then as it was).
    std::optional<int64_t> replaceAllPass(CNorviaView& view, const std::function<bool()>& mayReplace);
    void openDialog(int variant);
    /// Whether the pattern can be searched for; else the user is told why (showBadPattern).
    bool patternUsable();
    /// Adds a command that switches one flag of the find state.
    void addSwitch(int id, bool FindState::*flag);
    /// What ends a pass through the document of `view`: showSearchDone, or
    /// showSearchOverLostBytes when the document shows lost bytes.
    std::function<void()> searchEndOf(CNorviaView& view);

    QWidget* dialogParent_;
    std::function<CNorviaView*()> activeView_;
    FindState state_;
    QPointer<CFindDlg> findDialog_;
    /// While Replace All tells that its pass is over: the replacements it made, else -1.
    int64_t replacementsMade_ = -1;
};

} // namespace norvia

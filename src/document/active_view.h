#pragma once

#include "document/formats.h"

namespace norvia {

/// What undo records read from the active editor view when they are made and restore to it
/// when they are undone or redone, and where an edit places the caret digit. The editor view
/// implements it.
class ActiveEditorView {
public:
    virtual ~ActiveEditorView() = default;
    /// The effective edit format (not Automatic).
    virtual EditFormat editFormat() const = 0;
    /// The hex digit of the caret inside the caret character's units.
    virtual int caretDigit() const = 0;
    /// The focused column of a byte format: 0 hex, 1 character.
    virtual int focusColumn() const = 0;
    /// Sets both the caret digit and the anchor digit.
    virtual void setCaretAndAnchorDigit(int digit) = 0;
    /// Sets the caret digit alone.
    virtual void setCaretDigit(int digit) = 0;
};

/// Tells which editor view is active: the active view of the main window's active document
/// window, or nullptr when there is none or it is not an editor view.
class ActiveViewSource {
public:
    virtual ~ActiveViewSource() = default;
    virtual ActiveEditorView* activeEditorView() = 0;
};

} // namespace norvia

#pragma once
// The Edit commands of an editor view: Delete, Select All, Select None, Cut, Copy and Paste
// with their update handlers, and the key handler that brings keyboard input to the views.

#include "framework/command_target.h"
#include "view/view_environment.h"

namespace norvia {

class CNorviaView;

/// The name of the private clipboard format holding the raw units of the copying view.
inline constexpr const char* kBinaryDataFormat = "BinaryData";

class EditCommands {
public:
    explicit EditCommands(CNorviaView& view) : view_(view) {}

    void onEditDelete();
    void onEditSelectAll();
    void onEditSelectNone();
    void onEditCopy();
    void onEditCut();
    void onEditPaste();
    void onUpdateEditCopyCut(CCmdUI& ui) const;
    void onUpdateEditPaste(CCmdUI& ui) const;

private:
    CNorviaView& view_;
};

/// Adds the Edit commands to the view's command map (the Edit menu, the toolbar, their
/// shortcuts and the editor's context menu reach the view through it).
void registerEditingCommands(CNorviaView& view);

/// Typing, hex digits, deleting and caret keys of every editor view, and the Edit commands of
/// every view it is attached to. One object serves the whole program.
class EditingKeyHandler : public ViewKeyHandler {
public:
    bool keyPressed(CNorviaView& view, int key, Qt::KeyboardModifiers modifiers, const QString& text) override;
    void attachView(CNorviaView& view) override;
};

/// The program's key handler, for ViewEnvironment::keyHandler.
EditingKeyHandler& editingKeyHandler();

} // namespace norvia

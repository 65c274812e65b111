#include "editing/edit_commands.h"

#include <string>

#include <QGuiApplication>

#include "document/norvia_doc.h"
#include "editing/bookmark_commands.h"
#include "editing/checksum_dlg.h"
#include "editing/copy_as_commands.h"
#include "editing/fill_dlg.h"
#include "editing/keyboard_input.h"
#include "editing/paste_hex_commands.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

/// The caret again in the shape the new selection gives it (a focused view), and the
/// character information of the caret character.
void placeCaretOf(CNorviaView& view)
{
    if (view.hasFocus())
        view.createCaret();
    else
        view.placeCaret();
}

} // namespace

void EditCommands::onEditDelete()
{
    if (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return;
    KeyboardInput(view_).deleteAtCaret(false);
}

void EditCommands::onEditSelectAll()
{
    CNorviaDoc& doc = view_.document();
    doc.setAnchorChar(0);
    view_.setAnchorDigit(0);
    doc.setCaretChar(doc.charCount());
    view_.setCaretDigit(0);
    view_.scrollCaretIntoView(false);
    placeCaretOf(view_);
    doc.UpdateAllViews(&view_, kHintScrollToCaret);
}

void EditCommands::onEditSelectNone()
{
    CNorviaDoc& doc = view_.document();
    doc.setAnchorChar(doc.caretChar());
    view_.setAnchorDigit(view_.caretDigit());
    placeCaretOf(view_);
    view_.viewport()->update();
    doc.UpdateAllViews(&view_, kHintRepaint);
}

void EditCommands::onEditCut()
{
    onEditCopy();
    KeyboardInput(view_).deleteAtCaret(false);
}

void EditCommands::onUpdateEditCopyCut(CCmdUI& ui) const { ui.Enable(!view_.selectionEmpty()); }

void registerEditingCommands(CNorviaView& view)
{
    CNorviaView* v = &view;
    view.addCommand(ID_EDIT_DELETE, [v](int) { EditCommands(*v).onEditDelete(); });
    view.addCommand(ID_EDIT_SELECTALL, [v](int) { EditCommands(*v).onEditSelectAll(); });
    view.addCommand(ID_EDIT_SELECTNONE, [v](int) { EditCommands(*v).onEditSelectNone(); });
    const auto copyCutState = [v](CCmdUI& ui) { EditCommands(*v).onUpdateEditCopyCut(ui); };
    view.addCommand(
        ID_EDIT_COPY, [v](int) { EditCommands(*v).onEditCopy(); }, copyCutState);
    view.addCommand(
        ID_EDIT_CUT, [v](int) { EditCommands(*v).onEditCut(); }, copyCutState);
    view.addCommand(
        ID_EDIT_PASTE, [v](int) { EditCommands(*v).onEditPaste(); },
        [v](CCmdUI& ui) { EditCommands(*v).onUpdateEditPaste(ui); });
}

bool EditingKeyHandler::keyPressed(CNorviaView& view, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    KeyboardInput input(view);
    bool handled = input.onKeyDown(key, modifiers);
    // Backspace and Delete are whole in the key press; their control characters type nothing.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return handled;
    // A surrogate pair typed as two separate units would reach every format but UTF-16 as
    // two broken characters: both halves of one text go in as the one character they make.
    // Binary's character column takes the low byte of every unit as it comes.
    const bool pairsJoin = view.editFormat() != EditFormat::Binary;
    std::u32string typed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (pairsJoin && text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        typed.push_back(c);
    }
    return input.onText(typed, modifiers) || handled;
}

void EditingKeyHandler::attachView(CNorviaView& view)
{
    registerEditingCommands(view);
    registerBookmarkCommands(view);
    registerChecksumCommand(view);
    registerCopyAsCommands(view);
    registerPasteHexCommand(view);
    registerFillCommand(view);
}

EditingKeyHandler& editingKeyHandler()
{
    static EditingKeyHandler handler;
    return handler;
}

} // namespace norvia

/*
 * Turns key presses and typed characters into edits and caret moves of one view. onKeyDown() takes
 * hex digits in a grid's hex column, Backspace, Delete and navigation keys, while onText() hands
 * its characters to onChar(), which types them in the text formats and in a grid's character
 * column. Both paths write through EditOperations, replacing the selection if there is one and
 * otherwise working at the caret. onText() and onChar() share asked_, so that a longer text raises
 * its question about unwritable characters only once.
 */
#include "editing/keyboard_input.h"

#include <string>
#include <vector>

#include "document/norvia_doc.h"
#include "editing/edit_operations.h"
#include "editing/unwritable_question.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

int navKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kNavTab;
    case Qt::Key_PageUp: return kNavPageUp;
    case Qt::Key_PageDown: return kNavPageDown;
    case Qt::Key_End: return kNavEnd;
    case Qt::Key_Home: return kNavHome;
    case Qt::Key_Left: return kNavLeft;
    case Qt::Key_Up: return kNavUp;
    case Qt::Key_Right: return kNavRight;
    case Qt::Key_Down: return kNavDown;
    case Qt::Key_Insert: return kNavInsert;
    default: return kNavNone;
    }
}

bool hexColumn(const CNorviaView& view) { return isByteFormat(view.editFormat()) && view.focusColumn() == 0; }

} // namespace

int hexDigitOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits carry the same key codes as the main row, so only this modifier tells them
    // apart.
    if (modifiers & Qt::KeypadModifier)
        return -1;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_F)
        return 10 + key - Qt::Key_A;
    return -1;
}

bool KeyboardInput::onKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (modifiers & Qt::AltModifier)
        return false;
    // Ctrl goes on with Home and End alone; otherwise Ctrl+A would be typed as the digit A.
    if (ctrl && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    const int digit = hexDigitOfKey(key, modifiers);
    if (digit >= 0) {
        // Elsewhere the key is an ordinary character, left for onText().
        if (!hexColumn(view_))
            return false;
        typeHexDigit(digit);
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        deleteAtCaret(key == Qt::Key_Backspace);
        return true;
    }
    const int nav = navKeyOf(key);
    if (nav == kNavNone)
        return false;
    view_.moveCaret(nav, shift, view_.environment().overwriteMode && hexColumn(view_) && !shift, ctrl);
    return true;
}

void KeyboardInput::typeHexDigit(int digit)
{
    CNorviaDoc& doc = view_.document();
    EditOperations edit(view_);
    const auto d = static_cast<uint32_t>(digit);
    // The digit becomes the highest one of a new unit, the others being 0: A gives A0 in Binary,
    // A000 in UTF-16 and A0000000 in UTF-32.
    if (!view_.selectionEmpty()) {
        switch (view_.editFormat()) {
        case EditFormat::Binary: {
            const auto byte = static_cast<uint8_t>(d << 4);
            edit.replaceSelectionWithBytes(&byte, 1, false, true);
            break;
        }
        case EditFormat::Utf8: edit.replaceSelectionWithUtf8Bytes(std::string(1, static_cast<char>(d << 4)), false, true); break;
        case EditFormat::Utf16: edit.replaceSelectionWithUtf16Units(std::u16string(1, static_cast<char16_t>(d << 12)), false, true); break;
        default: {
            const uint32_t cp = d << 28;
            edit.replaceSelectionWithCodePoints(&cp, 1, false, true);
            break;
        }
        }
        return;
    }
    // At the end of the document there is no unit to overwrite, so the digit is inserted even in
    // overwrite mode.
    if (view_.environment().overwriteMode && doc.caretChar() < doc.charCount()) {
        edit.editUnitAtCaret(d, OverwriteDigit);
    } else {
        // When inserting, the first digit of a unit creates it and the next ones fill it: in
        // Binary, 4 inserts the byte 40 and a following 1 turns it into 41.
        const bool unitBoundary = view_.caretDigit() % digitsPerUnit(view_.editFormat()) == 0;
        edit.editUnitAtCaret(d, unitBoundary ? InsertUnit : OverwriteDigit);
    }
    view_.moveCaret(kNavRight, false, true, false);
}

void KeyboardInput::deleteAtCaret(bool backspace)
{
    CNorviaDoc& doc = view_.document();
    EditOperations edit(view_);
    const EditFormat format = view_.editFormat();
    if (!view_.selectionEmpty()) {
        if (format == EditFormat::Binary)
            edit.replaceSelectionWithBytes(nullptr, 0);
        else
            edit.replaceSelectionWithCodePoints(nullptr, 0);
        return;
    }
    // Backspace has nothing before it only at digit 0 of the first character; further inside that
    // character it still has a unit to delete.
    if (backspace ? doc.caretChar() == 0 && view_.caretDigit() == 0 : doc.caretChar() >= doc.charCount())
        return;
    // Backspace at digit 0 reaches into the character before: with the caret at character 5 it
    // takes 4, but at a later digit of 5 it takes 5 itself, as Delete does.
    const int64_t i = backspace && view_.caretDigit() == 0 ? doc.caretChar() - 1 : doc.caretChar();
    // In the hex column a character of several units loses just one of them, and what remains is
    // decoded again with its neighbours.
    const bool unitOfMany = (format == EditFormat::Utf8 || format == EditFormat::Utf16) && hexColumn(view_) && view_.charToUnits(i).second > 1;
    if (format == EditFormat::Binary || unitOfMany) {
        // The value tells editUnitAtCaret() the direction: on a unit boundary Backspace deletes
        // the unit before the caret, Delete the one at it.
        edit.editUnitAtCaret(backspace ? kBackspaceValue : kDeleteValue, DeleteUnit);
        view_.moveCaret(kNavNone, false, true, false);
    } else {
        edit.deleteCharacterAt(i);
    }
}

bool KeyboardInput::takesCharacter(char32_t c, Qt::KeyboardModifiers modifiers) const
{
    // 8 and 27 are the Backspace and Escape characters; onKeyDown() already deletes for the
    // Backspace key.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier) || c == 8 || c == 27)
        return false;
    // Tab switches columns in the grids; their hex column ignores characters.
    return isTextFormat(view_.editFormat()) || (c != 9 && view_.focusColumn() == 1);
}

bool KeyboardInput::onText(const std::u32string& text, Qt::KeyboardModifiers modifiers)
{
    if (text.size() > 1) {
        // Only characters that onChar() would type are gathered, so ignored ones raise no
        // question. For Binary the list stays empty, since there characters are written as bytes.
        std::vector<uint32_t> cps;
        if (view_.editFormat() != EditFormat::Binary)
            for (const char32_t c : text)
                if (takesCharacter(c, modifiers))
                    cps.push_back(c);
        const UnwritableText lost = lossToAskAbout(view_, cps.data(), cps.size());
        // A declined text still counts as taken, though none of it is typed.
        if (lost.count > 0 && !settleLoss(view_, lost))
            return true;
        asked_ = true;
    }
    bool handled = false;
    // onChar() stands before the || so that it runs for each character, even after an earlier one
    // was taken.
    for (const char32_t c : text)
        handled = onChar(c, modifiers) || handled;
    return handled;
}

bool KeyboardInput::onChar(char32_t c, Qt::KeyboardModifiers modifiers)
{
    if (!takesCharacter(c, modifiers))
        return false;
    CNorviaDoc& doc = view_.document();
    const EditFormat format = view_.editFormat();
    const bool overwrite = view_.environment().overwriteMode;
    // Enter writes the document's own line break: that of its first one, CR LF when it has
    // none. Each of its characters is typed as a character of its own.
    std::vector<uint32_t> typed{c};
    if (c == 13 && doc.lineBreak() != LineBreak::Lf)
        typed = {0x0D, 0x0A};
    else if (c == 13)
        typed = {0x0A};
    if (format != EditFormat::Binary && !asked_ && !mayWriteCodePoints(view_, typed.data(), typed.size()))
        return true;
    // Overwriting in a text format selects the character after the caret, by a step right and an
    // extending step back, and lets the replacement below do the rest.
    if (format == EditFormat::Text && overwrite && view_.selectionEmpty() && doc.caretChar() < doc.charCount()) {
        view_.moveCaret(kNavRight, false, false, false);
        view_.moveCaret(kNavLeft, true, false, false);
    }
    EditOperations edit(view_);
    if (!view_.selectionEmpty()) {
        if (format == EditFormat::Binary) {
            std::vector<uint8_t> bytes; // the low byte of each character
            for (const uint32_t unit : typed)
                bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            edit.replaceSelectionWithBytes(bytes.data(), bytes.size());
        } else {
            edit.replaceSelectionWithCodePoints(typed.data(), typed.size());
        }
        return true;
    }
    // The caret must step past each character before the next is written; otherwise the LF of a CR
    // LF would be inserted before its CR.
    for (const uint32_t unit : typed) {
        // The end is tested anew for each one: Enter on the last byte can overwrite it with CR and
        // then has to insert LF.
        if (format == EditFormat::Binary)
            edit.editUnitAtCaret(unit, overwrite && doc.caretChar() < doc.charCount() ? OverwriteByte : InsertByte);
        else
            edit.typeCharacter(unit);
        view_.moveCaret(kNavRight, false, false, false);
    }
    return true;
}

} // namespace norvia

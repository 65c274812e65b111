#pragma once
// Keyboard input of an editor view: key presses (hex digits, Backspace, Delete, navigation
// keys) and the characters they produce (typed text, Enter, Tab).

#include <Qt>

namespace norvia {

class CNorviaView;

class KeyboardInput {
public:
    explicit KeyboardInput(CNorviaView& view) : view_(view) {}

    /// A key press with the modifiers held; returns whether the key was taken.
    bool onKeyDown(int key, Qt::KeyboardModifiers modifiers);
    /// One UTF-16 code unit of typed text, or a supplementary character whose two halves
    /// came in one piece of text; returns whether it was taken.
    bool onChar(char32_t c, Qt::KeyboardModifiers modifiers);
    /// Backspace or Delete: the selection, one unit inside a character, or one character.
    /// Runs whatever modifiers are held (the Delete command checks them itself).
    void deleteAtCaret(bool backspace);

private:
    void typeHexDigit(int digit);
    CNorviaView& view_;
};

/// The hex digit of a main-keyboard key 0..9 or A..F, or -1 (also for the keypad's keys).
int hexDigitOfKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace norvia

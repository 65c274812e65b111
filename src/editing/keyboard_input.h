#pragma once
// Keyboard input of an editor view: key presses (hex digits, Backspace, Delete, navigation
// keys) and the characters they produce (typed text, Enter, Tab).

#include <Qt>

#include <string>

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
    /// The characters of one key press (several from an input method), each by onChar(); the
    /// user is asked once for all of them about those the read format cannot write. Returns
    /// whether any was taken.
    bool onText(const std::u32string& text, Qt::KeyboardModifiers modifiers);
    /// Backspace or Delete: the selection, one unit inside a character, or one character.
    /// Runs whatever modifiers are held (the Delete command checks them itself).
    void deleteAtCaret(bool backspace);

private:
    void typeHexDigit(int digit);
    /// Whether onChar() types `c` (as a character, or a byte in Binary's character column).
    bool takesCharacter(char32_t c, Qt::KeyboardModifiers modifiers) const;
    CNorviaView& view_;
    /// Set once the user has been asked about the text being typed.
    bool asked_ = false;
};

/// The hex digit of a main-keyboard key 0..9 or A..F, or -1 (also for the keypad's keys).
int hexDigitOfKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace norvia

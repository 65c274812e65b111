#pragma once

#include <QLineEdit>

namespace norvia {

/// The number box of the Go To dialog: accepts decimal digits, and hex digits too with
/// `hexInput`; other typed characters are dropped (control keys keep their editing meaning).
/// On losing the focus the text is read as a number and written back plainly, so pasted
/// junk becomes a number (text without leading digits becomes 0).
class CEditLineNum : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditLineNum(QWidget* parent = nullptr) : QLineEdit(parent) {}

    bool hexInput = false;

    /// The text read as a signed number in the box's base.
    int number() const;
    /// Shows `number` as "%X" or "%d".
    void setNumber(int number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

/// Whether a typed character reaches a digit box: digits, hex digits when `hex`, and the
/// control characters for select all, copy, backspace, paste, cut and undo.
bool acceptsTypedDigit(char16_t c, bool hex, bool space);

} // namespace norvia

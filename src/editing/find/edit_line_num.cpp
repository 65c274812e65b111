#include "editing/find/edit_line_num.h"

#include <QKeyEvent>

#include "editing/find/hex_words.h"

namespace norvia {

bool acceptsTypedDigit(char16_t c, bool hex, bool space)
{
    switch (c) {
    case 1:  // Ctrl+A
    case 3:  // Ctrl+C
    case 8:  // Backspace
    case 22: // Ctrl+V
    case 24: // Ctrl+X
    case 26: // Ctrl+Z
        return true;
    default: break;
    }
    if (c >= u'0' && c <= u'9')
        return true;
    if (hex && ((c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
        return true;
    return space && c == u' ';
}

int CEditLineNum::number() const
{
    return readSignedNumber(text().toStdU16String(), hexInput);
}

void CEditLineNum::setNumber(int number)
{
    setText(QString::fromStdU16String(formatNumberText(number, hexInput)));
}

void CEditLineNum::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Keys that type a printable character go through the filter; keys without text and
    // control keys (Enter, Escape, Tab, shortcuts) keep their usual meaning.
    if (typed.size() == 1 && typed[0].unicode() >= 0x20 && typed[0].unicode() != 0x7F && !acceptsTypedDigit(typed[0].unicode(), hexInput, false)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditLineNum::focusOutEvent(QFocusEvent* event)
{
    setNumber(number());
    QLineEdit::focusOutEvent(event);
}

} // namespace norvia

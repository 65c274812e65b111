/*
 * Filters typing in hex mode and carries the pattern between the box's text and its parsed words.
 */
#include "editing/find/edit_hex.h"

#include <QKeyEvent>

#include "editing/find/edit_line_num.h"
#include "editing/find/hex_words.h"

namespace norvia {

void CEditHex::parseHexWords()
{
    words = parseHexWordText(text().toStdU16String());
    emit wordsParsed();
}

void CEditHex::formatHexWords()
{
    // setText does not emit textEdited, so this does not parse again.
    setText(QString::fromStdU16String(formatHexWordText(words)));
}

void CEditHex::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Control characters and keys without text pass through to QLineEdit.
    if (hexMode && typed.size() == 1 && typed[0].unicode() >= 0x20 && typed[0].unicode() != 0x7F && !acceptsTypedDigit(typed[0].unicode(), true, true)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditHex::focusOutEvent(QFocusEvent* event)
{
    if (hexMode) {
        // Parsing comes first, or outdated words would replace the text.
        parseHexWords();
        formatHexWords();
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace norvia

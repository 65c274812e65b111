/*
 * Converts the box's text to hex words and masks and back, and filters what can be typed into it.
 * Losing the focus in hex mode runs both conversions, so the text ends up normalised.
 */
#include "editing/find/edit_hex.h"

#include <QKeyEvent>

#include "editing/find/edit_line_num.h"
#include "editing/find/hex_words.h"

namespace norvia {

void CEditHex::parseHexWords()
{
    if (wildcards) {
        HexPattern pattern = parseHexPatternText(text().toStdU16String());
        words = std::move(pattern.words);
        masks = std::move(pattern.masks);
    } else {
        words = parseHexWordText(text().toStdU16String());
        // Masks of an earlier wildcard parse would no longer belong to these words.
        masks.clear();
    }
    emit wordsParsed();
}

void CEditHex::formatHexWords()
{
    // setText() does not emit textEdited, so this does not parse again.
    setText(QString::fromStdU16String(formatHexPatternText(words, masks)));
}

void CEditHex::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (hexMode && typed.size() == 1 && typed[0].unicode() >= 0x20 && typed[0].unicode() != 0x7F && !acceptsTypedDigit(typed[0].unicode(), true, true) &&
        !(wildcards && typed[0] == u'?')) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditHex::focusOutEvent(QFocusEvent* event)
{
    if (hexMode) {
        parseHexWords();
        formatHexWords();
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace norvia

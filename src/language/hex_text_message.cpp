/*
 * Builds the user's message for a rejected hex text: one fixed text when there were no digits,
 * otherwise one naming the offending character.
 */
#include "language/hex_text_message.h"

#include <cstdio>

#include "document/hex_text.h"
#include "document/read_formats.h"
#include "language/language_table.h"
#include "language/text_conversion.h"

namespace norvia {

std::u16string hexTextFaultMessage(const HexText& read)
{
    if (read.fault == HexText::Fault::NoDigits)
        return languageText("EDIT_HEXTEXT_EMPTY");
    std::u16string shown;
    appendUtf16Units(read.character, shown);
    char code[16];
    // Pads to at least four digits: 0x41 gives "0041", 0x1F600 gives "1F600".
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(read.character));
    return languageTextWith("EDIT_HEXTEXT_BAD", {shown, utf8ToUtf16(code), utf8ToUtf16(std::to_string(read.position + 1))});
}

} // namespace norvia

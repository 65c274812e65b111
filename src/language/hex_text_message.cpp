#include "language/hex_text_message.h"

#include <cstdio>

#include "document/hex_text.h"
#include "language/language_table.h"

namespace norvia {

std::u16string hexTextFaultMessage(const HexText& read)
{
    if (read.fault == HexText::Fault::NoDigits)
        return languageText("EDIT_HEXTEXT_EMPTY");
    const char32_t c = read.character;
    std::u16string shown;
    if (c > 0xFFFF) {
        shown += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        shown += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        shown += static_cast<char16_t>(c);
    }
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
    const std::string place = std::to_string(read.position + 1);
    return languageTextWith("EDIT_HEXTEXT_BAD", {shown, std::u16string(code, code + std::char_traits<char>::length(code)),
                                                 std::u16string(place.begin(), place.end())});
}

} // namespace norvia

/*
 * Words the way a file is read, and the warning about characters which that reading cannot store.
 * The warning names the reading through the same function that gives its display name, so both
 * show it alike.
 */
#include "language/reading_text.h"

#include <cstdio>
#include <iterator>

#include "document/codepage/codepage.h"
#include "document/unwritable_text.h"
#include "framework/command_ids.h"
#include "language/language_table.h"
#include "language/text_conversion.h"

namespace norvia {

std::u16string readingNameText(ReadFormat readFormat, uint32_t codePage)
{
    if (readFormat == ReadFormat::Codepage) {
        const uint32_t number = codepage::resolveCodePage(codePage);
        // A number without tables is still shown, as plain decimal digits.
        const codepage::CodePage* tables = codepage::CodePage::get(number);
        return utf8ToUtf16(tables ? tables->displayName() : std::to_string(number));
    }
    static constexpr const char* kKeys[] = {"FORMAT_READ_UTF8", "FORMAT_READ_UTF16", "FORMAT_READ_UTF16BE",
                                            "FORMAT_READ_UTF32", "FORMAT_READ_UTF32BE", "FORMAT_READ_SOURCECODE"};
    // Keeps the index below inside kKeys; any other format gives an empty text.
    if (readFormat < ReadFormat::Utf8 || readFormat > ReadFormat::SourceCode)
        return std::u16string();
    // The command ids serve as indexes, so kKeys must stay in the order of the ids from
    // ID_FORMAT_READ_UTF8 on.
    return languageShortText(kKeys[readCommandOf(readFormat) - ID_FORMAT_READ_UTF8]);
}

std::u16string unwritableTextMessage(const UnwritableText& lost, ReadFormat readFormat, uint32_t codePage)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(lost.first));
    // The order fixes the placeholders: %1 is the count, %2 the reading, %3 the code point in hex.
    const std::u16string values[] = {utf8ToUtf16(std::to_string(lost.count)), readingNameText(readFormat, codePage),
                                     utf8ToUtf16(hex)};
    std::u16string text = languageText("EDIT_UNWRITABLE");
    // Each placeholder once; the texts put in hold none.
    for (std::size_t k = 0; k < std::size(values); ++k) {
        const std::u16string mark = u"%" + std::u16string(1, static_cast<char16_t>(u'1' + k));
        const std::size_t at = text.find(mark);
        if (at != std::u16string::npos)
            text.replace(at, mark.size(), values[k]);
    }
    return text;
}

} // namespace norvia

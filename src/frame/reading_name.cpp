/*
 * Turns a read format into display text, taken from the code page tables or from the language
 * table.
 */
#include "frame/reading_name.h"

#include "document/codepage/codepage.h"
#include "framework/command_ids.h"
#include "language/language_table.h"

namespace norvia {

QString readingName(ReadFormat readFormat, uint32_t codePage)
{
    if (readFormat == ReadFormat::Codepage) {
        const uint32_t number = codepage::resolveCodePage(codePage);
        const codepage::CodePage* tables = codepage::CodePage::get(number);
        // A code page without tables is shown by its resolved number.
        return tables ? QString::fromStdString(tables->displayName()) : QString::number(number);
    }
    // The order must follow the command ids: ID_FORMAT_READ_UTF32 gives 1066 - 1063 = 3, the
    // fourth key.
    static constexpr const char* kKeys[] = {"FORMAT_READ_UTF8", "FORMAT_READ_UTF16", "FORMAT_READ_UTF16BE",
                                            "FORMAT_READ_UTF32", "FORMAT_READ_UTF32BE", "FORMAT_READ_SOURCECODE"};
    if (readFormat < ReadFormat::Utf8 || readFormat > ReadFormat::SourceCode)
        return QString();
    return QString::fromStdU16String(languageShortText(kKeys[readCommandOf(readFormat) - ID_FORMAT_READ_UTF8]));
}

} // namespace norvia

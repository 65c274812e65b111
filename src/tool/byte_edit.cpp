/*
 * Shared steps of the commands that change bytes: load, check offsets, refuse with a message, then
 * change and save. The refusals fill the language table themselves before looking up a text, and
 * end by throwing UsageError.
 */
#include "tool/byte_edit.h"

#include <cstdio>

#include "language/hex_text_message.h"
#include "language/language_loading.h"
#include "language/language_table.h"
#include "language/text_conversion.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {

void loadBytes(CNorviaDoc& doc, const std::string& path) { loadDocument(doc, path, {ReadFormat::Codepage, 1252}); }

int64_t parseByteOffset(const std::string& text, const CNorviaDoc& doc, const char* what)
{
    // The length itself is accepted, so an offset may point just past the last byte.
    return parseDecimal(text, 0, doc.byteLength(), what);
}

void refuseWithText(const char* key)
{
    loadStartupLanguage(languageTable(), "");
    throw UsageError(utf16ToUtf8(languageText(key)));
}

void refuseHexText(const HexText& read)
{
    loadStartupLanguage(languageTable(), "");
    throw UsageError(utf16ToUtf8(hexTextFaultMessage(read)));
}

int writeChangedBytes(const char* name, CNorviaDoc& doc, int64_t offset, int64_t oldLength, std::string_view bytes,
                      const std::string& out)
{
    if (!doc.changeBytes(offset, oldLength, bytes).applied)
        throw UsageError("the file would grow too large to be held");
    std::printf("bytes %lld\n", static_cast<long long>(doc.byteLength()));
    // Checked before saving, so a failed report leaves the output file unwritten.
    if (!standardOutputWritten(name))
        return kExitUsage;
    saveDocument(out, doc);
    return kExitOk;
}

} // namespace norvia::tool

// norvia-tool put: writes one code point at a character position, as typing does.

#include <cstdio>

#include "document/unwritable_text.h"
#include "language/language_loading.h"
#include "language/language_table.h"
#include "language/reading_text.h"
#include "language/text_conversion.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

// Puts one code point into a loaded document at a character index and saves the result as OUT. The
// arguments are checked first, then the index against the loaded text, then whether the read
// format can write the code point. The document is saved only after these checks, the change
// itself and the result line have all succeeded.
constexpr const char* kUsage = "put [--read FMT] [--codepage N] [--lossy] (--insert|--overwrite) INDEX CODEPOINT FILE OUT";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const bool insert = parser.flag("--insert");
    const bool overwrite = parser.flag("--overwrite");
    const bool lossy = parser.flag("--lossy");
    if (insert == overwrite)
        throw UsageError(std::string("give exactly one of --insert and --overwrite\nusage: norvia-tool ") + kUsage);
    const std::vector<std::string> words = parser.positionals(4, kUsage);
    // This limit is only a coarse one, as the number of characters is not known until the file has
    // been decoded; the exact test follows the load.
    const long long index = parseDecimal(words[0], 0, kMaxFileSize, "index");
    const uint32_t codePoint = parseCodePointHex(words[1]);

    CNorviaDoc doc;
    loadDocument(doc, words[2], options);
    // An index equal to the count passes, as it is the position after the last character: a file
    // of 3 characters takes 0 to 3.
    if (index > doc.charCount())
        throw UsageError("index " + words[0] + " is past the end (the file has " + std::to_string(doc.charCount()) +
                         " characters)");

    // A code point the read format cannot write is written as its stand-in only when asked.
    const UnwritableText lost = unwritableCodePoints(doc, index, &codePoint, 1);
    if (lost.count > 0 && !lossy) {
        // In the editor's own words, from its built-in table.
        loadStartupLanguage(languageTable(), "");
        throw UsageError(utf16ToUtf8(unwritableTextMessage(lost, doc.effectiveReadFormat(), doc.codePage())));
    }

    const CNorviaDoc::Put put = doc.putCodePoint(codePoint, index, insert);
    if (put == CNorviaDoc::Put::Refused)
        throw UsageError("byte stream would grow too large to be held");
    std::printf("changed %d\n", put == CNorviaDoc::Put::LengthChanged ? 1 : 0);
    // Standard output is tested before the save, so a run that cannot report its result does not
    // write OUT. The test in main would come too late for that.
    if (!standardOutputWritten("put"))
        return kExitUsage;
    saveDocument(words[3], doc);
    return kExitOk;
}

const Registrar registrar({"put", kUsage, &run});

} // namespace
} // namespace norvia::tool

// norvia-tool find: the characters of one class, as Find finds them.

#include <cstdio>

#include "editing/find/char_class.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "find [--read FMT] [--codepage N] --class CLASS FILE";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const std::optional<std::string> name = parser.option("--class");
    if (!name)
        throw UsageError(std::string("--class CLASS is required\nusage: norvia-tool ") + kUsage);
    const std::optional<CharClass> charClass = charClassFromName(*name);
    if (!charClass)
        throw UsageError("unknown class '" + *name +
                         "' (expected malformed, bidi, format, controls, nonascii, private, noncharacter, "
                         "unassigned or surrogate)");
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadDocument(doc, path, options);
    const CharClassSearch search(doc, *charClass);
    const int64_t count = doc.charCount();
    for (int64_t index = search.findFirst(0, count); index >= 0; index = search.findFirst(index + 1, count)) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(index, length, offset);
        std::printf("%lld %lld %04X\n", static_cast<long long>(index), static_cast<long long>(offset), doc.codePointAt(index));
    }
    return kExitOk;
}

const Registrar registrar({"find", kUsage, &run});

} // namespace
} // namespace norvia::tool

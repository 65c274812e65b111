// norvia-tool record: the character record of a code point, one "field: value" line per field.

#include <cstdio>
#include <string>

#include "charinfo/char_database.h"
#include "language/text_conversion.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "record CODEPOINT   (hex, with or without U+)";

/// A table text as UTF-8, its line feeds written as the two characters "\n".
std::string printable(const char* latin1)
{
    std::string text = utf16ToUtf8(latin1ToUtf16(latin1));
    // Keeps a field on one output line. The search resumes two places on, behind the backslash and
    // the "n" just put in: in "a", line feed, "b" the hit is at 1 and the next search starts at 3,
    // on the "b".
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

void printText(const char* field, const char* latin1)
{
    std::printf("%s: %s\n", field, printable(latin1).c_str());
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    // The parser lets through up to FFFFFFFF, so values above 7FFFFFFF turn negative here:
    // FFFFFFFF is looked up as -1.
    const auto codePoint = static_cast<int32_t>(parseCodePointHex(parser.positionals(1, kUsage)[0]));
    const int number = FindCharRecord(codePoint);
    // A code point without a record is an answer, not an error: it prints "none" and exits with
    // kExitOk. Leaving here also keeps kNoRecord from being used as an index below.
    if (number == kNoRecord) {
        std::printf("none\n");
        return kExitOk;
    }
    // A record covers the range from first to last, so the output shows that range and not the
    // code point asked for.
    const CharRecord& r = CharRecords[number];
    std::printf("first: %04X\nlast: %04X\n", static_cast<unsigned>(r.first), static_cast<unsigned>(r.last));
    printText("name", r.name);
    // The version, like the block, the category and the other classes, is stored as an index into
    // a table of names, while the case and comment fields hold their text directly.
    printText("version", VersionNames[r.version]);
    printText("block", BlockRecords[r.block].name);
    printText("category", CategoryNames[r.category]);
    std::printf("flags: %02X\n", r.flags);
    printText("numericType", NumericTypeNames[r.numericType]);
    printText("combiningClass", CombiningClassNames[r.combiningClass]);
    printText("bidiClass", BidiClassNames[r.bidiClass]);
    printText("joiningType", JoiningTypeNames[r.joiningType]);
    printText("titleCase", r.titleCase);
    printText("upperCase", r.upperCase);
    printText("lowerCase", r.lowerCase);
    printText("foldingCase", r.foldingCase);
    printText("decompositionType", DecompositionTypeNames[r.decompositionType]);
    printText("decomposition", r.decomposition);
    printText("aliases", r.aliases);
    printText("formalAliases", r.formalAliases);
    printText("comments", r.comments);
    printText("crossReferences", r.crossReferences);
    printText("compatibilityMapping", r.compatibilityMapping);
    return kExitOk;
}

const Registrar registrar({"record", kUsage, &run});

} // namespace
} // namespace norvia::tool

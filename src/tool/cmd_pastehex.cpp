// norvia-tool pastehex: puts in the bytes that a hex text spells, as Edit > Paste Hex Text does.

#include <string>
#include <vector>

#include "document/hex_text.h"
#include "language/text_conversion.h"
#include "tool/byte_edit.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "pastehex [--at OFFSET] TEXT FILE OUT   (OFFSET in decimal, the end by default)";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const auto atText = parser.option("--at");
    const std::vector<std::string> words = parser.positionals(3, kUsage);
    const HexText read = parseHexText(utf8ToUtf16(words[0]), 1);
    if (!read.ok())
        refuseHexText(read);

    CNorviaDoc doc;
    loadBytes(doc, words[1]);
    const int64_t at = atText ? parseByteOffset(*atText, doc, "offset") : doc.byteLength();
    return writeChangedBytes("pastehex", doc, at, 0, std::string(read.units.begin(), read.units.end()), words[2]);
}

const Registrar registrar({"pastehex", kUsage, &run});

} // namespace
} // namespace norvia::tool

// norvia-tool fill: a pattern of bytes repeated over a range, or put in a number of times at an
// offset, as Edit > Fill Selection does.

#include <string>
#include <vector>

#include "document/file_io.h"
#include "document/fill_pattern.h"
#include "document/hex_text.h"
#include "document/memory_budget.h"
#include "language/text_conversion.h"
#include "tool/byte_edit.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

// Replaces or inserts one run of repeated pattern bytes and hands the result to writeChangedBytes
// along with OUT. Both forms of the command come down to three numbers: an offset, how many old
// bytes go and how many new bytes come. With --offset and --length the last two are equal, so the
// file keeps its size; with --at and --count no old bytes go and the file grows.
constexpr const char* kUsage =
    "fill (--hex WORDS | --text TEXT) (--offset N --length N | --at OFFSET --count N) FILE OUT   (TEXT as UTF-8)";

/// The pattern's bytes: hex words, or the text's UTF-8 bytes.
std::string patternBytes(ArgParser& parser)
{
    const auto hex = parser.option("--hex");
    const auto text = parser.option("--text");
    // Equal means both were given or neither was, and both cases are refused.
    if (hex.has_value() == text.has_value())
        throw UsageError(std::string("give exactly one of --hex and --text\nusage: norvia-tool ") + kUsage);
    if (text) {
        if (text->empty())
            refuseWithText("EDIT_FILL_EMPTY");
        return *text;
    }
    const HexText read = parseHexText(utf8ToUtf16(*hex), 1);
    // Hex text without digits gets the same message as an empty --text, so it is tested before the
    // general fault.
    if (read.fault == HexText::Fault::NoDigits)
        refuseWithText("EDIT_FILL_EMPTY");
    if (!read.ok())
        refuseHexText(read);
    return std::string(read.units.begin(), read.units.end());
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const std::string pattern = patternBytes(parser);
    const auto offsetText = parser.option("--offset");
    const auto lengthText = parser.option("--length");
    const auto atText = parser.option("--at");
    const auto countText = parser.option("--count");
    const bool over = offsetText && lengthText && !atText && !countText;
    const bool insert = atText && countText && !offsetText && !lengthText;
    if (!over && !insert)
        throw UsageError(std::string("give --offset and --length, or --at and --count\nusage: norvia-tool ") + kUsage);
    const std::vector<std::string> words = parser.positionals(2, kUsage);

    CNorviaDoc doc;
    loadBytes(doc, words[0]);
    const int64_t size = doc.byteLength();
    int64_t offset = 0;
    int64_t oldLength = 0;
    int64_t length = 0;
    const auto patternSize = static_cast<int64_t>(pattern.size());
    if (over) {
        offset = parseByteOffset(*offsetText, doc, "offset");
        // The offset is parsed first because it bounds the length: with 10 bytes and offset 4, the
        // length may be 0 to 6.
        oldLength = parseDecimal(*lengthText, 0, size - offset, "length");
        length = oldLength;
    } else {
        offset = parseByteOffset(*atText, doc, "offset");
        const long long count = parseDecimal(*countText, 1, kMaxFileSize, "count");
        const int64_t room = kMaxFileSize - size;
        // Dividing the room instead of multiplying the count keeps the product from overflowing.
        // With room 10 and a 3-byte pattern, count 3 gives 9, while count 4 gives 11, one more
        // than fits, which the size test below refuses. The division needs a pattern that is not
        // empty.
        length = count > room / patternSize ? room + 1 : count * patternSize;
    }
    // The bytes are made here, then copied into the document.
    if (length > kMaxFileSize - size + oldLength || !memoryFits(2 * static_cast<std::size_t>(length)))
        refuseWithText("EDIT_FILL_TOO_LARGE");
    return writeChangedBytes("fill", doc, offset, oldLength, repeatedPattern(pattern, static_cast<std::size_t>(length)),
                             words[1]);
}

const Registrar registrar({"fill", kUsage, &run});

} // namespace
} // namespace norvia::tool

// norvia-tool chars: the characters of a file as the document cuts and decodes them.

#include <cstdio>

#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "chars [--read FMT] [--codepage N] FILE";

// Prints one header line, then one line per character: index, byte offset, byte length, code point
// and quote state, the last two in hexadecimal.
int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadDocument(doc, path, options);

    const int64_t count = doc.charCount();
    // The casts make the 64-bit counts match %lld on platforms where int64_t is long.
    std::printf("read %d effective %d codepage %u chars %lld bytes %lld\n", readCommandOf(doc.readFormat()),
                readCommandOf(doc.effectiveReadFormat()), doc.codePage(), static_cast<long long>(count),
                static_cast<long long>(doc.byteLength()));
    for (int64_t i = 0; i < count; ++i) {
        int64_t length = 0;
        int64_t offset = 0;
        // The length comes before the offset in this call, but after it in the printed line.
        doc.charSpan(i, length, offset);
        std::printf("%lld %lld %lld %04X %02X\n", static_cast<long long>(i), static_cast<long long>(offset),
                    static_cast<long long>(length), doc.codePointAt(i), doc.quoteStateAt(i));
    }
    return kExitOk;
}

// Constructed during static initialisation, this object hands over the command's name, usage and
// function; nothing here calls run directly.
const Registrar registrar({"chars", kUsage, &run});

} // namespace
} // namespace norvia::tool

// norvia-tool chars: the characters of a file as the document cuts and decodes them.

#include <cstdio>

#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "chars [--read FMT] [--codepage N] FILE";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadDocument(doc, path, options);

    const int count = doc.charCount();
    std::printf("read %d effective %d codepage %u chars %d bytes %d\n", readCommandOf(doc.readFormat()), readCommandOf(doc.effectiveReadFormat()),
                doc.codePage(), count, doc.byteLength());
    for (int i = 0; i < count; ++i) {
        int length = 0;
        int offset = 0;
        doc.charSpan(i, length, offset);
        std::printf("%d %d %d %04X %02X\n", i, offset, length, doc.codePointAt(i), doc.quoteStateAt(i));
    }
    return kExitOk;
}

const Registrar registrar({"chars", kUsage, &run});

} // namespace
} // namespace norvia::tool

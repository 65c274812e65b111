// norvia-tool convert: Convert Bytes To on a file, optionally followed by one Undo.

#include <cstdio>

#include "document/codepage/codepage.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage =
    "convert [--read FMT] [--codepage N] --to TARGET [--to-codepage N] [--undo] FILE OUT";

/// Answers the code page dialog of the conversion: the given code page, or, like Cancel,
/// the code page it was opened with (0 standing for the ANSI code page).
class ConversionChooser : public CodePageChooser {
public:
    explicit ConversionChooser(std::optional<uint32_t> answer) : answer_(answer) {}
    uint32_t chooseCodePage(uint32_t preselected) override
    {
        return answer_ ? *answer_ : codepage::resolveCodePage(preselected);
    }

private:
    std::optional<uint32_t> answer_;
};

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const std::optional<std::string> to = parser.option("--to");
    if (!to)
        throw UsageError(std::string("--to TARGET is required\nusage: norvia-tool ") + kUsage);
    const int target = parseReadFormatName(*to);
    if (target == ID_FORMAT_READ_AUTOMATIC)
        throw UsageError("auto is not a conversion target (expected codepage, utf8, utf16, utf16be, utf32, utf32be or source)");
    std::optional<uint32_t> toCodePage;
    if (const auto text = parser.option("--to-codepage")) {
        toCodePage = parseCodePageNumber(*text);
        if (*toCodePage == 0)
            toCodePage = codepage::ansiCodePage();
    }
    const bool undo = parser.flag("--undo");
    const std::vector<std::string> words = parser.positionals(2, kUsage);

    CNorviaDoc doc;
    loadDocument(doc, words[0], options);
    ConversionChooser chooser(toCodePage);
    doc.setCodePageChooser(&chooser);
    doc.onConvertBytes(target + kConvertIdOffset);
    if (undo)
        doc.undoStack.undo();

    saveBytes(words[1], doc.bytes());
    std::printf("read %d effective %d codepage %u bytes %d\n", doc.readFormat(), doc.effectiveReadFormat(),
                doc.codePage(), doc.byteLength());
    return kExitOk;
}

const Registrar registrar({"convert", kUsage, &run});

} // namespace
} // namespace norvia::tool

// norvia-tool convert: Convert Bytes To on a file, optionally followed by one Undo; with
// --check only what the conversion would lose, writing nothing.

#include <cstdio>

#include "document/codepage/codepage.h"
#include "document/conversion.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kName = "convert";
constexpr const char* kUsage =
    "convert [--read FMT] [--codepage N] --to TARGET [--to-codepage N] [--undo | --check] FILE OUT";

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

/// Prints what converting `doc` would lose: "lossless", or the count with the character index
/// and code point of the first lost character.
int printLoss(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage)
{
    const ConversionLoss loss = conversionLoss(doc, target, targetCodePage);
    if (loss.count == 0)
        std::printf("lossless\n");
    else
        std::printf("lost %lld first %lld U+%04X\n", static_cast<long long>(loss.count), static_cast<long long>(loss.firstIndex),
                    loss.firstCodePoint);
    return kExitOk;
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const std::optional<std::string> to = parser.option("--to");
    if (!to)
        throw UsageError(std::string("--to TARGET is required\nusage: norvia-tool ") + kUsage);
    const ReadFormat target = parseReadFormatName(*to);
    if (target == ReadFormat::Automatic)
        throw UsageError("auto is not a conversion target (expected codepage, utf8, utf16, utf16be, utf32, utf32be or source)");
    std::optional<uint32_t> toCodePage;
    if (const auto text = parser.option("--to-codepage")) {
        toCodePage = parseCodePageNumber(*text);
        if (*toCodePage == 0)
            toCodePage = codepage::ansiCodePage();
    }
    const bool undo = parser.flag("--undo");
    const bool check = parser.flag("--check");
    if (undo && check)
        throw UsageError(std::string("--undo and --check exclude each other\nusage: norvia-tool ") + kUsage);
    const std::vector<std::string> words = parser.positionals(2, kUsage);

    CNorviaDoc doc;
    loadDocument(doc, words[0], options);
    if (check)
        return printLoss(doc, target, toCodePage ? *toCodePage : codepage::resolveCodePage(doc.codePage()));
    ConversionChooser chooser(toCodePage);
    doc.setCodePageChooser(&chooser);
    if (doc.convertBytesTo(target) == ConversionOutcome::TooLarge)
        return notEnoughMemory(kName);
    if (undo)
        doc.undoStack().undo();

    // Saving changes none of what the line tells.
    std::printf("read %d effective %d codepage %u bytes %lld\n", readCommandOf(doc.readFormat()),
                readCommandOf(doc.effectiveReadFormat()), doc.codePage(), static_cast<long long>(doc.byteLength()));
    if (!standardOutputWritten(kName))
        return kExitUsage;
    saveDocument(words[1], doc);
    return kExitOk;
}

const Registrar registrar({kName, kUsage, &run});

} // namespace
} // namespace norvia::tool

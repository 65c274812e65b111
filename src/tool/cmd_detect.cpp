// norvia-tool detect: the read formats a file could be in, best first, or what the read-format
// bar offers for it.

#include <cstdio>

#include "document/better_read_format.h"
#include "document/encoding_detector.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "detect FILE, or detect --offer FILE";

/// One line: the read command of the reading the bar offers for the document just opened under
/// Automatic, with the code page of Codepage, or "none".
void printOffer(const CNorviaDoc& doc, const EncodingReport& report)
{
    const std::optional<EncodingCandidate> offer = betterReadFormat(report, doc.effectiveReadFormat(), doc.codePage());
    if (!offer)
        std::printf("none\n");
    else if (offer->readFormat == ReadFormat::Codepage)
        std::printf("%d %u\n", readCommandOf(offer->readFormat), offer->codePage);
    else
        std::printf("%d\n", readCommandOf(offer->readFormat));
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const bool offer = parser.flag("--offer");
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadDocument(doc, path, {});
    const EncodingReport report = detectEncoding(doc.bytes());
    if (report.sampled())
        std::fprintf(stderr, "norvia-tool detect: sampled %lld of %lld bytes\n",
                     static_cast<long long>(report.bytesRead), static_cast<long long>(report.totalBytes));
    if (offer) {
        printOffer(doc, report);
        return std::fflush(stdout) == 0 ? kExitOk : kExitUsage;
    }
    for (const EncodingCandidate& c : report.candidates) {
        const uint32_t codePage = c.readFormat == ReadFormat::Codepage ? c.codePage : doc.codePage();
        std::printf("%d %u %d malformed %lld first ", readCommandOf(c.readFormat), codePage, c.confidence,
                    static_cast<long long>(c.malformed));
        if (c.firstMalformed < 0)
            std::printf("-\n");
        else
            std::printf("%lld\n", static_cast<long long>(c.firstMalformed));
    }
    return kExitOk;
}

const Registrar registrar({"detect", kUsage, &run});

} // namespace
} // namespace norvia::tool

// norvia-tool detect: the read formats a file could be in, best first.

#include <cstdio>

#include "document/encoding_detector.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "detect FILE";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadDocument(doc, path, {});
    const EncodingReport report = detectEncoding(doc.bytes());
    if (report.sampled())
        std::fprintf(stderr, "norvia-tool detect: sampled %lld of %lld bytes\n",
                     static_cast<long long>(report.bytesRead), static_cast<long long>(report.totalBytes));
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

// norvia-tool compare: the differences of two files, by bytes or by characters.

#include <cstdio>
#include <string>

#include "document/compare/byte_compare.h"
#include "document/compare/char_compare.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "compare [--chars] [--read-a FMT] [--codepage-a N] [--read-b FMT] [--codepage-b N] A B";
/// The exit code when the files differ (as cmp has it).
constexpr int kExitDifferent = 1;

// Reads the options of one file; `side` completes their names, so "a" gives --read-a and
// --codepage-a. An option that is not given leaves the default of ReadOptions in place.
ReadOptions sideOptions(ArgParser& parser, const char* side)
{
    ReadOptions options;
    if (const auto format = parser.option(std::string("--read-") + side))
        options.readFormat = parseReadFormatName(*format);
    if (const auto codePage = parser.option(std::string("--codepage-") + side))
        options.codePage = parseCodePageNumber(*codePage);
    return options;
}

// int64_t is not long long on every platform, while %lld requires exactly that type.
long long ll(int64_t v) { return static_cast<long long>(v); }

void tellNotAligned(bool aligned)
{
    // Goes to stderr, so the list on stdout holds nothing but difference lines and the final
    // count.
    if (!aligned)
        std::fprintf(stderr, "norvia-tool compare: too different to align; shown position by position\n");
}

// Prints one line per difference: its kind, then start and length in A, then start and length in
// B. The number of lines is returned for the summary and the exit code.
std::size_t printBytes(const CNorviaDoc& a, const CNorviaDoc& b)
{
    const compare::Alignment result = compare::compareBytes(a, b);
    for (const compare::Difference& d : result.differences)
        std::printf("%s %lld %lld %lld %lld\n", compare::differenceKindName(d.kind), ll(d.aFrom), ll(d.aLength), ll(d.bFrom),
                    ll(d.bLength));
    tellNotAligned(result.aligned);
    return result.differences.size();
}

std::size_t printChars(const CNorviaDoc& a, const CNorviaDoc& b)
{
    const compare::CharComparison result = compare::compareChars(a, b);
    // Eight numbers follow the kind: character start and count in A and in B, then byte start and
    // length in A and in B.
    for (const compare::CharDifference& d : result.differences)
        std::printf("%s %lld %lld %lld %lld %lld %lld %lld %lld\n", compare::differenceKindName(d.kind), ll(d.charA),
                    ll(d.countA), ll(d.charB), ll(d.countB), ll(d.byteA), ll(d.lengthA), ll(d.byteB), ll(d.lengthB));
    tellNotAligned(result.aligned);
    return result.differences.size();
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const bool chars = parser.flag("--chars");
    const ReadOptions optionsA = sideOptions(parser, "a");
    const ReadOptions optionsB = sideOptions(parser, "b");
    const std::vector<std::string> paths = parser.positionals(2, kUsage);

    CNorviaDoc a;
    loadDocument(a, paths[0], optionsA);
    CNorviaDoc b;
    loadDocument(b, paths[1], optionsB);

    const std::size_t count = chars ? printChars(a, b) : printBytes(a, b);
    std::printf("differences %zu\n", count);
    // An output failure takes precedence over the comparison result, so a list cut short does not
    // end with the code for equal or different files.
    if (!standardOutputWritten("compare"))
        return kExitUsage;
    return count == 0 ? kExitOk : kExitDifferent;
}

const Registrar registrar({"compare", kUsage, &run});

} // namespace
} // namespace norvia::tool

// Compares of any two byte streams: the byte differences are in order and turn A into B;
// the character differences, each side in its own read format, are in order, cover whole
// characters whose bytes they tell, and there are none when both sides are the same.
//
// Input: a format byte for each side, a split byte (where A ends in the rest, in 256ths),
// an edit byte (B is A with the rest's second part put in at that 256th of it, when it is
// odd, else the rest's second part), then the bytes.

#include <string>

#include "document/compare/byte_compare.h"
#include "document/compare/char_compare.h"
#include "document/norvia_doc.h"
#include "fuzz_input.h"

using namespace norvia;

namespace {

struct Format {
    ReadFormat format;
    uint32_t codePage;
};

const Format kFormats[] = {
    {ReadFormat::Codepage, 1252},
    {ReadFormat::Codepage, 932},
    {ReadFormat::Utf8, 0},
    {ReadFormat::Utf16, 0},
    {ReadFormat::Utf16BE, 0},
    {ReadFormat::Utf32, 0},
    {ReadFormat::SourceCode, 0},
};

void setContent(CNorviaDoc& doc, std::string bytes, const Format& format)
{
    doc.swapBytes(bytes);
    doc.setReadFormat(format.format, format.codePage);
    doc.rebuildIndex();
}

void checkBytes(const CNorviaDoc& a, const CNorviaDoc& b, const std::string& bytesA, const std::string& bytesB)
{
    const compare::Alignment result = compare::compareBytes(a, b);
    FUZZ_CHECK(result.complete);
    std::string out;
    int64_t atA = 0;
    int64_t atB = 0;
    for (const compare::Difference& d : result.differences) {
        FUZZ_CHECK(d.aFrom >= atA && d.bFrom - atB == d.aFrom - atA);
        FUZZ_CHECK(d.aLength + d.bLength > 0 && d.aEnd() <= a.byteLength() && d.bEnd() <= b.byteLength());
        out += bytesA.substr(static_cast<std::size_t>(atA), static_cast<std::size_t>(d.aFrom - atA));
        out += bytesB.substr(static_cast<std::size_t>(d.bFrom), static_cast<std::size_t>(d.bLength));
        atA = d.aEnd();
        atB = d.bEnd();
    }
    out += bytesA.substr(static_cast<std::size_t>(atA));
    FUZZ_CHECK(out == bytesB);
}

int64_t byteOf(const CNorviaDoc& doc, int64_t c)
{
    if (c == doc.charCount())
        return doc.byteLength();
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(c, length, offset);
    return offset;
}

void checkChars(const CNorviaDoc& a, const CNorviaDoc& b, bool same)
{
    const compare::CharComparison result = compare::compareChars(a, b);
    FUZZ_CHECK(result.complete);
    FUZZ_CHECK(!same || (result.differences.empty() && result.equivalents.empty()));
    int64_t atA = 0;
    int64_t atB = 0;
    for (const compare::CharDifference& d : result.differences) {
        FUZZ_CHECK(d.charA >= atA && d.charB >= atB && d.countA + d.countB > 0);
        FUZZ_CHECK(d.charA + d.countA <= a.charCount() && d.charB + d.countB <= b.charCount());
        FUZZ_CHECK(d.byteA == byteOf(a, d.charA) && d.byteA + d.lengthA == byteOf(a, d.charA + d.countA));
        FUZZ_CHECK(d.byteB == byteOf(b, d.charB) && d.byteB + d.lengthB == byteOf(b, d.charB + d.countB));
        atA = d.charA + d.countA;
        atB = d.charB + d.countB;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const Format& formatA = kFormats[input.byte() % std::size(kFormats)];
    const Format& formatB = kFormats[input.byte() % std::size(kFormats)];
    const uint8_t split = input.byte();
    const uint8_t edit = input.byte();
    const std::string rest = input.rest();
    const std::size_t cut = rest.size() * split / 256;
    const std::string bytesA = rest.substr(0, cut);
    std::string bytesB = rest.substr(cut);
    if (edit % 2 == 1) {
        const std::size_t at = bytesA.size() * edit / 256;
        bytesB = bytesA.substr(0, at) + bytesB + bytesA.substr(at);
    }
    CNorviaDoc a;
    CNorviaDoc b;
    setContent(a, bytesA, formatA);
    setContent(b, bytesB, formatB);
    checkBytes(a, b, bytesA, bytesB);
    checkChars(a, b, false);
    checkChars(a, a, true);
    return 0;
}

#include "document/encoding_detector.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/codepage/codepage.h"
#include "document/encoding_detector_structure.h"
#include "document/encoding_detector_text.h"
#include "document/read_formats.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

using detection::Block;
using detection::ByteCounts;
using detection::MultiByteCount;
using detection::TextEvidence;

std::vector<Block> sampleBlocks(int64_t size, bool wholeStream, const DetectionSample& sample)
{
    const int64_t sampled = sample.headBytes + sample.tailBytes + sample.middleBlocks * sample.middleBlockBytes;
    if (wholeStream || size <= sampled)
        return {{0, size}};
    // Starts on a multiple of 4 keep the units of UTF-16 and UTF-32 whole.
    std::vector<Block> blocks{{0, sample.headBytes}};
    const int64_t middle = size - sample.headBytes - sample.tailBytes;
    for (int k = 1; k <= sample.middleBlocks; ++k) {
        const int64_t begin = (sample.headBytes + middle * k / (sample.middleBlocks + 1) - sample.middleBlockBytes / 2) & ~int64_t{3};
        blocks.push_back({begin, begin + sample.middleBlockBytes});
    }
    blocks.push_back({(size - sample.tailBytes) & ~int64_t{3}, size});
    return blocks;
}

/// Where the first whole character of a block that starts inside the stream is likely to
/// begin: after UTF-8 continuation bytes, after a line end for Source Code (outside a
/// literal, presumably), after a byte below 40 for a double-byte code page (no trail byte
/// is that low).
int64_t resynchronise(const uint8_t* data, Block block, ReadFormat format)
{
    if (block.begin == 0)
        return 0;
    const int64_t limit = std::min(block.end, block.begin + 256);
    int64_t pos = block.begin;
    switch (format) {
    case ReadFormat::Utf8:
        while (pos < limit && pos < block.begin + 3 && (data[pos] & 0xC0) == 0x80)
            ++pos;
        return pos;
    case ReadFormat::SourceCode:
    case ReadFormat::Codepage:
        for (int64_t i = block.begin; i < limit; ++i)
            if (format == ReadFormat::SourceCode ? data[i] == '\n' : data[i] < 0x40)
                return i + 1;
        return pos;
    default:
        return pos;
    }
}

/// Reads one block in a format that cuts characters of more than one byte, character by
/// character with the document's cutting rule. A character that starts in the block is read
/// whole, also where it runs past the block's end.
void readBlock(const uint8_t* data, int64_t size, Block block, ReadFormat format, const codepage::CodePage* codePage,
               TextEvidence& evidence, MultiByteCount& multiByte, detection::DoubleByteTally* doubleByte)
{
    const bool utf8Structure = format == ReadFormat::Utf8 || format == ReadFormat::SourceCode;
    uint8_t quote = 0;
    evidence.breakRun();
    for (int64_t at = resynchronise(data, block, format); at < block.end;) {
        const uint8_t* p = data + at;
        uint8_t state = 0;
        const int length = cutCharacter(format, codePage, p, static_cast<std::size_t>(size - at), quote, state);
        const auto n = static_cast<std::size_t>(length);
        if (isMalformedChar(format, p, n, state, codePage)) {
            evidence.feedMalformed(at);
        } else {
            const uint32_t codePoint = decodeChar(format, p, n, state, codePage);
            if (at == 0 && codePoint == 0xFEFF && format != ReadFormat::Codepage) {
                // A byte order mark is the signature of the format.
                evidence.addStructure(detection::kBadWeight);
            } else {
                evidence.feed(codePoint);
                if (doubleByte)
                    doubleByte->add(codePoint, length);
                if (utf8Structure && length > 1 && state == 0) {
                    evidence.addStructure(1.0);
                    ++(detection::isSeldomWritten(codePoint) ? multiByte.seldom : multiByte.common);
                }
            }
        }
        at += length;
    }
}

void readSingleByte(const ByteCounts& counts, const codepage::CodePage* codePage, TextEvidence& evidence)
{
    std::array<uint32_t, 256> decoded{};
    std::array<bool, 256> malformed{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const auto i = static_cast<std::size_t>(b);
        malformed[i] = isMalformedChar(ReadFormat::Codepage, &byte, 1, 0, codePage);
        decoded[i] = decodeChar(ReadFormat::Codepage, &byte, 1, 0, codePage);
        if (counts.count[i] == 0)
            continue;
        if (malformed[i]) {
            evidence.addMalformed(counts.first[i], counts.count[i]);
        } else {
            evidence.addChar(decoded[i], counts.count[i]);
            evidence.addBesideAscii(decoded[i], counts.besideAscii[i]);
        }
    }
    for (const int pair : counts.pairsSeen) {
        const auto a = static_cast<std::size_t>(pair >> 8);
        const auto b = static_cast<std::size_t>(pair & 0xFF);
        if (!malformed[a] && !malformed[b])
            evidence.addPair(decoded[a], decoded[b], counts.pairs[static_cast<std::size_t>(pair)]);
    }
}

/// The candidates in the order that settles ties: UTF-8, 1252, the other code pages, the
/// formats of wider units, Source Code.
std::vector<EncodingCandidate> candidateList()
{
    std::vector<EncodingCandidate> list;
    list.push_back({ReadFormat::Utf8});
    const auto& installed = codepage::installedCodePages();
    if (installed.count(1252))
        list.push_back({ReadFormat::Codepage, 1252});
    for (const auto& [number, name] : installed)
        if (number != 1252 && number != codepage::kUtf8CodePage)
            list.push_back({ReadFormat::Codepage, number});
    for (ReadFormat format : {ReadFormat::Utf16, ReadFormat::Utf16BE, ReadFormat::Utf32, ReadFormat::Utf32BE,
                              ReadFormat::SourceCode})
        list.push_back({format});
    return list;
}

/// How much evidence of the characters beyond ASCII it takes to be half sure of a reading:
/// a few letters may make sense in many code pages by chance.
constexpr double kDoubt = 4.0;

/// How many times the doubt of a reading in a code page that files are seldom written in today
/// (the DOS, ISO, Mac and EBCDIC ones) is that of a common one: a few letters that make sense
/// in both are more probably of the common one.
constexpr double kRareCodePageDoubt = 2.0;

/// 0..100: the share of the evidence that speaks for the reading. The readings that read
/// ASCII as ASCII (code pages, UTF-8, Source Code) differ only beyond it, so for them only the
/// evidence of the other characters counts, against a constant doubt; a stream that is plain
/// ASCII to them reads equally well in all.
int confidenceOf(const EncodingCandidate& candidate, const TextEvidence& evidence)
{
    const ReadFormat format = candidate.readFormat;
    const double against = evidence.evidenceAgainst();
    const bool readsAscii =
        format == ReadFormat::Codepage || format == ReadFormat::Utf8 || format == ReadFormat::SourceCode;
    double evidenceFor = evidence.evidenceFor();
    double total = evidenceFor + against;
    if (readsAscii && (evidence.evidenceForBeyondAscii() > 0 || against > 0)) {
        evidenceFor = evidence.evidenceForBeyondAscii();
        total = evidenceFor + against + kDoubt * (detection::isCommonCodePage(candidate) ? 1 : kRareCodePageDoubt);
    }
    return total > 0 ? static_cast<int>(std::lround(evidenceFor / total * 100)) : 0;
}

} // namespace

bool isMalformedChar(ReadFormat effectiveFormat, const uint8_t* p, std::size_t length, uint8_t quoteState,
                     const codepage::CodePage* codePage)
{
    if (length == 0)
        return true;
    switch (effectiveFormat) {
    case ReadFormat::Codepage: {
        if (!codePage)
            return true;
        char16_t units[8];
        const int count = codePage->toUtf16(p, length, units, 8);
        // A byte from 80 read as ASCII is one the code page lacks (20127 drops the top bit).
        return count <= 0 || units[0] == 0xFFFD || (length == 1 && p[0] >= 0x80 && units[0] < 0x80);
    }
    case ReadFormat::Utf8:
        return !isWellFormedUtf8(p, length);
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE: {
        if (length == 4)
            return false;
        if (length != 2)
            return true;
        const uint32_t unit = decodeChar(effectiveFormat, p, 2, 0, nullptr);
        return isSurrogate(unit);
    }
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE:
        return length < 4 || decodeChar(effectiveFormat, p, 4, 0, nullptr) > 0x10FFFF;
    case ReadFormat::SourceCode:
        if (quoteState != 0)
            return p[0] >= 0x80;
        return !isWellFormedUtf8(p, length);
    default:
        return true;
    }
}

EncodingReport detectEncoding(std::string_view bytes, bool wholeStream, const DetectionSample& sample)
{
    EncodingReport report;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto size = static_cast<int64_t>(bytes.size());
    const std::vector<Block> blocks = sampleBlocks(size, wholeStream, sample);
    report.totalBytes = size;
    for (const Block& block : blocks)
        report.bytesRead += block.end - block.begin;

    const ByteCounts counts(data, blocks);
    report.candidates = candidateList();
    MultiByteCount utf8MultiByte;
    int64_t utf8Bad = 0;
    std::vector<detection::DoubleByteTally> doubleByte(report.candidates.size());
    for (std::size_t i = 0; i < report.candidates.size(); ++i) {
        EncodingCandidate& candidate = report.candidates[i];
        TextEvidence evidence;
        const codepage::CodePage* codePage =
            candidate.readFormat == ReadFormat::Codepage ? codepage::CodePage::get(candidate.codePage) : nullptr;
        if (codePage && codePage->hasLeadBytes())
            evidence.takeBoxDrawingAsText();
        if (codePage && !codePage->hasLeadBytes()) {
            readSingleByte(counts, codePage, evidence);
        } else {
            MultiByteCount multiByte;
            detection::DoubleByteTally* tally = codePage ? &doubleByte[i] : nullptr;
            for (const Block& block : blocks)
                readBlock(data, size, block, candidate.readFormat, codePage, evidence, multiByte, tally);
            if (tally)
                tally->clean = evidence.malformed() == 0 && evidence.badBeyondAscii() == 0;
            if (candidate.readFormat == ReadFormat::Utf8) {
                utf8MultiByte = multiByte;
                utf8Bad = evidence.badBeyondAscii();
            }
        }
        candidate.confidence = confidenceOf(candidate, evidence);
        candidate.netEvidence = evidence.evidenceFor() - evidence.evidenceAgainst();
        candidate.malformed = evidence.malformed();
        candidate.firstMalformed = evidence.firstMalformed();
    }
    detection::weighStructure(report.candidates, counts, report.bytesRead, utf8MultiByte, utf8Bad, doubleByte);
    std::stable_sort(report.candidates.begin(), report.candidates.end(),
                     [](const EncodingCandidate& a, const EncodingCandidate& b) {
                         if (a.confidence != b.confidence)
                             return a.confidence > b.confidence;
                         return a.netEvidence > b.netEvidence;
                     });
    for (const EncodingCandidate& c : report.candidates) {
        if (!detection::readAlike(c, report.candidates.front(), counts, bytes)) {
            report.rivalConfidence = c.confidence;
            break;
        }
    }
    return report;
}

} // namespace norvia

#include "document/encoding_detector.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/codepage/codepage.h"
#include "document/encoding_detector_text.h"
#include "document/read_formats.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

using detection::TextEvidence;

/// A range [begin, end) of the stream that the detector reads.
struct Block {
    int64_t begin;
    int64_t end;
};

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
               TextEvidence& evidence)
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
                if (utf8Structure && length > 1 && state == 0)
                    evidence.addStructure(1.0);
            }
        }
        at += length;
    }
}

/// The bytes of the sample counted once for every single-byte code page: how often each
/// value occurs and where first, and how often each pair of neighbours with a byte from 80.
/// Pairs of two bytes below 80 decode to two ASCII characters in the code pages of the set
/// (the Arabic 864's percent sign aside) and weigh nothing.
struct ByteCounts {
    std::array<int64_t, 256> count{};
    std::array<int64_t, 256> first{};
    std::vector<int64_t> pairs = std::vector<int64_t>(256 * 256, 0);
    std::vector<int> pairsSeen;

    ByteCounts(const uint8_t* data, const std::vector<Block>& blocks)
    {
        first.fill(-1);
        for (const Block& block : blocks) {
            for (int64_t i = block.begin; i < block.end; ++i) {
                const uint8_t b = data[i];
                if (count[b]++ == 0)
                    first[b] = i;
                if (i > block.begin && ((data[i - 1] | b) & 0x80)) {
                    const int pair = data[i - 1] << 8 | b;
                    if (pairs[static_cast<std::size_t>(pair)]++ == 0)
                        pairsSeen.push_back(pair);
                }
            }
        }
    }
};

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
        if (malformed[i])
            evidence.addMalformed(counts.first[i], counts.count[i]);
        else
            evidence.addChar(decoded[i], counts.count[i]);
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
    for (EncodingCandidate& candidate : report.candidates) {
        TextEvidence evidence;
        const codepage::CodePage* codePage =
            candidate.readFormat == ReadFormat::Codepage ? codepage::CodePage::get(candidate.codePage) : nullptr;
        if (codePage && !codePage->hasLeadBytes()) {
            readSingleByte(counts, codePage, evidence);
        } else {
            for (const Block& block : blocks)
                readBlock(data, size, block, candidate.readFormat, codePage, evidence);
        }
        const double evidenceFor = evidence.evidenceFor();
        const double total = evidenceFor + evidence.evidenceAgainst();
        candidate.confidence = total > 0 ? static_cast<int>(std::lround(evidenceFor / total * 100)) : 0;
        candidate.netEvidence = evidenceFor - evidence.evidenceAgainst();
        candidate.malformed = evidence.malformed();
        candidate.firstMalformed = evidence.firstMalformed();
    }
    std::stable_sort(report.candidates.begin(), report.candidates.end(),
                     [](const EncodingCandidate& a, const EncodingCandidate& b) {
                         if (a.confidence != b.confidence)
                             return a.confidence > b.confidence;
                         return a.netEvidence > b.netEvidence;
                     });
    return report;
}

} // namespace norvia

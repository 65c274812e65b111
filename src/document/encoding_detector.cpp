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

/// The valid multi-byte sequences of a UTF-8 reading: those of characters that text holds,
/// and those of characters that text seldom holds, which the two bytes of a double-byte
/// code page character often make by chance.
struct MultiByteCount {
    int64_t common = 0;
    int64_t seldom = 0;
};

/// Latin Extended-B, the phonetic letters, modifier letters and combining marks, the Cyrillic
/// letters of old texts and of minority languages, Arabic-Indic digits.
bool isSeldomWritten(uint32_t c)
{
    return (c >= 0x0180 && c <= 0x036F) || (c >= 0x0460 && c <= 0x052F) || (c >= 0x0660 && c <= 0x0669);
}

/// Reads one block in a format that cuts characters of more than one byte, character by
/// character with the document's cutting rule. A character that starts in the block is read
/// whole, also where it runs past the block's end.
void readBlock(const uint8_t* data, int64_t size, Block block, ReadFormat format, const codepage::CodePage* codePage,
               TextEvidence& evidence, MultiByteCount& multiByte)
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
                if (utf8Structure && length > 1 && state == 0) {
                    evidence.addStructure(1.0);
                    ++(isSeldomWritten(codePoint) ? multiByte.seldom : multiByte.common);
                }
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
    /// Zero bytes by their offset modulo 4 (every block starts on a multiple of 4).
    std::array<int64_t, 4> zeros{};
    /// How often each byte from 80 stands between two ASCII bytes that leave it outside a word
    /// (TextEvidence::isAsciiBeside()).
    std::array<int64_t, 256> besideAscii{};
    /// Runs of bytes from 80 that nothing below 80 interrupts, and those of odd length.
    int64_t highRuns = 0;
    int64_t oddHighRuns = 0;

    ByteCounts(const uint8_t* data, const std::vector<Block>& blocks)
    {
        first.fill(-1);
        for (const Block& block : blocks) {
            int64_t run = 0;
            for (int64_t i = block.begin; i < block.end; ++i) {
                const uint8_t b = data[i];
                if (b >= 0x80) {
                    ++run;
                } else if (run > 0) {
                    ++highRuns;
                    oddHighRuns += run & 1;
                    run = 0;
                }
                if (count[b]++ == 0)
                    first[b] = i;
                zeros[static_cast<std::size_t>(i & 3)] += b == 0;
                if (i > block.begin && ((data[i - 1] | b) & 0x80)) {
                    const int pair = data[i - 1] << 8 | b;
                    if (pairs[static_cast<std::size_t>(pair)]++ == 0)
                        pairsSeen.push_back(pair);
                    if (b >= 0x80 && i + 1 < block.end && TextEvidence::isAsciiBeside(data[i - 1], data[i + 1]))
                        ++besideAscii[b];
                }
            }
            if (run > 0) {
                ++highRuns;
                oddHighRuns += run & 1;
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

/// UTF-8 and the Windows code pages, which text files are written in today.
bool isCommonCodePage(const EncodingCandidate& c)
{
    if (c.readFormat != ReadFormat::Codepage)
        return true;
    switch (c.codePage) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950: return true;
    default: return c.codePage >= 1250 && c.codePage <= 1258;
    }
}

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
        total = evidenceFor + against + kDoubt * (isCommonCodePage(candidate) ? 1 : kRareCodePageDoubt);
    }
    return total > 0 ? static_cast<int>(std::lround(evidenceFor / total * 100)) : 0;
}

/// Below this many bytes a code page, UTF-16 or UTF-32 reading is never sure.
constexpr int64_t kFewestBytes = 16;

/// The confidence that a reading the structure of the stream speaks against keeps at most.
constexpr int kImplausibleConfidence = 30;

/// Whether the stream could be text in units of `unitBytes` (2 or 4) in the byte order whose
/// high bytes sit at the offsets `highOffsets` (a bit per offset modulo 4): text without a
/// signature in such units has many zero high bytes, and far fewer zero low bytes, while a
/// handful of bytes proves nothing.
bool plausibleWideUnits(const ByteCounts& counts, int64_t bytesRead, int unitBytes, unsigned highOffsets)
{
    if (bytesRead < kFewestBytes)
        return false;
    int64_t high = 0;
    int64_t low = 0;
    for (std::size_t at = 0; at < 4; ++at)
        (highOffsets & (1u << at) ? high : low) += counts.zeros[at];
    const int64_t units = bytesRead / unitBytes;
    if (unitBytes == 4)
        return high >= units; // the top byte of every unit and most second bytes are zero
    return high >= 6 && high * 64 >= units && high >= 4 * low;
}

/// How sure a UTF-8 reading without malformed units is, by its valid multi-byte sequences
/// (0: the sequences say nothing). Each is very unlikely by chance in text of a code page;
/// three of any characters are already unlikely, below three only those of common characters
/// count. Sequences of controls or unassigned characters are no evidence.
int utf8StructureConfidence(const MultiByteCount& sequences, int64_t bad)
{
    const int64_t total = sequences.common + sequences.seldom;
    const int64_t counted = total >= 3 ? total : sequences.common;
    if (counted == 0 || bad * 4 >= total)
        return 0;
    const double chance = std::pow(0.1, static_cast<double>(std::min<int64_t>(counted, 3)));
    return static_cast<int>(std::lround(100 * (1 - chance)));
}

/// What the structure of the stream says, beyond the characters each reading makes of it:
/// - a stream that UTF-8 reads without malformed units, with valid multi-byte sequences, is
///   UTF-8 with the probability of utf8StructureConfidence(), and every reading that decodes
///   it otherwise shares the rest;
/// - UTF-16 and UTF-32 without a signature need the zero bytes of their units
///   (plausibleWideUnits());
/// - a few bytes make sense in many code pages;
/// - bytes from 80 that always come in runs of even length are the characters of a
///   double-byte code page: text of a single-byte code page has words of odd length as often
///   as of even length, so each run halves the chance of a single-byte reading.
void weighStructure(std::vector<EncodingCandidate>& candidates, const ByteCounts& counts, int64_t bytesRead,
                    const MultiByteCount& utf8Sequences, int64_t utf8Bad)
{
    const auto cap = [](EncodingCandidate& c, int confidence) { c.confidence = std::min(c.confidence, confidence); };
    int utf8Confidence = 0;
    for (EncodingCandidate& c : candidates) {
        switch (c.readFormat) {
        case ReadFormat::Utf8:
            if (c.malformed == 0)
                utf8Confidence = utf8StructureConfidence(utf8Sequences, utf8Bad);
            c.confidence = std::max(c.confidence, utf8Confidence);
            break;
        case ReadFormat::Utf16:
        case ReadFormat::Utf16BE:
            if (!plausibleWideUnits(counts, bytesRead, 2, c.readFormat == ReadFormat::Utf16 ? 0b1010u : 0b0101u))
                cap(c, kImplausibleConfidence);
            break;
        case ReadFormat::Utf32:
        case ReadFormat::Utf32BE:
            if (!plausibleWideUnits(counts, bytesRead, 4, c.readFormat == ReadFormat::Utf32 ? 0b1000u : 0b0001u))
                cap(c, kImplausibleConfidence);
            break;
        case ReadFormat::Codepage: {
            if (bytesRead < kFewestBytes)
                cap(c, kImplausibleConfidence);
            const codepage::CodePage* codePage = codepage::CodePage::get(c.codePage);
            if (counts.highRuns >= 2 && counts.oddHighRuns == 0 && codePage && !codePage->hasLeadBytes())
                cap(c, static_cast<int>(std::lround(100 * std::pow(0.5, static_cast<double>(std::min<int64_t>(counts.highRuns, 16))))));
            break;
        }
        default: break;
        }
    }
    if (utf8Confidence == 0)
        return;
    for (EncodingCandidate& c : candidates) {
        // Source Code reads the stream as UTF-8 does outside literals, and worse inside them.
        if (c.readFormat == ReadFormat::SourceCode)
            cap(c, utf8Confidence);
        else if (c.readFormat != ReadFormat::Utf8)
            cap(c, 100 - utf8Confidence);
    }
}

/// How much of the stream two double-byte readings are compared on.
constexpr std::size_t kAlikeHeadBytes = 64 << 10;

/// Whether two code pages decode `bytes` to the same characters.
bool decodeAlike(std::string_view bytes, const codepage::CodePage* first, const codepage::CodePage* second)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    for (; at < size;) {
        uint8_t quote = 0;
        uint8_t state = 0;
        const int length = cutCharacter(ReadFormat::Codepage, first, data + at, size - at, quote, state);
        if (cutCharacter(ReadFormat::Codepage, second, data + at, size - at, quote, state) != length)
            return false;
        const auto n = static_cast<std::size_t>(length);
        if (decodeChar(ReadFormat::Codepage, data + at, n, 0, first) !=
                decodeChar(ReadFormat::Codepage, data + at, n, 0, second) ||
            isMalformedChar(ReadFormat::Codepage, data + at, n, 0, first) !=
                isMalformedChar(ReadFormat::Codepage, data + at, n, 0, second))
            return false;
        at += n;
    }
    return true;
}

/// Whether two candidates read the stream as the same characters, as far as the detector
/// tells cheaply: the same reading; two readings that take ASCII as ASCII, for a stream
/// without a byte from 80; two single-byte code pages that decode every byte from 80 of the
/// stream alike; two code pages one of which has lead bytes that decode `head` (the start
/// of the stream) alike. UTF-8 and Source Code differ only inside literals and count as
/// alike.
bool readAlike(const EncodingCandidate& a, const EncodingCandidate& b, const ByteCounts& counts, std::string_view head)
{
    if (a.readFormat == b.readFormat && a.codePage == b.codePage)
        return true;
    const auto utf8Like = [](ReadFormat f) { return f == ReadFormat::Utf8 || f == ReadFormat::SourceCode; };
    if (utf8Like(a.readFormat) && utf8Like(b.readFormat))
        return true;
    const auto readsAscii = [&](ReadFormat f) { return f == ReadFormat::Codepage || utf8Like(f); };
    bool high = false;
    for (int byte = 0x80; byte < 0x100 && !high; ++byte)
        high = counts.count[static_cast<std::size_t>(byte)] > 0;
    if (!high)
        return readsAscii(a.readFormat) && readsAscii(b.readFormat);
    if (a.readFormat != ReadFormat::Codepage || b.readFormat != ReadFormat::Codepage)
        return false;
    const codepage::CodePage* first = codepage::CodePage::get(a.codePage);
    const codepage::CodePage* second = codepage::CodePage::get(b.codePage);
    if (!first || !second)
        return false;
    if (first->hasLeadBytes() || second->hasLeadBytes())
        return decodeAlike(head, first, second);
    for (int byte = 0x80; byte < 0x100; ++byte) {
        if (counts.count[static_cast<std::size_t>(byte)] == 0)
            continue;
        const auto value = static_cast<uint8_t>(byte);
        if (isMalformedChar(ReadFormat::Codepage, &value, 1, 0, first) !=
                isMalformedChar(ReadFormat::Codepage, &value, 1, 0, second) ||
            decodeChar(ReadFormat::Codepage, &value, 1, 0, first) != decodeChar(ReadFormat::Codepage, &value, 1, 0, second))
            return false;
    }
    return true;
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
    for (EncodingCandidate& candidate : report.candidates) {
        TextEvidence evidence;
        const codepage::CodePage* codePage =
            candidate.readFormat == ReadFormat::Codepage ? codepage::CodePage::get(candidate.codePage) : nullptr;
        if (codePage && codePage->hasLeadBytes())
            evidence.takeBoxDrawingAsText();
        if (codePage && !codePage->hasLeadBytes()) {
            readSingleByte(counts, codePage, evidence);
        } else {
            MultiByteCount multiByte;
            for (const Block& block : blocks)
                readBlock(data, size, block, candidate.readFormat, codePage, evidence, multiByte);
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
    weighStructure(report.candidates, counts, report.bytesRead, utf8MultiByte, utf8Bad);
    std::stable_sort(report.candidates.begin(), report.candidates.end(),
                     [](const EncodingCandidate& a, const EncodingCandidate& b) {
                         if (a.confidence != b.confidence)
                             return a.confidence > b.confidence;
                         return a.netEvidence > b.netEvidence;
                     });
    for (const EncodingCandidate& c : report.candidates) {
        if (!readAlike(c, report.candidates.front(), counts, bytes.substr(0, kAlikeHeadBytes))) {
            report.rivalConfidence = c.confidence;
            break;
        }
    }
    return report;
}

} // namespace norvia

#include "document/encoding_detector_structure.h"

#include <algorithm>
#include <cmath>

#include "document/codepage/codepage.h"
#include "document/encoding_detector_text.h"
#include "document/read_formats.h"

namespace norvia::detection {

ByteCounts::ByteCounts(const uint8_t* data, const std::vector<Block>& blocks)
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

void DoubleByteTally::add(uint32_t codePoint, int length)
{
    constexpr uint64_t kPrime = 1099511628211ull;
    // What a sign beside a letter weighs: what it counted for, and as much against.
    constexpr double kSignBesideLetterBits = -4.0;
    const auto isAsciiLetter = [](uint32_t c) { return c < 0x80 && (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    digest = (digest ^ codePoint) * kPrime;
    const bool twoBytes = length == 2;
    const bool sign = twoBytes && isCjkTextSign(codePoint);
    if (twoBytes) {
        bits += doubleByteBits(codePoint);
        ++characters;
    }
    if ((sign && isAsciiLetter(previous_)) || (previousSign_ && isAsciiLetter(codePoint)))
        bits += kSignBesideLetterBits;
    if (pendingQuote_ && !isAsciiLetter(codePoint))
        ++closingQuotes_;
    pendingQuote_ = false;
    if (twoBytes && (codePoint == 0x2018 || codePoint == 0x201C))
        ++openingQuotes_;
    else if (twoBytes && codePoint == 0x2019 && isAsciiLetter(previous_))
        pendingQuote_ = true;
    else if (twoBytes && (codePoint == 0x2019 || codePoint == 0x201D))
        ++closingQuotes_;
    previous_ = codePoint;
    previousSign_ = sign;
}

double DoubleByteTally::weight() const
{
    // A closing quote without an opening one takes back what it counted for, and a bit more.
    constexpr double kLoneClosingQuoteBits = -3.0;
    return bits + (openingQuotes_ == 0 ? kLoneClosingQuoteBits * static_cast<double>(closingQuotes_) : 0);
}

std::vector<int> doubleByteConfidences(const std::vector<DoubleByteTally>& tallies, const std::vector<bool>& common)
{
    // A code page that files are seldom written in today is a quarter as likely.
    constexpr double kSeldomBits = -2.0;
    // A single-byte reading makes two letters of a pair; that they are unlikely takes a few
    // pairs to tell.
    constexpr double kSingleByteBits = 1.0;
    std::vector<int> confidences(tallies.size(), 0);
    std::vector<double> bits(tallies.size(), 0);
    std::vector<bool> plausible(tallies.size(), false);
    double top = 0;
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        const DoubleByteTally& t = tallies[i];
        bits[i] = t.weight() + (common[i] ? 0 : kSeldomBits);
        plausible[i] = t.clean && t.characters > 0 && bits[i] > 0;
        if (plausible[i])
            top = std::max(top, bits[i]);
    }
    // Every reading that decodes the stream otherwise counts once; the single-byte readings
    // count as one of kSingleByteBits. Scaled by the top so that long streams stay in range.
    double sum = std::exp2(kSingleByteBits - top);
    std::vector<uint64_t> counted;
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        if (!plausible[i] || std::find(counted.begin(), counted.end(), tallies[i].digest) != counted.end())
            continue;
        counted.push_back(tallies[i].digest);
        double best = bits[i];
        for (std::size_t j = i + 1; j < tallies.size(); ++j)
            if (plausible[j] && tallies[j].digest == tallies[i].digest)
                best = std::max(best, bits[j]);
        sum += std::exp2(best - top);
    }
    for (std::size_t i = 0; i < tallies.size(); ++i)
        if (plausible[i])
            confidences[i] = static_cast<int>(std::lround(100 * std::exp2(bits[i] - top) / sum));
    return confidences;
}

bool isSeldomWritten(uint32_t c)
{
    return (c >= 0x0180 && c <= 0x036F) || (c >= 0x0460 && c <= 0x052F) || (c >= 0x0660 && c <= 0x0669);
}

namespace {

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

/// Raises each double-byte reading to its doubleByteConfidences(), unless another double-byte
/// reading that decodes the stream otherwise is sure of it by its text, and surer, and finds more
/// in its characters of two bytes (dense text, which the whole text tells apart better than the
/// signs do, in a reading with a few malformed units); the surest reading raised leaves
/// only the rest to the code pages that decode the stream otherwise.
void weighDoubleByte(std::vector<EncodingCandidate>& candidates, const std::vector<DoubleByteTally>& doubleByte)
{
    constexpr int kSureByText = 80;
    std::vector<bool> common;
    std::vector<int> textConfidence;
    for (const EncodingCandidate& c : candidates) {
        common.push_back(isCommonCodePage(c));
        textConfidence.push_back(c.confidence);
    }
    std::vector<int> floor = doubleByteConfidences(doubleByte, common);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t j = 0; j < candidates.size() && floor[i] > 0; ++j)
            if (doubleByte[j].characters > 0 && doubleByte[j].digest != doubleByte[i].digest &&
                doubleByte[j].weight() > doubleByte[i].weight() &&
                textConfidence[j] > std::max(textConfidence[i], kSureByText))
                floor[i] = 0;
    const std::size_t surest = static_cast<std::size_t>(std::max_element(floor.begin(), floor.end()) - floor.begin());
    if (surest == floor.size() || floor[surest] == 0)
        return;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        EncodingCandidate& c = candidates[i];
        c.confidence = std::max(c.confidence, floor[i]);
        if (c.readFormat == ReadFormat::Codepage && doubleByte[i].digest != doubleByte[surest].digest)
            c.confidence = std::min(c.confidence, 100 - floor[surest]);
    }
}

} // namespace

void weighStructure(std::vector<EncodingCandidate>& candidates, const ByteCounts& counts, int64_t bytesRead,
                    const MultiByteCount& utf8Sequences, int64_t utf8Bad, const std::vector<DoubleByteTally>& doubleByte)
{
    const auto cap = [](EncodingCandidate& c, int confidence) { c.confidence = std::min(c.confidence, confidence); };
    weighDoubleByte(candidates, doubleByte);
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
            if (counts.highRuns >= 1 && counts.oddHighRuns == 0 && codePage && !codePage->hasLeadBytes())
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

bool readAlike(const EncodingCandidate& a, const EncodingCandidate& b, const ByteCounts& counts, std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, kAlikeHeadBytes);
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

} // namespace norvia::detection

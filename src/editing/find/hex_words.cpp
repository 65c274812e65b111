/*
 * Turns typed hex text into 32-bit words and numbers, writes them back as text, and counts the
 * characters a word pattern spans. Number reading goes through one scanner, which saturates at a
 * limit its caller picks; the callers then apply the sign in their own ways. Pattern parsing tries
 * a piece as a wildcard word before reading it as a plain number, and plain words are written as a
 * pattern without masks. No function keeps state or reports bad input: unreadable text gives 0 or
 * the digits read so far.
 */
#include "editing/find/hex_words.h"

#include <limits>

#include "document/hex_text.h"
#include "document/read_formats.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

bool isWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

/// The magnitude read after white space, sign and prefix, saturated at `limit`, and whether
/// a minus sign stood before it.
struct Magnitude {
    uint64_t value = 0;
    bool negative = false;
    bool overflow = false;
};

Magnitude readMagnitude(std::u16string_view text, int base, uint64_t limit)
{
    Magnitude m;
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        m.negative = text[i++] == u'-';
    // The prefix is skipped only when a hex digit follows it; otherwise the 0 is read as the
    // number and the x ends it.
    if (base == 16 && i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') && hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    for (; i < text.size(); ++i) {
        const int d = hexDigitValue(text[i]);
        if (d < 0 || d >= base)
            break;
        // Cannot wrap: `value` never exceeds `limit`, at most 32 bits here, so one more digit fits
        // in 64 bits.
        m.value = m.value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Scanning goes on after saturation, but a further digit only exceeds the limit again, so
        // the result stays there.
        if (m.value > limit) {
            m.value = limit;
            m.overflow = true;
        }
    }
    return m;
}

} // namespace

uint32_t readHexWord(std::u16string_view text)
{
    const Magnitude m = readMagnitude(text, 16, 0xFFFFFFFFu);
    // Tested before the sign, so -100000000 gives FFFFFFFF, while -FFFFFFFF is still in range and
    // wraps to 1.
    if (m.overflow)
        return 0xFFFFFFFFu;
    const auto value = static_cast<uint32_t>(m.value);
    return m.negative ? 0u - value : value;
}

std::vector<uint32_t> parseHexWordText(std::u16string_view text)
{
    std::vector<uint32_t> words;
    std::size_t start = 0;
    // `start` may equal the size, when the last pass finds no piece; `end + 1` then passes the
    // size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (end > start)
            words.push_back(readHexWord(text.substr(start, end - start)));
        start = end + 1;
    }
    return words;
}

namespace {

/// A piece with wildcard digits as its word and mask, or nothing for any other piece.
bool readWildcardWord(std::u16string_view piece, uint32_t& word, uint32_t& mask)
{
    if (piece.empty() || piece.size() > 8 || piece.find(u'?') == std::u16string_view::npos)
        return false;
    word = 0;
    // Starting from all ones makes the digits the piece lacks count as fixed zeros: `4?` ends as
    // word 40 with mask FFFFFFF0.
    mask = 0xFFFFFFFFu;
    for (const char16_t c : piece) {
        word <<= 4;
        mask <<= 4;
        if (c == u'?')
            continue;
        const int d = hexDigitValue(c);
        if (d < 0)
            return false;
        word |= static_cast<uint32_t>(d);
        mask |= 0xF;
    }
    return true;
}

} // namespace

HexPattern parseHexPatternText(std::u16string_view text)
{
    HexPattern pattern;
    bool wildcards = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (end > start) {
            const std::u16string_view piece = text.substr(start, end - start);
            uint32_t word = 0;
            uint32_t mask = 0xFFFFFFFFu;
            if (readWildcardWord(piece, word, mask))
                wildcards = true;
            else
                word = readHexWord(piece);
            pattern.words.push_back(word);
            pattern.masks.push_back(mask);
        }
        start = end + 1;
    }
    // Masks are collected for every word to stay parallel with `words`, then dropped as a whole if
    // no piece had a wildcard.
    if (!wildcards)
        pattern.masks.clear();
    return pattern;
}

std::u16string formatHexPatternText(const std::vector<uint32_t>& words, const std::vector<uint32_t>& masks)
{
    const bool wildcards = masks.size() == words.size();
    auto maskOf = [&](std::size_t k) { return wildcards ? masks[k] : 0xFFFFFFFFu; };
    uint32_t largest = 0;
    for (std::size_t k = 0; k < words.size(); ++k)
        largest = std::max(largest, words[k] | ~maskOf(k));
    const int digits = largest < 0x100 ? 2 : largest < 0x10000 ? 4
                                                               : 8;
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(words.size() * static_cast<std::size_t>(digits + 1));
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (!out.empty())
            out.push_back(u' ');
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            out.push_back((maskOf(k) >> shift & 0xF) == 0xF ? kDigits[(words[k] >> shift) & 0xF] : u'?');
    }
    return out;
}

std::u16string formatHexWordText(const std::vector<uint32_t>& words)
{
    return formatHexPatternText(words, {});
}

int32_t readSignedNumber(std::u16string_view text, bool hex)
{
    // The limit is one above the largest int32_t, so that the magnitude of the smallest one can be
    // told apart; it is returned directly because its positive form does not fit the cast.
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    const Magnitude m = readMagnitude(text, hex ? 16 : 10, kMax + 1);
    if (m.negative)
        return m.value > kMax ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(m.value);
    return m.value > kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(m.value);
}

std::u16string formatNumberText(int32_t number, bool hex)
{
    std::u16string out;
    if (hex) {
        static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        // Unsigned, so the shift brings in zeros and the loop ends for negative numbers too; the
        // do-while writes 0 as one digit.
        auto v = static_cast<uint32_t>(number);
        do {
            out.insert(out.begin(), kDigits[v & 0xF]);
            v >>= 4;
        } while (v != 0);
        return out;
    }
    const std::string decimal = std::to_string(number);
    return std::u16string(decimal.begin(), decimal.end());
}

int hexPatternLength(const std::vector<uint32_t>& words, EditFormat editFormat)
{
    const std::size_t n = words.size();
    int count = 0;
    // Each pass takes one word plus those joined to it and counts one character: in UTF-16, D83D
    // DE00 0041 counts 2.
    for (std::size_t i = 0; i < n; ++count) {
        const uint32_t w = words[i++];
        if (editFormat == EditFormat::Utf8) {
            int want = utf8ContinuationCount(static_cast<uint8_t>(w));
            // Stops early at the pattern's end or at a word that is no continuation byte, so a
            // cut-off sequence still counts as one character.
            while (want-- > 0 && i < n && (words[i] & 0xC0) == 0x80)
                ++i;
        } else if (editFormat != EditFormat::Utf32 && editFormat != EditFormat::Binary) {
            if (isHighSurrogate(w) && i < n && isLowSurrogate(words[i]))
                ++i;
        }
    }
    return count;
}

} // namespace norvia

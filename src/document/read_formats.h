#pragma once

// The rules of the read formats as pure functions on bytes: signature detection, the length
// of one character, decoding one character and encoding one code point. The document and
// the conversion call these; nothing here keeps state.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "document/formats.h"

namespace norvia {

namespace codepage {
class CodePage;
}

/// The effective read format that Automatic picks for a stream starting with `p`
/// (`size` bytes): a format id 1063..1067, or ReadFormat::Codepage when nothing matches.
ReadFormat detectSignature(const uint8_t* p, std::size_t size);
/// The most bytes detectSignature() looks at.
constexpr std::size_t kSignatureBytes = 4;

/// Largest number of continuation bytes each UTF-8 lead byte announces (0 for 00-7F, 80-BF,
/// FE, FF).
inline constexpr std::array<uint8_t, 256> kUtf8Continuations = [] {
    std::array<uint8_t, 256> table{};
    for (int lead = 0xC0; lead < 0xFE; ++lead)
        table[static_cast<std::size_t>(lead)] = lead < 0xE0 ? 1 : lead < 0xF0 ? 2
                                                              : lead < 0xF8   ? 3
                                                              : lead < 0xFC   ? 4
                                                                              : 5;
    return table;
}();

inline int utf8ContinuationCount(uint8_t lead) { return kUtf8Continuations[lead]; }

/// Length of the UTF-8 character starting at p[0]: the lead byte and the continuation bytes
/// (80-BF) that follow, up to the number the lead announces. `remaining` >= 1.
inline int utf8CharLength(const uint8_t* p, std::size_t remaining)
{
    if (p[0] < 0x80)
        return 1;
    const int want = utf8ContinuationCount(p[0]);
    int len = 1;
    while (len <= want && static_cast<std::size_t>(len) < remaining && (p[len] & 0xC0) == 0x80)
        ++len;
    return len;
}

constexpr bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool isSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
/// The high and the low surrogate of a supplementary code point (U+10000..U+10FFFF).
constexpr uint32_t highSurrogateOf(uint32_t codePoint) { return 0xD800 | ((codePoint - 0x10000) >> 10); }
constexpr uint32_t lowSurrogateOf(uint32_t codePoint) { return 0xDC00 | (codePoint & 0x3FF); }
/// The supplementary code point of a high and a low surrogate.
constexpr uint32_t combineSurrogates(uint32_t high, uint32_t low)
{
    return 0x10000 + ((high & 0x3FF) << 10) + (low & 0x3FF);
}

/// The number of UTF-16 units appendUtf16Units() writes for a code point.
constexpr int utf16UnitCount(uint32_t codePoint) { return codePoint >= 0x10000 && codePoint <= 0x10FFFF ? 2 : 1; }

/// Appends a code point as UTF-16 units: a surrogate pair above U+FFFF, U+FFFD above
/// U+10FFFF. Returns the number of units appended.
inline int appendUtf16Units(uint32_t codePoint, std::u16string& out)
{
    if (utf16UnitCount(codePoint) == 1) {
        out.push_back(codePoint <= 0xFFFF ? static_cast<char16_t>(codePoint) : u'\uFFFD');
        return 1;
    }
    out.push_back(static_cast<char16_t>(highSurrogateOf(codePoint)));
    out.push_back(static_cast<char16_t>(lowSurrogateOf(codePoint)));
    return 2;
}

/// Length of the UTF-16 character at p (2, 4 for a surrogate pair, 1 for a last odd byte).
inline int utf16CharLength(const uint8_t* p, std::size_t remaining, bool bigEndian)
{
    if (remaining < 2)
        return 1;
    if (remaining >= 4) {
        const uint8_t high1 = bigEndian ? p[0] : p[1];
        const uint8_t high2 = bigEndian ? p[2] : p[3];
        if (high1 >= 0xD8 && high1 <= 0xDB && high2 >= 0xDC && high2 <= 0xDF)
            return 4;
    }
    return 2;
}

/// Length of a Source Code escape sequence starting with the backslash at p[0].
int escapeLength(const uint8_t* p, std::size_t remaining);

/// Value of the escape sequence p[0..length) (p[0] is the backslash).
uint32_t escapeValue(const uint8_t* p, std::size_t length);

/// The cutting rule of Source Code: UTF-8 outside a string literal; inside one (`quote` the
/// byte that opened it) every byte is a character but an escape sequence and the closing
/// quote. Returns the length of the character at p (`remaining` >= 1), sets `state` to its
/// quote state (0 for the quotes themselves) and carries `quote` past it.
inline int cutSourceCodeChar(const uint8_t* p, std::size_t remaining, uint8_t& quote, uint8_t& state)
{
    const uint8_t b = p[0];
    state = 0;
    if (quote == 0) {
        if (b == '"' || b == '\'') {
            quote = b;
            return 1;
        }
        return utf8CharLength(p, remaining);
    }
    if (b == quote) {
        quote = 0;
        return 1;
    }
    state = quote;
    return b == '\\' ? escapeLength(p, remaining) : 1;
}

/// Whether any of the eight bytes of `word` is `byte`.
inline bool wordHoldsByte(uint64_t word, uint8_t byte)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const uint64_t x = word ^ (kOnes * byte);
    return ((x - kOnes) & ~x & kHighs) != 0;
}

/// How many of the `n` bytes at p, from the first, are characters of one byte each that
/// neither open, close nor escape anything in the literal state `quote`: outside a literal
/// bytes below 80 but the quotes, inside one any byte but its quote and the backslash. Each
/// such character's state is `quote`.
inline std::size_t sourceCodePlainRun(const uint8_t* p, std::size_t n, uint8_t quote)
{
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        uint64_t word;
        std::memcpy(&word, p + k, 8);
        const bool stop = quote == 0 ? (word & kHighs) != 0 || wordHoldsByte(word, '"') || wordHoldsByte(word, '\'')
                                     : wordHoldsByte(word, quote) || wordHoldsByte(word, '\\');
        if (stop)
            break;
    }
    for (; k < n; ++k) {
        const uint8_t b = p[k];
        if (quote == 0 ? b >= 0x80 || b == '"' || b == '\'' : b == quote || b == '\\')
            break;
    }
    return k;
}

/// How many of the `n` bytes at p come before the first quote (" or '), or n.
inline std::size_t bytesBeforeQuote(const uint8_t* p, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        uint64_t word;
        std::memcpy(&word, p + k, 8);
        if (wordHoldsByte(word, '"') || wordHoldsByte(word, '\''))
            break;
    }
    while (k < n && p[k] != '"' && p[k] != '\'')
        ++k;
    return k;
}

/// The cutting rule of every effective read format, one character at a time: returns the
/// length of the character at p (`remaining` >= 1) and sets `state` to its quote state.
/// `quote` is the Source Code literal open before the character (0: none) and is carried past
/// it; the other formats leave it 0. `codePage` is used by Codepage only (nullptr: one byte
/// per character).
int cutCharacter(ReadFormat effectiveFormat, const codepage::CodePage* codePage, const uint8_t* p, std::size_t remaining,
                 uint8_t& quote, uint8_t& state);

/// The most bytes that cutting one character looks at from its first byte, in any format.
constexpr std::size_t kMaxCutLookahead = 16;

/// Decodes one UTF-8 character (lead bits kept at the full shift when cut short).
uint32_t decodeUtf8(const uint8_t* p, std::size_t length);

/// A character decoded from UTF-8; length 0: not decoded.
struct DecodedUtf8 {
    uint32_t codePoint = 0;
    int length = 0;
};

/// The character at p, which has at least four bytes, when it is one byte or a sequence of
/// two to four bytes that holds every continuation byte its lead announces (what
/// utf8CharLength() and decodeUtf8() give then), decoded without a branch on its length;
/// else length 0.
inline DecodedUtf8 decodeFourBytes(const uint8_t* p)
{
    const uint32_t word = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    const uint32_t announced = kUtf8Continuations[p[0]];
    // Bytes 1..3 that are continuation bytes become zero bytes, under a stop byte above them.
    const uint32_t marks = ((word ^ 0x80808080u) & 0xC0C0C0C0u) >> 8 | 0xFF000000u;
    const auto run = static_cast<uint32_t>(std::countr_zero(marks)) >> 3;
    if (announced > 3 || announced > run)
        return {};
    static constexpr uint32_t kLeadBits[5] = {0, 0xFF, 0x1F, 0x0F, 0x07};
    const uint32_t length = announced + 1;
    const uint32_t all = (p[0] & kLeadBits[length]) << 18 | (word >> 8 & 0x3F) << 12 | (word >> 16 & 0x3F) << 6 | (word >> 24 & 0x3F);
    return {all >> (6 * (4 - length)), static_cast<int>(length)};
}

/// Whether the `length` (>= 1) bytes at p are one well-formed UTF-8 sequence: the length
/// its lead byte announces (at most four bytes), the shortest form of its value, at most
/// U+10FFFF. A surrogate code point in three bytes counts as well formed.
bool isWellFormedUtf8(const uint8_t* p, std::size_t length);

/// Decodes one character of `length` bytes in an effective read format. `quoteState` matters
/// only for Source Code; `codePage` only for Codepage (nullptr: not supported, gives U+FFFD).
uint32_t decodeChar(ReadFormat effectiveFormat, const uint8_t* p, std::size_t length, uint8_t quoteState,
                    const codepage::CodePage* codePage);

/// The number of bytes appendUtf8() writes for a code point.
constexpr int utf8EncodedLength(uint32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800     ? 2
                              : codePoint < 0x10000     ? 3
                              : codePoint < 0x200000    ? 4
                              : codePoint < 0x4000000   ? 5
                              : codePoint < 0x80000000u ? 6
                                                        : 3;
}

/// Appends one code point in UTF-8 (1 to 6 bytes; values with the top bit set as EF BF BD).
void appendUtf8(uint32_t codePoint, std::string& out);

/// Appends one code point in UTF-16 (a surrogate pair above U+FFFF, U+FFFD above U+10FFFF).
void appendUtf16(uint32_t codePoint, bool bigEndian, std::string& out);

/// Appends the four bytes of a 32-bit value.
void appendUtf32(uint32_t codePoint, bool bigEndian, std::string& out);

/// Appends a code point as it is written inside a string literal opened by `quote`:
/// the quote and the backslash escaped, controls and 127-255 as \xHH, printable ASCII as itself,
/// up to U+FFFF as \uHHHH, above as \UHHHHHHHH.
void appendEscaped(uint32_t codePoint, uint8_t quote, std::string& out);

/// The bytes of one code point in an effective read format. For Source Code, `quoteState`
/// is the quote state of the character at the write position (0: outside a literal).
void appendEncodedChar(ReadFormat effectiveFormat, uint32_t codePoint, uint8_t quoteState,
                       const codepage::CodePage* codePage, std::string& out);

} // namespace norvia

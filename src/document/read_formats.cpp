/*
 * Works out how the bytes of a stream form characters and turns each character into a code point
 * and back, for each of the read formats. detectSignature() picks a format from the first bytes,
 * cutCharacter() tells how many bytes the next character takes, decodeChar() reads exactly those
 * bytes, and appendEncodedChar() goes the other way. Nothing is kept between calls: the quote of
 * an open literal is the one piece of context, and the caller carries it. Decoding relies on the
 * cut, so a length must come from the same format and quote state.
 */
#include "document/read_formats.h"

#include <algorithm>

#include "document/codepage/codepage.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

bool isOctalDigit(uint8_t c) { return c >= '0' && c <= '7'; }

int hexDigitValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// How many hex digits an escape letter takes at most (0: not a hex escape).
int maxHexDigits(uint8_t letter)
{
    switch (letter) {
    case 'x': return 2;
    case 'u': return 4;
    case 'U': return 8;
    default: return 0;
    }
}

const char kHexDigits[] = "0123456789ABCDEF";

// Writes the highest digit first and pads with zeros: E9 with 2 digits takes shifts 4 and 0 and
// gives "E9". Bits above the asked digits are dropped, so callers pick a width that holds the
// value.
void appendHex(uint32_t value, int digits, std::string& out)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

} // namespace

ReadFormat detectSignature(const uint8_t* p, std::size_t size)
{
    // The tests below read p[0] and p[1] without asking again.
    if (size < 2)
        return ReadFormat::Codepage;
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return ReadFormat::Utf8;
    // FF FE also begins the UTF-32 mark FF FE 00 00, so the two zero bytes decide; without them,
    // or in a stream of under 4 bytes, it is UTF-16.
    if (p[0] == 0xFF && p[1] == 0xFE)
        return (size >= 4 && p[2] == 0 && p[3] == 0) ? ReadFormat::Utf32 : ReadFormat::Utf16;
    if (p[0] == 0xFE && p[1] == 0xFF)
        return ReadFormat::Utf16BE;
    if (size >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
        return ReadFormat::Utf32BE;
    // No byte order mark here: "<?" and "<!" are how XML and HTML files usually begin.
    if (p[0] == '<' && (p[1] == '?' || p[1] == '!'))
        return ReadFormat::Utf8;
    if (p[0] == 'M' && p[1] == 'Z')
        return ReadFormat::Utf16;
    return ReadFormat::Codepage;
}

// Expects p[0] to be the backslash and does not test it. The result counts the backslash and never
// exceeds `remaining`; a backslash at the very end is a character of one byte.
int escapeLength(const uint8_t* p, std::size_t remaining)
{
    if (remaining < 2)
        return 1;
    const uint8_t c = p[1];
    std::size_t len = 2;
    // At most three octal digits belong to the escape: \1234 is cut after 4 bytes, and the 4 is a
    // character of its own.
    if (isOctalDigit(c)) {
        while (len < 4 && len < remaining && isOctalDigit(p[len]))
            ++len;
        return static_cast<int>(len);
    }
    if (const int digits = maxHexDigits(c)) {
        const std::size_t limit = 2 + static_cast<std::size_t>(digits);
        while (len < limit && len < remaining && hexDigitValue(p[len]) >= 0)
            ++len;
    }
    return static_cast<int>(len);
}

// Sets `state` to 0 first, so formats without literals report none; only Source Code passes
// `quote` on, and the others leave it as it was.
int cutCharacter(ReadFormat format, const codepage::CodePage* codePage, const uint8_t* p, std::size_t remaining,
                 uint8_t& quote, uint8_t& state)
{
    state = 0;
    switch (format) {
    case ReadFormat::Codepage:
        return codePage ? codePage->charLength(p, remaining) : 1;
    case ReadFormat::Utf8:
        return utf8CharLength(p, remaining);
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE:
        return utf16CharLength(p, remaining, format == ReadFormat::Utf16BE);
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE:
        // The tail of a stream may be shorter than a unit: 10 bytes are cut as 4, 4 and 2.
        return static_cast<int>(std::min<std::size_t>(remaining, 4));
    case ReadFormat::SourceCode:
        return cutSourceCodeChar(p, remaining, quote, state);
    default:
        return 1;
    }
}

// `length` must be what escapeLength() gave: the digits are not tested again, and a byte that is
// no hex digit would turn the value into all ones.
uint32_t escapeValue(const uint8_t* p, std::size_t length)
{
    if (length < 2)
        return 0x5C;
    const uint8_t c = p[1];
    if (isOctalDigit(c)) {
        uint32_t value = 0;
        for (std::size_t i = 1; i < length; ++i)
            value = value * 8 + (p[i] - '0');
        // Three octal digits can pass a byte: \777 is 511 and becomes 255.
        return value & 0xFF;
    }
    if (maxHexDigits(c)) {
        uint32_t value = 0;
        for (std::size_t i = 2; i < length; ++i)
            value = (value << 4) | static_cast<uint32_t>(hexDigitValue(p[i]));
        return value;
    }
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'e': return 27;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    case 'z': return 0;
    // Any other character stands for itself, which is how an escaped quote or backslash is read.
    default: return c;
    }
}

// Lenient: continuation bytes are not checked, and those cut off at the end count as zero bits. E2
// 82 alone gives 2000 + 80 = 2080 (hex).
uint32_t decodeUtf8(const uint8_t* p, std::size_t length)
{
    const uint8_t lead = p[0];
    const int continuations = utf8ContinuationCount(lead);
    if (continuations == 0)
        return lead;
    static constexpr uint8_t kPayloadMask[6] = {0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    int shift = 6 * continuations;
    uint32_t value = static_cast<uint32_t>(lead & kPayloadMask[continuations]) << shift;
    const std::size_t end = std::min<std::size_t>(length, 1 + static_cast<std::size_t>(continuations));
    for (std::size_t i = 1; i < end; ++i) {
        shift -= 6;
        value |= static_cast<uint32_t>(p[i] & 0x3F) << shift;
    }
    return value;
}

bool isWellFormedUtf8(const uint8_t* p, std::size_t length)
{
    const uint8_t lead = p[0];
    if (lead < 0x80)
        return length == 1;
    const int continuations = utf8ContinuationCount(lead);
    // Stricter than decodeUtf8(): sequences of five and six bytes are refused, and so are
    // incomplete ones. This also keeps the index into kShortest within its four entries.
    if (continuations == 0 || continuations > 3 || length != static_cast<std::size_t>(continuations) + 1)
        return false;
    static constexpr uint32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
    const uint32_t value = decodeUtf8(p, length);
    // A value below the shortest form's range was written with too many bytes, as in C0 80 for 0.
    return value >= kShortest[continuations] && value <= 0x10FFFF;
}

uint32_t decodeChar(ReadFormat effectiveFormat, const uint8_t* p, std::size_t length, uint8_t quoteState,
                    const codepage::CodePage* codePage)
{
    if (length == 0)
        return 0xFFFD;
    switch (effectiveFormat) {
    case ReadFormat::Codepage: {
        if (!codePage)
            return 0xFFFD;
        char16_t units[8];
        const int count = codePage->toUtf16(p, length, units, 8);
        if (count <= 0)
            return 0xFFFD;
        // Only a surrogate pair is joined; of any other result of several units, the first one
        // stands for the character.
        if (count >= 2 && isHighSurrogate(units[0]))
            return combineSurrogates(units[0], units[1]);
        return units[0];
    }
    case ReadFormat::Utf8:
        return decodeUtf8(p, length);
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE: {
        const bool be = effectiveFormat == ReadFormat::Utf16BE;
        // An odd last byte keeps the place it has in a unit: 41 reads as 4100 in big endian and as
        // 41 in little endian.
        if (length == 1)
            return be ? static_cast<uint32_t>(p[0]) << 8 : p[0];
        const uint32_t first = be ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
        if (length < 4)
            return first;
        const uint32_t second = be ? (p[2] << 8 | p[3]) : (p[3] << 8 | p[2]);
        // Four bytes are taken to be a surrogate pair without another test.
        return combineSurrogates(first, second);
    }
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE: {
        const bool be = effectiveFormat == ReadFormat::Utf32BE;
        uint32_t value = 0;
        const std::size_t n = std::min<std::size_t>(length, 4);
        // Missing bytes of a short tail count as zero: 00 01 is 10000 in big endian and 100 in
        // little endian (hex).
        for (std::size_t i = 0; i < n; ++i)
            value |= static_cast<uint32_t>(p[i]) << (be ? 24 - 8 * i : 8 * i);
        return value;
    }
    case ReadFormat::SourceCode:
        // A backslash outside a literal is an ordinary character.
        if (quoteState != 0 && p[0] == '\\')
            return escapeValue(p, length);
        return decodeUtf8(p, length);
    default:
        return 0xFFFD;
    }
}

// Goes on to the five- and six-byte forms, up to 7FFFFFFF, which decodeUtf8() reads back; larger
// values become the bytes of U+FFFD. Example: 20AC gives E2 82 AC.
void appendUtf8(uint32_t cp, std::string& out)
{
    auto put = [&out](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x200000) {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x4000000) {
        put(0xF8 | (cp >> 24));
        put(0x80 | ((cp >> 18) & 0x3F));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x80000000u) {
        put(0xFC | (cp >> 30));
        put(0x80 | ((cp >> 24) & 0x3F));
        put(0x80 | ((cp >> 18) & 0x3F));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xEF);
        put(0xBF);
        put(0xBD);
    }
}

namespace {

void appendUnit16(uint32_t unit, bool bigEndian, std::string& out)
{
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>((unit >> 8) & 0xFF);
    if (bigEndian) {
        out.push_back(hi);
        out.push_back(lo);
    } else {
        out.push_back(lo);
        out.push_back(hi);
    }
}

} // namespace

// A value above FFFF becomes two units, high surrogate first: 1F600 gives D83D DE00. Each unit has
// its own byte order, but the order of the two stays the same.
void appendUtf16(uint32_t cp, bool bigEndian, std::string& out)
{
    if (cp <= 0xFFFF) {
        appendUnit16(cp, bigEndian, out);
    } else if (cp <= 0x10FFFF) {
        appendUnit16(highSurrogateOf(cp), bigEndian, out);
        appendUnit16(lowSurrogateOf(cp), bigEndian, out);
    } else {
        appendUnit16(0xFFFD, bigEndian, out);
    }
}

void appendUtf32(uint32_t cp, bool bigEndian, std::string& out)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out.push_back(static_cast<char>((cp >> shift) & 0xFF));
    }
}

// Only the quote that encloses the literal is escaped; the other kind is written plainly.
void appendEscaped(uint32_t cp, uint8_t quote, std::string& out)
{
    if (cp == quote) {
        out.push_back('\\');
        out.push_back(static_cast<char>(quote));
        return;
    }
    switch (cp) {
    case 8: out += "\\b"; return;
    case 9: out += "\\t"; return;
    case 10: out += "\\n"; return;
    case 12: out += "\\f"; return;
    case 13: out += "\\r"; return;
    case 0x5C: out += "\\\\"; return;
    default: break;
    }
    if (cp >= 32 && cp <= 126) {
        out.push_back(static_cast<char>(cp));
    } else if (cp <= 255) {
        // The hex forms are written at full width so that a digit that follows is not drawn in: 1
        // before "A" gives \x01A, cut as \x01 and A, while \x1A would be one character.
        out += "\\x";
        appendHex(cp, 2, out);
    } else if (cp <= 0xFFFF) {
        out += "\\u";
        appendHex(cp, 4, out);
    } else {
        out += "\\U";
        appendHex(cp, 8, out);
    }
}

// Only appends to `out`. In Source Code `quoteState` must be that of the place written to, since
// it decides between an escape and plain UTF-8.
void appendEncodedChar(ReadFormat effectiveFormat, uint32_t cp, uint8_t quoteState,
                       const codepage::CodePage* codePage, std::string& out)
{
    switch (effectiveFormat) {
    case ReadFormat::Codepage:
        // The table takes a single UTF-16 unit, so code points above FFFF are replaced by FFFD
        // before the lookup. Without tables nothing is appended.
        if (codePage)
            out += codePage->fromUtf16Unit(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
        return;
    case ReadFormat::Utf8:
        appendUtf8(cp, out);
        return;
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE:
        appendUtf16(cp, effectiveFormat == ReadFormat::Utf16BE, out);
        return;
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE:
        appendUtf32(cp, effectiveFormat == ReadFormat::Utf32BE, out);
        return;
    case ReadFormat::SourceCode:
        if (quoteState != 0)
            appendEscaped(cp, quoteState, out);
        else
            appendUtf8(cp, out);
        return;
    // Automatic ends up here and writes nothing, so callers pass the format it was resolved to.
    default:
        return;
    }
}

} // namespace norvia

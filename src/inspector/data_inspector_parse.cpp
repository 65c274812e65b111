// Typed values written back as the bytes of an inspector field.

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "inspector/data_inspector.h"
#include "inspector/inspector_values.h"

namespace norvia {

using namespace inspector;

namespace {

// Turns the text typed for one field into the bytes that hold it. parseInspectorValue() trims the
// text and picks a parser, which checks the form first, then the range, and writes the number in
// the byte order through writeUnsigned(). Results leave through accepted() or refused(), the
// latter with a message key and its arguments. The date helpers take a view by reference and
// consume it from the front, so a caller must check that nothing is left over. UTF-8 input is
// validated by the reading side, through inspectField().
InspectorParse refused(const char* key, std::vector<std::string> args = {})
{
    InspectorParse result;
    result.errorKey = key;
    result.args = std::move(args);
    return result;
}

// Leaves errorKey null, which is what ok() tests.
InspectorParse accepted(std::string bytes)
{
    InspectorParse result;
    result.bytes = std::move(bytes);
    return result;
}

// Strips spaces and tabs only. The result is a view into the caller's text, not a copy.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Returns -1 for anything else. Decimal parsing uses it too and turns down digits of 10 and above
// by comparing with the base.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// A whole number: an optional sign, then decimal digits or 0x and hex digits.
struct WholeNumber {
    bool negative = false;
    uint64_t magnitude = 0;
    bool tooLarge = false; ///< beyond 2^64 - 1 in magnitude
};

std::optional<WholeNumber> parseWhole(std::string_view text)
{
    WholeNumber n;
    // The sign comes before the prefix, so -0x10 is -16.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        n.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Needs a character after the prefix: a bare "0x" stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Tests before multiplying whether magnitude * base + digit would pass 2^64 - 1. The loop
        // goes on after an overflow, with a wrapped magnitude, so that a bad character further on
        // is still reported as not a number; the magnitude means nothing once tooLarge is set.
        if (n.magnitude > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base))
            n.tooLarge = true;
        n.magnitude = n.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return n;
}

/// A whole number in [min, max] of a signed or an unsigned kind, as its 64 bits.
struct IntegerRange {
    bool isSigned;
    int64_t min;
    uint64_t max;
};

IntegerRange rangeOf(int width, bool isSigned)
{
    const int bits = 8 * width;
    if (isSigned) {
        // For one byte this gives 127 and -128. The minimum is built as -max - 1 because the
        // magnitude of the smallest 64-bit value does not fit int64_t.
        const uint64_t max = (uint64_t{1} << (bits - 1)) - 1;
        return {true, -static_cast<int64_t>(max) - 1, max};
    }
    // Shifting a 64-bit one by 64 is undefined, hence the separate case for eight bytes.
    return {false, 0, bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1};
}

/// The value's 64 bits (two's complement for a negative one), or a refusal.
std::optional<uint64_t> parseInRange(std::string_view text, const IntegerRange& range, InspectorParse& error)
{
    // `error` is set only when nullopt is returned.
    const auto n = parseWhole(text);
    if (!n) {
        error = refused("INSPECTOR_ERROR_NUMBER");
        return std::nullopt;
    }
    // For min = -128 this is 127 + 1 = 128.
    const uint64_t negativeLimit = static_cast<uint64_t>(-(range.min + 1)) + 1; // |min| without overflow
    // Minus zero is accepted for unsigned fields too. Hex digits give a magnitude and not a bit
    // pattern: 0xFF is 255, so it is refused for Int8, where -1 has to be typed.
    const bool fits = !n->tooLarge && (n->negative ? (n->magnitude == 0 || (range.isSigned && n->magnitude <= negativeLimit))
                                                   : n->magnitude <= range.max);
    if (!fits) {
        error = refused("INSPECTOR_ERROR_RANGE", {std::to_string(range.min), std::to_string(range.max)});
        return std::nullopt;
    }
    // Unsigned subtraction wraps to the two's complement: -1 becomes 64 one bits, whose low byte
    // FF is the Int8 value.
    return n->negative ? uint64_t{0} - n->magnitude : n->magnitude;
}

InspectorParse parseInteger(std::string_view text, int width, bool isSigned, ByteOrder order)
{
    InspectorParse error;
    const auto value = parseInRange(text, rangeOf(width, isSigned), error);
    return value ? accepted(writeUnsigned(*value, width, order)) : error;
}

/// A number as from_chars reads it into T (a leading '+' allowed): nullopt for text that is
/// not a number, `outOfRange` set for one too large or too small in magnitude for T.
template <typename T>
std::optional<T> parseReal(std::string_view text, bool& outOfRange)
{
    outOfRange = false;
    // from_chars takes a minus but no plus, so one plus is removed here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the text must be used, so "1.5x" is refused. Out of range is let through here because
    // it has a message of its own.
    if (end != text.data() + text.size() || (error != std::errc() && error != std::errc::result_out_of_range))
        return std::nullopt;
    outOfRange = error == std::errc::result_out_of_range;
    // When outOfRange is set, from_chars has left the value at 0, so callers must test the flag
    // before they use the result.
    return value;
}

InspectorParse floatRangeError(InspectorField field)
{
    // The limits are the largest finite values of each format. The same message answers a number
    // too small in magnitude, such as 1e-400 for a double.
    switch (field) {
    case InspectorField::Float16:
        return refused("INSPECTOR_ERROR_RANGE", {"-65504", "65504"});
    case InspectorField::Float32:
        return refused("INSPECTOR_ERROR_RANGE", {"-3.4028235e+38", "3.4028235e+38"});
    default:
        return refused("INSPECTOR_ERROR_RANGE", {"-1.7976931348623157e+308", "1.7976931348623157e+308"});
    }
}

InspectorParse parseFloat(InspectorField field, std::string_view text, ByteOrder order)
{
    bool outOfRange = false;
    if (field == InspectorField::Float32) {
        // Read as a float at once: the shortest text of the largest float lies above it as a
        // double.
        const auto value = parseReal<float>(text, outOfRange);
        if (!value)
            return refused("INSPECTOR_ERROR_FLOAT");
        if (outOfRange)
            return floatRangeError(field);
        uint32_t bits = 0;
        std::memcpy(&bits, &*value, sizeof bits);
        return accepted(writeUnsigned(bits, 4, order));
    }
    const auto value = parseReal<double>(text, outOfRange);
    if (!value)
        return refused("INSPECTOR_ERROR_FLOAT");
    if (outOfRange)
        return floatRangeError(field);
    // The text is read as a double and then narrowed; an empty result from doubleToHalf() is
    // reported as out of range.
    if (field == InspectorField::Float16) {
        const auto half = doubleToHalf(*value);
        if (!half)
            return floatRangeError(field);
        return accepted(writeUnsigned(*half, 2, order));
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &*value, sizeof bits);
    return accepted(writeUnsigned(bits, 8, order));
}

InspectorParse parseBits(std::string_view text)
{
    // Fewer than eight digits fill the low end: "101" is 0x05. With at most eight, the value fits
    // one byte.
    if (text.empty() || text.size() > 8)
        return refused("INSPECTOR_ERROR_BITS");
    unsigned value = 0;
    for (const char c : text) {
        if (c != '0' && c != '1')
            return refused("INSPECTOR_ERROR_BITS");
        value = value << 1 | static_cast<unsigned>(c - '0');
    }
    return accepted(std::string(1, static_cast<char>(value)));
}

InspectorParse parseLeb128(std::string_view text, bool isSigned)
{
    InspectorParse error;
    // Both forms are limited to 64 bits, as in readLeb128(), so the result has at most ten bytes.
    const auto parsed = parseInRange(text, rangeOf(8, isSigned), error);
    if (!parsed)
        return error;
    std::string out;
    uint64_t value = *parsed;
    // Writes the shortest form, lowest seven bits first, with the top bit set on each byte but the
    // last: 300 becomes AC 02. The length depends on the value, so it can differ from that of the
    // number it replaces.
    for (;;) {
        const auto low = static_cast<uint8_t>(value & 0x7F);
        if (isSigned) {
            const auto rest = static_cast<int64_t>(value) >> 7;
            // The signed form may stop only when the rest is pure sign and bit 6 of this byte
            // agrees with it, since the reader extends that bit. 64 is therefore C0 00, as 40
            // alone would read as -64, while -1 is just 7F.
            if ((rest == 0 && !(low & 0x40)) || (rest == -1 && (low & 0x40)))
                return accepted(out + static_cast<char>(low));
            value = static_cast<uint64_t>(rest);
        } else {
            value >>= 7;
            if (value == 0)
                return accepted(out + static_cast<char>(low));
        }
        out += static_cast<char>(low | 0x80);
    }
}

/// The code point at the start of well-formed UTF-8 text, and its length.
std::optional<std::pair<uint32_t, std::size_t>> firstCodePoint(std::string_view text)
{
    // The byte order plays no part in UTF-8. Empty text comes back as a problem row, so text[0]
    // exists below, and the lead byte is known to be valid.
    const auto row = inspectField(InspectorField::Utf8, text, ByteOrder::Little);
    if (row.problemKey)
        return std::nullopt;
    const auto lead = static_cast<uint8_t>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2
                                             : lead < 0xF0   ? 3
                                                             : 4;
    // The row holds only display text, so the bits are gathered again. The mask 0x7F >> length
    // keeps the lead's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    uint32_t c = lead < 0x80 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = c << 6 | (static_cast<uint8_t>(text[i]) & 0x3F);
    return std::make_pair(c, length);
}

/// "U+" and hex digits (anything after a space, such as the character's name, is ignored),
/// or the character itself.
InspectorParse parseCodePoint(InspectorField field, std::string_view text, ByteOrder order)
{
    uint64_t c = 0;
    // A single U is shorter than three characters and so stands for the letter itself.
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        std::string_view digits = text.substr(2);
        digits = digits.substr(0, digits.find_first_of(" \t"));
        // Eight digits at most keep the value within 32 bits.
        if (digits.empty() || digits.size() > 8)
            return refused("INSPECTOR_ERROR_CODE_POINT");
        for (const char d : digits) {
            if (hexDigit(d) < 0)
                return refused("INSPECTOR_ERROR_CODE_POINT");
            c = c << 4 | static_cast<uint64_t>(hexDigit(d));
        }
    } else {
        const auto first = firstCodePoint(text);
        // Exactly one code point is allowed; a letter followed by a combining accent is two and is
        // refused.
        if (!first || first->second != text.size())
            return refused("INSPECTOR_ERROR_CODE_POINT");
        c = first->first;
    }
    // Typed hex can name surrogates or values past 10FFFF, which no encoding below may write. The
    // message shows the value in hex.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%04llX", static_cast<unsigned long long>(c));
        return refused("INSPECTOR_ERROR_NOT_SCALAR", {hex});
    }
    const auto cp = static_cast<uint32_t>(c);
    switch (field) {
    case InspectorField::Utf8: {
        std::string out;
        // Six bits go in each continuation byte and the rest in the lead: 20AC becomes E2 82 AC.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return accepted(out);
    }
    case InspectorField::Utf16:
        if (cp < 0x10000)
            return accepted(writeUnsigned(cp, 2, order));
        // The reverse of readUtf16(): 1F600 less 0x10000 is F600, whose upper bits give D83D and
        // lower ten DE00. The high half is written first in either byte order.
        return accepted(writeUnsigned(0xD800 + ((cp - 0x10000) >> 10), 2, order) +
                        writeUnsigned(0xDC00 + ((cp - 0x10000) & 0x3FF), 2, order));
    default:
        // Utf32 is the one other field that parseInspectorValue() sends here.
        return accepted(writeUnsigned(cp, 4, order));
    }
}

/// Reads `count` decimal digits from the front of `text`.
std::optional<int> takeDigits(std::string_view& text, std::size_t count)
{
    // Takes exactly `count` digits, so a month typed as "2" fails. On failure `text` is left
    // unchanged.
    if (text.size() < count)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return value;
}

bool takeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

bool parseDate(std::string_view& text, CivilTime& t)
{
    const auto year = takeDigits(text, 4);
    if (!year || !takeChar(text, '-'))
        return false;
    const auto month = takeDigits(text, 2);
    if (!month || !takeChar(text, '-'))
        return false;
    const auto day = takeDigits(text, 2);
    // The month is checked before daysInMonth() is called with it. `t` is filled only when the
    // whole date is valid, though `text` may already be partly consumed on failure.
    if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month))
        return false;
    t.year = *year;
    t.month = *month;
    t.day = *day;
    return true;
}

bool parseTime(std::string_view& text, CivilTime& t)
{
    const auto hour = takeDigits(text, 2);
    if (!hour || !takeChar(text, ':'))
        return false;
    const auto minute = takeDigits(text, 2);
    if (!minute || !takeChar(text, ':'))
        return false;
    const auto second = takeDigits(text, 2);
    // A leap second written as 60 is refused.
    if (!second || *hour > 23 || *minute > 59 || *second > 59)
        return false;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
    return true;
}

/// "YYYY-MM-DDTHH:MM:SS" (or a space for the T), a fraction of up to `fractionDigits`
/// digits, an optional Z; `ticks` receives the fraction in units of 10^-fractionDigits s.
bool parseDateTime(std::string_view text, CivilTime& t, int fractionDigits, int64_t& ticks)
{
    if (!parseDate(text, t) || !(takeChar(text, 'T') || takeChar(text, 't') || takeChar(text, ' ')) ||
        !parseTime(text, t))
        return false;
    ticks = 0;
    // With fractionDigits 0 the point is not consumed, and the final check then refuses the text.
    if (fractionDigits > 0 && takeChar(text, '.')) {
        int digits = 0;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < fractionDigits) {
            ticks = ticks * 10 + (text.front() - '0');
            text.remove_prefix(1);
            ++digits;
        }
        if (digits == 0)
            return false;
        // Pads to the full unit: with seven digits, ".5" gives 5 and then 5000000.
        for (; digits < fractionDigits; ++digits)
            ticks *= 10;
    }
    if (!takeChar(text, 'Z'))
        takeChar(text, 'z');
    // Anything left over is refused, including an eighth fraction digit or an offset such as
    // +02:00. The time counts as UTC with or without the Z.
    return text.empty();
}

InspectorParse parseSeconds(InspectorField field, std::string_view text, ByteOrder order)
{
    CivilTime t;
    int64_t fraction = 0;
    if (!parseDateTime(text, t, 0, fraction))
        return refused("INSPECTOR_ERROR_DATE_TIME");
    const int64_t seconds = secondsOf(t);
    if (field == InspectorField::Time32) {
        constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
        // Signed 32-bit seconds run from 1901-12-13T20:45:52Z to 2038-01-19T03:14:07Z. Time64
        // needs no such test, as any four-digit year fits.
        if (seconds < kMin || seconds > kMax)
            return refused("INSPECTOR_ERROR_RANGE", {dateTimeText(civilOf(kMin)) + 'Z', dateTimeText(civilOf(kMax)) + 'Z'});
        // Times before 1970 are negative; the cast keeps their two's complement bits, which
        // readSeconds() gets back as a signed number.
        return accepted(writeUnsigned(static_cast<uint64_t>(seconds), 4, order));
    }
    return accepted(writeUnsigned(static_cast<uint64_t>(seconds), 8, order));
}

InspectorParse parseFileTime(std::string_view text, ByteOrder order)
{
    CivilTime t;
    int64_t fraction = 0;
    if (!parseDateTime(text, t, 7, fraction))
        return refused("INSPECTOR_ERROR_DATE_TIME");
    const int64_t seconds = secondsOf(t) - kFileTimeEpoch;
    // Only the lower end needs a test: four-digit years keep the upper end within the range, and
    // the tick count well inside 64 bits.
    if (seconds < 0)
        return refused("INSPECTOR_ERROR_RANGE", {"1601-01-01T00:00:00Z", "9999-12-31T23:59:59.9999999Z"});
    const auto ticks = static_cast<uint64_t>(seconds) * kTicksPerSecond + static_cast<uint64_t>(fraction);
    return accepted(writeUnsigned(ticks, 8, order));
}

InspectorParse parseDosDate(std::string_view text, ByteOrder order)
{
    CivilTime t;
    if (!parseDate(text, t) || !text.empty())
        return refused("INSPECTOR_ERROR_DATE");
    // Seven bits hold 0 to 127 years after 1980. Without this test a later year would spill out of
    // the 16 bits.
    if (t.year < 1980 || t.year > 2107)
        return refused("INSPECTOR_ERROR_RANGE", {"1980-01-01", "2107-12-31"});
    const auto value = static_cast<uint64_t>((t.year - 1980) << 9 | t.month << 5 | t.day);
    return accepted(writeUnsigned(value, 2, order));
}

InspectorParse parseDosTime(std::string_view text, ByteOrder order)
{
    CivilTime t;
    if (!parseTime(text, t) || !text.empty())
        return refused("INSPECTOR_ERROR_TIME");
    // The field counts two-second steps, so an odd second is refused and not rounded. 13:45:30 is
    // stored as 0x6DAF.
    if (t.second % 2 != 0)
        return refused("INSPECTOR_ERROR_DOS_SECONDS");
    const auto value = static_cast<uint64_t>(t.hour << 11 | t.minute << 5 | t.second / 2);
    return accepted(writeUnsigned(value, 2, order));
}

/// 32 hex digits, with or without the dashes of the usual layout and braces around them.
InspectorParse parseGuid(std::string_view text, ByteOrder order)
{
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
        // Dashes are skipped only at their four places and only in text of 36 characters, so a
        // partly dashed GUID is refused.
        if (text[i] == '-' && dashPlace && text.size() == 36)
            continue;
        if (hexDigit(text[i]) < 0)
            return refused("INSPECTOR_ERROR_GUID");
        digits += text[i];
    }
    // Also catches 36 characters with a hex digit where a dash belongs, which leaves more than 32
    // digits.
    if (digits.size() != 32)
        return refused("INSPECTOR_ERROR_GUID");
    std::string bytes;
    for (std::size_t i = 0; i < 32; i += 2)
        bytes += static_cast<char>(hexDigit(digits[i]) << 4 | hexDigit(digits[i + 1]));
    // The first three groups are numbers in the byte order; the last eight bytes stand as written.
    const std::string_view b = bytes;
    // The digits were gathered in reading order, so each group is read as big-endian and written
    // again in the chosen order: 00112233 becomes 33 22 11 00 for little-endian.
    return accepted(writeUnsigned(readUnsigned(b, 4, ByteOrder::Big), 4, order) +
                    writeUnsigned(readUnsigned(b.substr(4), 2, ByteOrder::Big), 2, order) +
                    writeUnsigned(readUnsigned(b.substr(6), 2, ByteOrder::Big), 2, order) + bytes.substr(8));
}

} // namespace

InspectorParse parseInspectorValue(InspectorField field, std::string_view text, ByteOrder order)
{
    // The parsers do not skip spaces themselves. A space typed as a character is trimmed away and
    // refused as empty text; it has to be entered as U+0020.
    text = trimmed(text);
    switch (field) {
    case InspectorField::Int8:
        return parseInteger(text, 1, true, order);
    case InspectorField::UInt8:
        return parseInteger(text, 1, false, order);
    case InspectorField::Int16:
        return parseInteger(text, 2, true, order);
    case InspectorField::UInt16:
        return parseInteger(text, 2, false, order);
    case InspectorField::Int32:
        return parseInteger(text, 4, true, order);
    case InspectorField::UInt32:
        return parseInteger(text, 4, false, order);
    case InspectorField::Int64:
        return parseInteger(text, 8, true, order);
    case InspectorField::UInt64:
        return parseInteger(text, 8, false, order);
    case InspectorField::Float16:
    case InspectorField::Float32:
    case InspectorField::Float64:
        return parseFloat(field, text, order);
    case InspectorField::Bits:
        return parseBits(text);
    case InspectorField::Sleb128:
        return parseLeb128(text, true);
    case InspectorField::Uleb128:
        return parseLeb128(text, false);
    case InspectorField::Utf8:
    case InspectorField::Utf16:
    case InspectorField::Utf32:
        return parseCodePoint(field, text, order);
    case InspectorField::Time32:
    case InspectorField::Time64:
        return parseSeconds(field, text, order);
    case InspectorField::DosDate:
        return parseDosDate(text, order);
    case InspectorField::DosTime:
        return parseDosTime(text, order);
    case InspectorField::FileTime:
        return parseFileTime(text, order);
    case InspectorField::Guid:
        return parseGuid(text, order);
    }
    // Reached only for a value that is no enumerator.
    return refused("INSPECTOR_ERROR_NUMBER");
}

} // namespace norvia

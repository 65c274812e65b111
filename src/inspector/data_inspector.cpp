// Reading the inspector's fields from the bytes at the offset.

#include "inspector/data_inspector.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "charinfo/char_database.h"
#include "inspector/inspector_values.h"

namespace norvia {

using namespace inspector;

namespace {

// Turns the bytes at one offset into display rows, one per field. inspectBytes() walks kFields and
// calls inspectField(), which checks the width, reads the first bytes as one number in the given
// order and hands that number or the raw bytes to the reader for the field. Every path ends in
// shown() or problem(), so a row carries either a value or a problem key. There is no state beyond
// the constant table, whose entries must stay in the order of the InspectorField enumerators
// because inspectorFieldInfo() indexes it by enum value.
constexpr std::array<InspectorFieldInfo, kInspectorFieldCount> kFields = {{
    {InspectorField::Int8, "int8", "INSPECTOR_INT8"},
    {InspectorField::UInt8, "uint8", "INSPECTOR_UINT8"},
    {InspectorField::Int16, "int16", "INSPECTOR_INT16"},
    {InspectorField::UInt16, "uint16", "INSPECTOR_UINT16"},
    {InspectorField::Int32, "int32", "INSPECTOR_INT32"},
    {InspectorField::UInt32, "uint32", "INSPECTOR_UINT32"},
    {InspectorField::Int64, "int64", "INSPECTOR_INT64"},
    {InspectorField::UInt64, "uint64", "INSPECTOR_UINT64"},
    {InspectorField::Float16, "float16", "INSPECTOR_FLOAT16"},
    {InspectorField::Float32, "float32", "INSPECTOR_FLOAT32"},
    {InspectorField::Float64, "float64", "INSPECTOR_FLOAT64"},
    {InspectorField::Bits, "bits", "INSPECTOR_BITS"},
    {InspectorField::Sleb128, "sleb128", "INSPECTOR_SLEB128"},
    {InspectorField::Uleb128, "uleb128", "INSPECTOR_ULEB128"},
    {InspectorField::Utf8, "utf8", "INSPECTOR_UTF8"},
    {InspectorField::Utf16, "utf16", "INSPECTOR_UTF16"},
    {InspectorField::Utf32, "utf32", "INSPECTOR_UTF32"},
    {InspectorField::Time32, "time32", "INSPECTOR_TIME32"},
    {InspectorField::Time64, "time64", "INSPECTOR_TIME64"},
    {InspectorField::DosDate, "dosdate", "INSPECTOR_DOSDATE"},
    {InspectorField::DosTime, "dostime", "INSPECTOR_DOSTIME"},
    {InspectorField::FileTime, "filetime", "INSPECTOR_FILETIME"},
    {InspectorField::Guid, "guid", "INSPECTOR_GUID"},
}};

// The key is kept as a bare pointer, so it must be a string that outlives the row, such as the
// header's constants.
InspectorRow problem(InspectorField field, const char* key)
{
    return {field, {}, key};
}

InspectorRow shown(InspectorField field, std::string value)
{
    return {field, std::move(value), nullptr};
}

/// The width in bytes of the fields of one fixed size.
int widthOf(InspectorField field)
{
    // inspectField() refuses input shorter than this before any reader runs, so each reader may
    // use that many bytes without a check of its own.
    switch (field) {
    case InspectorField::Int8:
    case InspectorField::UInt8:
    case InspectorField::Bits:
        return 1;
    case InspectorField::Int16:
    case InspectorField::UInt16:
    case InspectorField::Float16:
    case InspectorField::Utf16:
    case InspectorField::DosDate:
    case InspectorField::DosTime:
        return 2;
    case InspectorField::Int32:
    case InspectorField::UInt32:
    case InspectorField::Float32:
    case InspectorField::Utf32:
    case InspectorField::Time32:
        return 4;
    case InspectorField::Int64:
    case InspectorField::UInt64:
    case InspectorField::Float64:
    case InspectorField::Time64:
    case InspectorField::FileTime:
        return 8;
    case InspectorField::Guid:
        return 16;
    default:
        // One byte is the least that Sleb128, Uleb128 and Utf8 need; their readers check for the
        // later bytes themselves, but readUtf8() relies on the first one being there.
        return 1; // the first byte of the variable-length fields
    }
}

// Without a precision, to_chars writes the shortest text that reads back as the same T. T
// therefore matters: a float widened to double first would show the extra digits of the double. 64
// characters are ample for that form, so the error code is not looked at.
template <typename T>
std::string shortest(T value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

/// The fewest digits that read back as the same half, written as a double would be.
std::string halfText(uint16_t half)
{
    const double value = halfToDouble(half);
    // Digits mean nothing for infinities and NaN, so they skip the search below.
    if (std::isnan(value) || std::isinf(value))
        return shortest(value);
    // Tries 1, 2, 3... significant digits until the text converts back to the same half. With
    // rounding to nearest, 0x3555 (0.333251953125) fails at 0.3, 0.33 and 0.333 and is shown as
    // 0.3333. The loop ends at 17 digits at the latest, as that many identify any double.
    for (int digits = 1;; ++digits) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
        double back = 0;
        std::from_chars(text, end, back);
        if (doubleToHalf(back) == half || digits >= 17)
            return shortest(back);
    }
}

// At least four hex digits, more when needed: U+0041, U+1F600. The name follows after a space only
// when the character has a record with a non-empty name; parseCodePoint() ignores that tail when
// the text is typed back.
std::string codePointText(uint32_t codePoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    std::string out = text;
    const int record = FindCharRecord(static_cast<int32_t>(codePoint));
    if (record != kNoRecord && CharRecords[record].name[0] != '\0') {
        // The names are ASCII.
        out += ' ';
        out += CharRecords[record].name;
    }
    return out;
}

// Surrogates D800 to DFFF are code points but not characters of their own, so they are refused
// along with anything above 10FFFF.
bool isScalarValue(uint32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

InspectorRow readLeb128(InspectorField field, std::string_view bytes)
{
    const bool isSigned = field == InspectorField::Sleb128;
    uint64_t value = 0;
    // Seven bits per byte, lowest group first; 64 bits need at most ten bytes. Padded forms are
    // accepted: 80 00 reads as 0.
    for (std::size_t i = 0; i < 10; ++i) {
        if (i >= bytes.size())
            return problem(field, kInspectorTooFewBytes);
        const auto b = static_cast<uint8_t>(bytes[i]);
        const uint64_t bits = b & 0x7F;
        // Nine bytes have filled bits 0 to 62, so the tenth has room for bit 63 alone. Its other
        // bits must be zero, or copies of the sign in the signed form, and it may not announce an
        // eleventh byte.
        if (i == 9) {
            // Bit 63 and, for the signed form, six copies of the sign above it.
            const bool fits = isSigned ? bits == 0 || bits == 0x7F : bits <= 1;
            if (!fits || (b & 0x80))
                return problem(field, kInspectorInvalid);
        }
        value |= bits << (7 * i);
        if (!(b & 0x80)) {
            // Bit 6 of the last byte is the sign, copied into all higher bits: the single byte 7F
            // has shift 7 and becomes all ones, -1. After ten bytes the shift would be 70, which
            // is undefined for 64 bits, and bit 63 is already in place.
            const unsigned shift = 7 * static_cast<unsigned>(i + 1);
            if (isSigned && shift < 64 && (b & 0x40))
                value |= ~uint64_t{0} << shift;
            return shown(field, isSigned ? std::to_string(static_cast<int64_t>(value)) : std::to_string(value));
        }
    }
    return problem(field, kInspectorInvalid);
}

/// The code point of a well-formed UTF-8 sequence at the start of `bytes`.
InspectorRow readUtf8(std::string_view bytes)
{
    const auto field = InspectorField::Utf8;
    const auto lead = static_cast<uint8_t>(bytes[0]);
    int length = 0;
    uint32_t c = 0;
    if (lead < 0x80)
        return shown(field, codePointText(lead));
    // C0 and C1 could only start overlong forms, 80 to BF are continuation bytes, and F5 upwards
    // would pass 10FFFF, so none of them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return problem(field, kInspectorInvalid);
    }
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC. A wrong byte
    // is reported as invalid even if the sequence is also cut short after it, since the bytes are
    // checked in order.
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size())
            return problem(field, kInspectorTooFewBytes);
        const auto b = static_cast<uint8_t>(bytes[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80)
            return problem(field, kInspectorInvalid);
        c = c << 6 | (b & 0x3F);
    }
    // Indexed by sequence length: a smaller result would have fitted a shorter sequence. E0 80 80
    // gives 0 and fails here; F4 90 80 80 gives 0x110000 and fails isScalarValue().
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || !isScalarValue(c))
        return problem(field, kInspectorInvalid);
    return shown(field, codePointText(c));
}

InspectorRow readUtf16(std::string_view bytes, ByteOrder order)
{
    const auto field = InspectorField::Utf16;
    // A low surrogate cannot come first. Only a high surrogate needs the second pair of bytes,
    // which is why widthOf() asks for two and the check for four stands further down.
    const auto first = static_cast<uint32_t>(readUnsigned(bytes, 2, order));
    if (first >= 0xDC00 && first <= 0xDFFF)
        return problem(field, kInspectorInvalid);
    if (first < 0xD800 || first > 0xDBFF)
        return shown(field, codePointText(first));
    if (bytes.size() < 4)
        return problem(field, kInspectorTooFewBytes);
    const auto second = static_cast<uint32_t>(readUnsigned(bytes.substr(2), 2, order));
    if (second < 0xDC00 || second > 0xDFFF)
        return problem(field, kInspectorInvalid);
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The high
    // surrogate comes first in either byte order; only the bytes within a unit swap.
    return shown(field, codePointText(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00)));
}

InspectorRow readSeconds(InspectorField field, int64_t seconds)
{
    // The limits are tested before civilOf(), because a Time64 field can hold any 64-bit value.
    if (seconds < kFirstSecond || seconds > kLastSecond)
        return problem(field, kInspectorInvalid);
    return shown(field, dateTimeText(civilOf(seconds)) + 'Z');
}

InspectorRow readDosDate(uint16_t v)
{
    CivilTime t;
    // Seven bits of years since 1980, four of month, five of day: 0x585D is 44, 2, 29, that is
    // 2024-02-29. A zero word has month 0 and is invalid.
    t.year = 1980 + (v >> 9);
    t.month = v >> 5 & 0x0F;
    t.day = v & 0x1F;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return problem(InspectorField::DosDate, kInspectorInvalid);
    return shown(InspectorField::DosDate, dateText(t));
}

InspectorRow readDosTime(uint16_t v)
{
    CivilTime t;
    t.hour = v >> 11;
    t.minute = v >> 5 & 0x3F;
    // Five bits count two-second steps, so 30 and 31 would mean 60 and 62 seconds and are refused
    // below. 0x6DAF is 13:45:30.
    t.second = (v & 0x1F) * 2;
    if (t.hour > 23 || t.minute > 59 || t.second > 59)
        return problem(InspectorField::DosTime, kInspectorInvalid);
    return shown(InspectorField::DosTime, timeText(t));
}

InspectorRow readFileTime(uint64_t ticks)
{
    const auto field = InspectorField::FileTime;
    const auto seconds = static_cast<int64_t>(ticks / kTicksPerSecond);
    if (seconds > kLastSecond - kFileTimeEpoch)
        return problem(field, kInspectorInvalid);
    std::string text = dateTimeText(civilOf(kFileTimeEpoch + seconds));
    // A whole second shows no fraction; otherwise all seven digits are written, so 5000000 ticks
    // over show as .5000000.
    if (const auto fraction = ticks % kTicksPerSecond) {
        char digits[16];
        std::snprintf(digits, sizeof digits, ".%07llu", static_cast<unsigned long long>(fraction));
        text += digits;
    }
    return shown(field, text + 'Z');
}

InspectorRow readGuid(std::string_view bytes, ByteOrder order)
{
    char text[40];
    // The first three groups are numbers and follow the byte order: 33 22 11 00 read as
    // little-endian shows 00112233. The last eight bytes are written below as they stand.
    std::snprintf(text, sizeof text, "%08llX-%04llX-%04llX-", static_cast<unsigned long long>(readUnsigned(bytes, 4, order)),
                  static_cast<unsigned long long>(readUnsigned(bytes.substr(4), 2, order)),
                  static_cast<unsigned long long>(readUnsigned(bytes.substr(6), 2, order)));
    std::string out = text;
    for (std::size_t i = 8; i < 16; ++i) {
        if (i == 10)
            out += '-';
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(static_cast<uint8_t>(bytes[i])));
        out += text;
    }
    return shown(InspectorField::Guid, out);
}

} // namespace

const std::array<InspectorFieldInfo, kInspectorFieldCount>& inspectorFields()
{
    return kFields;
}

const InspectorFieldInfo& inspectorFieldInfo(InspectorField field)
{
    return kFields[static_cast<std::size_t>(field)];
}

InspectorRow inspectField(InspectorField field, std::string_view bytes, ByteOrder order)
{
    const int width = widthOf(field);
    if (bytes.size() < static_cast<std::size_t>(width))
        return problem(field, kInspectorTooFewBytes);
    // Readers of variable-length fields, Utf16 and Guid take `bytes` instead of this number.
    const uint64_t u = readUnsigned(bytes, width, order);
    switch (field) {
    case InspectorField::Int8:
        // The casts for the signed fields reinterpret the low bits as two's complement: 0xFF
        // becomes -1.
        return shown(field, std::to_string(static_cast<int8_t>(u)));
    case InspectorField::Int16:
        return shown(field, std::to_string(static_cast<int16_t>(u)));
    case InspectorField::Int32:
        return shown(field, std::to_string(static_cast<int32_t>(u)));
    case InspectorField::Int64:
        return shown(field, std::to_string(static_cast<int64_t>(u)));
    case InspectorField::UInt8:
    case InspectorField::UInt16:
    case InspectorField::UInt32:
    case InspectorField::UInt64:
        return shown(field, std::to_string(u));
    case InspectorField::Float16:
        return shown(field, halfText(static_cast<uint16_t>(u)));
    case InspectorField::Float32: {
        float f = 0;
        const auto bits = static_cast<uint32_t>(u);
        std::memcpy(&f, &bits, sizeof f);
        return shown(field, shortest(f));
    }
    case InspectorField::Float64: {
        double d = 0;
        std::memcpy(&d, &u, sizeof d);
        return shown(field, shortest(d));
    }
    case InspectorField::Bits: {
        std::string bits;
        for (int bit = 7; bit >= 0; --bit)
            bits += (u >> bit & 1) ? '1' : '0';
        return shown(field, bits);
    }
    case InspectorField::Sleb128:
    case InspectorField::Uleb128:
        return readLeb128(field, bytes);
    case InspectorField::Utf8:
        return readUtf8(bytes);
    case InspectorField::Utf16:
        return readUtf16(bytes, order);
    case InspectorField::Utf32:
        if (!isScalarValue(static_cast<uint32_t>(u)))
            return problem(field, kInspectorInvalid);
        return shown(field, codePointText(static_cast<uint32_t>(u)));
    case InspectorField::Time32:
        // Going through int32_t keeps the sign, so FFFFFFFF is one second before 1970 and not a
        // date in 2106.
        return readSeconds(field, static_cast<int32_t>(u));
    case InspectorField::Time64:
        return readSeconds(field, static_cast<int64_t>(u));
    case InspectorField::DosDate:
        return readDosDate(static_cast<uint16_t>(u));
    case InspectorField::DosTime:
        return readDosTime(static_cast<uint16_t>(u));
    case InspectorField::FileTime:
        return readFileTime(u);
    case InspectorField::Guid:
        return readGuid(bytes, order);
    }
    // Reached only for a value that is no enumerator.
    return problem(field, kInspectorInvalid);
}

std::vector<InspectorRow> inspectBytes(std::string_view bytes, ByteOrder order)
{
    std::vector<InspectorRow> rows;
    rows.reserve(kInspectorFieldCount);
    // Each row is read on its own, so one that is too short or invalid does not keep the others
    // from showing.
    for (const InspectorFieldInfo& info : kFields)
        rows.push_back(inspectField(info.field, bytes, order));
    return rows;
}

} // namespace norvia

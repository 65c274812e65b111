/*
 * Checks the way back from text to bytes: what a user may type for each kind of field, and what is
 * refused. The first test feeds the inspector's own output to the parser and reads the result
 * again, so the two directions must agree. The other two are tables, one of accepted texts with
 * the bytes expected, one of refused texts with the error key and its arguments. They pin down
 * rounding, limits and byte order, so a change in the format of shown values or of error arguments
 * has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/test_bytes.h"
#include "inspector/data_inspector.h"
#include "inspector/inspector_rows_table.h"

namespace norvia {
namespace {

// Every value a row shows reads back as the bytes it came from (a NaN's payload aside; a
// LEB128 number as its shortest form, which shows the same value).
TEST(InspectorParseTest, EveryShownValueReadsBackAsItsBytes)
{
    for (const auto& c : test::kInspectorRowsCases) {
        const std::string bytes = test::hexBytes(c.hex);
        for (const InspectorRow& row : inspectBytes(bytes, c.order)) {
            // Rows with a problem have no value to parse, and the text of a NaN does not tell
            // which of its many bit patterns it came from.
            if (row.problemKey || row.value.find("nan") != std::string::npos)
                continue;
            // The text goes in exactly as shown, so the parser must also take the Unicode name
            // after a code point.
            const InspectorParse parsed = parseInspectorValue(row.field, row.value, c.order);
            ASSERT_TRUE(parsed.ok()) << c.label << " " << inspectorFieldInfo(row.field).name << " " << row.value;
            // Padded LEB128 numbers are legal input: 80 00 reads as 0 but is written back as the
            // single byte 00, so the bytes may differ.
            const bool leb128 = row.field == InspectorField::Sleb128 || row.field == InspectorField::Uleb128;
            if (!leb128) {
                // A row reads only the first bytes of the sample, so only as many are compared as
                // the parser returned. A result that is too short would pass here, but reading it
                // again below would not show the same value.
                EXPECT_EQ(test::toHex(parsed.bytes), test::toHex(bytes.substr(0, parsed.bytes.size())))
                    << c.label << " " << inspectorFieldInfo(row.field).name << " " << row.value;
            }
            // For LEB128 this is the only check that the number itself survived.
            EXPECT_EQ(inspectField(row.field, parsed.bytes, c.order).value, row.value) << c.label;
        }
    }
}

TEST(InspectorParseTest, TypedValuesAsBytes)
{
    struct Case {
        InspectorField field;
        // Order applies to each number, not to the whole value. A little-endian GUID has its first
        // three groups reversed, 00112233 becoming 33221100, while its last eight bytes stay as
        // typed. In UTF-16 each unit is swapped but the high surrogate stays first.
        ByteOrder order;
        // The accepted forms are looser than the shown ones: spaces around a number, a plus sign,
        // hexadecimal with 0x, a bare character for a code point, a date and time split by a space
        // or lacking the Z, a GUID in braces or without dashes.
        const char* text;
        // The bytes as they lie in the document, so little-endian 0x1234 is written "3412".
        const char* hex;
    };
    using F = InspectorField;
    constexpr auto L = ByteOrder::Little;
    constexpr auto B = ByteOrder::Big;
    // Half floats round to the nearest value: 65519 lies below 65520, the midpoint between 65504
    // and the next step 65536, and so becomes 65504. Signed LEB128 takes bit 6 of the last byte as
    // the sign: 63 fits in 3F, but 64 would read as -64 in one byte and needs C0 00. FILETIME
    // counts 100-nanosecond ticks from 1601, so 1.5 seconds are 15,000,000 ticks, hex E4E1C0.
    const Case cases[] = {
        {F::Int8, L, "-128", "80"},
        {F::Int8, L, " +127 ", "7F"},
        {F::UInt8, L, "0xff", "FF"},
        {F::Int16, L, "-1", "FFFF"},
        {F::Int16, B, "0x1234", "1234"},
        {F::UInt16, L, "0x1234", "3412"},
        {F::Int32, B, "-2147483648", "80000000"},
        {F::UInt32, L, "4294967295", "FFFFFFFF"},
        {F::Int64, L, "-9223372036854775808", "0000000000000080"},
        {F::UInt64, B, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
        {F::Int32, L, "-0", "00000000"},
        {F::Float16, L, "1", "003C"},
        {F::Float16, B, "-2", "C000"},
        {F::Float16, L, "65504", "FF7B"},
        {F::Float16, L, "65519", "FF7B"},      // rounds down to the largest half
        {F::Float16, L, "6e-8", "0100"},       // the smallest subnormal
        {F::Float16, L, "0.00006102", "0004"}, // rounds up to the smallest normal
        {F::Float16, B, "inf", "7C00"},
        {F::Float32, L, "1", "0000803F"},
        {F::Float32, B, "-0", "80000000"},
        {F::Float32, B, "0.1", "3DCCCCCD"},
        {F::Float32, L, "-inf", "000080FF"},
        {F::Float32, B, "3.4028235e+38", "7F7FFFFF"}, // the largest float, as it is shown
        {F::Float32, B, "1e-45", "00000001"},
        {F::Float64, B, "1", "3FF0000000000000"},
        {F::Float64, L, "+2.5e-3", "7B14AE47E17A643F"},
        {F::Bits, L, "01000001", "41"},
        {F::Bits, L, "101", "05"},
        {F::Sleb128, L, "-1", "7F"},
        {F::Sleb128, L, "63", "3F"},
        {F::Sleb128, L, "64", "C000"},
        {F::Sleb128, L, "-123456", "C0BB78"},
        {F::Sleb128, L, "-9223372036854775808", "8080808080808080807F"},
        {F::Uleb128, L, "624485", "E58E26"},
        {F::Uleb128, B, "0", "00"},
        {F::Uleb128, L, "18446744073709551615", "FFFFFFFFFFFFFFFFFF01"},
        {F::Utf8, L, "U+20AC", "E282AC"},
        {F::Utf8, L, "U+0041 Latin Capital Letter A", "41"},
        {F::Utf8, L, "\xE2\x82\xAC", "E282AC"},
        {F::Utf8, L, "u+10ffff", "F48FBFBF"},
        {F::Utf16, L, "U+1F600", "3DD800DE"},
        {F::Utf16, B, "U+1F600", "D83DDE00"},
        {F::Utf16, B, "A", "0041"},
        {F::Utf32, L, "U+20AC", "AC200000"},
        {F::Utf32, B, "U+20AC", "000020AC"},
        {F::Time32, L, "1970-01-01T00:00:00Z", "00000000"},
        {F::Time32, B, "2038-01-19 03:14:07", "7FFFFFFF"},
        {F::Time32, B, "1901-12-13T20:45:52Z", "80000000"},
        {F::Time64, B, "0001-01-01T00:00:00Z", "FFFFFFF1886E0900"},
        {F::Time64, L, "2021-01-01T00:00:00Z", "0066EE5F00000000"},
        {F::DosDate, L, "2021-01-01", "2152"},
        {F::DosTime, B, "13:26:58", "6B5D"},
        {F::FileTime, B, "1601-01-01T00:00:00Z", "0000000000000000"},
        {F::FileTime, B, "1601-01-01T00:00:00.0000001Z", "0000000000000001"},
        {F::FileTime, B, "1601-01-01T00:00:01.5", "0000000000E4E1C0"},
        {F::Guid, L, "00112233-4455-6677-8899-AABBCCDDEEFF", "33221100554477668899AABBCCDDEEFF"},
        {F::Guid, B, "{00112233-4455-6677-8899-aabbccddeeff}", "00112233445566778899AABBCCDDEEFF"},
        {F::Guid, B, "00112233445566778899AABBCCDDEEFF", "00112233445566778899AABBCCDDEEFF"},
    };
    for (const Case& c : cases) {
        const InspectorParse parsed = parseInspectorValue(c.field, c.text, c.order);
        // Ends the test at the first text refused, so the cases after it do not run; a wrong byte
        // below only marks its own case.
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.errorKey;
        // The expected digits are decoded and encoded again, so both sides are written by the same
        // toHex().
        EXPECT_EQ(test::toHex(parsed.bytes), test::toHex(test::hexBytes(c.hex))) << inspectorFieldInfo(c.field).name << " " << c.text;
    }
}

TEST(InspectorParseTest, RefusedValuesSayWhy)
{
    struct Case {
        InspectorField field;
        const char* text;
        const char* key;
        // The values to fill into the message, compared in number and order. Range errors carry
        // the lowest and highest value, written as the field shows them; errors about the form of
        // the text carry none.
        std::vector<std::string> args;
    };
    using F = InspectorField;
    // The key separates text that cannot be read from a value that does not fit. A number too long
    // even for 64 bits is still a range error, not a bad number. 65520 is the first half float
    // refused, as it would round up past 65504. U+FFFFFFFF is a readable number but no Unicode
    // scalar value, whereas the nine digits of U+123456789 are not accepted as a code point at
    // all. A date missing from the calendar, such as 2021-02-29, is a bad date and not a range
    // error. 13:26:59 has its own key because DOS times hold only even seconds.
    const Case cases[] = {
        {F::Int8, "128", "INSPECTOR_ERROR_RANGE", {"-128", "127"}},
        {F::Int8, "-129", "INSPECTOR_ERROR_RANGE", {"-128", "127"}},
        {F::UInt8, "-1", "INSPECTOR_ERROR_RANGE", {"0", "255"}},
        {F::UInt16, "65536", "INSPECTOR_ERROR_RANGE", {"0", "65535"}},
        {F::Int64, "9223372036854775808", "INSPECTOR_ERROR_RANGE", {"-9223372036854775808", "9223372036854775807"}},
        {F::UInt64, "18446744073709551616", "INSPECTOR_ERROR_RANGE", {"0", "18446744073709551615"}},
        {F::UInt64, "99999999999999999999999", "INSPECTOR_ERROR_RANGE", {"0", "18446744073709551615"}},
        {F::Int32, "", "INSPECTOR_ERROR_NUMBER", {}},
        {F::Int32, "12a", "INSPECTOR_ERROR_NUMBER", {}},
        {F::Int32, "1.5", "INSPECTOR_ERROR_NUMBER", {}},
        {F::Int32, "0x", "INSPECTOR_ERROR_NUMBER", {}},
        {F::Int32, "--1", "INSPECTOR_ERROR_NUMBER", {}},
        {F::Float16, "65520", "INSPECTOR_ERROR_RANGE", {"-65504", "65504"}},
        {F::Float32, "1e39", "INSPECTOR_ERROR_RANGE", {"-3.4028235e+38", "3.4028235e+38"}},
        {F::Float32, "-3.5e38", "INSPECTOR_ERROR_RANGE", {"-3.4028235e+38", "3.4028235e+38"}},
        {F::Float64, "1e400", "INSPECTOR_ERROR_RANGE", {"-1.7976931348623157e+308", "1.7976931348623157e+308"}},
        {F::Float64, "one", "INSPECTOR_ERROR_FLOAT", {}},
        {F::Float64, "1.5x", "INSPECTOR_ERROR_FLOAT", {}},
        {F::Float64, "++1", "INSPECTOR_ERROR_FLOAT", {}},
        {F::Bits, "010000010", "INSPECTOR_ERROR_BITS", {}},
        {F::Bits, "012", "INSPECTOR_ERROR_BITS", {}},
        {F::Bits, "", "INSPECTOR_ERROR_BITS", {}},
        {F::Uleb128, "-1", "INSPECTOR_ERROR_RANGE", {"0", "18446744073709551615"}},
        {F::Sleb128, "x", "INSPECTOR_ERROR_NUMBER", {}},
        {F::Utf8, "U+110000", "INSPECTOR_ERROR_NOT_SCALAR", {"110000"}},
        {F::Utf16, "U+D800", "INSPECTOR_ERROR_NOT_SCALAR", {"D800"}},
        {F::Utf32, "U+FFFFFFFF", "INSPECTOR_ERROR_NOT_SCALAR", {"FFFFFFFF"}},
        {F::Utf8, "U+12G", "INSPECTOR_ERROR_CODE_POINT", {}},
        {F::Utf8, "U+123456789", "INSPECTOR_ERROR_CODE_POINT", {}},
        {F::Utf8, "AB", "INSPECTOR_ERROR_CODE_POINT", {}},
        {F::Utf8, "\xC0\xAF", "INSPECTOR_ERROR_CODE_POINT", {}},
        {F::Utf8, "", "INSPECTOR_ERROR_CODE_POINT", {}},
        {F::Time32, "2038-01-19T03:14:08Z", "INSPECTOR_ERROR_RANGE", {"1901-12-13T20:45:52Z", "2038-01-19T03:14:07Z"}},
        {F::Time32, "2021-02-29T00:00:00Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::Time64, "2021-01-01T24:00:00Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::Time64, "2021-01-01T00:00:60Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::Time64, "0000-12-31T00:00:00Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::Time64, "2021-1-1T00:00:00Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::Time64, "2021-01-01T00:00:00Zx", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::Time64, "2021-01-01T00:00:00.5Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::FileTime, "1600-12-31T23:59:59Z", "INSPECTOR_ERROR_RANGE", {"1601-01-01T00:00:00Z", "9999-12-31T23:59:59.9999999Z"}},
        {F::FileTime, "2021-01-01T00:00:00.12345678Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::FileTime, "2021-01-01T00:00:00.Z", "INSPECTOR_ERROR_DATE_TIME", {}},
        {F::DosDate, "1979-12-31", "INSPECTOR_ERROR_RANGE", {"1980-01-01", "2107-12-31"}},
        {F::DosDate, "2108-01-01", "INSPECTOR_ERROR_RANGE", {"1980-01-01", "2107-12-31"}},
        {F::DosDate, "2021-13-01", "INSPECTOR_ERROR_DATE", {}},
        {F::DosDate, "2021-01-01T00:00:00", "INSPECTOR_ERROR_DATE", {}},
        {F::DosTime, "13:26:59", "INSPECTOR_ERROR_DOS_SECONDS", {}},
        {F::DosTime, "1:02:03", "INSPECTOR_ERROR_TIME", {}},
        {F::Guid, "00112233-4455-6677-8899-AABBCCDDEEF", "INSPECTOR_ERROR_GUID", {}},
        {F::Guid, "00112233-4455-6677-8899-AABBCCDDEEFG", "INSPECTOR_ERROR_GUID", {}},
        {F::Guid, "0011223-34455-6677-8899-AABBCCDDEEFF", "INSPECTOR_ERROR_GUID", {}},
    };
    for (const Case& c : cases) {
        const InspectorParse parsed = parseInspectorValue(c.field, c.text, ByteOrder::Little);
        ASSERT_FALSE(parsed.ok()) << inspectorFieldInfo(c.field).name << " '" << c.text << "' gave " << test::toHex(parsed.bytes);
        // EXPECT_STREQ compares the characters; plain equality would compare the addresses of two
        // C strings.
        EXPECT_STREQ(parsed.errorKey, c.key) << c.text;
        EXPECT_EQ(parsed.args, c.args) << c.text;
        // A refusal must leave no partly built bytes that a caller could write by mistake.
        EXPECT_TRUE(parsed.bytes.empty()) << c.text;
    }
}

} // namespace
} // namespace norvia

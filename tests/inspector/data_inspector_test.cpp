/*
 * Checks how raw bytes are turned into the rows of the data inspector, in both byte orders. Full
 * sets of rows are flattened to text by a helper and compared with a shared table; that text
 * leaves out the Unicode names, so a separate test covers them. The remaining tests hold the row
 * order to the field table, empty input to a "too few bytes" problem in every row, and dates to
 * the exact limits of their formats. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/test_bytes.h"
#include "inspector/data_inspector.h"
#include "inspector/inspector_rows_table.h"

namespace norvia {
namespace {

bool isCodePointField(InspectorField field)
{
    return field == InspectorField::Utf8 || field == InspectorField::Utf16 || field == InspectorField::Utf32;
}

/// The rows as the table writes them: "name value" lines, code points without their names.
std::string describe(const std::vector<InspectorRow>& rows)
{
    std::string out;
    for (const InspectorRow& row : rows) {
        // Code points are cut at the first space: "U+0041 Latin Capital Letter A" becomes
        // "U+0041". Without a space find() gives npos, and substr() then keeps the whole value.
        std::string value = row.value;
        // The std::string makes this a comparison of the key's text, not of two pointers. Any
        // problem other than too few bytes is written as INVALID.
        if (row.problemKey)
            value = row.problemKey == std::string(kInspectorTooFewBytes) ? "TOO_FEW" : "INVALID";
        else if (isCodePointField(row.field))
            value = value.substr(0, value.find(' '));
        out += std::string(inspectorFieldInfo(row.field).name) + ' ' + value + '\n';
    }
    return out;
}

TEST(DataInspectorTest, RowsOfKnownBytesMatchPython)
{
    for (const auto& c : test::kInspectorRowsCases) {
        const std::string bytes = test::hexBytes(c.hex);
        EXPECT_EQ(describe(inspectBytes(bytes, c.order)), c.rows)
            << c.label << (c.order == ByteOrder::Little ? " little" : " big") << " endian";
    }
}

TEST(DataInspectorTest, RowsFollowTheFieldTable)
{
    const auto rows = inspectBytes(test::hexBytes("00112233445566778899AABBCCDDEEFF"), ByteOrder::Little);
    // Fatal on a mismatch, because the loop uses the row's index in the field table as well.
    ASSERT_EQ(rows.size(), kInspectorFieldCount);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].field, inspectorFields()[i].field);
        EXPECT_EQ(inspectorFieldInfo(rows[i].field).name, inspectorFields()[i].name);
    }
}

TEST(DataInspectorTest, CodePointsCarryTheirUnicodeNames)
{
    struct Case {
        const char* hex;
        InspectorField field;
        ByteOrder order;
        const char* value;
    };
    // The UTF-16 case 3DD800DE holds the units D83D and DE00, a surrogate pair: 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    const Case cases[] = {
        {"41", InspectorField::Utf8, ByteOrder::Little, "U+0041 Latin Capital Letter A"},
        {"E282AC", InspectorField::Utf8, ByteOrder::Little, "U+20AC Euro Sign"},
        {"20AC", InspectorField::Utf16, ByteOrder::Big, "U+20AC Euro Sign"},
        {"AC200000", InspectorField::Utf32, ByteOrder::Little, "U+20AC Euro Sign"},
        // Not in the Unicode 6.0 database: the number alone.
        {"3DD800DE", InspectorField::Utf16, ByteOrder::Little, "U+1F600"},
        {"E000", InspectorField::Utf16, ByteOrder::Big, "U+E000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inspectField(c.field, test::hexBytes(c.hex), c.order).value, c.value) << c.hex;
}

TEST(DataInspectorTest, EmptyBytesReadNothing)
{
    for (const InspectorRow& row : inspectBytes({}, ByteOrder::Big)) {
        EXPECT_STREQ(row.problemKey, kInspectorTooFewBytes) << inspectorFieldInfo(row.field).name;
        EXPECT_TRUE(row.value.empty());
    }
}

// Most limits come in pairs, the last good value and the first bad one beside it. A DOS date packs
// years since 1980, month and day as 7, 4 and 5 bits: 025D is year 1, month 2, day 29, and 1981
// has no such day. A DOS time packs hours, minutes and two-second units as 5, 6 and 5 bits: BF7D
// is 23, 59 and 29, so 58 seconds, while BF7E has 30 units.
TEST(DataInspectorTest, DatesAtTheEdgesOfTheirRanges)
{
    struct Case {
        const char* hex;
        InspectorField field;
        const char* value; ///< null: invalid
    };
    // Big endian throughout. Values from Python's datetime.
    const Case cases[] = {
        {"80000000", InspectorField::Time32, "1901-12-13T20:45:52Z"},
        {"7FFFFFFF", InspectorField::Time32, "2038-01-19T03:14:07Z"},
        {"FFFFFFF1886E0900", InspectorField::Time64, "0001-01-01T00:00:00Z"},
        {"FFFFFFF1886E08FF", InspectorField::Time64, nullptr},
        {"0000003AFFF4417F", InspectorField::Time64, "9999-12-31T23:59:59Z"},
        {"0000003AFFF44180", InspectorField::Time64, nullptr},
        {"0000000000000000", InspectorField::FileTime, "1601-01-01T00:00:00Z"},
        {"24C85A5ED1C04000", InspectorField::FileTime, nullptr},
        {"0021", InspectorField::DosDate, "1980-01-01"},
        {"FF9F", InspectorField::DosDate, "2107-12-31"},
        {"005D", InspectorField::DosDate, "1980-02-29"},
        {"025D", InspectorField::DosDate, nullptr}, // 1981-02-29
        {"BF7D", InspectorField::DosTime, "23:59:58"},
        {"BF7E", InspectorField::DosTime, nullptr}, // 60 seconds
    };
    for (const Case& c : cases) {
        const InspectorRow row = inspectField(c.field, test::hexBytes(c.hex), ByteOrder::Big);
        if (c.value) {
            EXPECT_EQ(row.value, c.value) << c.hex;
        } else {
            EXPECT_STREQ(row.problemKey, kInspectorInvalid) << c.hex;
        }
    }
}

} // namespace
} // namespace norvia

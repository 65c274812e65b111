// Edit > Copy As: the exact text of every format, for bytes and for the units of the grids.

#include "document/copy_as_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norvia {
namespace {

// Checks the text that copyAsText writes by comparing it whole with a literal, so one changed
// space, comma or letter case fails. Each row carries its units, the width of a unit in bytes (1,
// 2 or 4) and the text expected. One loop runs the table, and a second test covers the line breaks
// at counts the table leaves out.
struct CopyAsCase {
    const char* name;
    CopyAsFormat format;
    std::vector<uint32_t> units;
    int width;
    std::string expected;
};

const std::vector<uint32_t> kAbc = {0x41, 0x42, 0x43};
// 0x7F and 0x80 stand side by side because a Java byte is signed: from 0x80 up the literal needs a
// cast.
const std::vector<uint32_t> kHigh = {0x00, 0x7F, 0x80, 0xFF};
/// 13 bytes: one more than a line holds.
const std::vector<uint32_t> kThirteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xAB};

// Hex digits are padded to twice the width, so 0x41 is 0x0041 at width 2. Wrapped Go and Rust
// lists end in a comma, wrapped C lists do not. Base64 takes the low byte first: 0x0041, 0x20AC
// become 41 00 AC 20.
const CopyAsCase kCases[] = {
    {"hex", CopyAsFormat::HexText, kAbc, 1, "41 42 43"},
    {"hexUpperCase", CopyAsFormat::HexText, kHigh, 1, "00 7F 80 FF"},
    {"hexUtf16", CopyAsFormat::HexText, {0x0041, 0xD83D}, 2, "0041 D83D"},
    {"hexUtf32", CopyAsFormat::HexText, {0x1F600}, 4, "0001F600"},
    {"c", CopyAsFormat::CArray, kAbc, 1, "unsigned char data[3] = { 0x41, 0x42, 0x43 };"},
    {"cWrapped", CopyAsFormat::CArray, kThirteen, 1,
     "unsigned char data[13] = {\n"
     "    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,\n"
     "    0xab\n"
     "};"},
    {"cUtf16", CopyAsFormat::CArray, {0x0041, 0xD83D}, 2, "unsigned short data[2] = { 0x0041, 0xd83d };"},
    {"cUtf32", CopyAsFormat::CArray, {0x1F600}, 4, "unsigned int data[1] = { 0x0001f600 };"},
    {"python", CopyAsFormat::PythonBytes, kHigh, 1, "b'\\x00\\x7f\\x80\\xff'"},
    {"pythonUtf16", CopyAsFormat::PythonBytes, {0x0041, 0xD83D}, 2, "[0x0041, 0xd83d]"},
    {"base64", CopyAsFormat::Base64, kAbc, 1, "QUJD"},
    {"base64Padded", CopyAsFormat::Base64, {0xFF, 0x00, 0xFE, 0x01}, 1, "/wD+AQ=="},
    {"base64Utf16LittleEndian", CopyAsFormat::Base64, {0x0041, 0x20AC}, 2, "QQCsIA=="},
    {"go", CopyAsFormat::GoArray, kAbc, 1, "[]byte{0x41, 0x42, 0x43}"},
    {"goWrapped", CopyAsFormat::GoArray, kThirteen, 1,
     "[]byte{\n"
     "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,\n"
     "\t0xab,\n"
     "}"},
    {"goUtf32", CopyAsFormat::GoArray, {0x41, 0x10FFFF}, 4, "[]uint32{0x00000041, 0x0010ffff}"},
    {"rust", CopyAsFormat::RustArray, kAbc, 1, "let data: [u8; 3] = [0x41, 0x42, 0x43];"},
    {"rustWrapped", CopyAsFormat::RustArray, kThirteen, 1,
     "let data: [u8; 13] = [\n"
     "    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,\n"
     "    0xab,\n"
     "];"},
    {"rustUtf16", CopyAsFormat::RustArray, {0xFFFF}, 2, "let data: [u16; 1] = [0xffff];"},
    {"java", CopyAsFormat::JavaArray, kAbc, 1, "byte[] data = { 0x41, 0x42, 0x43 };"},
    {"javaCastsPast7F", CopyAsFormat::JavaArray, kHigh, 1, "byte[] data = { 0x00, 0x7f, (byte) 0x80, (byte) 0xff };"},
    {"javaUtf16IsChar", CopyAsFormat::JavaArray, {0x0041, 0xD83D}, 2, "char[] data = { 0x0041, 0xd83d };"},
    {"javaUtf32IsInt", CopyAsFormat::JavaArray, {0x1F600}, 4, "int[] data = { 0x0001f600 };"},
};

TEST(CopyAsText, EveryFormatWritesItsExactText)
{
    // EXPECT lets the remaining rows run after a mismatch, and the name tells which row failed.
    for (const CopyAsCase& c : kCases)
        EXPECT_EQ(copyAsText(c.format, c.units, c.width), c.expected) << c.name;
}

TEST(CopyAsText, TwelveElementsStayOnOneLineAndTwentyFiveWrapToThreeLines)
{
    // Parentheses make twelve copies; braces would make a list of two numbers.
    const std::vector<uint32_t> twelve(12, 0x11);
    EXPECT_EQ(copyAsText(CopyAsFormat::CArray, twelve, 1).find('\n'), std::string::npos);
    const std::vector<uint32_t> many(25, 0x22);
    const std::string text = copyAsText(CopyAsFormat::JavaArray, many, 1);
    // 25 elements fill lines of 12, 12 and 1. The opening brace and each of the three lines end in
    // a break, which makes four.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_TRUE(text.ends_with("\n    0x22\n};")) << text;
}

} // namespace
} // namespace norvia

/*
 * Runs the tool's inspect command through test::runTool and checks its exit code, output and error
 * text. Each test writes its bytes with the fixture, names the file and an offset on the command
 * line, and compares what comes back. googletest builds a new fixture object, and with it a new
 * TempDir, for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "common/tool_runner.h"

namespace norvia {
namespace {

class InspectToolTest : public ::testing::Test {
protected:
    // The name is always data.bin, so a second call in one test asks for the same path again.
    std::string writeFile(const std::string& bytes) { return dir_.file("data.bin", bytes); }
    static test::ToolResult inspect(const std::string& options, const std::string& path, const std::string& offset)
    {
        return test::runTool("inspect " + options + " '" + path + "' " + offset);
    }

    test::TempDir dir_;
};

// The explicit length 8 keeps the zero bytes, at which a plain literal would end. Six bytes are
// left at offset 2, so rows that need eight or sixteen report too few. FF FF 00 00 is 65535 in
// little endian, which as seconds is 18:12:15. The LEB128 rows join seven bits each of FF, FF and
// 00 into 16383.
TEST_F(InspectToolTest, PrintsEveryRowAtTheOffset)
{
    // Offset 2: FF FF 00 00 80 3F, then the end of the file.
    const std::string path = writeFile(std::string("\x41\x42\xFF\xFF\x00\x00\x80\x3F", 8));
    const auto little = inspect("", path, "2");
    EXPECT_EQ(little.exitCode, 0) << little.err;
    EXPECT_EQ(little.out, "int8 -1\n"
                          "uint8 255\n"
                          "int16 -1\n"
                          "uint16 65535\n"
                          "int32 65535\n"
                          "uint32 65535\n"
                          "int64 (too few bytes)\n"
                          "uint64 (too few bytes)\n"
                          "float16 -nan\n"
                          "float32 9.1834e-41\n"
                          "float64 (too few bytes)\n"
                          "bits 11111111\n"
                          "sleb128 16383\n"
                          "uleb128 16383\n"
                          "utf8 (invalid value)\n"
                          "utf16 U+FFFF Non-Character\n"
                          "utf32 U+FFFF Non-Character\n"
                          "time32 1970-01-01T18:12:15Z\n"
                          "time64 (too few bytes)\n"
                          "dosdate (invalid value)\n"
                          "dostime (invalid value)\n"
                          "filetime (too few bytes)\n"
                          "guid (too few bytes)\n");
    // Offset 4 holds 00 00 80 3F: 0x0000803F, or 32831, in big endian, and 0x3F800000, the float
    // 1, in little endian.
    const auto big = inspect("--big-endian", path, "4");
    EXPECT_EQ(big.exitCode, 0) << big.err;
    // The leading line break ties the match to the start of a row, so "uint16 0" cannot pass for
    // "int16 0".
    EXPECT_NE(big.out.find("\nint16 0\n"), std::string::npos) << big.out;
    EXPECT_NE(big.out.find("\nint32 32831\n"), std::string::npos) << big.out;
    EXPECT_NE(big.out.find("\nutf32 U+803F Cjk Unified Ideograph\n"), std::string::npos) << big.out;
    const auto floatOne = inspect("", path, "4");
    EXPECT_NE(floatOne.out.find("\nfloat32 1\n"), std::string::npos) << floatOne.out;
}

TEST_F(InspectToolTest, AnOffsetPastTheEndIsRefused)
{
    // Three bytes have the offsets 0 to 2, so 3 is the first one refused. The second offset does
    // not fit in 32 bits, and the message must still repeat it in full.
    const std::string path = writeFile("abc");
    for (const char* offset : {"3", "1000000000000"}) {
        const auto result = inspect("", path, offset);
        EXPECT_EQ(result.exitCode, 2) << offset;
        EXPECT_TRUE(result.out.empty());
        EXPECT_EQ(result.err, "norvia-tool inspect: offset " + std::string(offset) + " is past the end of " + path +
                                  " (3 bytes)\n");
    }
    // In an empty file even offset 0 is past the end.
    const auto empty = inspect("", writeFile(""), "0");
    EXPECT_EQ(empty.exitCode, 2);
}

TEST_F(InspectToolTest, BadArgumentsAreRefused)
{
    const std::string path = writeFile("abc");
    EXPECT_EQ(inspect("", path, "-1").exitCode, 2);
    EXPECT_EQ(inspect("", path, "x").exitCode, 2);
    // Calls runTool directly, since the helper takes an offset and this case leaves it out.
    EXPECT_EQ(test::runTool("inspect '" + path + "'").exitCode, 2);
    const auto missing = inspect("", dir_.path("none.bin"), "0");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
    const auto help = test::runTool("--help");
    EXPECT_NE(help.out.find("norvia-tool inspect [--big-endian] FILE OFFSET"), std::string::npos) << help.out;
}

} // namespace
} // namespace norvia

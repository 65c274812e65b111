// norvia-tool's commands and their exact output, run as a separate program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/temp_dir.h"
#include "common/tool_runner.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

namespace fs = std::filesystem;
using test::hexBytes;
using test::runTool;

// Runs the program's chars, put, codepages, convert and --version commands on files in a temporary
// directory and compares the exact output, the exit status and the bytes written. The helpers here
// pass on to that directory, and the convert table reuses the same fixture with parameters. The
// later tests turn to failure: bad arguments, an OUT that cannot be created, and a standard output
// that refuses data. Commands that write take an input and a separate OUT, so the tests can check
// that the input, or an older OUT, kept its bytes.
class ToolTest : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& bytes) { return temp.file(name, bytes); }
    std::string read(const std::string& name) { return temp.read(name); }
    test::TempDir temp;
    // Refers into temp, so it must stay declared after it: members are initialized in the order of
    // their declaration.
    const fs::path& dir = temp.path();
};

TEST_F(ToolTest, CharsPrintsTheHeaderAndOneLinePerCharacter)
{
    const std::string path = file("in", hexBytes("EF BB BF 41 E2 82 AC"));
    const auto r = runTool("chars '" + path + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // In the header, read is the format chosen, here automatic, and effective the one it led to.
    // The signature is a character of its own with three bytes, so the total is 3 + 1 + 3 = 7.
    EXPECT_EQ(r.out,
              "read 1061 effective 1063 codepage 1252 chars 3 bytes 7\n"
              "0 0 3 FEFF 00\n"
              "1 3 1 0041 00\n"
              "2 4 3 20AC 00\n");
}

TEST_F(ToolTest, CharsShowsQuoteStatesAndLargeCodePoints)
{
    // The file holds a quoted \U0010FFFF. The escape is one character of ten bytes, and with the
    // two quotes that makes 12.
    const std::string path = file("in", "\"\\U0010FFFF\"");
    const auto r = runTool("chars --read source '" + path + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The last column is 22, the code of the quote, for the character inside the quotes and 00 for
    // the quotes themselves.
    EXPECT_EQ(r.out,
              "read 1068 effective 1068 codepage 1252 chars 3 bytes 12\n"
              "0 0 1 0022 00\n"
              "1 1 10 10FFFF 22\n"
              "2 11 1 0022 00\n");
}

TEST_F(ToolTest, CharsWithCodepageZeroUsesTheAnsiCodePage)
{
    // The page depends on the system, so the test asks the tool for it instead of fixing a number.
    const auto ansi = runTool("codepages --ansi");
    ASSERT_EQ(ansi.exitCode, 0);
    const std::string path = file("in", "A");
    const auto r = runTool("chars --read codepage --codepage 0 '" + path + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Only the header line is compared, and the final line break of the codepages output is cut
    // off before the number goes into it.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              "read 1062 effective 1062 codepage " + ansi.out.substr(0, ansi.out.size() - 1) + " chars 1 bytes 1\n");
}

TEST_F(ToolTest, PutInsertsAndOverwrites)
{
    const std::string in = file("in", "ab");
    // The code point is hexadecimal, with or without U+, so the 63 of the second run is the letter
    // c.
    auto r = runTool("put --read utf8 --insert 1 U+20AC '" + in + "' '" + (dir / "out1").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "changed 1\n");
    EXPECT_EQ(read("out1"), "a\xE2\x82\xAC"
                            "b");

    r = runTool("put --read utf8 --overwrite 1 63 '" + in + "' '" + (dir / "out2").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // An overwrite of one character by another reports 0, which does not mean that nothing was
    // written.
    EXPECT_EQ(r.out, "changed 0\n");
    EXPECT_EQ(read("out2"), "ac");
    EXPECT_EQ(read("in"), "ab");
}

// A code point the read format cannot write is refused with the editor's own words unless
// --lossy asks for the stand-in that typing writes.
TEST_F(ToolTest, PutRefusesWhatTheReadFormatCannotWriteUnlessLossy)
{
    const std::string in = file("in", "ab");
    const std::string out = (dir / "out").string();
    // U+0416 is a Cyrillic letter, for which 1252 has no byte. The refusal comes before OUT is
    // created.
    auto r = runTool("put --read codepage --codepage 1252 --insert 1 416 '" + in + "' '" + out + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "norvia-tool put: 1 characters cannot be written in 1252  (ANSI - Latin I); the first is U+0416\n");
    EXPECT_FALSE(fs::exists(out));

    // The same edit as above, so only --lossy accounts for the question mark in the file.
    r = runTool("put --read codepage --codepage 1252 --lossy --insert 1 416 '" + in + "' '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "changed 1\n");
    EXPECT_EQ(read("out"), "a?b");

    // 110000 is one past 10FFFF, the highest value a surrogate pair can express.
    r = runTool("put --read utf16 --overwrite 0 110000 '" + file("in16", hexBytes("41 00")) + "' '" + out + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "norvia-tool put: 1 characters cannot be written in UTF-16; the first is U+110000\n");
}

TEST_F(ToolTest, PutTakesAFileBeyondFourGibibytesAndWritesItBack)
{
    // Sparse: no disk space, and the copy is sparse too.
    constexpr int64_t kSize = (int64_t{4} << 30) + 10;
    const std::string in = (dir / "big").string();
    // Growing an empty file to the wanted size leaves zeros throughout without writing them one by
    // one.
    fs::resize_file(file("big", ""), static_cast<std::uintmax_t>(kSize));
    const std::string out = (dir / "out").string();
    // In 1252 the character index is the byte offset. The position, 4294967304, needs more than 32
    // bits; cut to 32 it would be 8, and the letter would land near the start.
    const auto r = runTool("put --read codepage --codepage 1252 --overwrite " + std::to_string(kSize - 2) + " 41 '" + in +
                           "' '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "changed 0\n");
    ASSERT_EQ(static_cast<int64_t>(fs::file_size(out)), kSize);
    std::ifstream saved(out, std::ios::binary);
    // Reads the last three bytes, so that the zeros on both sides of the new letter are checked
    // along with it.
    saved.seekg(kSize - 3);
    char tail[3] = {};
    saved.read(tail, 3);
    // The length is explicit because the expected text begins with a zero byte.
    EXPECT_EQ(std::string(tail, 3), std::string("\0A\0", 3));
}

TEST_F(ToolTest, CodepagesListsAscendingWithNames)
{
    const auto r = runTool("codepages");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("1252\t1252  (ANSI - Latin I)\n"), std::string::npos);
    std::vector<unsigned> listed;
    for (std::size_t pos = 0; pos < r.out.size();) {
        const std::size_t end = r.out.find('\n', pos);
        // An assertion and not an expectation: without a line break, end + 1 would wrap round to 0
        // and the loop would start again for ever.
        ASSERT_NE(end, std::string::npos);
        const std::string line = r.out.substr(pos, end - pos);
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string number = line.substr(0, tab);
        // For 1252 this compares the six characters after the tab with the number and two spaces.
        EXPECT_EQ(line.compare(tab + 1, number.size() + 2, number + "  "), 0) << "name starts with the number: " << line;
        listed.push_back(static_cast<unsigned>(std::stoul(number)));
        pos = end + 1;
    }
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    // is_sorted lets equal neighbours pass, so this second check rules out duplicates; together
    // they make the list strictly ascending.
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
    // A lower bound: further pages may be listed, but none of these may vanish.
    const unsigned required[] = {437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863,
                                 864, 865, 866, 869, 874, 932, 936, 949, 950, 1250, 1251, 1252,
                                 1253, 1254, 1255, 1256, 1257, 1258, 10000, 20127, 20866, 21866, 28591, 28592,
                                 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605, 51932, 54936, 65001};
    for (unsigned number : required)
        EXPECT_NE(std::find(listed.begin(), listed.end(), number), listed.end()) << number;
}

TEST_F(ToolTest, VersionPrintsTheProgramsVersionOnOneLine)
{
    const auto r = runTool("--version");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string("norvia-tool ") + NORVIA_TEST_VERSION + "\n");
    EXPECT_TRUE(r.err.empty()) << r.err;

    const auto help = runTool("--help");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    // The line break in front makes sure that this is a line of its own and not part of a longer
    // one.
    EXPECT_NE(help.out.find("\n  norvia-tool --version\n"), std::string::npos) << help.out;
}

struct ConvertCase {
    const char* name;
    const char* input;
    const char* args;
    // The whole of standard output, with the format and code page that apply after the conversion.
    const char* expectedLine;
    const char* expectedBytes;
};

// ToolTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ToolConvert : public ToolTest, public testing::WithParamInterface<ConvertCase> {};

TEST_P(ToolConvert, WritesTheConvertedBytesAndDescribesThem)
{
    const ConvertCase& c = GetParam();
    const std::string in = file("in", hexBytes(c.input));
    const auto r = runTool(std::string("convert ") + c.args + " '" + in + "' '" + (dir / "out").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.expectedLine);
    // Both sides are turned into hex so that a failure shows readable bytes.
    EXPECT_EQ(test::toHex(read("out")), test::toHex(hexBytes(c.expectedBytes)));
}

// In source form the quoted letter becomes the escape \xE9, four characters, and with the quotes 6
// bytes. The undo rows must restore the read format as well as the bytes: the ideograph has no
// place in 1252, yet it comes back, and after automatic reading the line shows 1061 again with
// 1064 in effect.
INSTANTIATE_TEST_SUITE_P(
    Tool, ToolConvert,
    testing::Values(
        ConvertCase{"Utf8ToUtf16", "C3 A9", "--read utf8 --to utf16", "read 1064 effective 1064 codepage 1252 bytes 2\n",
                    "E9 00"},
        ConvertCase{"ToChosenCodePage", "E3 81 82", "--read utf8 --to codepage --to-codepage 932",
                    "read 1062 effective 1062 codepage 932 bytes 2\n", "82 A0"},
        ConvertCase{"ToCurrentCodePage", "E2 82 AC", "--to codepage --read utf8",
                    "read 1062 effective 1062 codepage 1252 bytes 1\n", "80"},
        ConvertCase{"ToSource", "22 C3 A9 22", "--read utf8 --to source",
                    "read 1068 effective 1068 codepage 1252 bytes 6\n", "22 5C 78 45 39 22"},
        ConvertCase{"UndoRestoresTheInput", "41 E4 B8 80", "--read utf8 --to codepage --undo",
                    "read 1063 effective 1063 codepage 1252 bytes 4\n", "41 E4 B8 80"},
        ConvertCase{"UndoAfterAutomatic", "FF FE 41 00", "--to utf32be --undo",
                    "read 1061 effective 1064 codepage 1252 bytes 4\n", "FF FE 41 00"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ToolTest, BadArgumentsExitWithTwoAndWriteNothing)
{
    const std::string in = file("in", "ab");
    const std::string out = (dir / "out").string();
    // The file has two characters, so an insert may go at 0 to 2 and 3 is refused. -0 is refused
    // although its value is zero, because the sign is not accepted. auto can be read from but is
    // no target for convert, and put needs exactly one of --insert and --overwrite.
    const std::string cases[] = {
        "",
        "frobnicate",
        "chars",
        "chars --read utf7 '" + in + "'",
        "chars --codepage 99999 '" + in + "'",
        "chars --codepage 12 '" + in + "'",
        "chars --bogus '" + in + "'",
        "chars '" + (dir / "missing").string() + "'",
        "chars '" + dir.string() + "'",
        "put --insert 0 41 '" + in + "' '" + out + "'" + " extra",
        "put 0 41 '" + in + "' '" + out + "'",
        "put --insert --overwrite 0 41 '" + in + "' '" + out + "'",
        "put --insert 3 41 '" + in + "' '" + out + "'",
        "put --insert -1 41 '" + in + "' '" + out + "'",
        "put --insert -0 41 '" + in + "' '" + out + "'",
        "put --overwrite -0 41 '" + in + "' '" + out + "'",
        "chars --codepage -0 '" + in + "'",
        "put --insert 0 G1 '" + in + "' '" + out + "'",
        "put --insert 0 123456789 '" + in + "' '" + out + "'",
        "codepages extra",
        "convert '" + in + "' '" + out + "'",
        "convert --to utf7 '" + in + "' '" + out + "'",
        "convert --to auto '" + in + "' '" + out + "'",
        "convert --to codepage --to-codepage 1 '" + in + "' '" + out + "'",
        "convert --to utf8 '" + in + "'",
        "--version extra",
    };
    for (const std::string& args : cases) {
        const auto r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        // Checked after each row, so the row that created OUT is the one reported.
        EXPECT_FALSE(fs::exists(out)) << args;
    }
    EXPECT_EQ(read("in"), "ab");
}

TEST_F(ToolTest, AFileThatCannotBeWrittenExitsWithTwoAfterTheResult)
{
    // The result is printed before the file is written, so that a failed output writes no file.
    const std::string in = file("in", "ab");
    // The directory no is never made, so opening OUT fails after the arguments have passed their
    // checks.
    const std::string out = (dir / "no" / "out").string();
    const std::pair<std::string, std::string> cases[] = {
        {"put --insert 0 41 '" + in + "' '" + out + "'", "changed 1\n"},
        {"convert --read utf8 --to utf16 '" + in + "' '" + out + "'", "read 1064 effective 1064 codepage 1252 bytes 4\n"},
    };
    for (const auto& [args, line] : cases) {
        const auto r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        // The result line is on stdout although the status is 2, so a caller has to look at the
        // status and not at the output.
        EXPECT_EQ(r.out, line) << args;
        EXPECT_NE(r.err.find(out), std::string::npos) << args << ": " << r.err;
        EXPECT_FALSE(fs::exists(out)) << args;
    }
}

TEST_F(ToolTest, EveryCommandWhoseOutputCannotBeWrittenExitsWithTwoAndOneMessage)
{
    const std::string in = file("in", "ab");
    // Output far beyond the stream's buffer fails while it is being written, not at the end.
    const std::string large = file("large", std::string(100000, 'a'));
    const std::string control = file("control", "a\x01");
    // Each control character gives a line of output, so this file makes find print far more than
    // the single match of the other one.
    const std::string controls = file("controls", std::string(100000, '\x01'));
    // A command that writes a file leaves it as it was: absent, or with its old bytes.
    const std::string absent = (dir / "absent").string();
    // The two put and convert rows that name this file must fail before they replace it.
    const std::string old = file("old", "old bytes");
    // The first member is the name expected in the message. It is help for --help, without dashes,
    // while --version keeps them.
    const std::pair<const char*, std::string> cases[] = {
        {"chars", "chars '" + in + "'"},
        {"chars", "chars '" + large + "'"},
        {"detect", "detect '" + in + "'"},
        {"find", "find --class controls '" + control + "'"},
        {"find", "find --class controls '" + controls + "'"},
        {"put", "put --insert 0 41 '" + in + "' '" + absent + "'"},
        {"put", "put --overwrite 1 63 '" + in + "' '" + old + "'"},
        {"convert", "convert --to utf16 '" + in + "' '" + absent + "'"},
        {"convert", "convert --to utf16 '" + in + "' '" + old + "'"},
        {"convert", "convert --to utf16 --check '" + in + "' '" + absent + "'"},
        {"codepages", "codepages"},
        {"codepages", "codepages --ansi"},
        {"lang", "lang text APP_NAME"},
        {"page", "page U+0041"},
        {"record", "record 41"},
        {"record", "record 110000"},
        {"help", "--help"},
        {"--version", "--version"},
    };
    for (const auto& [name, args] : cases) {
        // On Linux, /dev/full refuses each write as if the disk were full. The redirection takes
        // stdout away from the test, so only the status, stderr and the files are checked.
        const auto r = runTool(args + " >/dev/full");
        EXPECT_EQ(r.exitCode, 2) << args;
        // The comparison is exact, so a command that reported the failure once while writing and
        // again at the end would not pass.
        EXPECT_EQ(r.err, std::string("norvia-tool ") + name + ": standard output could not be written\n") << args;
        EXPECT_FALSE(fs::exists(absent)) << args;
        EXPECT_EQ(read("old"), "old bytes") << args;
    }
    EXPECT_EQ(read("in"), "ab");
}

} // namespace
} // namespace norvia

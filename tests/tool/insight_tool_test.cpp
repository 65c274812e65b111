// norvia-tool detect, convert --check and find: their exact output and errors.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "common/tool_runner.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using test::hexBytes;
using test::runTool;

// Runs detect, convert --check and find on small files whose bytes are written out in the tests,
// and compares the printed lines, messages and exit status. This helper splits the output of
// detect into lines for tests that look at single candidates. InsightToolTest supplies the files
// for detect and find, while the loss checks of convert are a parameterized suite with a table of
// its own. Positions in the output of find come as a character index followed by a byte offset, so
// many inputs mix characters of different byte lengths to tell the two apart.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Here file() returns the bare path and quoted() makes it one argument of the command line; a path
// passed without quoted() would be split at a space.
class InsightToolTest : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& bytes) { return temp.file(name, bytes); }
    std::string quoted(const std::string& path) { return "'" + path + "'"; }
    test::TempDir temp;
};

TEST_F(InsightToolTest, DetectPrintsEveryCandidateBestFirst)
{
    std::string text;
    // The literal is broken after \xA9 because the e that follows is itself a hex digit and would
    // be taken into the escape.
    while (text.size() < 2000)
        text += "Une tr\xC3\xA8s belle journ\xC3\xA9"
                "e, un caf\xC3\xA9 cr\xC3\xA8me.\n";
    const auto r = runTool("detect " + quoted(file("in", text)));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> all = lines(r.out);
    // Asking the tool for its code pages lets the expected total follow that list when a page is
    // added.
    const auto codePages = lines(runTool("codepages").out);
    // UTF-8, UTF-16 and UTF-32 of both orders, Source Code, and every code page but 65001.
    EXPECT_EQ(all.size(), 6 + codePages.size() - 1);
    // Not a code page: the document's code page, 1252 after Automatic without a signature.
    EXPECT_EQ(all.front(), "1063 1252 100 malformed 0 first -");
    // The fields are read format, code page, confidence, number of malformed units and offset of
    // the first, or a dash.
    const std::regex shape("(106[2-8]) ([0-9]+) ([0-9]{1,3}) malformed ([0-9]+) first (-|[0-9]+)");
    // Starting at 100 also bounds the first line; after that no line may be more confident than
    // the one before it.
    int previous = 100;
    for (const std::string& line : all) {
        std::smatch m;
        // An assertion, since the conversion of m[3] below needs a match.
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        const int confidence = std::stoi(m[3]);
        EXPECT_LE(confidence, previous) << line;
        // The dash and a count of zero must come together, in both directions.
        EXPECT_EQ(m[4] == "0", m[5] == "-") << line;
        previous = confidence;
    }
}

TEST_F(InsightToolTest, DetectGivesMalformedCountsAndFirstOffsets)
{
    // In UTF-8, FF at 1 is never valid and C3 at 3 lacks its continuation byte, which makes two
    // with the first at 1. In units of four bytes, 41 FF 42 C3 lies beyond Unicode in either byte
    // order and the 43 left over is incomplete, so the first is at 0. For the ASCII page 20127 the
    // two bytes above 7F count.
    const auto r = runTool("detect " + quoted(file("in", hexBytes("41 FF 42 C3 43"))));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> all = lines(r.out);
    // Gives the first line with the prefix. If there is none the result is empty, find returns
    // npos and the substr below throws, which fails the test.
    auto lineOf = [&](const std::string& prefix) {
        for (const std::string& line : all)
            if (line.rfind(prefix, 0) == 0)
                return line;
        return std::string();
    };
    // Only the tail from malformed on is compared, so the confidence is free to change.
    EXPECT_EQ(lineOf("1063 ").substr(lineOf("1063 ").find(" malformed")), " malformed 2 first 1");
    EXPECT_EQ(lineOf("1066 ").substr(lineOf("1066 ").find(" malformed")), " malformed 2 first 0");
    EXPECT_EQ(lineOf("1062 20127 ").substr(lineOf("1062 20127 ").find(" malformed")), " malformed 2 first 1");
}

TEST_F(InsightToolTest, DetectSaysWhenItSampled)
{
    // 3 << 20 is 3145728 bytes, of which three quarters, 2359296, are sampled. The note is on
    // stderr and the exit status stays 0.
    std::string text(3 << 20, 'a');
    const auto r = runTool("detect " + quoted(file("big", text)));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "norvia-tool detect: sampled 2359296 of 3145728 bytes\n");
    EXPECT_EQ(lines(r.out).front(), "1063 1252 100 malformed 0 first -");
}

TEST_F(InsightToolTest, DetectRefusesBadArguments)
{
    auto r = runTool("detect " + quoted(temp.path("missing")));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no such file"), std::string::npos) << r.err;
    r = runTool("detect");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: norvia-tool detect FILE"), std::string::npos) << r.err;
}

TEST_F(InsightToolTest, DetectOfferPrintsWhatTheBarOffers)
{
    // Six bytes of UTF-8; Japanese in Shift-JIS; plain ASCII, which code page 1252 reads
    // right; UTF-8 with its signature, which Automatic reads as UTF-8 already.
    std::string japanese;
    while (japanese.size() < 600)
        japanese += "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x82\xC5\x82\xB7\x81\x42"
                    "\x82\xB1\x82\xEA\x82\xCD\x83\x65\x83\x58\x83\x67\x82\xC5\x82\xB7\x81\x42\n";
    // An offer is the number of the read format, followed by a code page only for 1062; none is
    // printed when the reading need not change.
    const std::pair<std::string, std::string> cases[] = {
        {hexBytes("61 62 63 C3 A9 0A"), "1063\n"},
        {japanese, "1062 932\n"},
        {"Plain ASCII text.\n", "none\n"},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9 cr\xC3\xA8me\n",
         "none\n"},
    };
    for (const auto& [bytes, offer] : cases) {
        const auto r = runTool("detect --offer " + quoted(file("in", bytes)));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, offer) << bytes;
    }
}

struct CheckCase {
    const char* name;
    // Hex text for the input file, decoded once to write it and again to see that it was left
    // alone.
    const char* bytes;
    const char* options;
    const char* expected;
};

// googletest finds this by argument lookup and shows the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ConvertCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(ConvertCheck, PrintsTheLossAndWritesNothing)
{
    const CheckCase& c = GetParam();
    test::TempDir temp;
    const std::string in = temp.file("in", hexBytes(c.bytes));
    // OUT exists with known text, so writing it even once would show.
    const std::string out = temp.file("out", "untouched");
    const auto r = runTool(std::string("convert --check ") + c.options + " '" + in + "' '" + out + "'");
    // A loss is a finding and not an error, so the status is 0 for it as well.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(temp.read("out"), "untouched");
    EXPECT_EQ(temp.read("in"), hexBytes(c.bytes));
}

// The two ideographs do not exist in 1252, and the first stands at 1, after the A. E9 80 is read
// and written in the same page, so nothing is lost. 00 00 11 00 is 0x110000 in little-endian
// order, one past the last code point UTF-16 can hold.
INSTANTIATE_TEST_SUITE_P(
    Targets, ConvertCheck,
    testing::Values(
        CheckCase{"Lossless", "63 61 66 C3 A9", "--read utf8 --to codepage --to-codepage 1252", "lossless\n"},
        CheckCase{"LostIdeographs", "41 E6 97 A5 42 E6 9C AC", "--read utf8 --to codepage --to-codepage 1252",
                  "lost 2 first 1 U+65E5\n"},
        CheckCase{"MalformedSource", "41 42 FF", "--read utf8 --to utf16", "lost 1 first 2 U+00FF\n"},
        CheckCase{"CodePageOfTheDocumentWithoutToCodepage", "E9 80", "--read codepage --codepage 1252 --to codepage",
                  "lossless\n"},
        CheckCase{"Utf32AboveUnicode", "00 00 11 00", "--read utf32 --to utf16", "lost 1 first 0 U+110000\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InsightToolTest, ConvertCheckRefusesUndo)
{
    const std::string in = file("in", "a");
    const auto r = runTool("convert --check --undo --to utf16 " + quoted(in) + " " + quoted(temp.path("out")));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--undo and --check exclude each other"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(temp.path("out")));
}

TEST_F(InsightToolTest, FindPrintsEachCharacterOfTheClass)
{
    // a, U+202E, lone C3, b, U+200F: index, byte offset, code point.
    const std::string in = quoted(file("in", "a\xE2\x80\xAE\xC3"
                                             "b\xE2\x80\x8F"));
    // The characters begin at bytes 0, 1, 4, 5 and 6, so U+200F is character 4 at byte 6.
    auto r = runTool("find --read utf8 --class bidi " + in);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 1 202E\n4 6 200F\n");
    // A malformed unit shows the code point the read format decodes it to.
    r = runTool("find --read utf8 --class malformed " + in);
    // C3 carries the bits 3, and 3 << 6 is C0: the absent continuation byte adds nothing.
    EXPECT_EQ(r.out, "2 4 00C0\n");
    // In 1252 a byte is a character, so both positions agree; 0 and 5 are absent because a and b
    // are ASCII.
    r = runTool("find --read codepage --codepage 1252 --class nonascii " + in);
    EXPECT_EQ(r.out, "1 1 00E2\n2 2 20AC\n3 3 00AE\n4 4 00C3\n6 6 00E2\n7 7 20AC\n8 8 008F\n");
    // Finding nothing is a success with empty output.
    r = runTool("find --class surrogate " + in);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(InsightToolTest, FindTakesTheReadFormatOfTheFile)
{
    // UTF-16 by its signature: the lone surrogate at character 2.
    const std::string in = quoted(file("in", hexBytes("FF FE 41 00 3D D8 42 00")));
    // The signature counts as character 0 and A is character 1 at byte 2. D83D follows at byte 4,
    // and the 42 after it is no low surrogate.
    const auto r = runTool("find --class surrogate " + in);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 4 D83D\n");
}

TEST_F(InsightToolTest, FindRefusesAMissingOrUnknownClass)
{
    const std::string in = quoted(file("in", "a"));
    auto r = runTool("find " + in);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--class CLASS is required"), std::string::npos) << r.err;
    r = runTool("find --class hidden " + in);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown class 'hidden'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(InsightToolTest, FindRegexPrintsEachMatchAsCharacterAndBytes)
{
    // "Ab Жук_1 ok" in UTF-16 BE, code page 1251 and UTF-8.
    const std::string utf16 = quoted(file("be", hexBytes("00 41 00 62 00 20 04 16 04 43 04 3A 00 5F 00 31 00 20 00 6F 00 6B")));
    // The numbers are character index, byte offset and byte length: the word begins at character
    // 3, byte 6, and its three letters take 6 bytes.
    auto r = runTool("find --read utf16be --regex '\\p{Cyrillic}+' " + utf16);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 6 6\n");
    // \w covers Cyrillic letters, digits and the underscore, so the middle match has five
    // characters and 10 bytes.
    r = runTool("find --read utf16be --regex '\\w+' " + utf16);
    EXPECT_EQ(r.out, "0 0 4\n3 6 10\n9 18 4\n");
    r = runTool("find --read utf16be --count --regex '\\w+' " + utf16);
    EXPECT_EQ(r.out, "3\n");
    const std::string cp1251 = quoted(file("cp", hexBytes("41 62 20 C6 F3 EA 5F 31 20 6F 6B")));
    // The pattern arrives as UTF-8 and still meets text in 1251, as characters are compared and
    // not bytes. The file has a capital first letter, so only the run with --ignore-case matches.
    r = runTool("find --read codepage --codepage 1251 --regex 'жук' " + cp1251);
    EXPECT_EQ(r.out, "");
    r = runTool("find --read codepage --codepage 1251 --ignore-case --regex 'жук' " + cp1251);
    EXPECT_EQ(r.out, "3 3 3\n");
    const std::string utf8 = quoted(file("u8", "a \xE2\x82\xAC b"));
    r = runTool("find --read utf8 --regex '\xE2\x82\xAC' " + utf8);
    EXPECT_EQ(r.out, "2 2 3\n");
}

TEST_F(InsightToolTest, FindHexPrintsEachMatchWithWildcards)
{
    const std::string in = quoted(file("in", hexBytes("41 01 00 41 00 41 FF 00 4F")));
    // The 41 at 3 is no match, since the byte two places on is 41 and not 00.
    auto r = runTool("find --hex '41 ?? 00' " + in);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0 0 3\n5 5 3\n");
    // A wildcard may stand for half a byte: 41 three times and 4F once make 4.
    r = runTool("find --count --hex '4?' " + in);
    EXPECT_EQ(r.out, "4\n");
    // In UTF-8 a match that begins inside a character is on that character.
    const std::string utf8 = quoted(file("u8", hexBytes("C3 A9 41")));
    r = runTool("find --read utf8 --hex 'A9 41' " + utf8);
    EXPECT_EQ(r.out, "0 1 2\n");
}

TEST_F(InsightToolTest, FindRefusesABadPatternWithTheEnginesMessage)
{
    const std::string in = quoted(file("in", "ab("));
    auto r = runTool("find --regex 'ab(' " + in);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // The position counts from 0, so 3 is the end of the pattern, where the closing parenthesis
    // was expected.
    EXPECT_NE(r.err.find("invalid regular expression at character 3: missing closing parenthesis"), std::string::npos) << r.err;
    r = runTool("find --regex a --hex 41 " + in);
    EXPECT_EQ(r.exitCode, 2);
    r = runTool("find --hex '' " + in);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no hex words"), std::string::npos) << r.err;
}

} // namespace
} // namespace norvia

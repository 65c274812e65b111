// norvia-tool compare: its exact output and exit status.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/temp_dir.h"
#include "common/tool_runner.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using test::hexBytes;
using test::runTool;

// Writes pairs of files into a temporary directory, runs compare on them and checks the difference
// lines, the closing count and the exit status: 0 for no difference, 1 for some, 2 for an error.
// The tests go from byte comparison to comparison by character in a format per side, then to files
// too unlike to align. Paths from file() are already in quotes, ready to be joined into a command
// line.
class CompareToolTest : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& bytes) { return "'" + temp.file(name, bytes) + "'"; }
    test::TempDir temp;
};

TEST_F(CompareToolTest, PrintsOneLinePerDifferenceAndTheirCount)
{
    // A line gives the kind, then offset and length in A, then the same in B. Turning hello world
    // into help world! replaces the two bytes lo at 3 by p, and adds ! at the end of A, 11, which
    // is 10 in B.
    const struct {
        const char* a;
        const char* b;
        const char* out;
    } cases[] = {
        {"hello world", "Xhello world", "insert 0 0 0 1\ndifferences 1\n"},
        {"hello world", "hello", "delete 5 6 5 0\ndifferences 1\n"},
        {"hello world", "help world!", "change 3 2 3 1\ninsert 11 0 10 1\ndifferences 2\n"},
        {"", "abc", "insert 0 0 0 3\ndifferences 1\n"},
    };
    for (const auto& c : cases) {
        const auto r = runTool("compare " + file("a", c.a) + " " + file("b", c.b));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, c.out) << c.a << " / " << c.b;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CompareToolTest, EqualFilesHaveNoDifferenceAndExitZero)
{
    const auto r = runTool("compare " + file("a", "same") + " " + file("b", "same"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "differences 0\n");
}

TEST_F(CompareToolTest, CharsComparesEachSideInItsReadFormat)
{
    // "café" in 1252 and in UTF-16 BE: no character differences, though every byte differs.
    const std::string cp1252 = file("a", hexBytes("63 61 66 E9"));
    const std::string utf16 = file("b", hexBytes("00 63 00 61 00 66 00 E9"));
    const auto bytes = runTool("compare " + cp1252 + " " + utf16);
    // Shows that the files do differ as bytes, so the equality below comes from --chars.
    EXPECT_EQ(bytes.exitCode, 1);
    const auto same = runTool("compare --chars --read-a codepage --codepage-a 1252 --read-b utf16be " + cp1252 + " " + utf16);
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "differences 0\n");

    // "cafè!" in UTF-8: é became "è!", one character of one byte in A, two of three in B.
    const std::string utf8 = file("c", hexBytes("63 61 66 C3 A8 21"));
    const auto r = runTool("compare --chars --read-a codepage --codepage-a 1252 --read-b utf8 " + cp1252 + " " + utf8);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The first four numbers count characters and the last four bytes. In B the two characters
    // from 3 on take 2 + 1 = 3 bytes.
    EXPECT_EQ(r.out, "change 3 1 3 2 3 1 3 3\ndifferences 1\n");
}

TEST_F(CompareToolTest, UnrelatedFilesAreComparedPositionByPositionWithANote)
{
    std::mt19937 rng(4);
    std::string a(100000, '\0');
    std::string b(100000, '\0');
    for (std::size_t k = 0; k < a.size(); ++k) {
        a[k] = static_cast<char>(rng());
        // XOR with a nonzero value makes the two bytes differ at each position, so the fallback
        // must report one change over the whole length.
        b[k] = static_cast<char>(a[k] ^ 0x55);
    }
    const auto r = runTool("compare " + file("a", a) + " " + file("b", b));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "change 0 100000 0 100000\ndifferences 1\n");
    // The note goes to stderr, which leaves the result on stdout in its usual form.
    EXPECT_EQ(r.err, "norvia-tool compare: too different to align; shown position by position\n");
}

TEST_F(CompareToolTest, BadArgumentsAndMissingFilesExitTwo)
{
    const std::string a = file("a", "x");
    const std::string cases[] = {
        "compare " + a,
        "compare " + a + " " + a + " " + a,
        "compare " + a + " '" + temp.path().string() + "/missing'",
        "compare --read-a nonsense " + a + " " + a,
        "compare --codepage-b 99999 " + a + " " + a,
        "compare --bytes " + a + " " + a,
    };
    for (const std::string& args : cases) {
        const auto r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err, "") << args;
    }
}

} // namespace
} // namespace norvia

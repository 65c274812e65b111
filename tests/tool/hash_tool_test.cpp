// norvia-tool hash: the lines sha256sum writes, for one algorithm or all, and its errors.

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "common/tool_runner.h"

namespace norvia {
namespace {

using test::runTool;

// Runs the hash command on small files and compares its lines with known digests, first for all
// algorithms, then for one at a time. The other tests cover names that need escaping, refused
// arguments and the command's line in the help. A fresh temporary directory serves each test that
// needs a file, and the expected lines are built from its paths.
TEST(HashTool, PrintsEveryAlgorithmInOrderAsSha256sumDoes)
{
    test::TempDir temp;
    const std::string path = temp.file("abc.txt", "abc");
    const auto r = runTool("hash '" + path + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The order is that of the algorithm list in the help, from crc32 to blake2b-512. The second
    // line can be checked by hand: the running sums 98, 196 and 295 end in 0x127 and add up to
    // 589, 0x24d, which gives 024d0127.
    EXPECT_EQ(r.out,
              "352441c2  " + path + "\n"
                                    "024d0127  " +
                  path + "\n"
                         "900150983cd24fb0d6963f7d28e17f72  " +
                  path + "\n"
                         "a9993e364706816aba3e25717850c26c9cd0d89d  " +
                  path + "\n"
                         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  " +
                  path + "\n"
                         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f  " +
                  path + "\n"
                         "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532  " +
                  path + "\n"
                         "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923  " +
                  path + "\n");
}

TEST(HashTool, OneAlgorithmIsOneLineAndNamesAreEscapedAsSha256sumDoes)
{
    test::TempDir temp;
    // A backslash in the name is escaped, and the line marked, as sha256sum does it.
    const struct {
        const char* name;
        // Stands before the digest, at the very start of the line, and only when the name was
        // escaped.
        const char* prefix;
        const char* shown;
    } names[] = {{"plain name", "", "plain name"}, {"back\\slash", "\\", "back\\\\slash"}};
    for (const auto& n : names) {
        // Both files are empty, so one digest per algorithm serves both names.
        const std::string path = temp.file(n.name, "");
        const std::string shown = temp.path(n.shown);
        const auto r = runTool("hash --algorithm sha256 '" + path + "'");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, std::string(n.prefix) + "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  " + shown + "\n");
        const auto sum = runTool("hash --algorithm=blake2b-512 '" + path + "'");
        // The first space comes right after the digest, so this cut keeps the marking backslash
        // and drops the path, which may hold spaces itself.
        EXPECT_EQ(sum.out.substr(0, sum.out.find(' ')),
                  std::string(n.prefix) + "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce");
    }
}

TEST(HashTool, ABadAlgorithmOrFileIsAMessageAndExitTwo)
{
    test::TempDir temp;
    const std::string path = temp.file("in", "ab");
    // Algorithm names are matched with their case, so SHA256 is refused. A directory, a missing
    // file and a second file are errors too.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"hash --algorithm SHA256 '" + path + "'", "norvia-tool hash: unknown algorithm 'SHA256' (expected crc32, adler32, md5, sha1, sha256, sha512, sha3-256 or blake2b-512)\n"},
        {"hash --algorithm '" + path + "'", ""},
        {"hash '" + temp.path("missing") + "'", "norvia-tool hash: '" + temp.path("missing") + "': no such file\n"},
        {"hash '" + temp.path().string() + "'", ""},
        {"hash", ""},
        {"hash --sum '" + path + "'", ""},
        {"hash '" + path + "' '" + path + "'", ""},
    };
    for (const auto& c : cases) {
        const auto r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
        if (!c.message.empty()) {
            EXPECT_EQ(r.err, c.message) << c.args;
        }
    }
}

TEST(HashTool, IsListedInTheHelp)
{
    const auto r = runTool("--help");
    // The surrounding spaces and line break pin the whole line, so a change to the algorithm list
    // must be made here as well.
    EXPECT_NE(r.out.find("  norvia-tool hash [--algorithm crc32|adler32|md5|sha1|sha256|sha512|sha3-256|blake2b-512] FILE\n"),
              std::string::npos);
}

} // namespace
} // namespace norvia

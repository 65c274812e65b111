// norvia-tool copyas, pastehex and fill: the texts and bytes the editor's binary tools make,
// and the refusals that leave OUT as it was.

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "common/tool_runner.h"

namespace norvia {
namespace {

using test::runTool;

// Runs the copyas, pastehex and fill commands on one four-byte input and compares exit status,
// output streams and files. copyas only prints, so its tests look at the streams alone; the
// editing commands go through expectEdits, which checks OUT after a success, or expectRefusals,
// which checks that an existing OUT survives a failure. The length 4 is explicit because the
// literal holds a zero byte, at which a plain C string would end after AB.
const std::string kBytes("AB\0\xff", 4);

TEST(CopyAsTool, PrintsTheBytesOrARangeAsCopyAsWritesThem)
{
    test::TempDir temp;
    const std::string path = "'" + temp.file("in", kBytes) + "'";
    // Offset 1 with length 2 takes bytes 1 and 2, 42 00, and offset 2 without a length runs to the
    // end. Offset 4 is the size of the file and still valid: it selects nothing and prints an
    // empty line. Java's byte is signed, so 0xff needs a cast there.
    const struct {
        std::string args;
        std::string out;
    } cases[] = {
        {"--format hex", "41 42 00 FF\n"},
        {"--format c", "unsigned char data[4] = { 0x41, 0x42, 0x00, 0xff };\n"},
        {"--format python", "b'\\x41\\x42\\x00\\xff'\n"},
        {"--format base64", "QUIA/w==\n"},
        {"--format go", "[]byte{0x41, 0x42, 0x00, 0xff}\n"},
        {"--format rust", "let data: [u8; 4] = [0x41, 0x42, 0x00, 0xff];\n"},
        {"--format java", "byte[] data = { 0x41, 0x42, 0x00, (byte) 0xff };\n"},
        {"--format hex --offset 1 --length 2", "42 00\n"},
        {"--format hex --offset 2", "00 FF\n"},
        {"--offset=4 --format=hex", "\n"},
    };
    for (const auto& c : cases) {
        const auto r = runTool("copyas " + c.args + " " + path);
        EXPECT_EQ(r.exitCode, 0) << c.args << r.err;
        EXPECT_EQ(r.err, "") << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(CopyAsTool, ABadFormatOrRangeIsOneMessageAndExitTwo)
{
    test::TempDir temp;
    const std::string path = "'" + temp.file("in", kBytes) + "'";
    // The rows carry the path themselves, as one of them leaves it out on purpose. From offset 1
    // three bytes remain, so length 4 is refused with the range 0 to 3.
    const struct {
        std::string args;
        // Empty where the wording is not pinned; the loop then asks only that stderr holds
        // something.
        std::string message;
    } cases[] = {
        {"--format HEX " + path, "norvia-tool copyas: unknown format 'HEX' (expected hex, c, python, base64, go, rust or java)\n"},
        {"--format hex --offset 5 " + path, "norvia-tool copyas: offset 5 is past the end of " + temp.path("in") + " (4 bytes)\n"},
        {"--format hex --offset 1 --length 4 " + path, "norvia-tool copyas: length 4 is out of range (0 to 3)\n"},
        {"--format hex --length -1 " + path, ""},
        {path, ""},
        {"--format hex", ""},
        {"--format hex --width 2 " + path, ""},
    };
    for (const auto& c : cases) {
        const auto r = runTool("copyas " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
        if (!c.message.empty())
            EXPECT_EQ(r.err, c.message) << c.args;
    }
}

/// A byte-editing command run on the file kBytes, writing "out": what it printed and wrote.
struct Edit {
    std::string args;
    std::string out;
    std::string bytes;
};

// Runs the command once per row on the same two paths. OUT is absent before the first row and
// holds the previous result before later ones, so a command must replace the file as a whole.
void expectEdits(const char* command, const std::vector<Edit>& edits)
{
    test::TempDir temp;
    const std::string in = "'" + temp.file("in", kBytes) + "' '" + temp.path("out") + "'";
    for (const Edit& e : edits) {
        const auto r = runTool(std::string(command) + " " + e.args + " " + in);
        EXPECT_EQ(r.exitCode, 0) << e.args << r.err;
        EXPECT_EQ(r.out, e.out) << e.args;
        EXPECT_EQ(temp.read("out"), e.bytes) << e.args;
        EXPECT_EQ(temp.read("in"), kBytes) << e.args;
    }
}

/// Each refusal prints its one message (when given), prints nothing on stdout and leaves
/// OUT as it was.
void expectRefusals(const char* command, const std::vector<std::pair<std::string, std::string>>& refusals)
{
    test::TempDir temp;
    // OUT exists beforehand, so a command that truncated it before checking its arguments would be
    // caught.
    const std::string in = "'" + temp.file("in", kBytes) + "' '" + temp.file("out", "kept") + "'";
    for (const auto& [args, message] : refusals) {
        const auto r = runTool(std::string(command) + " " + args + " " + in);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_FALSE(r.err.empty()) << args;
        // The program and command names are put in front here, so the tables hold only the text
        // after them.
        if (!message.empty())
            EXPECT_EQ(r.err, std::string("norvia-tool ") + command + ": " + message + "\n") << args;
        EXPECT_EQ(temp.read("out"), "kept") << args;
    }
}

TEST(PasteHexTool, PutsTheBytesTheTextSpellsInAtTheOffset)
{
    // The printed number is the size of the result: 4 bytes and 2 pasted ones make 6. Without --at
    // the bytes go to the end.
    expectEdits("pastehex", {
                                {"'0x43, 0x44'", "bytes 6\n", kBytes + "CD"},
                                {"--at 0 '43\t44\n'", "bytes 6\n", "CD" + kBytes},
                                {"--at 2 4344", "bytes 6\n", std::string("ABCD\0\xff", 6)},
                                {"--at=4 ff", "bytes 5\n", kBytes + "\xff"},
                            });
}

TEST(PasteHexTool, TextThatIsNotHexOrABadOffsetIsRefused)
{
    const std::string bad = "This is not hex text: \"g\" (U+0067) at character 4 is neither a hex digit of a "
                            "whole unit nor a space, comma or line break. Nothing was changed.";
    // A lone digit, as in '41 4', is no whole unit. Characters count from 1, and the three bytes
    // of the euro sign are one character. Offset 4 would append, so 5 is the first out of range.
    expectRefusals("pastehex", {
                                   {"'41 g'", bad},
                                   {"'41 4'", ""},
                                   {"'\xe2\x82\xac'", "This is not hex text: \"\xe2\x82\xac\" (U+20AC) at character 1 is neither a hex "
                                                      "digit of a whole unit nor a space, comma or line break. Nothing was changed."},
                                   {"' , '", "The text holds no hex digits; nothing was changed."},
                                   {"--at 5 41", "offset 5 is out of range (0 to 4)"},
                                   {"--at x 41", "offset 'x' is not a decimal number"},
                                   {"--offset 1 41", ""},
                               });
}

TEST(FillTool, RepeatsThePatternOverTheRangeOrPutsItInCountTimes)
{
    // --offset with --length overwrites in place and keeps the size: three pattern bytes over four
    // places give 01 02 03 01. --at with --count inserts, so xy three times makes 4 + 6 = 10
    // bytes.
    expectEdits("fill", {
                            {"--hex '01 02 03' --offset 0 --length 4", "bytes 4\n", std::string("\x01\x02\x03\x01", 4)},
                            {"--hex 'EE' --offset 1 --length 2", "bytes 4\n", std::string("A\xee\xee\xff", 4)},
                            {"--hex 'EE' --offset 1 --length 0", "bytes 4\n", kBytes},
                            {"--text xy --at 1 --count 3", "bytes 10\n", "Axyxyxy" + kBytes.substr(1)},
                            // Text goes in as its UTF-8 bytes.
                            {"--text '\xc3\xa9' --at 4 --count 1", "bytes 6\n", kBytes + "\xc3\xa9"},
                        });
}

TEST(FillTool, AnEmptyOrMalformedPatternOrABadRangeIsRefused)
{
    const std::string empty = "The pattern is empty; nothing was changed.";
    // The largest count is 2 to the power 60; 999999999999999999 is below it, so it passes the
    // range check and is refused for memory instead. From offset 3 one byte is left, hence the
    // length range 0 to 1.
    expectRefusals("fill", {
                               {"--hex '' --at 0 --count 1", empty},
                               {"--hex ', ' --at 0 --count 1", empty},
                               {"--text '' --at 0 --count 1", empty},
                               {"--hex 'zz' --at 0 --count 1",
                                "This is not hex text: \"z\" (U+007A) at character 1 is neither a hex digit of a whole unit "
                                "nor a space, comma or line break. Nothing was changed."},
                               {"--hex 41 --at 0 --count 0", "count 0 is out of range (1 to 1152921504606846976)"},
                               {"--hex 41 --at 0 --count 999999999999999999",
                                "The filled bytes would not fit in the memory available; nothing was changed."},
                               {"--hex 41 --offset 3 --length 2", "length 2 is out of range (0 to 1)"},
                               {"--hex 41 --offset 5 --length 0", "offset 5 is out of range (0 to 4)"},
                               {"--hex 41 --text a --at 0 --count 1", ""},
                               {"--at 0 --count 1", ""},
                               {"--hex 41 --offset 0 --count 1", ""},
                               {"--hex 41 --at 0", ""},
                           });
}

} // namespace
} // namespace norvia

// norvia-tool record and page, run as a separate program: their exact output and exit codes.

#include <gtest/gtest.h>

#include "common/tool_runner.h"
#include <array>
#include <cstdio>
#include <string>

namespace norvia {
namespace {

using RunResult = test::ToolResult;
using test::runTool;

// Compares the complete output, so a renamed, moved or added field fails. A field without a value
// still prints its label, the colon and a space.
TEST(CharInfoTool, RecordPrintsEveryFieldInOrder)
{
    const RunResult r = runTool("record U+00DF");
    EXPECT_EQ(r.exitCode, 0);
    // Line feeds inside a note are printed as a backslash and an n, which keeps each field on one
    // line. That is why the literals for comments and crossReferences have a doubled backslash.
    EXPECT_EQ(r.out, "first: 00DF\n"
                     "last: 00DF\n"
                     "name: Latin Small Letter Sharp S\n"
                     "version: 1.1 (June 1993)\n"
                     "block: Latin-1 Supplement\n"
                     "category: Lowercase Letter (Ll)\n"
                     "flags: 12\n"
                     "numericType: None (None)\n"
                     "combiningClass: 0: Not Reordered (NR)\n"
                     "bidiClass: Left To Right (L)\n"
                     "joiningType: Non Joining (U)\n"
                     "titleCase: 0053 0073\n"
                     "upperCase: 0053 0053\n"
                     "lowerCase: \n"
                     "foldingCase: 0073 0073\n"
                     "decompositionType: None (None)\n"
                     "decomposition: \n"
                     "aliases: Eszett\n"
                     "formalAliases: \n"
                     "comments: German\\nUppercase is \"Ss\"\\nIn Origin a Ligature of 017F and 0073\n"
                     "crossReferences: 03B2 Greek Small Letter Beta\\n1E9E Latin Capital Letter Sharp S\n"
                     "compatibilityMapping: \n");
}

TEST(CharInfoTool, RecordOfRangesAndOddCodePoints)
{
    // Accepts lower-case digits without the U+ prefix. The output gives the bounds of the record
    // found, 4E01 to 4E02, not the code point asked for.
    const RunResult range = runTool("record 4e02");
    EXPECT_EQ(range.exitCode, 0);
    EXPECT_TRUE(range.out.starts_with("first: 4E01\nlast: 4E02\nname: Cjk Unified Ideograph\n")) << range.out;

    const RunResult noBlock = runTool("record 1FFFF");
    EXPECT_NE(noBlock.out.find("\nblock: No Block\n"), std::string::npos) << noBlock.out;

    // ISO-8859-1 table text comes out as UTF-8.
    EXPECT_NE(runTool("record 00E6").out.find("Ash (From Old English \xC3\x86sc)"), std::string::npos);

    // A readable hexadecimal number without a record is a valid question: the answer is "none"
    // with exit code 0. This includes values beyond 10FFFF, even FFFFFFFF, which does not fit a
    // signed 32-bit integer.
    for (const char* unassigned : {"0378", "U+0378", "110000", "FFFFFFFF"}) {
        const RunResult none = runTool(std::string("record ") + unassigned);
        EXPECT_EQ(none.exitCode, 0) << unassigned;
        EXPECT_EQ(none.out, "none\n") << unassigned;
    }
}

// A missing, unreadable or surplus argument gives exit code 2 and no output. The record command
// rejects text that is not a number, whereas page accepts it and shows U+0000.
TEST(CharInfoTool, BadArgumentsExitWithUsage)
{
    for (const char* args : {"record", "record xyz", "record 1 2", "page", "page home extra"}) {
        const RunResult r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(CharInfoTool, PagePrintsTheWholePageAsUtf8)
{
    const RunResult home = runTool("page home");
    EXPECT_EQ(home.exitCode, 0);
    EXPECT_TRUE(home.out.starts_with("<!DOCTYPE HTML PUBLIC"));
    EXPECT_NE(home.out.find("\r\n<body scroll=\"auto\">\r\n<h1>Unicode Blocks</h1>\n"), std::string::npos);
    EXPECT_TRUE(home.out.ends_with("</table>\n</body>\n</html>\n"));

    const RunResult ae = runTool("page U+00E6");
    EXPECT_NE(ae.out.find("<h1>Code Point U+00E6</h1>"), std::string::npos);
    // The table's single byte C6 becomes the two bytes C3 86. The escape ends before "sc" because
    // s is not a hexadecimal digit.
    EXPECT_NE(ae.out.find("Ash (From Old English \xC3\x86sc)"), std::string::npos);

    // Targets are read as the pane reads its address box, then normalised as the pane does.
    EXPECT_EQ(runTool("page u+41xyz").out, runTool("page 41").out);
    // Short numbers are padded to four digits, and values above 10FFFF fall back to U+0000. A
    // block target may name a code point inside the block: 1F601 is the second one of Emoticons.
    EXPECT_NE(runTool("page U+41").out.find("<h1>Code Point U+0041</h1>"), std::string::npos);
    EXPECT_NE(runTool("page U+110000").out.find("<h1>Code Point U+0000</h1>"), std::string::npos);
    EXPECT_NE(runTool("page block-1F601").out.find("<h1>Emoticons Block</h1>"), std::string::npos);
    EXPECT_NE(runTool("page hello").out.find("<h1>Code Point U+0000</h1>"), std::string::npos);
}

} // namespace
} // namespace norvia

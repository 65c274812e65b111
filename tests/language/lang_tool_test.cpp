// norvia-tool lang, run as a separate program: its exact output and exit codes.

#include <gtest/gtest.h>

#include "common/tool_runner.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace norvia {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out; // stdout, then stderr
};

/// Runs `norvia-tool lang ARGS` (ARGS already shell-quoted), stderr after stdout.
RunResult runLang(const std::string& args)
{
    const test::ToolResult r = test::runTool("lang " + args);
    // Because both streams are joined, a case that expects one exact line also fails when the tool
    // writes anything to stderr.
    return {r.exitCode, r.out + r.err};
}

struct LangCase {
    const char* name;
    std::string args;
    std::string out;
};

class LangCommand : public testing::TestWithParam<LangCase> {};

TEST_P(LangCommand, PrintsTheLookupAndALineFeed)
{
    const RunResult result = runLang(GetParam().args);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out, GetParam().out);
}

// StatusBar has its own short entry, while FILE_OPEN has none and falls back to the label without
// "&" and "...". A file that can't be read is no error: the exit code stays 0 and APP_TITLE is
// still known, but FILE_OPEN gives only its key.
INSTANTIATE_TEST_SUITE_P(
    BuiltInTable, LangCommand,
    testing::Values(LangCase{"Text", "text FILE_OPEN", "&Open...\n"},
                    LangCase{"TextExpanded", "text DLGFIND_MSG_DONE",
                             "Norvia has finished searching the document.\n"},
                    LangCase{"ShortCompanion", "short VIEW_STATUSBAR", "Toggle Status Bar\n"},
                    LangCase{"ShortPlain", "short FILE_OPEN", "Open\n"},
                    LangCase{"Long", "long VIEW_STATUSBAR", "Show or hide the status bar\n"},
                    LangCase{"Plain", "plain DLGGOTO_LINENUM", "Line number\n"},
                    LangCase{"Expand", "expand HELP_HOMEPAGE", "&Go to Norvia Homepage\n"},
                    LangCase{"MissingKey", "text NO_SUCH_KEY", "NO_SUCH_KEY\n"},
                    LangCase{"UnreadableFileKeepsBuiltInValues",
                             "--file /nonexistent/language.txt text APP_TITLE", "Norvia\n"},
                    LangCase{"UnreadableFileDropsTheTable",
                             "--file /nonexistent/language.txt text FILE_OPEN", "FILE_OPEN\n"}),
    [](const testing::TestParamInfo<LangCase>& info) { return info.param.name; });

TEST(LangCommandFile, ReadsTheFileThenTheBuiltInValues)
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/norvia-lang-tool-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // The blank in the name makes the quotes in the commands below necessary and checks that the
    // path arrives as one argument.
    const std::string path = (dir / "custom language.txt").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it.
    std::ofstream(path, std::ios::binary) << "GREETING=Gr\xC3\xBC\xC3\x9F \\#APP_TITLE#\\tdu\n"
                                             "APP_TITLE=Ignored\n"
                                             "MENU=&Datei...\n";
    // \#APP_TITLE# becomes Norvia and not Ignored, so the built-in value wins over the one in the
    // file; the stored \t comes out as a real tab.
    EXPECT_EQ(runLang("--file '" + path + "' text GREETING").out, "Gr\xC3\xBC\xC3\x9F Norvia\tdu\n");
    EXPECT_EQ(runLang("--file '" + path + "' short MENU").out, "Datei\n");
    EXPECT_EQ(runLang("--file='" + path + "' text FILE_OPEN").out, "FILE_OPEN\n");
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this removal.
    fs::remove_all(dir);
}

TEST(LangCommandUsage, BadArgumentsExitWithStatus2)
{
    // In order: no lookup at all, a lookup without a key, an unknown lookup, one key too many, an
    // unknown option, and --file without its value.
    for (const std::string args : {"", "text", "bogus FILE_OPEN", "text A B", "--nope text A",
                                   "text FILE_OPEN --file"}) {
        SCOPED_TRACE(args);
        const RunResult result = runLang(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.out.find("norvia-tool lang"), std::string::npos) << result.out;
    }
}

} // namespace
} // namespace norvia

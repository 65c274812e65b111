// The manual page and the README tell of every command that norvia-tool --help lists, so
// that a new command is never left out of either.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/tool_runner.h"

namespace norvia {
namespace {

std::string readSource(const std::string& relative)
{
    std::ifstream in(std::string(NORVIA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The command words of the help's lines "  norvia-tool WORD ...".
std::set<std::string> helpCommands()
{
    const test::ToolResult help = test::runTool("--help");
    std::set<std::string> commands;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string lead = "  norvia-tool ";
        if (!line.starts_with(lead))
            continue;
        const std::string rest = line.substr(lead.size());
        commands.insert(rest.substr(0, rest.find(' ')));
    }
    return commands;
}

TEST(ToolManual, EveryCommandOfTheHelpIsInTheManualPageAndTheReadme)
{
    const std::set<std::string> commands = helpCommands();
    ASSERT_GE(commands.size(), 10u);
    const std::string manual = readSource("resources/man/norvia-tool.1.md");
    const std::string readme = readSource("README.md");
    ASSERT_FALSE(manual.empty());
    for (const std::string& command : commands) {
        const std::string bold = "**" + command + "**";
        EXPECT_NE(manual.find("\n" + bold), std::string::npos) << command << " is not in the manual page";
        EXPECT_NE(readme.find("`norvia-tool " + command), std::string::npos) << command << " is not in the README";
    }
}

} // namespace
} // namespace norvia

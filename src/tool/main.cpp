#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tool/tool_command.h"

namespace norvia::tool {

std::vector<Command>& commands()
{
    static std::vector<Command> all;
    return all;
}

} // namespace norvia::tool

namespace {

void printUsage(std::FILE* out)
{
    std::vector<norvia::tool::Command> sorted = norvia::tool::commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out, "usage: norvia-tool COMMAND [ARGS]\ncommands:\n");
    for (const auto& command : sorted)
        std::fprintf(out, "  norvia-tool %s\n", command.usage);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace norvia::tool;
    if (argc < 2) {
        printUsage(stderr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return kExitOk;
    }
    for (const Command& command : commands()) {
        if (name == command.name) {
            try {
                return command.run(std::vector<std::string>(argv + 2, argv + argc));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "norvia-tool %s: %s\n", command.name, e.what());
                return kExitUsage;
            }
        }
    }
    std::fprintf(stderr, "norvia-tool: unknown command '%s'\n", name.c_str());
    printUsage(stderr);
    return kExitUsage;
}

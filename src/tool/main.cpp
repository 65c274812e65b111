/*
 * Finds the command named by the first argument, runs it with the remaining words and turns its
 * result or exception into an exit code and a message. The commands come from the shared list
 * behind commands(), which the usage text is printed from as well. Output is flushed and checked
 * before success is reported.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "tool/tool_command.h"

namespace norvia::tool {

// The list is made on the first call, so namespace-scope objects in other source files can use it
// during their own set-up, whatever order they are built in.
std::vector<Command>& commands()
{
    static std::vector<Command> all;
    return all;
}

int notEnoughMemory(const char* name)
{
    std::fprintf(stderr, "norvia-tool %s: not enough memory for the result\n", name);
    return kExitUsage;
}

bool standardOutputWritten(const char* name)
{
    // The flush brings out a failure still waiting in the buffer, and ferror catches an earlier
    // write that failed even if this flush succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "norvia-tool %s: standard output could not be written\n", name);
    return false;
}

} // namespace norvia::tool

namespace {

void printUsage(std::FILE* out)
{
    // A copy is sorted, so the shared list keeps its own order.
    std::vector<norvia::tool::Command> sorted = norvia::tool::commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out, "usage: norvia-tool COMMAND [ARGS]\ncommands:\n");
    for (const auto& command : sorted)
        std::fprintf(out, "  norvia-tool %s\n", command.usage);
    std::fprintf(out, "  norvia-tool --version\n");
}

/// The exit code of a command that returned `code`: output that could not be written (a
/// full disk) fails the command with one message, unless it failed already with a message
/// of its own.
int checkedExit(const char* name, int code)
{
    if (code != norvia::tool::kExitOk || norvia::tool::standardOutputWritten(name))
        return code;
    return norvia::tool::kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace norvia::tool;
    // A missing command is an error, so the usage goes to stderr here, while a request for help
    // prints it to stdout and succeeds.
    if (argc < 2) {
        printUsage(stderr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return checkedExit("help", kExitOk);
    }
    if (name == "--version") {
        if (argc > 2) {
            std::fprintf(stderr, "norvia-tool --version: takes no arguments\n");
            return kExitUsage;
        }
        std::printf("norvia-tool %s\n", NORVIA_VERSION);
        return checkedExit("--version", kExitOk);
    }
    for (const Command& command : commands()) {
        if (name == command.name) {
            try {
                // The words after the command name are passed on. At least two entries in argv are
                // certain here, so the range is valid and may be empty.
                return checkedExit(command.name, command.run(std::vector<std::string>(argv + 2, argv + argc)));
            } catch (const std::bad_alloc&) {
                // bad_alloc is itself a std::exception, so it must be caught first to get its own
                // message.
                return notEnoughMemory(command.name);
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

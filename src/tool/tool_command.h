#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace norvia::tool {

/// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

/// One command of norvia-tool: `run` receives the arguments after the command's name and
/// writes its result to stdout; on bad input it prints one clear line to stderr, writes no
/// file and returns kExitUsage.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

/// The registered commands, in registration order.
std::vector<Command>& commands();

/// Tells that the result of command `name` does not fit in memory; answers kExitUsage.
int notEnoughMemory(const char* name);

/// Flushes standard output and answers whether everything written to it arrived; when it
/// did not (a full disk, a closed pipe), prints the one message of command `name` about it.
/// A command that writes a file prints its result first and writes the file only after this
/// answered true, so that a failure writes nothing.
bool standardOutputWritten(const char* name);

/// Registers a command at start-up: `static Registrar r{{"name", "usage", &run}};`.
struct Registrar {
    explicit Registrar(const Command& command) { commands().push_back(command); }
};

} // namespace norvia::tool

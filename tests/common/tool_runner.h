#pragma once

// Runs norvia-tool as a script would and collects what it prints.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace norvia::test {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs `norvia-tool ARGS` (ARGS already shell-quoted) and returns its exit code and output.
inline ToolResult runTool(const std::string& args)
{
    // One file per call: test cases run in parallel processes.
    std::string errFile = (std::filesystem::temp_directory_path() / "norvia-tool-err-XXXXXX").string();
    const int fd = ::mkstemp(errFile.data());
    if (fd < 0)
        return {};
    ::close(fd);
    const std::string command = std::string("'") + NORVIA_TOOL_PATH + "' " + args + " 2>'" + errFile + "'";
    ToolResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 65536> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return result;
}

} // namespace norvia::test

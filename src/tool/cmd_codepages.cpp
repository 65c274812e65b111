// norvia-tool codepages: the supported code pages, or the number code page 0 stands for.

#include <cstdio>

#include "document/codepage/codepage.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "codepages [--ansi]";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const bool ansi = parser.flag("--ansi");
    parser.positionals(0, kUsage);
    if (ansi) {
        std::printf("%u\n", codepage::ansiCodePage());
        return kExitOk;
    }
    for (const auto& [number, name] : codepage::installedCodePages())
        std::printf("%u\t%s\n", number, name.c_str());
    return kExitOk;
}

const Registrar registrar({"codepages", kUsage, &run});

} // namespace
} // namespace norvia::tool

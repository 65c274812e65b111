// norvia-tool page: a character information page, as the pane shows it for an address.

#include <cstdio>

#include "charinfo/char_info_address.h"
#include "charinfo/char_info_page.h"
#include "language/text_conversion.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "page TARGET   (home, block-XXXX or U+XXXX)";

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const std::string target = parser.positionals(1, kUsage)[0];
    const PageRef page = normalizePageRef(parseCharInfoAddress(utf8ToUtf16(target)));
    const std::string text = utf16ToUtf8(BuildCharInfoPage(page.kind, page.value));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

const Registrar registrar({"page", kUsage, &run});

} // namespace
} // namespace norvia::tool

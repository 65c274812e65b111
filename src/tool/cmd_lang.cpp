// norvia-tool lang: one lookup in the language table, built as the editor builds it at start-up.

#include <cstdio>
#include <string>

#include "language/language_loading.h"
#include "language/language_table.h"
#include "language/text_conversion.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"

namespace norvia::tool {
namespace {

constexpr const char* kUsage = "lang [--file PATH] (text|short|long|plain|expand) KEY";

std::string lookUp(const LanguageTable& table, const std::string& kind, const std::string& key)
{
    if (kind == "text")
        return utf16ToUtf8(table.languageText(key));
    if (kind == "short")
        return utf16ToUtf8(table.languageShortText(key));
    if (kind == "long")
        return utf16ToUtf8(table.languageLongText(key));
    if (kind == "plain")
        return table.plainText(key);
    if (kind == "expand")
        return table.expandText(key);
    throw UsageError("unknown lookup '" + kind + "' (expected text, short, long, plain or expand)" +
                     "\nusage: norvia-tool " + kUsage);
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    // An unreadable file leaves the built-in values only, as at start-up; it is no error.
    const std::string file = parser.option("--file").value_or("");
    const std::vector<std::string> words = parser.positionals(2, kUsage);

    LanguageTable table;
    loadStartupLanguage(table, file);
    const std::string text = lookUp(table, words[0], words[1]) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

const Registrar registrar({"lang", kUsage, &run});

} // namespace
} // namespace norvia::tool

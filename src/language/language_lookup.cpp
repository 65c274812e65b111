// The lookups: placeholder and escape expansion, plain labels and the UTF-16 texts.

#include "language/language_table.h"
#include "language/text_conversion.h"

namespace norvia {

namespace {

constexpr std::string_view kPlaceholderStart = "\\#";
constexpr std::string_view kRecursionText = "RECURSION DETECTED IN #";

/// One left-to-right pass over the backslashes. "\#" can only still be there when a cycle
/// of placeholders stopped the expansion; it is shown as the recursion text.
std::string resolveEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            break; // a backslash at the very end is dropped
        switch (text[i]) {
        case '#': out += kRecursionText; break;
        case 'n': out += "\r\n"; break;
        case 't': out += '\t'; break;
        default: out += text[i]; break;
        }
    }
    return out;
}

} // namespace

std::string LanguageTable::expandText(std::string_view key) const
{
    const std::string* value = findValue(key);
    if (!value)
        return std::string(key);

    // Every step replaces the first placeholder, so a value that brings in further
    // placeholders is expanded in turn. The text before the last replacement holds no
    // placeholder, except one that the replacement begins with its "#" after a backslash:
    // the search starts one byte before it.
    std::string text = *value;
    std::size_t from = 0;
    for (int step = 0; step < kMaxPlaceholderSteps; ++step) {
        const std::size_t start = text.find(kPlaceholderStart, from);
        if (start == std::string::npos)
            break;
        const std::size_t nameBegin = start + kPlaceholderStart.size();
        const std::size_t close = text.find('#', nameBegin);
        const std::size_t nameEnd = close == std::string::npos ? text.size() : close;
        const std::size_t end = close == std::string::npos ? text.size() : close + 1;
        const std::string name = text.substr(nameBegin, nameEnd - nameBegin);
        const std::string* replacement = findValue(name);
        const std::string_view with = replacement ? std::string_view(*replacement) : std::string_view(name);
        // A text that would outgrow the bound ends the expansion, as the step limit does.
        if (text.size() - (end - start) + with.size() > kMaxExpandedBytes)
            break;
        text.replace(start, end - start, with);
        from = start == 0 ? 0 : start - 1;
    }
    return resolveEscapes(text);
}

std::string LanguageTable::plainText(std::string_view key) const
{
    const std::string expanded = expandText(key);
    std::string plain;
    plain.reserve(expanded.size());
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        if (expanded[i] != '&') {
            plain += expanded[i];
        } else if (i + 1 < expanded.size() && expanded[i + 1] == '&') {
            plain += '&'; // "&&" is a literal "&"
            ++i;
        }
    }
    if (plain.size() >= 4 && plain.ends_with("..."))
        plain.resize(plain.size() - 3);
    if (plain.size() >= 2 && plain.ends_with(':'))
        plain.pop_back();
    return plain;
}

std::u16string LanguageTable::languageText(std::string_view key) const
{
    return utf8ToUtf16(expandText(key));
}

std::u16string LanguageTable::companionText(std::string_view key, std::string_view suffix) const
{
    if (!contains(key))
        return utf8ToUtf16(key);
    std::string companion(key);
    companion += suffix;
    if (contains(companion))
        return utf8ToUtf16(expandText(companion));
    return utf8ToUtf16(plainText(key));
}

std::u16string LanguageTable::languageShortText(std::string_view key) const
{
    return companionText(key, "_SHORT");
}

std::u16string LanguageTable::languageLongText(std::string_view key) const
{
    return companionText(key, "_LONG");
}

} // namespace norvia

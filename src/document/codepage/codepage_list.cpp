// The supported code pages and the code page that 0 stands for.
#include "document/codepage/codepage.h"

#include "document/codepage/codepage_catalog.h"
#include "document/codepage/codepage_tables.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <langinfo.h>

namespace norvia::codepage {

namespace {

/// Upper case, without '-' and '_': "windows-1251" and "WINDOWS1251" compare equal.
std::string normalizedCharset(std::string_view name)
{
    std::string out;
    // The cast matters: toupper is undefined for negative values, which a plain char above 7F can
    // have.
    for (char c : name)
        if (c != '-' && c != '_')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

/// The number after `prefix` in `name`, or 0.
uint32_t numberAfter(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return 0;
    uint32_t number = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    // The digits must run to the end of the name, so "CP1252X" gives 0, as does a number too large
    // for 32 bits.
    return ec == std::errc() && ptr == end ? number : 0;
}

struct CharsetAlias {
    std::string_view name; // normalized
    uint32_t number;
};

// Compared with the normalized name as a whole, so entries need upper case without '-' or '_'.
// They cover names the number rules below would not resolve: "WINDOWS31J" has a letter after its
// digits, and "ISO885913" is beyond the 1 to 9 range.
constexpr CharsetAlias kAliases[] = {
    {"SJIS", 932},
    {"SHIFTJIS", 932},
    {"WINDOWS31J", 932},
    {"MS932", 932},
    {"GBK", 936},
    {"GB2312", 936},
    {"EUCCN", 936},
    {"BIG5", 950},
    {"EUCKR", 949},
    {"UHC", 949},
    {"TIS620", 874},
    {"GB18030", 54936},
    {"EUCJP", 51932},
    {"KOI8R", 20866},
    {"KOI8U", 21866},
    {"ISO885913", 28603},
    {"ISO885915", 28605},
};

} // namespace

const std::map<uint32_t, std::string>& installedCodePages()
{
    // A local static, so the converters are tried once, even when several threads make the first
    // call.
    static const std::map<uint32_t, std::string> pages = [] {
        std::map<uint32_t, std::string> result;
        for (const CodePageEntry& entry : codePageCatalog())
            if (openConverter(entry.converterName))
                result.emplace(entry.number, entry.displayName);
        return result;
    }();
    return pages;
}

uint32_t ansiCodePageForCharset(std::string_view charset)
{
    constexpr uint32_t kFallback = 1252;
    const std::string name = normalizedCharset(charset);
    const auto& pages = installedCodePages();
    const auto supported = [&](uint32_t number) {
        // The fallback is returned without checking that 1252 itself is installed.
        return number != kUtf8CodePage && number != 20127 && pages.count(number) ? number : kFallback;
    };
    for (const CharsetAlias& alias : kAliases)
        if (name == alias.name)
            return supported(alias.number);
    // "ISO-8859-2" leaves 2 after the prefix and becomes 28592.
    if (const uint32_t n = numberAfter(name, "ISO8859"); n >= 1 && n <= 9)
        return supported(28590 + n);
    // A prefix that does not fit gives 0 and the next one is tried. "CP850" gives 850, while
    // "CP9999" is not installed and gives 1252.
    for (std::string_view prefix : {"WINDOWS", "CP", "IBM"})
        if (const uint32_t n = numberAfter(name, prefix))
            return supported(n);
    return kFallback;
}

uint32_t ansiCodePage()
{
    // Worked out once, so a later change of the environment has no effect.
    static const uint32_t number = [] {
        // The user's character set, read through a locale object of its own so that the
        // program's global locale stays as it is.
        locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (locale == static_cast<locale_t>(0))
            return ansiCodePageForCharset("");
        // The name belongs to the locale object, so it must be used before freelocale.
        const uint32_t result = ansiCodePageForCharset(nl_langinfo_l(CODESET, locale));
        freelocale(locale);
        return result;
    }();
    return number;
}

uint32_t resolveCodePage(uint32_t codePage)
{
    // Other numbers are not checked here; CodePage::get turns down the unsupported ones.
    return codePage == kAnsiCodePage ? ansiCodePage() : codePage;
}

} // namespace norvia::codepage

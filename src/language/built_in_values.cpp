// The program's own entries of the language table.

#include <array>
#include <cstdio>
#include <utility>

#include "language/language_table.h"

namespace norvia {

namespace {

using Entry = std::pair<const char*, const char*>;

// The web addresses live under a reserved example domain until the program has a home.
constexpr std::array kFixedEntries = {
    Entry{"APP_NAME", "Norvia"},
    Entry{"APP_TITLE", "Norvia"},
    Entry{"APP_COMPANY", "Ombrel Development"},
    Entry{"APP_COMPANY_REGKEY", "Ombrel Software"},
    Entry{"URL_BASE", "https://www.example.org"},
    Entry{"URL_PATH", "/norvia/"},
    Entry{"URL_HOME_SUF", ""},
    Entry{"URL_FORUMS_SUF", "forums/"},
    Entry{"URL_DOWNLOAD_SUF", "download/"},
    Entry{"URL_FEATURES_SUF", "features/"},
    Entry{"URL_GETINFO_SUF", "getinfo/"},
    Entry{"URL_INFO_SUF", "info/"},
};

// Fixed values that take precedence over the computed entries of the same key.
constexpr std::array kPrecedence = {
    Entry{"URL_FORUMS_DISPLAY", "forums.example.org/norvia"},
};

// Addresses composed of URL_BASE, URL_PATH and the entry's own _SUF part.
constexpr std::array kComposedUrls = {"URL_HOME", "URL_FORUMS", "URL_DOWNLOAD", "URL_FEATURES",
                                      "URL_GETINFO", "URL_INFO"};
// Addresses shown to the user: the matching URL_ entry unless the precedence table says else.
constexpr std::array kDisplayedUrls = {"URL_HOME", "URL_FORUMS", "URL_DOWNLOAD", "URL_FEATURES"};

/// "major.minor" with two decimals, as in "1.00".
std::string versionText()
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", NORVIA_VERSION_MAJOR, NORVIA_VERSION_MINOR);
    return buffer;
}

void setComputed(LanguageTable& table, const std::string& key, std::string value)
{
    for (const auto& [fixedKey, fixedValue] : kPrecedence) {
        if (key == fixedKey) {
            value = fixedValue;
            break;
        }
    }
    table.setValue(key, std::move(value));
}

std::string rawValue(const LanguageTable& table, const std::string& key)
{
    const std::string* value = table.findValue(key);
    return value ? *value : std::string();
}

} // namespace

void LanguageTable::setBuiltInValues()
{
    for (const auto& [key, value] : kFixedEntries)
        setValue(key, value);

    const std::string titleVersion = rawValue(*this, "APP_TITLE") + " v" + versionText();
    setComputed(*this, "APP_TITLE_VER", titleVersion);
    setComputed(*this, "APP_TITLE_VER_LEV", rawValue(*this, "APP_TITLE_VER"));

    const std::string root = rawValue(*this, "URL_BASE") + rawValue(*this, "URL_PATH");
    for (const std::string key : kComposedUrls)
        setComputed(*this, key, root + rawValue(*this, key + "_SUF"));
    for (const std::string key : kDisplayedUrls)
        setComputed(*this, key + "_DISPLAY", rawValue(*this, key));
}

} // namespace norvia

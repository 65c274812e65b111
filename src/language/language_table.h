#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace norvia {

/// The table of user-interface texts: KEY=Value entries, both UTF-8 byte strings, ordered by
/// byte-wise comparison of the keys. Values may hold placeholders (\#KEY#) and backslash
/// escapes, which are resolved anew by every lookup; nothing is cached.
class LanguageTable {
public:
    /// Empties the table, then enters the entries of a language text (the file format of
    /// language_parser.h).
    void loadLanguageText(std::string_view text);

    /// Enters the program's own values (name, company, version, web addresses), replacing
    /// entries of the same keys.
    void setBuiltInValues();

    /// Enters or replaces one entry.
    void setValue(const std::string& key, std::string value);
    /// The raw value of `key`, or nullptr when the key is missing.
    const std::string* findValue(std::string_view key) const;
    bool contains(std::string_view key) const { return findValue(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }

    /// The value of `key` with placeholders and escapes resolved; a missing key gives the key
    /// itself, unexpanded. A cycle of placeholders ends after kMaxPlaceholderSteps
    /// replacements, or before a replacement that would make the text longer than
    /// kMaxExpandedBytes, and shows "RECURSION DETECTED IN #NAME#".
    std::string expandText(std::string_view key) const;
    /// expandText without the mnemonic marks, a final "..." and a final ":" (a label as plain
    /// words: "&Open..." gives "Open").
    std::string plainText(std::string_view key) const;

    /// expandText as UTF-16.
    std::u16string languageText(std::string_view key) const;
    /// The expanded value of KEY_SHORT when it exists, otherwise plainText(key); a missing key
    /// gives the key itself.
    std::u16string languageShortText(std::string_view key) const;
    /// The same with KEY_LONG.
    std::u16string languageLongText(std::string_view key) const;

    static constexpr int kMaxPlaceholderSteps = 5000;
    /// Far above any real text: a value that refers to itself with text around it would
    /// otherwise grow by its own length at every step.
    static constexpr std::size_t kMaxExpandedBytes = 65536;

private:
    std::u16string companionText(std::string_view key, std::string_view suffix) const;

    std::map<std::string, std::string, std::less<>> entries_;
};

/// The process-wide table that the program's texts come from. It is filled at start-up and
/// only read afterwards.
LanguageTable& languageTable();

/// Lookups in the process-wide table (see LanguageTable).
std::u16string languageText(std::string_view key);
std::u16string languageShortText(std::string_view key);
std::u16string languageLongText(std::string_view key);
/// languageText(key) with its first %1, %2, ... replaced by `args` in turn.
std::u16string languageTextWith(std::string_view key, std::initializer_list<std::u16string> args);
std::string expandText(std::string_view key);
std::string plainText(std::string_view key);

} // namespace norvia

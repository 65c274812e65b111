/*
 * Stores the interface texts and serves them through one process-wide table. The free functions
 * forward to that table, so a lookup sees whatever was loaded into it last.
 */
#include "language/language_table.h"

#include "language/language_parser.h"

namespace norvia {

void LanguageTable::loadLanguageText(std::string_view text)
{
    entries_.clear();
    // The last key entered lives only while this text is parsed; a continuation line before
    // any key extends the entry whose key is empty.
    std::string lastKey;
    parseLanguageText(
        text,
        [&](std::string_view key, std::string_view value) {
            // Remembered so that continuation lines append to this entry; a repeated key replaces
            // the earlier value.
            lastKey.assign(key);
            entries_.insert_or_assign(lastKey, std::string(value));
        },
        [&](std::string_view rest) { entries_[lastKey].append(rest); });
}

void LanguageTable::setValue(const std::string& key, std::string value)
{
    entries_.insert_or_assign(key, std::move(value));
}

const std::string* LanguageTable::findValue(std::string_view key) const
{
    // The map's transparent comparison lets a string_view be looked up without building a
    // std::string.
    const auto it = entries_.find(key);
    // The pointer is into the map, so it must not be kept across a reload, which clears the
    // entries.
    return it == entries_.end() ? nullptr : &it->second;
}

LanguageTable& languageTable()
{
    static LanguageTable table;
    return table;
}

std::u16string languageText(std::string_view key) { return languageTable().languageText(key); }
std::u16string languageShortText(std::string_view key) { return languageTable().languageShortText(key); }
std::u16string languageLongText(std::string_view key) { return languageTable().languageLongText(key); }

std::u16string languageTextWith(std::string_view key, std::initializer_list<std::u16string> args)
{
    std::u16string text = languageText(key);
    char16_t number = u'1';
    for (const std::u16string& arg : args) {
        // The digit is a single character counting up from '1', so the marks run from %1 to %9.
        const std::u16string mark = {u'%', number++};
        if (const auto at = text.find(mark); at != std::u16string::npos)
            text.replace(at, mark.size(), arg);
    }
    return text;
}
std::string expandText(std::string_view key) { return languageTable().expandText(key); }
std::string plainText(std::string_view key) { return languageTable().plainText(key); }

} // namespace norvia

// Language texts: any bytes parsed as a language file give clean keys and values, the table
// holds exactly what the parsed lines say, and every key expands without end or fault.

#include <map>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "language/language_parser.h"
#include "language/language_table.h"

using namespace norvia;

namespace {

/// A piece of one line: no line break inside, none left at its end.
bool withinOneLine(std::string_view piece)
{
    return piece.find('\n') == std::string_view::npos && (piece.empty() || piece.back() != '\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // What the lines say, entered as the table enters them: a continuation extends the last
    // key (the empty key before any).
    std::map<std::string, std::string, std::less<>> expected;
    std::string lastKey;
    parseLanguageText(
        text,
        [&](std::string_view key, std::string_view value) {
            // A key may end with CR: only those at the end of the line are removed.
            FUZZ_CHECK(!key.empty() && key.find_first_of("=\n") == std::string_view::npos);
            FUZZ_CHECK(key.front() != ' ' && key.front() != '\t' && key.front() != '#');
            FUZZ_CHECK(withinOneLine(value));
            lastKey.assign(key);
            expected.insert_or_assign(lastKey, std::string(value));
        },
        [&](std::string_view rest) {
            FUZZ_CHECK(withinOneLine(rest));
            expected[lastKey].append(rest);
        });

    LanguageTable table;
    table.loadLanguageText(text);
    FUZZ_CHECK(table.size() == expected.size());
    int expanded = 0;
    for (const auto& [key, value] : expected) {
        const std::string* found = table.findValue(key);
        FUZZ_CHECK(found && *found == value);
        // A cycle of placeholders costs thousands of steps: a few keys per input are enough.
        if (++expanded > 8)
            continue;
        // Expansion ends (cycles included); a value without escapes and placeholders is itself.
        const std::string full = table.expandText(key);
        if (value.find_first_of("\\#") == std::string::npos)
            FUZZ_CHECK(full == value);
        FUZZ_CHECK(table.plainText(key).size() <= full.size());
    }
    return 0;
}

// norvia-tool find: the characters of one class, the matches of a regular expression over the
// characters as the read format decodes them, or the matches of hex words in the bytes, as
// Find finds them.

#include <cstdio>

#include "document/norvia_doc.h"
#include "editing/find/char_class.h"
#include "editing/find/document_search.h"
#include "editing/find/hex_words.h"
#include "editing/find/regex_search.h"
#include "tool/tool_args.h"
#include "tool/tool_command.h"
#include "view/view_layout.h"

namespace norvia::tool {
namespace {

// Searches one loaded document for a character class, a regular expression or hex words, and
// prints a line for each hit or, with countOnly, just the number of matches. The class search goes
// through findClass; the other two fill a FindState and share DocumentSearch and listMatches.
// Patterns are checked before the file is loaded, so a bad one is reported without reading it.
constexpr const char* kUsage =
    "find [--read FMT] [--codepage N] (--class CLASS | [--ignore-case] [--count] --regex PATTERN | [--count] --hex WORDS) FILE";

// Decodes one code point at a time and writes it as one or two UTF-16 units. The loop moves on by
// what utf8CharLength returns, so it depends on that being at least 1.
std::u16string utf16Of(const std::string& utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(utf8.data() + i);
        const int n = utf8CharLength(p, utf8.size() - i);
        const uint32_t cp = decodeUtf8(p, static_cast<std::size_t>(n));
        i += static_cast<std::size_t>(n);
        // Code points from 0x10000 up need a surrogate pair. For 0x1F600 the rest is 0xF600: its
        // upper bits, 0x3D, give D83D and its low ten bits, 0x200, give DE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            // Values above 0x10FFFF have no UTF-16 form and become FFFD; other values here fit one
            // unit and are kept as they are.
            out.push_back(static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp));
        }
    }
    return out;
}

// Prints the character index, the byte offset and the code point in hex for each hit. The search
// goes on at index + 1, so neighbouring hits are each listed, and a negative index ends it.
int findClass(const CNorviaDoc& doc, CharClass charClass)
{
    const CharClassSearch search(doc, charClass);
    const int64_t count = doc.charCount();
    for (int64_t index = search.findFirst(0, count); index >= 0; index = search.findFirst(index + 1, count)) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(index, length, offset);
        std::printf("%lld %lld %04X\n", static_cast<long long>(index), static_cast<long long>(offset), doc.codePointAt(index));
    }
    return kExitOk;
}

// A match may end just after the last character, where there is no character to ask for an offset.
// The byte length stands for that position, so a match reaching the end of a 10-byte file ends at
// 10.
int64_t byteOffsetOf(const CNorviaDoc& doc, int64_t index)
{
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(index, length, offset);
    return index >= doc.charCount() ? doc.byteLength() : offset;
}

/// Every match in order, each searched from the end of the one before.
int listMatches(const CNorviaDoc& doc, const DocumentSearch& search, bool countOnly)
{
    long long matches = 0;
    const int64_t count = search.positionCount();
    // Starting again at m.end keeps matches from overlapping: the pattern aba is found once in
    // ababa, at 0, as the next search starts at 3. Moving forward depends on m.end lying after
    // m.position.
    for (SearchMatch m = search.findMatch(0, count); m.found(); m = search.findMatch(m.end, count)) {
        ++matches;
        if (countOnly)
            continue;
        int64_t first = m.position;
        int64_t last = m.end;
        // Positions are either bytes or characters, depending on the search. Character positions
        // are turned into byte offsets here, and byte positions into a character index below, so
        // both kinds print the same three columns.
        if (!search.bytePositions()) {
            first = byteOffsetOf(doc, m.position);
            last = byteOffsetOf(doc, m.end);
        }
        const int64_t index = search.bytePositions() ? doc.charFromByte(m.position) : m.position;
        // The columns are character index, byte offset and length in bytes. In UTF-8 text that
        // starts with a one-byte character, a match of a two-byte character right after it prints
        // 1 1 2.
        std::printf("%lld %lld %lld\n", static_cast<long long>(index), static_cast<long long>(first),
                    static_cast<long long>(last - first));
    }
    if (countOnly)
        std::printf("%lld\n", matches);
    return kExitOk;
}

int run(const std::vector<std::string>& args)
{
    ArgParser parser(args);
    const ReadOptions options = parseReadOptions(parser);
    const std::optional<std::string> name = parser.option("--class");
    const std::optional<std::string> regex = parser.option("--regex");
    const std::optional<std::string> hex = parser.option("--hex");
    const bool ignoreCase = parser.flag("--ignore-case");
    const bool countOnly = parser.flag("--count");
    // Adding the three as 0 or 1 refuses both no search at all and two or more at once.
    if (static_cast<int>(name.has_value()) + static_cast<int>(regex.has_value()) + static_cast<int>(hex.has_value()) != 1)
        throw UsageError(std::string("--class CLASS is required, or --regex PATTERN, or --hex WORDS (one of them)\nusage: "
                                     "norvia-tool ") +
                         kUsage);
    std::optional<CharClass> charClass;
    if (name) {
        charClass = charClassFromName(*name);
        if (!charClass)
            throw UsageError("unknown class '" + *name +
                             "' (expected malformed, bidi, format, controls, nonascii, private, noncharacter, "
                             "unassigned or surrogate)");
    }
    FindState state;
    if (regex) {
        state.findType = FindTextString;
        state.regex = true;
        state.matchCase = !ignoreCase;
        state.findText = utf16Of(*regex);
        // Compiled here only to report a syntax error and its position. The search gets the
        // pattern as text through state, so the options here must agree with state.matchCase for
        // the check to fit the search.
        const RegexPattern pattern(state.findText, RegexOptions{state.matchCase, false});
        if (!pattern.valid())
            throw UsageError("invalid regular expression at character " + std::to_string(pattern.errorOffset()) + ": " +
                             pattern.errorMessage());
        if (state.findText.empty())
            throw UsageError("the regular expression is empty");
    } else if (hex) {
        state.findType = FindHexWords;
        HexPattern words = parseHexPatternText(utf16Of(*hex));
        if (words.words.empty())
            throw UsageError("no hex words to find");
        state.findWords = std::move(words.words);
        state.findMasks = std::move(words.masks);
    }
    const std::string path = parser.positionals(1, kUsage)[0];

    CNorviaDoc doc;
    loadDocument(doc, path, options);
    if (charClass)
        return findClass(doc, *charClass);
    // The bytes are searched as the Binary grid shows them: the tables of a view are not
    // needed.
    const ViewLayout noTables;
    const DocumentSearch search(doc, noTables, regex ? EditFormat::Utf32 : EditFormat::Binary, state);
    return listMatches(doc, search, countOnly);
}

const Registrar registrar({"find", kUsage, &run});

} // namespace
} // namespace norvia::tool

/*
 * Checks that searches for regular expressions, literal text and hex words with wildcards find
 * whole characters at the right places. regexMatches compiles a RegexPattern, runs a RegexSearch
 * over the document in windows of a chosen size and turns the character positions into byte
 * ranges. Tiny windows make matches run across window ends, and the result must not depend on the
 * size. The later tests go through DocumentSearch, which is set up from a FindState and answers in
 * character positions; for hex words the state takes the words and masks that parseHexPatternText
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../document/doc_fixtures.h"
#include "../document/test_bytes.h"
#include "editing/find/document_search.h"
#include "editing/find/hex_words.h"
#include "editing/find/regex_search.h"
#include "search_fixture.h"

namespace norvia {
namespace {

using test::hexBytes;

/// A match as bytes of the file: offset and length.
struct ByteRange {
    int64_t offset;
    int64_t length;
    bool operator==(const ByteRange&) const = default;
};

// Lets the test framework print a failed comparison readably: offset 3 and length 6 appear as 3+6.
std::ostream& operator<<(std::ostream& out, const ByteRange& r)
{
    return out << r.offset << "+" << r.length;
}

// The byte where character `index` starts. An index at or past the last character gives the
// document's length, so the exclusive end of a match at the very end converts too.
int64_t byteOffset(const CNorviaDoc& doc, int64_t index)
{
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(index, length, offset);
    return index >= doc.charCount() ? doc.byteLength() : offset;
}

/// Every match in order, each searched from the end of the one before, as byte ranges.
std::vector<ByteRange> regexMatches(const CNorviaDoc& doc, const std::u16string& pattern, bool matchCase, int64_t window,
                                    bool wholeWord = false)
{
    const RegexPattern compiled(pattern, RegexOptions{matchCase, wholeWord});
    EXPECT_TRUE(compiled.valid()) << compiled.errorMessage();
    RegexSearch search(doc, compiled, window);
    std::vector<ByteRange> out;
    // The next search starts where the last match ended, so matches don't overlap. The patterns
    // passed in here consume at least one character; an empty match would leave the start where it
    // was.
    for (RegexMatch m = search.findFirst(0, doc.charCount()); m.found(); m = search.findFirst(m.index + m.length, doc.charCount())) {
        // The byte length is the difference of the two converted ends, because characters differ
        // in size: in UTF-8, characters 3 to 6 of the sample text are bytes 3 to 9.
        const int64_t first = byteOffset(doc, m.index);
        out.push_back({first, byteOffset(doc, m.index + m.length) - first});
    }
    return out;
}

// "Ab Жук_1 ok" in each read format; `at` is the byte where each of its 11 characters
// starts, and the end.
struct Encoded {
    const char* name;
    ReadFormat format;
    // Used with ReadFormat::Codepage; the other formats carry 0.
    uint32_t codePage;
    std::string bytes;
    std::vector<int64_t> at;
};

// Offsets for encodings with a fixed character size: 12 entries, the starts of 11 characters and
// the end. stride(2) gives 0, 2, 4 and so on up to 22.
std::vector<int64_t> stride(int64_t step)
{
    std::vector<int64_t> at;
    for (int64_t i = 0; i <= 11; ++i)
        at.push_back(i * step);
    return at;
}

// The sample text in each encoding. Code page 932 stores the Cyrillic letters in two bytes each,
// so its offsets equal those of UTF-8, while code page 1251 needs one byte per character.
const std::vector<Encoded>& encodings()
{
    static const std::vector<Encoded> all = {
        {"Utf8", ReadFormat::Utf8, 0, hexBytes("41 62 20 D0 96 D1 83 D0 BA 5F 31 20 6F 6B"), {0, 1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14}},
        {"SourceCode", ReadFormat::SourceCode, 0, hexBytes("41 62 20 D0 96 D1 83 D0 BA 5F 31 20 6F 6B"), {0, 1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14}},
        {"Utf16", ReadFormat::Utf16, 0, hexBytes("41 00 62 00 20 00 16 04 43 04 3A 04 5F 00 31 00 20 00 6F 00 6B 00"), stride(2)},
        {"Utf16BE", ReadFormat::Utf16BE, 0, hexBytes("00 41 00 62 00 20 04 16 04 43 04 3A 00 5F 00 31 00 20 00 6F 00 6B"), stride(2)},
        {"Utf32", ReadFormat::Utf32, 0,
         hexBytes("41 00 00 00 62 00 00 00 20 00 00 00 16 04 00 00 43 04 00 00 3A 04 00 00 5F 00 00 00 31 00 00 00 20 00 00 00 "
                  "6F 00 00 00 6B 00 00 00"),
         stride(4)},
        {"Utf32BE", ReadFormat::Utf32BE, 0,
         hexBytes("00 00 00 41 00 00 00 62 00 00 00 20 00 00 04 16 00 00 04 43 00 00 04 3A 00 00 00 5F 00 00 00 31 00 00 00 20 "
                  "00 00 00 6F 00 00 00 6B"),
         stride(4)},
        {"CodePage1251", ReadFormat::Codepage, 1251, hexBytes("41 62 20 C6 F3 EA 5F 31 20 6F 6B"), stride(1)},
        {"CodePage932", ReadFormat::Codepage, 932, hexBytes("41 62 20 84 47 84 85 84 7B 5F 31 20 6F 6B"), {0, 1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14}},
    };
    return all;
}

struct PatternCase {
    const char16_t* pattern;
    bool matchCase;
    /// The matches as characters [first, last) of "Ab Жук_1 ok".
    std::vector<std::pair<int, int>> chars;
};

// Several patterns depend on text outside the match. The look-behind needs character 3 to accept
// character 4, and ^b must find nothing, although a window of one character may begin right at the
// b. The negated class has no +, so the three letters are three matches.
const std::vector<PatternCase> kPatterns = {
    {u"\\p{Cyrillic}+", true, {{3, 6}}},
    {u"\\w+", true, {{0, 2}, {3, 8}, {9, 11}}},
    {u"жУК", false, {{3, 6}}},
    {u"жУК", true, {}},
    {u"\\bok$", true, {{9, 11}}},
    {u"(?<=Ж)у", true, {{4, 5}}},
    {u"\\d", true, {{7, 8}}},
    {u"b\\s+\\S", true, {{1, 4}}},
    {u"[^\\x{0}-\\x{7F}]", true, {{3, 4}, {4, 5}, {5, 6}}},
    {u"^A", true, {{0, 1}}},
    {u"^b", true, {}},
};

class RegexInEveryFormat : public testing::TestWithParam<Encoded> {};

TEST_P(RegexInEveryFormat, FindsTheSameCharactersAsTheirBytes)
{
    const Encoded& e = GetParam();
    CNorviaDoc doc;
    test::setContent(doc, e.bytes, e.format, e.codePage);
    // Stops the test if the bytes decode to another number of characters, since the expected
    // ranges index `at` by character.
    ASSERT_EQ(doc.charCount(), 11);
    for (const PatternCase& p : kPatterns) {
        std::vector<ByteRange> expected;
        // The same character range becomes different bytes in each format: [3, 6) is 3+6 in UTF-8,
        // 6+6 in UTF-16, 12+12 in UTF-32 and 3+3 in code page 1251.
        for (const auto& [first, last] : p.chars)
            expected.push_back({e.at[first], e.at[last] - e.at[first]});
        // Windows of one character and a few make every match cross their ends.
        for (const int64_t window : {int64_t{1}, int64_t{2}, int64_t{3}, RegexSearch::kWindowChars})
            EXPECT_EQ(regexMatches(doc, p.pattern, p.matchCase, window), expected)
                << std::string(p.pattern, p.pattern + std::char_traits<char16_t>::length(p.pattern)).size() << " pattern #"
                << (&p - kPatterns.data()) << " window " << window;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RegexInEveryFormat, testing::ValuesIn(encodings()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegexSearch, FindsTheEuroSignByItsBytesInEachFormat)
{
    struct Case {
        ReadFormat format;
        uint32_t codePage;
        std::string bytes;
        ByteRange euro;
    };
    for (const Case& c : {Case{ReadFormat::Utf16BE, 0, hexBytes("00 41 20 AC 00 42"), {2, 2}},
                          Case{ReadFormat::Utf16, 0, hexBytes("41 00 AC 20 42 00"), {2, 2}},
                          Case{ReadFormat::Utf8, 0, hexBytes("41 E2 82 AC 42"), {1, 3}},
                          Case{ReadFormat::Codepage, 1251, hexBytes("41 88 42"), {1, 1}},
                          Case{ReadFormat::SourceCode, 0, std::string("A\"\\u20AC\"B"), {2, 6}}}) {
        CNorviaDoc doc;
        test::setContent(doc, c.bytes, c.format, c.codePage);
        EXPECT_EQ(regexMatches(doc, u"€", true, 2), std::vector<ByteRange>{c.euro}) << static_cast<int>(c.format);
    }
}

TEST(RegexSearch, MatchesCrossThePiecesOfAnEditedDocument)
{
    CNorviaDoc doc;
    // A gap is 40001 bytes and a word 10, six for the Cyrillic letters and four for the rest. The
    // words therefore start at bytes 40001 and 80012.
    const std::string gap = std::string(40000, '.') + " ";
    const std::string word = "\xD0\x96\xD1\x83\xD0\xBA two";
    const std::string text = gap + word + gap + word + gap;
    test::setContent(doc, text, ReadFormat::Utf8);
    // Each byte taken out and put back leaves the stream in pieces, one inside a character.
    const auto second = static_cast<int64_t>(2 * gap.size() + word.size());
    // Offsets 1 and 3 into a word are the second bytes of its first and second letters; offsets 7
    // and 8 are the t and the w of "two".
    for (const int64_t at : {static_cast<int64_t>(gap.size()) + 1, static_cast<int64_t>(gap.size()) + 8, second + 3, second + 7}) {
        doc.changeBytes(at, 1, "");
        doc.changeBytes(at, 0, text.substr(static_cast<std::size_t>(at), 1));
    }
    // The edits must cancel out, or the expected offsets below would no longer hold.
    ASSERT_EQ(doc.bytesBetween(0, doc.byteLength()), text);
    // Makes sure that the document really is in pieces; in a single piece the searches below would
    // not cross any border.
    ASSERT_GT(doc.bytePieceCount(), 3U);
    for (const int64_t window : {1, 4, 64, 1 << 16})
        EXPECT_EQ(regexMatches(doc, u"Ж\\w+\\s\\w+", true, window),
                  (std::vector<ByteRange>{{static_cast<int64_t>(gap.size()), 10}, {second, 10}}))
            << window;
}

TEST(RegexSearch, StartAndEndOfLineAreEveryLineBreak)
{
    CNorviaDoc doc;
    // By bytes, the lines start at 0, 4, 7 and 12 and their last letters are at 1, 5, 8 and 13.
    // The breaks are CR LF, LF and the three-byte U+2028.
    test::setContent(doc, "ab\r\ncd\nef\xE2\x80\xA8gh", ReadFormat::Utf8);
    for (const int64_t window : {int64_t{1}, int64_t{2}, RegexSearch::kWindowChars}) {
        EXPECT_EQ(regexMatches(doc, u"^\\w", true, window), (std::vector<ByteRange>{{0, 1}, {4, 1}, {7, 1}, {12, 1}})) << window;
        EXPECT_EQ(regexMatches(doc, u"\\w$", true, window), (std::vector<ByteRange>{{1, 1}, {5, 1}, {8, 1}, {13, 1}})) << window;
        // \A and \z hold at the ends of the document alone, so the line breaks in between add no
        // match, and neither may the ends of a window.
        EXPECT_EQ(regexMatches(doc, u"\\A\\w|\\w\\z", true, window), (std::vector<ByteRange>{{0, 1}, {13, 1}})) << window;
    }
}

TEST(RegexSearch, AMatchLongerThanManyWindowsIsWhole)
{
    CNorviaDoc doc;
    test::setContent(doc, "x" + std::string(5000, 'a') + "bx", ReadFormat::Utf8);
    // With 7 characters to a window, this match of 5001 characters spans hundreds of them and must
    // still come back as one.
    EXPECT_EQ(regexMatches(doc, u"a+b", true, 7), (std::vector<ByteRange>{{1, 5001}}));
    // 5000 letters hold 1666 groups of three, with two left over. A match lost or cut at a window
    // end would change the count.
    EXPECT_EQ(regexMatches(doc, u"a{3}", true, 7).size(), 1666U);
}

TEST(RegexSearch, MalformedUnitsAreWholeCharactersOfWhatTheyDecodeTo)
{
    CNorviaDoc doc;
    // UTF-16: a lone high surrogate, no scalar value, is U+FFFD to the engine.
    test::setContent(doc, hexBytes("41 00 3D D8 42 00"), ReadFormat::Utf16);
    // Three UTF-16 units of two bytes each: the replaced surrogate keeps its own size, so the
    // match is 6 bytes.
    EXPECT_EQ(regexMatches(doc, u"A\\x{FFFD}B", true, 1), (std::vector<ByteRange>{{0, 6}}));
    EXPECT_EQ(regexMatches(doc, u"A.B", true, 1), (std::vector<ByteRange>{{0, 6}}));
    // U+FFFD is not a word character, so neither A nor B has a word character beside it.
    EXPECT_EQ(regexMatches(doc, u"\\w\\w", true, 1), std::vector<ByteRange>{});
    // UTF-8: the malformed FF and the cut-off E2 82 are one character each, never split.
    test::setContent(doc, hexBytes("41 FF E2 82 42"), ReadFormat::Utf8);
    // The characters are 41, FF, the pair E2 82, and 42.
    ASSERT_EQ(doc.charCount(), 4);
    EXPECT_EQ(regexMatches(doc, u"A..B", true, 1), (std::vector<ByteRange>{{0, 5}}));
    // The two malformed characters keep their own byte lengths, 1 and 2, although both decode to
    // the same code point.
    EXPECT_EQ(regexMatches(doc, u"[^AB]", true, 2), (std::vector<ByteRange>{{1, 1}, {2, 2}}));
}

TEST(RegexSearch, InvalidPatternsAreRefusedWithTheEnginesMessageAndOffset)
{
    struct Case {
        const char16_t* pattern;
        bool wholeWord;
        // Counted in characters of the pattern as given. "ab(" fails at 3 with whole word on as
        // well as off, and the Cyrillic pattern gives 4, where its UTF-8 bytes would give 7.
        int64_t offset;
    };
    for (const Case& c : {Case{u"ab(", false, 3}, Case{u"[z-a]", false, 3}, Case{u"ab(", true, 3}, Case{u"x{2,1}", false, 5},
                          Case{u"Жук\\", false, 4}}) {
        const RegexPattern pattern(c.pattern, RegexOptions{true, c.wholeWord});
        EXPECT_FALSE(pattern.valid());
        EXPECT_FALSE(pattern.errorMessage().empty());
        EXPECT_EQ(pattern.errorOffset(), c.offset) << pattern.errorMessage();
    }
    EXPECT_NE(RegexPattern(u"ab(", {}).errorMessage().find("parenthesis"), std::string::npos);
    // A search with a refused pattern finds nothing.
    CNorviaDoc doc;
    // The document contains the refused pattern literally, so a fallback to plain text would show
    // up as a match at 0.
    test::setContent(doc, "ab(", ReadFormat::Utf8);
    const RegexPattern bad(u"ab(", {});
    RegexSearch search(doc, bad);
    EXPECT_FALSE(search.findFirst(0, 3).found());
}

TEST(RegexSearch, WholeWordIsBoundedByNonWordCharactersOrTheEnds)
{
    CNorviaDoc doc;
    test::setContent(doc, "cat concat cat_ cat", ReadFormat::Utf8);
    // The words at 0 and 16 count. The one inside "concat" at 7 has a letter before it, and the
    // one at 11 is followed by an underscore, which is a word character.
    EXPECT_EQ(regexMatches(doc, u"cat", true, 3, true), (std::vector<ByteRange>{{0, 3}, {16, 3}}));
    EXPECT_EQ(regexMatches(doc, u"c.t", true, 3, true), (std::vector<ByteRange>{{0, 3}, {16, 3}}));
    // The look-arounds know Unicode's letters.
    test::setContent(doc, "\xC3\xA9t\xC3\xA9 t", ReadFormat::Utf8);
    // The t at byte 2 stands between two accented letters and is refused; the one at byte 6 has a
    // space before it and the end after it.
    EXPECT_EQ(regexMatches(doc, u"t", true, 2, true), (std::vector<ByteRange>{{6, 1}}));
}

TEST(RegexSearch, ReplacementsFillInTheGroups)
{
    CNorviaDoc doc;
    test::setContent(doc, "x 2027-01-04 y", ReadFormat::Utf8);
    const RegexPattern pattern(u"(\\d+)-(?<m>\\d+)-(\\d+)", RegexOptions{true, false});
    RegexSearch search(doc, pattern, 3);
    // Turns the code points into a string for comparing. A missing replacement would also come out
    // as an empty string, which is why the last check compares with nullopt directly.
    auto text = [](const std::optional<std::vector<uint32_t>>& cps) {
        std::u32string out;
        if (cps)
            out.assign(cps->begin(), cps->end());
        return out;
    };
    // The match starts at character 2 with the groups 2027, 01 (also named m) and 04. A group can
    // be written as $3, ${m} or \1.
    EXPECT_EQ(text(search.replacementAt(2, u"$3.${m}.\\1")), U"04.01.2027");
    // $$ and a doubled backslash stand for the single sign, so the 1 after them is plain text.
    // Unknown groups are filled in as nothing, which leaves the two spaces at the end.
    EXPECT_EQ(text(search.replacementAt(2, u"$$1 \\\\1 $9 ${nope}")), U"$1 \\1  ");
    // The x is before the date and no match starts at character 1, so there is no replacement at
    // all, rather than an empty one.
    EXPECT_EQ(search.replacementAt(1, u"$1"), std::nullopt);
}

TEST(RegexSearch, DocumentSearchUsesTheMatchLengthAndSearchesBackwards)
{
    test::SearchDocument d("aa bbb aa bbbb", ReadFormat::Utf8, EditFormat::Utf8);
    FindState state;
    state.findType = FindTextString;
    state.regex = true;
    state.matchCase = true;
    state.findText = u"b+";
    const DocumentSearch search(d.doc, d.tables, EditFormat::Utf8, state, 2);
    // With a regular expression the length is known only once a match is found, so callers have to
    // take the end from the match.
    EXPECT_TRUE(search.variableLength());
    const SearchMatch first = search.findMatch(0, 100);
    EXPECT_EQ(first.position, 3);
    EXPECT_EQ(first.end, 6);
    // The last match starting before 10 is the one at 5 (b+ from there).
    EXPECT_EQ(search.findLast(0, 10).position, 5);
    // Searching backwards goes by where a match can start, not by the forward sequence of matches:
    // b+ still matches at 13, on the last b alone.
    EXPECT_EQ(search.findLast(0, 100).position, 13);
    EXPECT_TRUE(search.matchesRange(10, 14));
    // The range has to be exactly what the pattern matches from its start. From 10, b+ takes four
    // letters and ends at 14, so [10, 13) is not a match, and 9 is a space.
    EXPECT_FALSE(search.matchesRange(10, 13));
    EXPECT_FALSE(search.matchesRange(9, 14));
    // $0 is the whole match, so four letters and the two angle brackets make 6.
    EXPECT_EQ(search.regexReplacement(10, u"<$0>")->size(), 6U);
}

TEST(TextSearch, WholeWordAndBackwardsForLiteralText)
{
    test::SearchDocument d("cat concat cat_ cat", ReadFormat::Utf8, EditFormat::Utf8);
    FindState state;
    state.findType = FindTextString;
    state.findText = u"CAT";
    state.wholeWord = true;
    // matchCase is left unset, and CAT is still expected to find the lower-case words.
    const DocumentSearch search(d.doc, d.tables, EditFormat::Utf8, state);
    EXPECT_EQ(search.findFirst(0, 100), 0);
    // Starting at 1 passes over the occurrences at 7 and 11, which are parts of longer words.
    EXPECT_EQ(search.findFirst(1, 100), 16);
    // backwardStartLimit turns a limit on where a match may end into one on where it may start.
    // For 16 the word at 16 is out, as it ends at 19, so the one at 0 is next; for 19 it just
    // fits.
    EXPECT_EQ(search.findLast(0, search.backwardStartLimit(16)).position, 0);
    EXPECT_EQ(search.findLast(0, search.backwardStartLimit(19)).position, 16);
    EXPECT_TRUE(search.matchesRange(16, 19));
    EXPECT_FALSE(search.matchesRange(7, 10));
    state.wholeWord = false;
    const DocumentSearch any(d.doc, d.tables, EditFormat::Utf8, state);
    // Backwards: the nearest match that ends at or before the limit.
    EXPECT_EQ(any.findLast(0, any.backwardStartLimit(15)).position, 11);
    // The occurrence at 11 ends at 14, past the limit of 13, so the one at 7, ending at 10, is
    // taken.
    EXPECT_EQ(any.findLast(0, any.backwardStartLimit(13)).position, 7);
}

struct WildcardCase {
    const char* name;
    const char16_t* words;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    /// The matches [position, end) found one after another.
    std::vector<std::pair<int, int>> matches;
};

class HexWildcards : public testing::TestWithParam<WildcardCase> {};

TEST_P(HexWildcards, MatchAnyDigitWhereTheWordsHaveOne)
{
    const WildcardCase& c = GetParam();
    test::SearchDocument d(c.bytes, c.readFormat, c.editFormat);
    const HexPattern pattern = parseHexPatternText(c.words);
    FindState state;
    state.findType = FindHexWords;
    state.findWords = pattern.words;
    state.findMasks = pattern.masks;
    const DocumentSearch search(d.doc, d.tables, c.editFormat, state);
    std::vector<std::pair<int, int>> found;
    for (SearchMatch m = search.findMatch(0, 1000); m.found(); m = search.findMatch(m.position + 1, 1000)) {
        found.emplace_back(static_cast<int>(m.position), static_cast<int>(m.end));
        // The range check must agree with the search, wildcards included.
        EXPECT_TRUE(search.matchesRange(m.position, m.end));
    }
    EXPECT_EQ(found, c.matches);
}

// In Utf8AnyTwoUnits, bytes 41 C3 would end inside é and A9 42 would start inside it, so C3 A9 is
// the one match, [1, 2) in characters. In Utf16PerDigit, 0416 0041 fits, but 0443 is followed by
// 0516, whose high digits are not 00.
INSTANTIATE_TEST_SUITE_P(
    Formats, HexWildcards,
    testing::Values(
        WildcardCase{"AnyByte", u"41 ?? 00", hexBytes("41 01 00 41 00 41 FF 00"), ReadFormat::Codepage, EditFormat::Binary, {{0, 3}, {5, 8}}},
        WildcardCase{"Nibble", u"4? 42", hexBytes("40 42 4F 42 50 42 4"), ReadFormat::Codepage, EditFormat::Binary, {{0, 2}, {2, 4}}},
        WildcardCase{"LowNibble", u"?1", hexBytes("01 11 12 F1"), ReadFormat::Codepage, EditFormat::Binary, {{0, 1}, {1, 2}, {3, 4}}},
        WildcardCase{"LeadingWildcardOverlaps", u"?? 41", hexBytes("41 41 41"), ReadFormat::Codepage, EditFormat::Binary, {{0, 2}, {1, 3}}},
        // In the UTF-8 grid a wildcard byte may be a following byte: é is one character;
        // a match covers whole characters only.
        WildcardCase{"Utf8Characters", u"C3 ??", hexBytes("C3 A9 41 C3 A8"), ReadFormat::Utf8, EditFormat::Utf8, {{0, 1}, {2, 3}}},
        WildcardCase{"Utf8AnyTwoUnits", u"?? ??", hexBytes("41 C3 A9 42"), ReadFormat::Utf8, EditFormat::Utf8, {{1, 2}}},
        WildcardCase{"Utf16PerDigit", u"04?? 00??", hexBytes("16 04 41 00 43 04 16 05"), ReadFormat::Utf16, EditFormat::Utf16, {{0, 2}}},
        WildcardCase{"Utf32PerDigit", u"0000002?", hexBytes("20 00 00 00 41 00 00 00 2F 00 00 00"), ReadFormat::Utf32, EditFormat::Utf32, {{0, 1}, {2, 3}}},
        WildcardCase{"LiteralWordsStayExact", u"41 42", hexBytes("41 42 41 43"), ReadFormat::Codepage, EditFormat::Binary, {{0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexWildcards, ParseAndFormat)
{
    const HexPattern p = parseHexPatternText(u"41 ?? 4? 00?? 0x10");
    EXPECT_EQ(p.words, (std::vector<uint32_t>{0x41, 0, 0x40, 0, 0x10}));
    EXPECT_EQ(p.masks, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFF0, 0xFFFFFF00, 0xFFFFFFFF}));
    EXPECT_EQ(formatHexPatternText(p.words, p.masks), u"41 ?? 4? ?? 10");
    // Here the open digit is the high one, and the fixed low 0 has to be written out.
    EXPECT_EQ(formatHexPatternText({0x41, 0}, {0xFFFFFFFF, 0xFFFFFF0F}), u"41 ?0");
    // Without a wildcard the words are those of parseHexWordText and there are no masks.
    const HexPattern plain = parseHexPatternText(u"41 -1 0x");
    EXPECT_EQ(plain.words, parseHexWordText(u"41 -1 0x"));
    EXPECT_TRUE(plain.masks.empty());
}

} // namespace
} // namespace norvia

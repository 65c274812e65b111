/*
 * Tests searching a document for text or for hex words, as a first match from a position and as a
 * check of one selected range. Tables of small cases fix the rules: which unit a position counts,
 * where a range ends and when a match may not split a character. Two further tests compare with a
 * slower, simpler computation: the walk over code points with the document's own answers, and the
 * search with a scan of every position. Their random data comes from fixed seeds, so a failure can
 * be repeated.
 */
#include <gtest/gtest.h>

#include <random>

#include "../document/test_bytes.h"
#include "editing/find/case_fold.h"
#include "editing/find/code_point_walk.h"
#include "editing/find/document_search.h"
#include "search_fixture.h"

namespace norvia {
namespace {

using test::hexBytes;
using test::SearchDocument;

constexpr ReadFormat kUtf8 = ReadFormat::Utf8;
constexpr ReadFormat kUtf16 = ReadFormat::Utf16;
constexpr ReadFormat kCodepage = ReadFormat::Codepage;

// Ignores case unless told otherwise, so the text cases below fold both pattern and document by
// default.
FindState textState(std::u16string text, bool matchCase = false)
{
    FindState s;
    s.findType = FindTextString;
    s.findText = std::move(text);
    s.matchCase = matchCase;
    return s;
}

// Each word is one unit of the edit format searched in: a byte, a UTF-16 unit or a code point.
FindState hexState(std::vector<uint32_t> words)
{
    FindState s;
    s.findType = FindHexWords;
    s.findWords = std::move(words);
    return s;
}

struct FindCase {
    const char* name;
    // A std::string and not a C string, since UTF-16 samples contain zero bytes.
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    FindState state;
    // The match must start in the range from here up to, but not including, the next field. Both
    // count in the search's own positions, as does the expected result, which is -1 for no match.
    int from;
    int to;
    int found;
};

class FindFirst : public testing::TestWithParam<FindCase> {};

TEST_P(FindFirst, FindsTheFirstMatchInRange)
{
    const FindCase& c = GetParam();
    // The tables are built for the same edit format that the search is given, as hex positions
    // depend on it.
    SearchDocument d(c.bytes, c.readFormat, c.editFormat);
    const DocumentSearch search(d.doc, d.tables, c.editFormat, c.state);
    EXPECT_EQ(search.findFirst(c.from, c.to), c.found);
}

// Far beyond every sample, so these cases also show that the search stops at the document's end by
// itself.
const int kEnd = 1 << 30;

// The range limits where a match starts, not where it ends: in "xxab" the match at 2 is refused
// with end 2 but found with end 3, although it reaches to 4. Text positions are characters even in
// the binary grid, so "ab" after a two-byte é is found at 1. Folding maps one character to one, so
// ß does not match "SS".
INSTANTIATE_TEST_SUITE_P(
    Text, FindFirst,
    testing::Values(
        FindCase{"OverlappingFromStart", "aaaa", kUtf8, EditFormat::Text, textState(u"aa"), 0, kEnd, 0},
        FindCase{"OverlappingOneOn", "aaaa", kUtf8, EditFormat::Text, textState(u"aa"), 1, kEnd, 1},
        FindCase{"LastPossiblePosition", "aaaa", kUtf8, EditFormat::Text, textState(u"aa"), 2, kEnd, 2},
        FindCase{"NoRoomLeft", "aaaa", kUtf8, EditFormat::Text, textState(u"aa"), 3, kEnd, -1},
        FindCase{"EndBoundExcluded", "xxab", kUtf8, EditFormat::Text, textState(u"ab"), 0, 2, -1},
        FindCase{"EndBoundIsStartOnly", "xxab", kUtf8, EditFormat::Text, textState(u"ab"), 0, 3, 2},
        FindCase{"FoldedCapitals", "x strasse Strasse", kUtf8, EditFormat::Text, textState(u"STRASSE"), 0, kEnd, 2},
        FindCase{"FoldedSecond", "x strasse Strasse", kUtf8, EditFormat::Text, textState(u"STRASSE"), 3, kEnd, 10},
        FindCase{"MatchCaseRefuses", "x strasse Strasse", kUtf8, EditFormat::Text, textState(u"STRASSE", true), 0, kEnd, -1},
        FindCase{"MatchCaseExact", "x strasse Strasse", kUtf8, EditFormat::Text, textState(u"Strasse", true), 0, kEnd, 10},
        FindCase{"SharpSIsNotSs", "stra\xC3\x9F"
                                  "e",
                 kUtf8, EditFormat::Utf8, textState(u"STRASSE"), 0, kEnd, -1},
        FindCase{"NonAsciiFolded", "x\xC3\x89t\xC3\xA9", kUtf8, EditFormat::Utf8, textState(u"\u00E9T\u00C9"), 0, kEnd, 1},
        FindCase{"SupplementaryFolded", "a\xF0\x90\x90\x80"
                                        "b",
                 kUtf8, EditFormat::Utf32, textState(u"\U00010428B"), 0, kEnd, 1},
        FindCase{"Utf16Document", hexBytes("41 00 62 00 43 00"), kUtf16, EditFormat::Utf16, textState(u"bc"), 0, kEnd, 1},
        FindCase{"CodePageDocument", "na\xEFve", kCodepage, EditFormat::Binary, textState(u"\u00CFV"), 0, kEnd, 2},
        FindCase{"BinaryUtf8CharacterPositions", "\xC3\xA9"
                                                 "ab",
                 kUtf8, EditFormat::Binary, textState(u"ab"), 0, kEnd, 1},
        FindCase{"PatternLongerThanDocument", "ab", kUtf8, EditFormat::Text, textState(u"abc"), 0, kEnd, -1}),
    [](const auto& info) { return info.param.name; });

// Here the binary grid counts bytes: A9 41 is found at 1, inside what UTF-8 reads as one
// character. The other grids match whole characters only, so E2 82 fails within E2 82 AC but
// matches where the document itself holds just these two bytes. A word too large for its unit
// matches nothing: 0x0141 is not cut to 0x41, and 0x4142 is not split into two bytes.
INSTANTIATE_TEST_SUITE_P(
    Hex, FindFirst,
    testing::Values(
        FindCase{"Utf16WordsInUtf16", hexBytes("78 00 41 00 42 00"), kUtf16, EditFormat::Utf16, hexState({0x41, 0x42}), 0, kEnd, 1},
        FindCase{"Utf8BytesInUtf8", "xAB", kUtf8, EditFormat::Utf8, hexState({0x41, 0x42}), 0, kEnd, 1},
        FindCase{"TextFormatUnits", "xAB", kUtf8, EditFormat::Text, hexState({0x41, 0x42}), 0, kEnd, 1},
        FindCase{"BinaryWordValueCounts", "xA", kCodepage, EditFormat::Binary, hexState({0x0041}), 0, kEnd, 1},
        FindCase{"BinaryWordTooWide", "xA\x01", kCodepage, EditFormat::Binary, hexState({0x0141}), 0, kEnd, -1},
        FindCase{"BinaryBytePositions", "\xC3\xA9"
                                        "AB",
                 kUtf8, EditFormat::Binary, hexState({0xA9, 0x41}), 0, kEnd, 1},
        FindCase{"Utf8NotInsideACharacter", "\xE2\x82\xAC", kUtf8, EditFormat::Utf8, hexState({0xE2, 0x82}), 0, kEnd, -1},
        FindCase{"Utf8WholeCharacter", "a\xE2\x82\xAC", kUtf8, EditFormat::Utf8, hexState({0xE2, 0x82, 0xAC}), 0, kEnd, 1},
        FindCase{"Utf8NotFromAContinuation", "\xE2\x82\xAC", kUtf8, EditFormat::Utf8, hexState({0x82, 0xAC}), 0, kEnd, -1},
        FindCase{"Utf8CutCharacterMatchesAlone", "\xE2\x82"
                                                 "A",
                 kUtf8, EditFormat::Utf8, hexState({0xE2, 0x82}), 0, kEnd, 0},
        FindCase{"Utf16PairWhole", "a\xF0\x9F\x98\x80", kUtf8, EditFormat::Utf16, hexState({0xD83D, 0xDE00}), 0, kEnd, 1},
        FindCase{"Utf16HalfOfPairRefused", "a\xF0\x9F\x98\x80", kUtf8, EditFormat::Utf16, hexState({0xD83D}), 0, kEnd, -1},
        // Two lone surrogates are two characters: a pattern of one pair is one character.
        FindCase{"Utf16LoneSurrogatesAreTwoCharacters", "\xED\xA0\xBD\xED\xB8\x80", kUtf8, EditFormat::Utf16, hexState({0xD83D, 0xDE00}), 0, kEnd, -1},
        FindCase{"Utf32CodePoints", "a\xF0\x9F\x98\x80", kUtf8, EditFormat::Utf32, hexState({0x1F600}), 0, kEnd, 1},
        FindCase{"Utf8WordAboveByte", "AB", kUtf8, EditFormat::Utf8, hexState({0x4142}), 0, kEnd, -1},
        FindCase{"RangeEndsBeforeMatch", "ABAB", kUtf8, EditFormat::Utf8, hexState({0x41, 0x42}), 1, 2, -1}),
    [](const auto& info) { return info.param.name; });

// A selection from first up to, but not including, last, and whether it is exactly one match.
struct RangeCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    FindState state;
    int first;
    int last;
    bool matches;
};

class MatchesRange : public testing::TestWithParam<RangeCase> {};

// The selection has to be the match as a whole. Starting with one is not enough: "Abc" is refused
// for "ab", and so is an empty selection.
TEST_P(MatchesRange, TestsTheSelectionOnly)
{
    const RangeCase& c = GetParam();
    SearchDocument d(c.bytes, c.readFormat, c.editFormat);
    EXPECT_EQ(DocumentSearch(d.doc, d.tables, c.editFormat, c.state).matchesRange(c.first, c.last), c.matches);
}

// The same three bytes are the range 0 to 1 in the UTF-8 grid, where they are one character, while
// in the binary grid each byte counts for one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchesRange,
    testing::Values(RangeCase{"TextFolded", "xAb", kUtf8, EditFormat::Text, textState(u"ab"), 1, 3, true},
                    RangeCase{"TextTooLong", "xAbc", kUtf8, EditFormat::Text, textState(u"ab"), 1, 4, false},
                    RangeCase{"TextEmptySelection", "ab", kUtf8, EditFormat::Text, textState(u"ab"), 0, 0, false},
                    RangeCase{"HexUtf8WholeCharacter", "\xE2\x82\xAC", kUtf8, EditFormat::Utf8, hexState({0xE2, 0x82, 0xAC}), 0, 1, true},
                    RangeCase{"HexUtf8PrefixOfCharacter", "\xE2\x82\xAC", kUtf8, EditFormat::Utf8, hexState({0xE2, 0x82}), 0, 1, false},
                    RangeCase{"HexBinaryBytes", "xyz", kCodepage, EditFormat::Binary, hexState({0x79, 0x7A}), 1, 3, true},
                    RangeCase{"HexBinaryOtherBytes", "xyz", kCodepage, EditFormat::Binary, hexState({0x79, 0x79}), 1, 3, false}),
    [](const auto& info) { return info.param.name; });

// The fast ways of walking code points give what the document gives character by character.
TEST(WalkCodePoints, AgreesWithTheDocumentInEveryReadFormat)
{
    // The standard fixes the numbers this generator gives for a seed. Taking remainders instead of
    // using a distribution keeps the bytes the same with every standard library.
    std::mt19937 random(7);
    std::string bytes(4000, '\0');
    // About a third of the bytes come from the short list, so that sequences, string literals and
    // escapes, whole and broken, turn up often.
    for (char& b : bytes) // biased to lead and continuation bytes, quotes and backslashes
        b = static_cast<char>(random() % 3 == 0 ? "\x80\xBF\xC3\xE2\xF0\xF8\xFC\"\\'ab"[random() % 13] : random() % 256);
    for (ReadFormat format : {kCodepage, kUtf8, kUtf16, ReadFormat::Utf16BE, ReadFormat::Utf32, ReadFormat::SourceCode}) {
        // The random bytes hardly ever give a long run of ASCII; the second sample is nothing
        // else.
        for (const std::string& sample : {bytes, std::string("plain ascii text")}) {
            // Adds the read format's number to each failure in this block, which otherwise would
            // not tell the formats apart.
            SCOPED_TRACE(static_cast<int>(format));
            SearchDocument d(sample, format, EditFormat::Utf32);
            std::vector<uint32_t> walked;
            // Starting a third of the way in shows that a walk needs no start at 0. The 16 ASCII
            // characters read one byte each give 5, leaving 11 to walk.
            const int from = d.doc.charCount() / 3;
            // The first function maps each code point, here to itself. The second receives
            // position and value, and returns false to go on.
            walkCodePoints(
                d.doc, from, d.doc.charCount(), [](uint32_t c) { return c; }, [&](int i, uint32_t c) {
                // Positions must follow one another without a gap, beginning at from.
                EXPECT_EQ(i, from + static_cast<int>(walked.size()));
                walked.push_back(c);
                return false; });
            // An ASSERT because the loop below indexes walked by the document's count and would
            // run past its end if the walk had stopped early.
            ASSERT_EQ(static_cast<int>(walked.size()), d.doc.charCount() - from);
            for (int i = from; i < d.doc.charCount(); ++i)
                ASSERT_EQ(walked[static_cast<std::size_t>(i - from)], d.doc.codePointAt(i)) << "character " << i;
        }
    }
}

// A search against a plain scan of every position, on text with many near-matches.
TEST(FindFirst, AgreesWithAPlainScanOnRepetitiveText)
{
    std::mt19937 random(11);
    // Four letters that fold to two give many places where a pattern matches for some characters
    // and then fails, which is where a search that skips ahead can go wrong.
    std::string text(3000, 'a');
    for (char& c : text)
        c = "aAbB"[random() % 4];
    SearchDocument d(text, kUtf8, EditFormat::Utf8);
    for (const std::u16string pattern : {u"aab", u"abab", u"AAAB", u"baabaa"}) {
        const DocumentSearch search(d.doc, d.tables, EditFormat::Utf8, textState(pattern));
        // Several starts per pattern, many of them within a possible match, so that the result
        // must not depend on where the search began.
        for (int from = 0; from < 200; from += 7) {
            int expected = -1;
            // The bound adds the pattern's length instead of subtracting it from the text's, so
            // the unsigned sum cannot wrap below zero. The first hit ends the loop.
            for (std::size_t a = static_cast<std::size_t>(from); a + pattern.size() <= text.size() && expected < 0; ++a) {
                bool equal = true;
                // Both sides are folded, as the search ignores case here. The text is ASCII, so a
                // byte index is also a character position and can be compared with the search's
                // result.
                for (std::size_t k = 0; k < pattern.size() && equal; ++k)
                    equal = foldCodePoint(static_cast<uint8_t>(text[a + k])) == foldCodePoint(pattern[k]);
                if (equal)
                    expected = static_cast<int>(a);
            }
            ASSERT_EQ(search.findFirst(from, kEnd), expected) << "from " << from;
        }
    }
}

} // namespace
} // namespace norvia

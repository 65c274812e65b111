/*
 * Checks the case folding used by Find, first for single code points and then for whole patterns.
 * One code point always folds to one in these cases, so folding leaves the number of characters in
 * a pattern unchanged.
 */
#include <gtest/gtest.h>

#include "editing/find/case_fold.h"

namespace norvia {
namespace {

struct FoldCase {
    const char* name;
    uint32_t codePoint;
    uint32_t folded;
};

class CaseFold : public testing::TestWithParam<FoldCase> {};

// U+0130 has a two-code-point lower case, i and a combining dot; only the i is kept. A lone
// surrogate passes through, while a value above 0x10FFFF becomes U+FFFD.
TEST_P(CaseFold, TakesTheFirstCodePointOfTheLowerCase)
{
    EXPECT_EQ(foldCodePoint(GetParam().codePoint), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseFold,
    testing::Values(FoldCase{"AsciiCapital", 'A', 'a'}, FoldCase{"AsciiDigit", '7', '7'},
                    FoldCase{"SharpS", 0xDF, 0xDF}, FoldCase{"CapitalSharpS", 0x1E9E, 0xDF},
                    FoldCase{"DottedCapitalIFirstOfTwo", 0x130, 'i'},
                    FoldCase{"CapitalSigmaNotFinal", 0x3A3, 0x3C3},
                    FoldCase{"DeseretSupplementary", 0x10400, 0x10428},
                    FoldCase{"LoneSurrogateUnchanged", 0xD800, 0xD800},
                    FoldCase{"BeyondUnicodeIsReplacement", 0x110000, 0xFFFD}),
    [](const auto& info) { return info.param.name; });

TEST(SearchCodePoints, JoinsPairsAndFoldsEachCodePointAlone)
{
    // Folding per code point: a final capital sigma folds like any other, so the pattern
    // agrees with the document's characters folded one by one.
    EXPECT_EQ(searchCodePoints(u"\u039F\u03A3", true), (std::vector<uint32_t>{0x3BF, 0x3C3}));
    // The pattern stays two code points long, without the combining dot between i and x.
    EXPECT_EQ(searchCodePoints(u"\u0130x", true), (std::vector<uint32_t>{'i', 'x'}));
    // Surrogate pairs are joined even when nothing is folded.
    EXPECT_EQ(searchCodePoints(u"A\U00010400", false), (std::vector<uint32_t>{'A', 0x10400}));
    EXPECT_EQ(searchCodePoints(u"\xDC00\xD800", false), (std::vector<uint32_t>{0xDC00, 0xD800}));
}

} // namespace
} // namespace norvia

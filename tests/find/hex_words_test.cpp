/*
 * Tables of inputs and results for the functions behind the find and Go To fields, called directly
 * without a view or dialog. They cover reading and writing lists of hex words, reading and writing
 * single signed numbers, and counting how many characters a word pattern spans in a given edit
 * format.
 */
#include <gtest/gtest.h>

#include <limits>

#include "editing/find/hex_words.h"
#include "framework/command_ids.h"

namespace norvia {
namespace {

struct HexTextCase {
    const char* name;
    std::u16string typed;
    std::vector<uint32_t> words;
    std::u16string shown;
};

class HexWordText : public testing::TestWithParam<HexTextCase> {};

// The text is formatted from the parsed words, not from what was typed, so the input's spacing,
// prefixes and junk cannot come back.
TEST_P(HexWordText, ParsesAndNormalises)
{
    const HexTextCase& c = GetParam();
    const std::vector<uint32_t> words = parseHexWordText(c.typed);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(formatHexWordText(words), c.shown);
}

// Words are written with two, four or eight digits, whichever fits the largest: 0x10000 needs
// five, so both words get eight. A nine-digit word saturates at 0xFFFFFFFF. A prefix without
// digits is a word of 0, while empty text gives no words at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexWordText,
    testing::Values(HexTextCase{"ShortWordPadded", u"41 42 4", {0x41, 0x42, 0x4}, u"41 42 04"},
                    HexTextCase{"WidestWordSetsDigits", u"1 100", {0x1, 0x100}, u"0001 0100"},
                    HexTextCase{"EightDigits", u"10000 2", {0x10000, 0x2}, u"00010000 00000002"},
                    HexTextCase{"PrefixCommaAndJunk", u"0x41, zz", {0x41, 0x0}, u"41 00"},
                    HexTextCase{"RunsOfSpaces", u"  41   a  ", {0x41, 0xA}, u"41 0A"},
                    HexTextCase{"TooLargeSaturates", u"123456789", {0xFFFFFFFF}, u"FFFFFFFF"},
                    HexTextCase{"PrefixWithoutDigits", u"0x", {0x0}, u"00"},
                    HexTextCase{"Empty", u"", {}, u""}),
    [](const auto& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    std::u16string text;
    bool hex;
    int32_t value;
};

class SignedNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(SignedNumber, ReadsLikeTheCLibrary)
{
    EXPECT_EQ(readSignedNumber(GetParam().text, GetParam().hex), GetParam().value);
}

// Reading stops at the first character that is not a digit of the base, and values out of range
// clamp instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignedNumber,
    testing::Values(NumberCase{"Decimal", u"42", false, 42},
                    NumberCase{"DecimalStopsAtLetter", u"12ab", false, 12},
                    NumberCase{"DecimalJunkIsZero", u"abc", false, 0},
                    NumberCase{"Negative", u"-7", false, -7},
                    NumberCase{"DecimalOverflow", u"99999999999", false, std::numeric_limits<int32_t>::max()},
                    NumberCase{"DecimalUnderflow", u"-99999999999", false, std::numeric_limits<int32_t>::min()},
                    NumberCase{"Hex", u"1A", true, 0x1A},
                    NumberCase{"HexPrefix", u"0x1f", true, 0x1F},
                    NumberCase{"HexAboveSignedRange", u"FFFFFFFF", true, std::numeric_limits<int32_t>::max()},
                    NumberCase{"LeadingSpace", u"  10", true, 0x10}),
    [](const auto& info) { return info.param.name; });

TEST(NumberText, FormatsDecimalAndUpperCaseHexWithoutLeadingZeros)
{
    EXPECT_EQ(formatNumberText(0, true), u"0");
    EXPECT_EQ(formatNumberText(0x1AF, true), u"1AF");
    // Negative numbers are written in hex as their 32-bit pattern. This does not read back:
    // "FFFFFFFF" is read as the largest int32_t, not as -1.
    EXPECT_EQ(formatNumberText(-1, true), u"FFFFFFFF");
    EXPECT_EQ(formatNumberText(-12, false), u"-12");
    EXPECT_EQ(formatNumberText(305, false), u"305");
}

struct LengthCase {
    const char* name;
    std::vector<uint32_t> words;
    EditFormat editFormat;
    int length;
};

class HexPatternLength : public testing::TestWithParam<LengthCase> {};

TEST_P(HexPatternLength, CountsCharactersOfTheFormat)
{
    EXPECT_EQ(hexPatternLength(GetParam().words, GetParam().editFormat), GetParam().length);
}

// A UTF-8 lead byte takes only the continuation bytes that directly follow it. In C3 41 A9 the 41
// breaks the sequence, so the three bytes count separately; in C3 C3 A9 the first lead stands
// alone and the second takes A9, giving 2. A sequence cut short still counts as one. Text pairs
// surrogates as UTF-16 does, but only high before low, so DE00 D83D is 2. UTF-32 and binary count
// every word.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexPatternLength,
    testing::Values(LengthCase{"Utf8ThreeByteCharacter", {0xE2, 0x82, 0xAC}, EditFormat::Utf8, 1},
                    LengthCase{"Utf8CutShort", {0xE2, 0x82}, EditFormat::Utf8, 1},
                    LengthCase{"Utf8LeadStopsAtNonContinuation", {0xC3, 0x41, 0xA9}, EditFormat::Utf8, 3},
                    LengthCase{"Utf8TwoLeadsInARow", {0xC3, 0xC3, 0xA9}, EditFormat::Utf8, 2},
                    LengthCase{"Utf16Pair", {0xD83D, 0xDE00, 0x41}, EditFormat::Utf16, 2},
                    LengthCase{"Utf16LoneLow", {0xDE00, 0xD83D}, EditFormat::Text, 2},
                    LengthCase{"Utf32EveryWord", {0xD83D, 0xDE00}, EditFormat::Utf32, 2},
                    LengthCase{"BinaryEveryWord", {0xE2, 0x82, 0xAC}, EditFormat::Binary, 3}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace norvia

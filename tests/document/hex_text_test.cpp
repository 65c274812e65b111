// Hex text read as bytes and as the units of the grids: what it may hold between the digits,
// and where a text that is not hex stops being one.

#include "document/hex_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvia {
namespace {

struct GoodCase {
    const char16_t* text;
    int width;
    std::vector<uint32_t> units;
};

TEST(HexText, ReadsDigitsWithTheSeparatorsAndPrefixesBetweenThem)
{
    const GoodCase cases[] = {
        {u"41 42 43", 1, {0x41, 0x42, 0x43}},
        {u"414243", 1, {0x41, 0x42, 0x43}},
        {u"0x41, 0x42,0X43", 1, {0x41, 0x42, 0x43}},
        {u"  ab\tCD\r\nef\n", 1, {0xAB, 0xCD, 0xEF}},
        {u"00 ff 0x0000", 1, {0x00, 0xFF, 0x00, 0x00}},
        {u"0041 20AC D83D DE00", 2, {0x0041, 0x20AC, 0xD83D, 0xDE00}},
        {u"004120ac", 2, {0x0041, 0x20AC}},
        {u"0x0001F600,0x00000041", 4, {0x1F600, 0x41}},
    };
    for (const GoodCase& c : cases) {
        const HexText read = parseHexText(c.text, c.width);
        const std::u16string text(c.text);
        EXPECT_TRUE(read.ok()) << std::string(text.begin(), text.end());
        EXPECT_EQ(read.units, c.units) << std::string(text.begin(), text.end());
    }
}

struct BadCase {
    const char16_t* text;
    int width;
    char32_t character;
    std::size_t position;
};

TEST(HexText, NamesTheFirstBadCharacterAndItsPosition)
{
    const BadCase cases[] = {
        {u"41 4G", 1, U'G', 4},   // a letter beyond F
        {u"41 4 43", 1, U'4', 3}, // half a byte alone
        {u"414", 1, U'4', 2},     // the digit left over after the whole bytes
        {u"41;42", 1, U';', 2},   // not a separator
        {u"0x", 1, U'x', 1},      // a prefix without digits
        {u"0x 41", 1, U'x', 1},
        {u"41 0x4", 1, U'4', 5},
        {u"4142x", 1, U'x', 4},   // a prefix stands only before a run
        {u"0041 41", 2, U'4', 5}, // a byte where a 16-bit unit belongs
        {u"0041 20AC0", 2, U'0', 9},
        {u"\U0001F600 41", 1, U'\U0001F600', 0},
        {u"41 \U0001F600 zz", 1, U'\U0001F600', 3}, // a character outside the BMP whole
        {u"41 4z", 1, U'z', 4},                     // the letter, not the half byte before it
        {u"-41", 1, U'-', 0},
    };
    for (const BadCase& c : cases) {
        const HexText read = parseHexText(c.text, c.width);
        const std::u16string text(c.text);
        EXPECT_EQ(read.fault, HexText::Fault::BadCharacter) << std::string(text.begin(), text.end());
        EXPECT_EQ(read.character, c.character) << std::string(text.begin(), text.end());
        EXPECT_EQ(read.position, c.position) << std::string(text.begin(), text.end());
        EXPECT_TRUE(read.units.empty());
    }
}

TEST(HexText, WithoutDigitsHoldsNothing)
{
    for (const char16_t* text : {u"", u" ", u", \r\n\t"}) {
        const HexText read = parseHexText(text, 1);
        EXPECT_EQ(read.fault, HexText::Fault::NoDigits);
        EXPECT_TRUE(read.units.empty());
    }
}

} // namespace
} // namespace norvia

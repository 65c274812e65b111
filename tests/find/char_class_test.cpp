// The character classes of Find, per class and read format, without a window.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "document/doc_fixtures.h"
#include "document/norvia_doc.h"
#include "document/test_bytes.h"
#include "editing/find/char_class.h"

namespace norvia {
namespace {

using test::hexBytes;

// One byte sequence, how to read it, and where a single class must be found in it. Characters left
// out of the matches serve as counterexamples.
struct ClassCase {
    const char* name;
    CharClass charClass;
    const char* bytes;
    ReadFormat readFormat;
    uint32_t codePage;
    // Indexes of characters, not bytes, ascending. The bytes 41 C0 80 C3 A9 FF E2 82 are cut into
    // 41, C0 80, C3 A9, FF and E2 82, so the malformed ones are 1, 3 and 4.
    std::vector<int64_t> matches;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClassCase; otherwise a failure prints the struct as raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class CharClassMatches : public testing::TestWithParam<ClassCase> {};

TEST_P(CharClassMatches, FindsEveryCharacterOfTheClassInOrder)
{
    const ClassCase& c = GetParam();
    CNorviaDoc doc;
    test::setContent(doc, hexBytes(c.bytes), c.readFormat, c.codePage);
    const CharClassSearch search(doc, c.charClass);
    std::vector<int64_t> found;
    // Each search starts one past the last hit. After a hit on the last character the range is
    // empty, and the loop ends only because findFirst then answers with a negative number.
    for (int64_t i = search.findFirst(0, doc.charCount()); i >= 0; i = search.findFirst(i + 1, doc.charCount()))
        found.push_back(i);
    EXPECT_EQ(found, c.matches);
    // The single-character query must agree with the range search, for members and for the
    // characters between them.
    for (int64_t i = 0; i < doc.charCount(); ++i)
        EXPECT_EQ(search.matches(i), std::count(found.begin(), found.end(), i) == 1) << i;
}

constexpr ReadFormat kUtf8 = ReadFormat::Utf8;
constexpr ReadFormat kUtf16 = ReadFormat::Utf16;
constexpr ReadFormat kUtf32 = ReadFormat::Utf32;
constexpr ReadFormat kSource = ReadFormat::SourceCode;
constexpr ReadFormat kCodePage = ReadFormat::Codepage;

// In SurrogateSourceEscapes each escape is a character of its own: quote 0, D83D 1, DE00 2, DE00
// 3, quote 4. Characters 1 and 2 pair up, which leaves 3. In PrivateUse, character 3 is U+10FFFF,
// a noncharacter, and is left out, while U+10FFFD at 4 counts.
INSTANTIATE_TEST_SUITE_P(
    EveryClass, CharClassMatches,
    testing::Values(
        ClassCase{"MalformedUtf8", CharClass::Malformed, "41 C0 80 C3 A9 FF E2 82", kUtf8, 0, {1, 3, 4}},
        ClassCase{"MalformedUtf16", CharClass::Malformed, "41 00 3D D8 3D D8 00 DE 42", kUtf16, 0, {1, 3}},
        ClassCase{"MalformedCodePage", CharClass::Malformed, "41 82 A0 82", kCodePage, 932, {2}},
        ClassCase{"MalformedSourceLiteral", CharClass::Malformed, "C3 A9 22 C3 5C 6E 22", kSource, 0, {2}},
        // U+202E, U+200F, U+061C, U+2066; U+200B is a format character, not a bidi control.
        ClassCase{"Bidi", CharClass::Bidi, "E2 80 AE 41 E2 80 8F D8 9C E2 81 A6 E2 80 8B", kUtf8, 0, {0, 2, 3, 4}},
        // U+FEFF first is a byte order mark; U+200B, U+00AD and U+FEFF inside are format characters.
        ClassCase{"Format", CharClass::Format, "EF BB BF E2 80 8B 41 C2 AD EF BB BF", kUtf8, 0, {1, 3, 4}},
        ClassCase{"ControlsButTabCrLf", CharClass::Controls, "00 09 0A 0D 1F 20 7F C2 85 C2 A0", kUtf8, 0, {0, 4, 7}},
        ClassCase{"ControlsOfACodePage", CharClass::Controls, "41 81 E9", kCodePage, 1252, {1}},
        ClassCase{"NonAscii", CharClass::NonAscii, "41 7F C3 A9 E2 82 AC", kUtf8, 0, {2, 3}},
        ClassCase{"NonAsciiDecodedByTheCodePage", CharClass::NonAscii, "41 E9 80", kCodePage, 1252, {1, 2}},
        ClassCase{"PrivateUse", CharClass::PrivateUse, "EE 80 80 EF A3 BF F3 B0 80 80 F4 8F BF BF F4 8F BF BD", kUtf8, 0, {0, 1, 2, 4}},
        ClassCase{"Noncharacter", CharClass::Noncharacter, "EF B7 90 EF BF BE F0 9F BF BF EF BF BD", kUtf8, 0, {0, 1, 2}},
        // U+0378 is unassigned, U+1F600 came after Unicode 6.0, U+00E9 is assigned; 0x110000
        // is no code point at all.
        ClassCase{"Unassigned", CharClass::Unassigned, "78 03 00 00 00 F6 01 00 E9 00 00 00 00 00 11 00", kUtf32, 0, {0, 1, 3}},
        ClassCase{"SurrogateUtf16", CharClass::Surrogate, "3D D8 41 00 3D D8 00 DE 00 DE", kUtf16, 0, {0, 3}},
        // "\uD83D\uDE00" is a pair; "\uDE00" alone is not.
        ClassCase{"SurrogateSourceEscapes", CharClass::Surrogate, "22 5C 75 44 38 33 44 5C 75 44 45 30 30 5C 75 44 45 30 30 22", kSource, 0, {3}},
        ClassCase{"SurrogateNotInUtf8", CharClass::Surrogate, "ED A0 80", kUtf8, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharClass, NamesRoundTripAndUnknownNamesAreRefused)
{
    // The cast relies on the classes being numbered from 0 without gaps up to kCharClassCount.
    for (int i = 0; i < kCharClassCount; ++i) {
        const auto charClass = static_cast<CharClass>(i);
        EXPECT_EQ(charClassFromName(charClassName(charClass)), charClass);
    }
    // Lookup is case-sensitive, and an unknown name gives no value instead of a default class.
    EXPECT_EQ(charClassFromName("Bidi"), std::nullopt);
    EXPECT_EQ(charClassName(CharClass::PrivateUse), "private");
}

TEST(CharClass, FindFirstKeepsToItsRange)
{
    CNorviaDoc doc;
    // The literal is split because b is a hex digit and would be taken into the escape before it.
    // The characters are a, U+00E9, b, U+00E9, so the members are 1 and 3.
    test::setContent(doc, "a\xC3\xA9"
                          "b\xC3\xA9",
                     kUtf8);
    const CharClassSearch search(doc, CharClass::NonAscii);
    // The end is exclusive: 0 to 1 covers only the a, although the next character is a member.
    EXPECT_EQ(search.findFirst(0, 1), -1);
    EXPECT_EQ(search.findFirst(2, 4), 3);
    // Bounds outside the document are cut to it, so -5 to 100 searches characters 0 to 3.
    EXPECT_EQ(search.findFirst(-5, 100), 1);
    EXPECT_FALSE(search.matches(-1));
    EXPECT_FALSE(search.matches(4));
}

} // namespace
} // namespace norvia

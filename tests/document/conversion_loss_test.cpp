// What Convert Bytes To would lose, counted before converting: per target, and checked
// against the conversion itself.

#include <gtest/gtest.h>

#include <ostream>

#include "document/conversion.h"
#include "document/doc_fixtures.h"
#include "document/norvia_doc.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using test::hexBytes;

// One row: the hex in `bytes` is read as `readFormat` with `codePage`, and the loss is counted for
// a conversion to `target` with `targetCodePage`. A row that loses nothing expects count 0, index
// -1 and code point 0.
struct LossCase {
    const char* name;
    const char* bytes;
    ReadFormat readFormat;
    uint32_t codePage;
    ReadFormat target;
    uint32_t targetCodePage;
    int64_t count;
    // Counts characters, not bytes: in the UTF-32 row `41 00 00 00 00 00 11 00` the lost character
    // starts at byte 4 and has index 1.
    int firstIndex;
    // Unsigned and 32 bits wide because a source may hold values above Unicode, up to 0x80000000
    // in these rows.
    uint32_t firstCodePoint;
};

// GoogleTest finds this through the argument's namespace and prints the row's name instead of a
// dump of the struct's bytes.
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class ConversionLossCount : public testing::TestWithParam<LossCase> {};

TEST_P(ConversionLossCount, NamesTheFirstLostCharacter)
{
    const LossCase& c = GetParam();
    CNorviaDoc doc;
    test::setContent(doc, hexBytes(c.bytes), c.readFormat, c.codePage);
    // Copied before counting, so the last check can show that counting leaves the stream as it
    // was.
    const std::string before(doc.bytes());
    const ConversionLoss loss = conversionLoss(doc, c.target, c.targetCodePage);
    EXPECT_EQ(loss.count, c.count);
    EXPECT_EQ(loss.firstIndex, c.firstIndex);
    EXPECT_EQ(loss.firstCodePoint, c.firstCodePoint);
    EXPECT_EQ(doc.bytes(), before);
}

constexpr ReadFormat kCodePage = ReadFormat::Codepage;
constexpr ReadFormat kUtf8 = ReadFormat::Utf8;
constexpr ReadFormat kUtf16 = ReadFormat::Utf16;
constexpr ReadFormat kUtf32 = ReadFormat::Utf32;
constexpr ReadFormat kSource = ReadFormat::SourceCode;

// Composition decides the two rows with CC 81: after 65 the mark joins into U+00E9, which 1252
// has, so nothing is lost; after 71 there is no composite, so the mark at index 1 is lost and the
// letter kept. A lone surrogate is lost even to 65001, and an unsupported code page loses both of
// its two characters.
INSTANTIATE_TEST_SUITE_P(
    EveryTarget, ConversionLossCount,
    testing::Values(
        LossCase{"Utf8ToCodePageThatHasEverything", "63 61 66 C3 A9 20 E2 82 AC", kUtf8, 0, kCodePage, 1252, 0, -1, 0},
        LossCase{"Utf8ToCodePageLackingIdeographs", "41 E6 97 A5 42 E6 9C AC", kUtf8, 0, kCodePage, 1252, 2, 1, 0x65E5},
        LossCase{"CombiningMarkComposedIsKept", "65 CC 81", kUtf8, 0, kCodePage, 1252, 0, -1, 0},
        LossCase{"CombiningMarkWithoutCompositeIsLost", "71 CC 81", kUtf8, 0, kCodePage, 1252, 1, 1, 0x301},
        LossCase{"SupplementaryToCodePage", "41 F0 9F 98 80", kUtf8, 0, kCodePage, 1252, 1, 1, 0x1F600},
        LossCase{"SupplementaryToGb18030", "41 F0 9F 98 80", kUtf8, 0, kCodePage, 54936, 0, -1, 0},
        LossCase{"LoneSurrogateToUtf8CodePage", "3D D8 41 00", kUtf16, 0, kCodePage, 65001, 1, 0, 0xD83D},
        LossCase{"UnsupportedCodePageLosesAll", "41 42", kUtf8, 0, kCodePage, 12345, 2, 0, 0x41},
        LossCase{"MalformedSourceUnitsAreLost", "41 FF 42 C3", kUtf8, 0, kUtf16, 0, 2, 1, 0xFF},
        LossCase{"MalformedUnitsOfACodePage", "82 A0 82", kCodePage, 932, kUtf8, 0, 1, 1, 0xFFFD},
        LossCase{"Utf32AboveUnicodeToUtf16", "41 00 00 00 00 00 11 00", kUtf32, 0, ReadFormat::Utf16BE, 0, 1, 1,
                 0x110000},
        LossCase{"Utf32TopBitToUtf8", "00 00 00 80 41 00 00 00", kUtf32, 0, kUtf8, 0, 1, 0, 0x80000000},
        LossCase{"Utf32AboveUnicodeToUtf32", "00 00 11 00", kUtf32, 0, kUtf32, 0, 1, 0, 0x110000},
        // "\U80000000": an escape holds any value, UTF-8 not one with the top bit set.
        LossCase{"TopBitEscapeStaysAnEscape", "22 5C 55 38 30 30 30 30 30 30 30 22", kSource, 0, kSource, 0, 0, -1, 0},
        LossCase{"TopBitEscapeToUtf8", "22 5C 55 38 30 30 30 30 30 30 30 22", kSource, 0, kUtf8, 0, 1, 1, 0x80000000},
        LossCase{"Cp1252ToUtf16IsLossless", "63 61 66 E9 80", kCodePage, 1252, kUtf16, 0, 0, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionLoss, AgreesWithWhatTheConversionWrites)
{
    // Every character the count keeps comes back unchanged; the lost one is the default character.
    CNorviaDoc doc;
    // The convert command takes its target from the chooser, so this must be the same 1252 the
    // count is asked about, or the two results could not be compared.
    test::FixedChooser chooser(1252);
    doc.setCodePageChooser(&chooser);
    test::setContent(doc, "na\xC3\xAFve \xE2\x80\x94 \xCE\xB1\xCE\xB2 \xE2\x82\xAC", kUtf8);
    const ConversionLoss loss = conversionLoss(doc, kCodePage, 1252);
    EXPECT_EQ(loss.count, 2); // alpha and beta
    // Characters 0 to 7 are "naïve", a space, the dash and a space; alpha follows at 8, although
    // its first byte is at offset 11.
    EXPECT_EQ(loss.firstIndex, 8);
    doc.OnCmdMsg(ID_FORMAT_CONVERT_CODEPAGE);
    // The two question marks are the two characters counted; the i with diaeresis, the dash and
    // the euro sign survive as EF, 97 and 80.
    EXPECT_EQ(doc.bytes(), "na\xEFve \x97 ?? \x80");
}

} // namespace
} // namespace norvia

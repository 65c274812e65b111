// Cutting, decoding and encoding by read format, through the document.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "document/norvia_doc.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using test::hexBytes;
using test::toHex;

/// A document holding `bytes` read in `format` (code page `codePage` for Codepage).
void load(CNorviaDoc& doc, const std::string& bytes, ReadFormat format, uint32_t codePage = 1252)
{
    // The document gets its own copy, so the caller's string stays as it was; the Signature test
    // compares it with the document's bytes after loading.
    std::string copy = bytes;
    doc.swapBytes(copy);
    doc.setReadFormat(format, codePage);
    // The index is cut by the read format and code page, so it is rebuilt only after both are set;
    // rebuilt earlier, it would hold the cut of the previous format.
    doc.rebuildIndex();
}

struct SignatureCase {
    const char* name;
    const char* bytes;
    ReadFormat effective;
};

class Signature : public testing::TestWithParam<SignatureCase> {};

// readFormat() keeps the choice that was made, while effectiveReadFormat() tells what Automatic
// came to for these bytes.
TEST_P(Signature, AutomaticPicksTheFormatAndKeepsTheBytes)
{
    const SignatureCase& c = GetParam();
    CNorviaDoc doc;
    const std::string bytes = hexBytes(c.bytes);
    // Code page 932 is passed on purpose. Every case expects 1252 afterwards, so a page handed
    // over together with Automatic must not be taken up.
    load(doc, bytes, ReadFormat::Automatic, 932);
    EXPECT_EQ(doc.readFormat(), ReadFormat::Automatic);
    EXPECT_EQ(doc.effectiveReadFormat(), c.effective);
    // Detection leaves the signature in place: EF BB BF 41 stays four bytes, and the Utf8Bom
    // cutting case shows the signature as a character of three bytes.
    EXPECT_EQ(doc.bytes(), bytes);
    if (c.effective == ReadFormat::Codepage)
        EXPECT_EQ(doc.codePage(), 1252u) << "Automatic without a signature always means 1252";
    else
        EXPECT_EQ(doc.codePage(), 1252u) << "a signature leaves the code page as it was";
}

// Longer signatures win over shorter ones with the same start: FF FE 00 00 is Utf32, while FF FE
// 00 and FF FE 41 00 come out as Utf16. A cut-off or broken signature (EF BB, or 00 00 FE 41)
// counts as none. Likewise a leading 3C alone decides nothing: the bytes after it must fit too, so
// 3C 68 74 ends as Codepage.
INSTANTIATE_TEST_SUITE_P(
    ReadFormats, Signature,
    testing::Values(SignatureCase{"Utf8Bom", "EF BB BF 41", ReadFormat::Utf8},
                    SignatureCase{"Utf8BomOnly", "EF BB BF", ReadFormat::Utf8},
                    SignatureCase{"Utf8BomCutShort", "EF BB", ReadFormat::Codepage},
                    SignatureCase{"Utf32LeBom", "FF FE 00 00", ReadFormat::Utf32},
                    SignatureCase{"Utf16LeBomOnly", "FF FE", ReadFormat::Utf16},
                    SignatureCase{"Utf16LeBomThreeBytes", "FF FE 00", ReadFormat::Utf16},
                    SignatureCase{"Utf16LeBomThenA", "FF FE 41 00", ReadFormat::Utf16},
                    SignatureCase{"Utf16BeBom", "FE FF 00 41", ReadFormat::Utf16BE},
                    SignatureCase{"Utf32BeBom", "00 00 FE FF", ReadFormat::Utf32BE},
                    SignatureCase{"TwoZerosThenOther", "00 00 FE 41", ReadFormat::Codepage},
                    SignatureCase{"XmlDeclaration", "3C 3F 78 6D 6C", ReadFormat::Utf8},
                    SignatureCase{"Doctype", "3C 21 44", ReadFormat::Utf8},
                    SignatureCase{"OtherTag", "3C 68 74", ReadFormat::Codepage},
                    SignatureCase{"Executable", "4D 5A 90 00", ReadFormat::Utf16},
                    SignatureCase{"SingleByte", "FF", ReadFormat::Codepage},
                    SignatureCase{"Empty", "", ReadFormat::Codepage},
                    SignatureCase{"PlainText", "48 65 6C 6C 6F", ReadFormat::Codepage}),
    [](const auto& info) { return info.param.name; });

/// One expected character: its byte length, code point and quote state.
struct Char {
    int length;
    // Broken input has an expected value too. A lone UTF-8 lead keeps its payload bits, with the
    // missing bytes taken as zero: C3 gives 3 << 6 = 0xC0, and E2 82 gives 0x2000 + 0x80 = 0x2080.
    uint32_t codePoint;
    // The quote character of the literal this character lies in, or 0 outside one. The opening and
    // closing quotes themselves count as outside.
    uint8_t quote = 0;
};

struct CutCase {
    const char* name;
    ReadFormat format;
    const char* bytes;
    std::vector<Char> chars;
    uint32_t codePage = 1252;
};

class Cutting : public testing::TestWithParam<CutCase> {};

// Inside a Source Code literal the cut differs from outside: C3 A9 is one character of two bytes
// before a quote, and two characters of one byte after it. Escapes are bounded: \x takes at most
// two digits, so \xaBC is 0xAB and then C; octal takes three and keeps the low byte, so \777 is
// 0x1FF cut to 0xFF.
TEST_P(Cutting, CutsAndDecodesEveryCharacter)
{
    const CutCase& c = GetParam();
    CNorviaDoc doc;
    load(doc, hexBytes(c.bytes), c.format, c.codePage);
    // Fatal on a mismatch, because the loop runs to the document's count and indexes `chars` with
    // it; a longer cut would read past the end of the vector.
    ASSERT_EQ(doc.charCount(), static_cast<int>(c.chars.size()));
    int expectedOffset = 0;
    for (int i = 0; i < doc.charCount(); ++i) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(i, length, offset);
        EXPECT_EQ(offset, expectedOffset) << "character " << i;
        EXPECT_EQ(length, c.chars[i].length) << "character " << i;
        // In UTF-16 and UTF-32 a short last character is filled up with zeros according to byte
        // order: a final 42 is 0x42 in Utf16 but 0x4200 in Utf16BE.
        EXPECT_EQ(doc.codePointAt(i), c.chars[i].codePoint) << "character " << i;
        EXPECT_EQ(doc.quoteStateAt(i), c.chars[i].quote) << "character " << i;
        expectedOffset += length;
    }
    // Together with the offset check in the loop, this shows that the characters cover the bytes
    // without gap, overlap or remainder: E2 82 41 gives 2 + 1 = 3.
    EXPECT_EQ(expectedOffset, doc.byteLength());
}

// The Source Code text a"b\n\x41\101"c and friends, written as bytes.
INSTANTIATE_TEST_SUITE_P(
    ReadFormats, Cutting,
    testing::Values(
        CutCase{"Utf8CutShortByAscii", ReadFormat::Utf8, "E2 82 41", {{2, 0x2080}, {1, 0x41}}},
        CutCase{"Utf8LoneLeads", ReadFormat::Utf8, "C3 E2", {{1, 0xC0}, {1, 0x2000}}},
        CutCase{"Utf8FourBytes", ReadFormat::Utf8, "F0 9F 98 80", {{4, 0x1F600}}},
        CutCase{"Utf8FiveAndSixBytes", ReadFormat::Utf8, "F8 88 80 80 80 FD BF BF BF BF BF", {{5, 0x200000}, {6, 0x7FFFFFFF}}},
        CutCase{"Utf8StrayBytes", ReadFormat::Utf8, "80 BF FE FF", {{1, 0x80}, {1, 0xBF}, {1, 0xFE}, {1, 0xFF}}},
        CutCase{"Utf8OverlongAccepted", ReadFormat::Utf8, "C0 80 C1 BF", {{2, 0}, {2, 0x7F}}},
        CutCase{"Utf8NoMoreThanAnnounced", ReadFormat::Utf8, "C3 A9 A9", {{2, 0xE9}, {1, 0xA9}}},
        CutCase{"Utf8Bom", ReadFormat::Utf8, "EF BB BF 00", {{3, 0xFEFF}, {1, 0}}},
        CutCase{"Utf16Pair", ReadFormat::Utf16, "3D D8 00 DE", {{4, 0x1F600}}},
        CutCase{"Utf16HighThenLetter", ReadFormat::Utf16, "3D D8 41 00", {{2, 0xD83D}, {2, 0x41}}},
        CutCase{"Utf16LoneLowSurrogate", ReadFormat::Utf16, "00 DC 00 D8", {{2, 0xDC00}, {2, 0xD800}}},
        CutCase{"Utf16OddLength", ReadFormat::Utf16, "41 00 42", {{2, 0x41}, {1, 0x42}}},
        CutCase{"Utf16BePair", ReadFormat::Utf16BE, "D8 3D DE 00", {{4, 0x1F600}}},
        CutCase{"Utf16BeOddLength", ReadFormat::Utf16BE, "00 41 42", {{2, 0x41}, {1, 0x4200}}},
        CutCase{"Utf32FiveBytes", ReadFormat::Utf32, "41 00 00 00 42", {{4, 0x41}, {1, 0x42}}},
        CutCase{"Utf32ShortLast", ReadFormat::Utf32, "01 02 03", {{3, 0x030201}}},
        CutCase{"Utf32AnyValue", ReadFormat::Utf32, "FF FF FF FF", {{4, 0xFFFFFFFF}}},
        CutCase{"Utf32BeShortLast", ReadFormat::Utf32BE, "00 00 00 41 42 43", {{4, 0x41}, {2, 0x42430000}}},
        CutCase{"SourceEscapes", ReadFormat::SourceCode, "61 22 62 5C 6E 5C 78 34 31 5C 31 30 31 22 63", {{1, 'a'}, {1, '"'}, {1, 'b', '"'}, {2, 10, '"'}, {4, 0x41, '"'}, {4, 0x41, '"'}, {1, '"'}, {1, 'c'}}},
        CutCase{"SourceEscapedQuoteKeepsLiteralOpen", ReadFormat::SourceCode, "27 5C 27 27", {{1, '\''}, {2, '\'', '\''}, {1, '\''}}},
        CutCase{"SourceOtherQuoteInside", ReadFormat::SourceCode, "22 27 22 27", {{1, '"'}, {1, '\'', '"'}, {1, '"'}, {1, '\''}}},
        CutCase{"SourceLetterEscapes", ReadFormat::SourceCode, "22 5C 61 5C 65 5C 7A 5C 76 5C 3F 5C 5C", {{1, '"'}, {2, 7, '"'}, {2, 27, '"'}, {2, 0, '"'}, {2, 11, '"'}, {2, '?', '"'}, {2, '\\', '"'}}},
        CutCase{"SourceHexDigitsGreedyAndBounded", ReadFormat::SourceCode, "22 5C 78 5C 78 61 42 43 5C 75 32 30 61 63 5C 55 30 30 30 31 46 36 30 30 31", {{1, '"'}, {2, 0, '"'}, {4, 0xAB, '"'}, {1, 'C', '"'}, {6, 0x20AC, '"'}, {10, 0x1F600, '"'}, {1, '1', '"'}}},
        CutCase{"SourceOctalKeepsLowByte", ReadFormat::SourceCode, "22 5C 37 37 37 37 5C 38", {{1, '"'}, {4, 0xFF, '"'}, {1, '7', '"'}, {2, '8', '"'}}},
        CutCase{"SourceBackslashLastByte", ReadFormat::SourceCode, "22 5C", {{1, '"'}, {1, 0x5C, '"'}}},
        CutCase{"SourceBackslashOutsideIsPlain", ReadFormat::SourceCode, "5C 6E", {{1, 0x5C}, {1, 'n'}}},
        CutCase{"SourceLineEndDoesNotCloseLiteral", ReadFormat::SourceCode, "22 0A 41", {{1, '"'}, {1, 10, '"'}, {1, 'A', '"'}}},
        CutCase{"SourceUtf8OutsideBytesInside", ReadFormat::SourceCode, "C3 A9 22 C3 A9", {{2, 0xE9}, {1, '"'}, {1, 0xC0, '"'}, {1, 0xA9, '"'}}},
        CutCase{"Codepage1252", ReadFormat::Codepage, "80 41 E9 00", {{1, 0x20AC}, {1, 0x41}, {1, 0xE9}, {1, 0}}},
        CutCase{"Codepage932Pairs", ReadFormat::Codepage, "82 A0 41 B1", {{2, 0x3042}, {1, 0x41}, {1, 0xFF71}}, 932},
        CutCase{"Codepage932LeadBeforeZeroAndAtEnd", ReadFormat::Codepage, "82 00 82", {{1, 0xFFFD}, {1, 0}, {1, 0xFFFD}}, 932},
        CutCase{"Codepage936Pair", ReadFormat::Codepage, "D6 D0 B9 FA", {{2, 0x4E2D}, {2, 0x56FD}}, 936}),
    [](const auto& info) { return info.param.name; });

struct EncodeCase {
    const char* name;
    ReadFormat format;
    uint32_t codePoint;
    const char* expected;
};

class Encoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encoding, EncodesOneCodePoint)
{
    const EncodeCase& c = GetParam();
    CNorviaDoc doc;
    load(doc, "", c.format, 1252);
    // In the empty document index 0 is the end position, which lies outside any literal, so the
    // Source Code case yields plain UTF-8. Both sides pass through toHex to keep failure messages
    // readable.
    EXPECT_EQ(toHex(doc.encodeChar(c.codePoint, 0)), toHex(hexBytes(c.expected)));
}

// What a format cannot hold is replaced: code page 1252 writes 3F, while UTF-16 above 0x10FFFF and
// UTF-8 from 0x80000000 write U+FFFD. Lone surrogates are not replaced: 0xD800 becomes ED A0 80 in
// UTF-8. A pair is computed from the code point less 0x10000: 0x1F600 leaves 0xF600, whose upper
// bits give D800 + 3D and whose lower ten give DC00 + 200, hence 3D D8 00 DE in Utf16.
INSTANTIATE_TEST_SUITE_P(
    ReadFormats, Encoding,
    testing::Values(EncodeCase{"Utf8Ascii", ReadFormat::Utf8, 0x7F, "7F"},
                    EncodeCase{"Utf8TwoBytes", ReadFormat::Utf8, 0x7FF, "DF BF"},
                    EncodeCase{"Utf8ThreeBytes", ReadFormat::Utf8, 0x800, "E0 A0 80"},
                    EncodeCase{"Utf8Surrogate", ReadFormat::Utf8, 0xD800, "ED A0 80"},
                    EncodeCase{"Utf8FourBytes", ReadFormat::Utf8, 0x1FFFFF, "F7 BF BF BF"},
                    EncodeCase{"Utf8FiveBytes", ReadFormat::Utf8, 0x200000, "F8 88 80 80 80"},
                    EncodeCase{"Utf8SixBytes", ReadFormat::Utf8, 0x7FFFFFFF, "FD BF BF BF BF BF"},
                    EncodeCase{"Utf8TopBitSet", ReadFormat::Utf8, 0x80000000, "EF BF BD"},
                    EncodeCase{"Utf16Unit", ReadFormat::Utf16, 0xD800, "00 D8"},
                    EncodeCase{"Utf16Pair", ReadFormat::Utf16, 0x1F600, "3D D8 00 DE"},
                    EncodeCase{"Utf16TooLarge", ReadFormat::Utf16, 0x110000, "FD FF"},
                    EncodeCase{"Utf16BePair", ReadFormat::Utf16BE, 0x10FFFF, "DB FF DF FF"},
                    EncodeCase{"Utf16BeTooLarge", ReadFormat::Utf16BE, 0x110000, "FF FD"},
                    EncodeCase{"Utf32Any", ReadFormat::Utf32, 0xFFFFFFFF, "FF FF FF FF"},
                    EncodeCase{"Utf32Le", ReadFormat::Utf32, 0x1F600, "00 F6 01 00"},
                    EncodeCase{"Utf32Be", ReadFormat::Utf32BE, 0x1F600, "00 01 F6 00"},
                    EncodeCase{"Codepage1252Euro", ReadFormat::Codepage, 0x20AC, "80"},
                    EncodeCase{"Codepage1252Lacks", ReadFormat::Codepage, 0x4E00, "3F"},
                    EncodeCase{"Codepage1252AboveBmp", ReadFormat::Codepage, 0x1F600, "3F"},
                    EncodeCase{"SourceOutsideLiteralIsUtf8", ReadFormat::SourceCode, 0x20AC, "E2 82 AC"}),
    [](const auto& info) { return info.param.name; });

struct EscapeCase {
    const char* name;
    uint32_t codePoint;
    // Plain text, unlike the hex in EncodeCase: the escape for code point 0 is the four characters
    // \x00, with the backslash doubled only for C++.
    const char* expected;
};

class EscapedInsideLiteral : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedInsideLiteral, WritesTheEscapeForm)
{
    const EscapeCase& c = GetParam();
    CNorviaDoc doc;
    load(doc, "\"ab\"", ReadFormat::SourceCode);
    // Guards the setup: index 1 is the a between the quotes. Outside the literal encodeChar would
    // write UTF-8, and the comparison below would fail for a misleading reason.
    ASSERT_EQ(doc.quoteStateAt(1), '"');
    EXPECT_EQ(doc.encodeChar(c.codePoint, 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ReadFormats, EscapedInsideLiteral,
                         testing::Values(EscapeCase{"OwnQuote", '"', "\\\""},
                                         EscapeCase{"OtherQuote", '\'', "'"},
                                         EscapeCase{"Backslash", '\\', "\\\\"},
                                         EscapeCase{"Backspace", 8, "\\b"},
                                         EscapeCase{"Tab", 9, "\\t"},
                                         EscapeCase{"LineFeed", 10, "\\n"},
                                         EscapeCase{"FormFeed", 12, "\\f"},
                                         EscapeCase{"Return", 13, "\\r"},
                                         EscapeCase{"Nul", 0, "\\x00"},
                                         EscapeCase{"VerticalTab", 11, "\\x0B"},
                                         EscapeCase{"Escape", 27, "\\x1B"},
                                         EscapeCase{"Delete", 127, "\\x7F"},
                                         EscapeCase{"Letter", 'A', "A"},
                                         EscapeCase{"Latin1", 0xE9, "\\xE9"},
                                         EscapeCase{"Bmp", 0x20AC, "\\u20AC"},
                                         EscapeCase{"Supplementary", 0x1F600, "\\U0001F600"}),
                         [](const auto& info) { return info.param.name; });

// Shares its name with the parameterized suite without a clash, since GoogleTest puts the
// instantiation prefix before that one: ReadFormats/EscapedInsideLiteral.
TEST(EscapedInsideLiteral, PositionsOutsideTheLiteralWriteUtf8)
{
    CNorviaDoc doc;
    load(doc, "\"ab\"", ReadFormat::SourceCode);
    // The opening and closing quotes are outside the literal, and so is the end.
    for (int index : {0, 3, 4})
        EXPECT_EQ(toHex(doc.encodeChar(0xE9, index)), "C3 A9") << "index " << index;
}

} // namespace
} // namespace norvia

// What a document's read format cannot write of a typed text, and the line break of the
// document's own text that Enter writes, kept up to date through its changes.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "document/doc_fixtures.h"
#include "document/norvia_doc.h"
#include "document/test_bytes.h"
#include "document/unwritable_text.h"

namespace norvia {
namespace {

using test::hexBytes;

struct UnwritableCase {
    const char* name;
    const char* bytes; // the document (its quote state decides for Source Code)
    ReadFormat readFormat;
    uint32_t codePage;
    int64_t at;
    std::u32string text;
    int64_t count;
    uint32_t first;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class Unwritable : public testing::TestWithParam<UnwritableCase> {};

TEST_P(Unwritable, CountsWhatTypingWouldWriteOtherwise)
{
    const UnwritableCase& c = GetParam();
    CNorviaDoc doc;
    test::setContent(doc, hexBytes(c.bytes), c.readFormat, c.codePage);
    const std::vector<uint32_t> text(c.text.begin(), c.text.end());
    const UnwritableText lost = unwritableCodePoints(doc, c.at, text.data(), text.size());
    EXPECT_EQ(lost.count, c.count);
    EXPECT_EQ(lost.first, c.first);
    // What is counted is exactly what typing writes as something else.
    if (c.count == 0 && c.readFormat == ReadFormat::Codepage) {
        for (char32_t cp : c.text) {
            std::string bytes = doc.encodeChar(cp, c.at);
            CNorviaDoc back;
            test::setContent(back, bytes, c.readFormat, c.codePage);
            EXPECT_EQ(back.codePointAt(0), static_cast<uint32_t>(cp));
        }
    }
}

constexpr ReadFormat kCp = ReadFormat::Codepage;
const UnwritableCase kUnwritableCases[] = {
    {"CyrillicIn1252", "", kCp, 1252, 0, U"Ж", 1, 0x416},
    {"LatinIn1252", "", kCp, 1252, 0, U"é€?", 0, 0},
    {"MixedTextIn1251", "", kCp, 1251, 0, U"Привет, мир — 日本語 😀", 4, 0x65E5},
    {"ReplacementCharacterItselfIn1252", "", kCp, 1252, 0, U"\uFFFD", 1, 0xFFFD},
    {"SupplementaryInShiftJis", "", kCp, 932, 0, U"日😀", 1, 0x1F600},
    {"Utf8WritesEveryScalarValue", "", ReadFormat::Utf8, 1252, 0, U"Ж日😀", 0, 0},
    {"Utf8TopBitValue", "", ReadFormat::Utf8, 1252, 0, std::u32string(1, char32_t(0x80000000)), 1, 0x80000000},
    {"Utf16AboveTheLastPlane", "", ReadFormat::Utf16BE, 1252, 0, U"A" + std::u32string(1, char32_t(0x110000)), 1, 0x110000},
    {"Utf32HoldsAnyValue", "", ReadFormat::Utf32, 1252, 0, std::u32string(1, char32_t(0xFFFFFFFF)), 0, 0},
    {"SourceCodeLiteralEscapesAnyValue", "22 41 22", ReadFormat::SourceCode, 1252, 1, std::u32string(1, char32_t(0x80000000)), 0, 0},
    {"SourceCodeOutsideALiteralIsUtf8", "22 41 22", ReadFormat::SourceCode, 1252, 0, std::u32string(1, char32_t(0x80000000)), 1, 0x80000000},
};
INSTANTIATE_TEST_SUITE_P(Formats, Unwritable, testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BreakCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    LineBreak lineBreak;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class FirstBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(FirstBreak, IsThatOfTheFirstLf)
{
    const BreakCase& c = GetParam();
    CNorviaDoc doc;
    test::setContent(doc, c.bytes, c.readFormat, 1252);
    EXPECT_EQ(doc.lineBreak(), c.lineBreak);
}

const BreakCase kBreakCases[] = {
    {"Empty", "", ReadFormat::Utf8, LineBreak::None},
    {"NoBreak", "abc", ReadFormat::Utf8, LineBreak::None},
    {"Lf", "a\nb\r\n", ReadFormat::Utf8, LineBreak::Lf},
    {"CrLf", "a\r\nb\n", ReadFormat::Utf8, LineBreak::CrLf},
    {"LoneCrEndsNoLine", "a\rb\nc", ReadFormat::Utf8, LineBreak::Lf},
    {"OnlyLoneCrs", "a\rb\r", ReadFormat::Utf8, LineBreak::None},
    {"LfFirstCharacter", "\n", ReadFormat::Codepage, LineBreak::Lf},
    {"Utf16LeCrLf", hexBytes("41 00 0D 00 0A 00"), ReadFormat::Utf16, LineBreak::CrLf},
    {"Utf16BeLf", hexBytes("00 41 00 0A"), ReadFormat::Utf16BE, LineBreak::Lf},
    {"Utf16BeByteOneIsNoBreak", hexBytes("0A 41"), ReadFormat::Utf16BE, LineBreak::None},
    {"Utf32LeCrLf", hexBytes("0D 00 00 00 0A 00 00 00"), ReadFormat::Utf32, LineBreak::CrLf},
    {"Utf32BeLf", hexBytes("00 00 00 0A"), ReadFormat::Utf32BE, LineBreak::Lf},
    {"SourceCodeEscapeIsNoBreak", "\"a\\nb\"\r\n", ReadFormat::SourceCode, LineBreak::CrLf},
    {"SourceCodeEscapedCrBeforeLf", "\"\\r\n", ReadFormat::SourceCode, LineBreak::Lf},
    {"FarIntoAFile", std::string(100000, 'x') + "\r\n", ReadFormat::Utf8, LineBreak::CrLf},
};
INSTANTIATE_TEST_SUITE_P(Documents, FirstBreak, testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

LineBreak breakOfFreshDocument(const std::string& bytes)
{
    CNorviaDoc fresh;
    test::setContent(fresh, bytes, ReadFormat::Utf8, 1252);
    return fresh.lineBreak();
}

// Asked after every change, the kept answer is always that of the document read afresh:
// breaks written, deleted, a CR put before the first LF or taken from it, before, at and
// after the first break.
TEST(FirstBreakKept, FollowsEveryChangeAsAFreshSearchFindsIt)
{
    CNorviaDoc doc;
    test::setContent(doc, "ab\ncd\r\nef", ReadFormat::Utf8, 1252);
    std::mt19937 random(35);
    const char* pieces[] = {"", "x", "\n", "\r", "\r\n", "yz"};
    for (int step = 0; step < 2000; ++step) {
        ASSERT_EQ(doc.lineBreak(), breakOfFreshDocument(std::string(doc.bytes()))) << step;
        const auto size = static_cast<int64_t>(doc.byteLength());
        const int64_t at = static_cast<int64_t>(random() % static_cast<uint32_t>(size + 1));
        const int64_t length = std::min<int64_t>(size - at, random() % 3);
        doc.changeBytes(at, length, pieces[random() % std::size(pieces)]);
    }
}

// A document without any break answers from what it kept: a change that writes no LF costs
// no search, and one that writes an LF is found in what it wrote.
TEST(FirstBreakKept, ADocumentWithoutBreaksLearnsOfOneWritten)
{
    CNorviaDoc doc;
    test::setContent(doc, std::string(1 << 20, 'x'), ReadFormat::Utf8, 1252);
    EXPECT_EQ(doc.lineBreak(), LineBreak::None);
    doc.changeBytes(500000, 0, "y");
    EXPECT_EQ(doc.lineBreak(), LineBreak::None);
    doc.changeBytes(700000, 0, "\r\n");
    EXPECT_EQ(doc.lineBreak(), LineBreak::CrLf);
    doc.changeBytes(10, 0, "\n");
    EXPECT_EQ(doc.lineBreak(), LineBreak::Lf);
    doc.changeBytes(10, 1, "");
    EXPECT_EQ(doc.lineBreak(), LineBreak::CrLf);
}

} // namespace
} // namespace norvia

// The encoding detector: the best candidate for text of every kind of read format, the
// malformed-unit rule of each format, and the sample of a large stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/codepage/codepage.h"
#include "document/encoding_detector.h"
#include "document/encoding_detector_structure.h"
#include "document/encoding_detector_text.h"
#include "document/read_formats.h"
#include "document/test_bytes.h"
#include "framework/command_ids.h"

namespace norvia {
namespace {

using test::hexBytes;

/// `text` repeated to at least `size` UTF-16 units, one line per copy.
std::u16string repeated(const std::u16string& text, std::size_t size = 1500)
{
    // Copies are added whole, so the result can pass the size but never cuts a character. A text
    // of 30 units grows by 31 a round and stops at 1519, after 49 copies. The line break also lets
    // the loop end for an empty text.
    std::u16string out;
    while (out.size() < size)
        out += text + u"\n";
    return out;
}

/// The bytes of `text` in an effective read format, written by the program's own encoders.
std::string encode(const std::u16string& text, ReadFormat format, uint32_t codePage = 0)
{
    // A code page encodes the text in one call; the other formats are written character by
    // character below.
    if (format == ReadFormat::Codepage)
        return codepage::CodePage::get(codePage)->fromUtf16Text(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A surrogate pair has to become one code point before it is encoded, or UTF-8 and UTF-32
        // would get two halves. D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600. The unit after a
        // high surrogate is taken as its low half without a look, so the text must be well formed.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        appendEncodedChar(format, c, 0, nullptr, out);
    }
    return out;
}

// The œ is a letter that code page 1252 has and ISO 8859-1 lacks.
const std::u16string kFrench = u"Le cœur a ses raisons que la raison ne connaît point. Où est la bibliothèque ? Très élégant.";
// Written in both 1250 and 28592, which agree on many letters but put š, ť and ž at different
// bytes. Those letters are what tells the two apart, so a new text must keep them.
const std::u16string kCzech = u"Příliš žluťoučký kůň úpěl ďábelské ódy. Český jazyk je západoslovanský jazyk.";
// One text serves 1251, 20866 and 866. Each of them reads the bytes of the others as characters
// too, so the choice rests on how likely the letters are and not on malformed units.
const std::u16string kRussian = u"Привет, мир. Это обычный русский текст для проверки того, как определяется кодировка файла.";
const std::u16string kGreek = u"Το γρήγορο καφέ αλεπού πηδάει πάνω από το τεμπέλικο σκυλί. Καλημέρα κόσμε.";
const std::u16string kHebrew = u"שלום עולם. זהו טקסט בעברית לבדיקה של זיהוי הקידוד של הקובץ.";
const std::u16string kJapanese = u"日本語の文章です。これはテストです。私は東京に住んでいます。";
const std::u16string kChinese = u"我们的国家是一个伟大的国家。这是中文的测试文本，我们在这里说话。";
// The traditional forms of the text above, such as 國 for 国, because this one is written in Big5.
const std::u16string kTraditional = u"我們的國家是一個偉大的國家。這是中文的測試文本，我們在這裡說話。";
const std::u16string kKorean = u"대한민국은 민주공화국이다. 이것은 한국어 문장입니다. 우리는 서울에 살고 있습니다.";

// One text and the format it is written in. The code page must be 0 unless the format is Codepage,
// since the test compares it with the one the candidate reports. The text is a pointer so that
// rows can share the constants above.
struct BestCase {
    const char* name;
    const std::u16string* text;
    ReadFormat format;
    uint32_t codePage;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }

class BestCandidate : public testing::TestWithParam<BestCase> {};

TEST_P(BestCandidate, IsTheFormatTheTextWasWrittenIn)
{
    const BestCase& c = GetParam();
    // The text is repeated so that the detector has some 1500 units to judge by; a single sentence
    // would be thin evidence between related code pages.
    const EncodingReport report = detectEncoding(encode(repeated(*c.text), c.format, c.codePage));
    // Stops the test here on an empty list, because front() below needs an element.
    ASSERT_FALSE(report.candidates.empty());
    const EncodingCandidate& best = report.candidates.front();
    EXPECT_EQ(best.readFormat, c.format);
    EXPECT_EQ(best.codePage, c.codePage);
    EXPECT_EQ(best.malformed, 0);
    // -1 stands for no malformed unit, as 0 is a valid offset.
    EXPECT_EQ(best.firstMalformed, -1);
    EXPECT_GE(best.confidence, 90);
    // Even at four bytes a character the repeated text must stay within the default sample, so
    // that the counts above hold for all of the bytes.
    EXPECT_FALSE(report.sampled());
    // Best first: confidences never rise down the list.
    EXPECT_TRUE(std::is_sorted(report.candidates.begin(), report.candidates.end(),
                               [](const auto& a, const auto& b) { return a.confidence > b.confidence; }));
}

// The texts carry no byte order mark, so the UTF-16 and UTF-32 rows must be recognised from the
// content alone. The last argument names each test after its row; GoogleTest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, BestCandidate,
    testing::Values(BestCase{"Utf8Latin", &kFrench, ReadFormat::Utf8, 0},
                    BestCase{"Utf8Cyrillic", &kRussian, ReadFormat::Utf8, 0},
                    BestCase{"Utf8Japanese", &kJapanese, ReadFormat::Utf8, 0},
                    BestCase{"Utf16LatinWithoutSignature", &kFrench, ReadFormat::Utf16, 0},
                    BestCase{"Utf16BigEndianLatin", &kCzech, ReadFormat::Utf16BE, 0},
                    BestCase{"Utf16Japanese", &kJapanese, ReadFormat::Utf16, 0},
                    BestCase{"Utf16BigEndianKorean", &kKorean, ReadFormat::Utf16BE, 0},
                    BestCase{"Utf32", &kGreek, ReadFormat::Utf32, 0},
                    BestCase{"Utf32BigEndian", &kChinese, ReadFormat::Utf32BE, 0},
                    BestCase{"Cp1252French", &kFrench, ReadFormat::Codepage, 1252},
                    BestCase{"Cp1250Czech", &kCzech, ReadFormat::Codepage, 1250},
                    BestCase{"Latin2Czech", &kCzech, ReadFormat::Codepage, 28592},
                    BestCase{"Cp1251Russian", &kRussian, ReadFormat::Codepage, 1251},
                    BestCase{"Koi8Russian", &kRussian, ReadFormat::Codepage, 20866},
                    BestCase{"Cp866Russian", &kRussian, ReadFormat::Codepage, 866},
                    BestCase{"Cp1253Greek", &kGreek, ReadFormat::Codepage, 1253},
                    BestCase{"Cp1255Hebrew", &kHebrew, ReadFormat::Codepage, 1255},
                    BestCase{"ShiftJis", &kJapanese, ReadFormat::Codepage, 932},
                    BestCase{"EucJp", &kJapanese, ReadFormat::Codepage, 51932},
                    BestCase{"Gbk", &kChinese, ReadFormat::Codepage, 936},
                    BestCase{"Korean", &kKorean, ReadFormat::Codepage, 949},
                    BestCase{"Big5", &kTraditional, ReadFormat::Codepage, 950}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingDetector, PlainAsciiIsUtf8FirstAndEveryByteReadingIsCertain)
{
    const EncodingReport report = detectEncoding("plain text, nothing beyond ASCII\nsecond line\n");
    EXPECT_EQ(report.candidates.front().readFormat, ReadFormat::Utf8);
    EXPECT_EQ(report.candidates.front().confidence, 100);
    // Both readings decode ASCII alike and both reach 100, so this pins the order of a tie: UTF-8
    // first, then 1252.
    EXPECT_EQ(report.candidates[1].readFormat, ReadFormat::Codepage);
    EXPECT_EQ(report.candidates[1].codePage, 1252u);
    EXPECT_EQ(report.candidates[1].confidence, 100);
}

TEST(EncodingDetector, UnicodeFormatsBeatTheCodePagesThatReadTheirZeroBytes)
{
    // UTF-16 without a signature: a code page reads a control in every other byte.
    const EncodingReport report = detectEncoding(encode(u"ABC def\n", ReadFormat::Utf16));
    EXPECT_EQ(report.candidates.front().readFormat, ReadFormat::Utf16);
    // The code page alone identifies the candidate, because the Unicode formats report 0.
    const auto cp1252 = std::find_if(report.candidates.begin(), report.candidates.end(),
                                     [](const auto& c) { return c.codePage == 1252; });
    ASSERT_NE(cp1252, report.candidates.end());
    // Eight of the sixteen bytes are zero. 1252 can read them, so it is the unlikely control
    // characters that must push its confidence down.
    EXPECT_LT(cp1252->confidence, 10);
}

TEST(EncodingDetector, EveryCandidateIsListedOnceAndEmptyInputIsCertainOfNothing)
{
    const EncodingReport report = detectEncoding("");
    // UTF-8, UTF-16 and UTF-32 of both orders, Source Code, and the code pages but 65001.
    EXPECT_EQ(report.candidates.size(), 6 + codepage::installedCodePages().size() - 1);
    // With no characters there is no evidence, so every confidence is 0. The last check is an
    // equivalence: a code page of 0 means a format other than Codepage, and the reverse. The
    // lookups by code page in these tests rely on it.
    for (const EncodingCandidate& c : report.candidates) {
        EXPECT_EQ(c.confidence, 0);
        EXPECT_NE(c.codePage, codepage::kUtf8CodePage);
        EXPECT_EQ(c.codePage == 0, c.readFormat != ReadFormat::Codepage);
    }
}

// Finds the candidate of a format, with code page 0 for those that have none. The pair must be in
// the report, as the result of the search is dereferenced at once. The reference points into the
// report, which has to outlive it.
const EncodingCandidate& candidate(const EncodingReport& report, ReadFormat format, uint32_t codePage = 0)
{
    return *std::find_if(report.candidates.begin(), report.candidates.end(),
                         [&](const auto& c) { return c.readFormat == format && c.codePage == codePage; });
}

TEST(EncodingDetector, CountsMalformedUnitsAndFindsTheFirst)
{
    // Offsets run from 0 to 10. FF is at 2, the C3 at 6 is followed by 44 instead of a
    // continuation byte, and D8 at 10 has nothing after it. The C3 A9 at 4 is a good pair in UTF-8
    // but two high bytes in US-ASCII.
    const EncodingReport report = detectEncoding(hexBytes("41 42 FF 43 C3 A9 C3 44 00 00 D8"));
    const EncodingCandidate& utf8 = candidate(report, ReadFormat::Utf8);
    EXPECT_EQ(utf8.malformed, 3); // FF, C3 and D8 cut short
    EXPECT_EQ(utf8.firstMalformed, 2);
    const EncodingCandidate& utf16 = candidate(report, ReadFormat::Utf16BE);
    EXPECT_EQ(utf16.malformed, 1); // the odd byte at the end
    // The offset counts bytes, not units: five whole units come before the odd byte, and the
    // answer is 10.
    EXPECT_EQ(utf16.firstMalformed, 10);
    const EncodingCandidate& ascii = candidate(report, ReadFormat::Codepage, 20127);
    EXPECT_EQ(ascii.malformed, 5); // FF, C3, A9, C3, D8: US-ASCII has no bytes from 80
    EXPECT_EQ(ascii.firstMalformed, 2);
}

// The bytes of one character as hex text, and the verdict expected. A quote of 0 means outside a
// literal in Source Code, 0x22 inside a double-quoted one; the other formats pass 0. The code page
// is 0 unless the format is Codepage.
struct MalformedCase {
    const char* name;
    ReadFormat format;
    uint32_t codePage;
    const char* bytes;
    uint8_t quote;
    bool malformed;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedChar : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedChar, FollowsTheRuleOfItsFormat)
{
    const MalformedCase& c = GetParam();
    const std::string bytes = hexBytes(c.bytes);
    // A row without a code page passes a null pointer, so the rule of its format must do without
    // one.
    const codepage::CodePage* codePage = c.codePage ? codepage::CodePage::get(c.codePage) : nullptr;
    EXPECT_EQ(isMalformedChar(c.format, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), c.quote, codePage),
              c.malformed);
}

constexpr ReadFormat kUtf8 = ReadFormat::Utf8;
constexpr ReadFormat kUtf16 = ReadFormat::Utf16;
constexpr ReadFormat kUtf16Be = ReadFormat::Utf16BE;
constexpr ReadFormat kUtf32 = ReadFormat::Utf32;
constexpr ReadFormat kUtf32Be = ReadFormat::Utf32BE;
constexpr ReadFormat kSource = ReadFormat::SourceCode;
constexpr ReadFormat kCodePage = ReadFormat::Codepage;

// The limits lie side by side. F4 90 80 80 decodes to 110000, one above the last code point, as
// does 00 00 11 00 in UTF-32, while FF FF 10 00 is 10FFFF and passes. A surrogate in three UTF-8
// bytes passes here, though strict UTF-8 forbids it. In Source Code the quote decides: C3 A9
// outside a literal is UTF-8, but a raw C3 inside one is malformed. For the double-byte pages a
// missing trail byte counts as much as one out of range, such as 20 after 82.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, MalformedChar,
    testing::Values(MalformedCase{"Utf8Ascii", kUtf8, 0, "41", 0, false},
                    MalformedCase{"Utf8TwoBytes", kUtf8, 0, "C3 A9", 0, false},
                    MalformedCase{"Utf8FourBytes", kUtf8, 0, "F0 9F 98 80", 0, false},
                    MalformedCase{"Utf8SurrogateInThreeBytes", kUtf8, 0, "ED A0 80", 0, false},
                    MalformedCase{"Utf8Overlong", kUtf8, 0, "C0 80", 0, true},
                    MalformedCase{"Utf8OverlongThreeBytes", kUtf8, 0, "E0 80 80", 0, true},
                    MalformedCase{"Utf8CutShort", kUtf8, 0, "E2 82", 0, true},
                    MalformedCase{"Utf8LoneContinuation", kUtf8, 0, "80", 0, true},
                    MalformedCase{"Utf8AboveUnicode", kUtf8, 0, "F4 90 80 80", 0, true},
                    MalformedCase{"Utf8FiveBytes", kUtf8, 0, "F8 88 80 80 80", 0, true},
                    MalformedCase{"Utf8FF", kUtf8, 0, "FF", 0, true},
                    MalformedCase{"Utf16Unit", kUtf16, 0, "41 00", 0, false},
                    MalformedCase{"Utf16Pair", kUtf16, 0, "3D D8 00 DE", 0, false},
                    MalformedCase{"Utf16LoneHigh", kUtf16, 0, "3D D8", 0, true},
                    MalformedCase{"Utf16LoneLow", kUtf16, 0, "00 DE", 0, true},
                    MalformedCase{"Utf16OddByte", kUtf16, 0, "41", 0, true},
                    MalformedCase{"Utf16BigEndianLoneHigh", kUtf16Be, 0, "D8 3D", 0, true},
                    MalformedCase{"Utf16BigEndianUnit", kUtf16Be, 0, "00 41", 0, false},
                    MalformedCase{"Utf32Largest", kUtf32, 0, "FF FF 10 00", 0, false},
                    MalformedCase{"Utf32AboveUnicode", kUtf32, 0, "00 00 11 00", 0, true},
                    MalformedCase{"Utf32Short", kUtf32, 0, "41 00", 0, true},
                    MalformedCase{"Utf32BigEndianAboveUnicode", kUtf32Be, 0, "00 11 00 00", 0, true},
                    MalformedCase{"SourceOutsideAsUtf8", kSource, 0, "C3 A9", 0, false},
                    MalformedCase{"SourceOutsideCutShort", kSource, 0, "C3", 0, true},
                    MalformedCase{"SourceEscapeInLiteral", kSource, 0, "5C 78 45 39", 0x22, false},
                    MalformedCase{"SourceAsciiInLiteral", kSource, 0, "41", 0x22, false},
                    MalformedCase{"SourceHighByteInLiteral", kSource, 0, "C3", 0x22, true},
                    MalformedCase{"Cp1252Letter", kCodePage, 1252, "E9", 0, false},
                    MalformedCase{"Latin3Unmapped", kCodePage, 28593, "A5", 0, true},
                    MalformedCase{"AsciiHighByte", kCodePage, 20127, "C1", 0, true},
                    MalformedCase{"ShiftJisPair", kCodePage, 932, "82 A0", 0, false},
                    MalformedCase{"ShiftJisLoneLead", kCodePage, 932, "82", 0, true},
                    MalformedCase{"ShiftJisBadTrail", kCodePage, 932, "82 20", 0, true},
                    MalformedCase{"GbkPair", kCodePage, 936, "B5 C4", 0, false},
                    MalformedCase{"Big5BadTrail", kCodePage, 950, "A4 90", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingDetector, DenseTextWithAFewMalformedUnitsKeepsItsCodePageOverOneThatReadsItsSignsCleanly)
{
    // GB 2312 holds the kana of JIS X 0208 where EUC-JP has them and reads its kanji as
    // hanzi without a malformed unit; two malformed bytes do not make that reading better.
    const std::string bytes = encode(repeated(kJapanese, 30000), ReadFormat::Codepage, 51932) + "\xA9\xA4\xA9\xA4";
    // Copied, because the report is a temporary that is gone after this statement; a reference
    // into its list would dangle.
    const EncodingCandidate best = detectEncoding(bytes).candidates.front();
    EXPECT_EQ(best.readFormat, ReadFormat::Codepage);
    EXPECT_EQ(best.codePage, 51932u);
}

// A code point and the bits it adds as evidence for a double-byte reading; a negative value speaks
// against the reading.
struct DoubleByteBitsCase {
    uint32_t codePoint;
    double bits;
};

class DoubleByteBits : public testing::TestWithParam<DoubleByteBitsCase> {};

TEST_P(DoubleByteBits, FrequentSignsOfTextCountMostRareIdeographsAgainst)
{
    // Comparing doubles exactly works here, as the expected scores are small whole numbers. A
    // failure prints the code point in hex.
    EXPECT_EQ(detection::doubleByteBits(GetParam().codePoint), GetParam().bits) << std::hex << GetParam().codePoint;
}

// The scores step from 2 through 1 and 0 to -2. Lower case ж and é get 2 but their capitals 1, so
// running text outweighs a chance run of capitals. Each character is scored alone here; its
// neighbours come in with the tally below.
INSTANTIATE_TEST_SUITE_P(EncodingDetector, DoubleByteBits,
                         testing::Values(DoubleByteBitsCase{0x201C, 2},  // “
                                         DoubleByteBitsCase{0x2026, 2},  // …
                                         DoubleByteBitsCase{0x2500, 2},  // ─
                                         DoubleByteBitsCase{0x3001, 2},  // 、
                                         DoubleByteBitsCase{0x3042, 2},  // あ
                                         DoubleByteBitsCase{0x7684, 2},  // 的
                                         DoubleByteBitsCase{0xD55C, 2},  // 한
                                         DoubleByteBitsCase{0x0436, 2},  // ж
                                         DoubleByteBitsCase{0x0416, 1},  // Ж
                                         DoubleByteBitsCase{0x2192, 2},  // →
                                         DoubleByteBitsCase{0x2200, 1},  // ∀
                                         DoubleByteBitsCase{0x00A7, 1},  // §
                                         DoubleByteBitsCase{0x00E9, 2},  // é, of the Latin profiles
                                         DoubleByteBitsCase{0x00C9, 1},  // É
                                         DoubleByteBitsCase{0x0127, 1},  // ħ, of none
                                         DoubleByteBitsCase{0xFF06, 0},  // ＆
                                         DoubleByteBitsCase{0x4E6C, -2}, // 乬, which 932's “ makes in 936
                                         DoubleByteBitsCase{0xAC3E, -2}, // 갾, which it makes in 949
                                         DoubleByteBitsCase{0xFF71, -2}, // half-width ｱ
                                         DoubleByteBitsCase{0xE000, -2}));

// Characters in text order with their length in bytes. Those of length 1 serve as neighbours,
// those of length 2 are the signs being weighed.
struct DoubleByteTallyCase {
    const char* name;
    std::vector<std::pair<uint32_t, int>> characters; ///< code point, length in bytes
    double weight;
};

class DoubleByteTallyWeight : public testing::TestWithParam<DoubleByteTallyCase> {};

TEST_P(DoubleByteTallyWeight, WeighsTheSignsByTheirNeighbours)
{
    // A sign is judged by what stands before and after it, so the order of the calls matters. The
    // letter that spoils a sign may come in the next call, and a sign may also be the last
    // character, so weight() has to count that one too.
    detection::DoubleByteTally tally;
    for (const auto& [codePoint, length] : GetParam().characters)
        tally.add(codePoint, length);
    EXPECT_EQ(tally.weight(), GetParam().weight);
}

// Two line signs among spaces give 2 + 2 = 4, but one that touches a letter turns to -2. Two
// fullwidth signs beside letters give -4. A letter keeps its 2 beside other letters, and so does
// an apostrophe between them. A closing quote depends on what came earlier: with its opening quote
// the pair gives 4, without one it gives -1.
INSTANTIATE_TEST_SUITE_P(
    EncodingDetector, DoubleByteTallyWeight,
    testing::Values(
        DoubleByteTallyCase{"BoxDrawingAmongSpaces", {{' ', 1}, {0x2500, 2}, {0x2500, 2}, {' ', 1}}, 4},
        DoubleByteTallyCase{"BoxDrawingAfterALetter", {{'f', 1}, {0x2500, 2}, {' ', 1}}, -2},
        DoubleByteTallyCase{"BoxDrawingBeforeALetter", {{' ', 1}, {0x2500, 2}, {'e', 1}}, -2},
        // Big5's quotes read in EUC-JP: "by ：urlsplit；".
        DoubleByteTallyCase{"FullwidthPunctuationBesideLetters", {{' ', 1}, {0xFF1A, 2}, {'u', 1}, {'t', 1}, {0xFF1B, 2}}, -4},
        DoubleByteTallyCase{"ALetterBesideLetters", {{'f', 1}, {0x00E9, 2}, {' ', 1}}, 2},
        DoubleByteTallyCase{"AnApostrophe", {{'n', 1}, {0x2019, 2}, {'t', 1}}, 2},
        // 949's ellipsis read in 950: "so’ " with no opening quote anywhere.
        DoubleByteTallyCase{"ALoneClosingQuote", {{'o', 1}, {0x2019, 2}, {' ', 1}}, -1},
        DoubleByteTallyCase{"AQuotedWord", {{0x2018, 2}, {'o', 1}, {0x2019, 2}, {' ', 1}}, 4},
        DoubleByteTallyCase{"DoubleQuotes", {{0x201C, 2}, {'o', 1}, {0x201D, 2}}, 4},
        DoubleByteTallyCase{"ALoneClosingDoubleQuote", {{'o', 1}, {0x201D, 2}}, -1}),
    [](const testing::TestParamInfo<DoubleByteTallyCase>& info) { return std::string(info.param.name); });

// The three lists run in parallel: entry i of each belongs to the same reading. The flag says
// whether its code page is commonly written.
struct DoubleByteConfidenceCase {
    const char* name;
    std::vector<detection::DoubleByteTally> tallies;
    std::vector<bool> common;
    std::vector<int> confidences;
};

// Sets the fields directly instead of adding characters, so that a row can state its score
// outright. Equal digests mark readings that decode to the same characters. The default of three
// characters fits the usual 6 bits, three frequent signs of 2 each.
detection::DoubleByteTally tally(double bits, uint64_t digest, bool clean = true, int64_t characters = 3)
{
    detection::DoubleByteTally t;
    t.bits = bits;
    t.digest = digest;
    t.clean = clean;
    t.characters = characters;
    return t;
}

class DoubleByteConfidence : public testing::TestWithParam<DoubleByteConfidenceCase> {};

TEST_P(DoubleByteConfidence, IsTheChanceOfTheReadingAgainstTheOthers)
{
    const DoubleByteConfidenceCase& c = GetParam();
    // Comparing whole vectors also checks that there is one confidence for each tally, in the same
    // order.
    EXPECT_EQ(detection::doubleByteConfidences(c.tallies, c.common), c.confidences);
}

// A reading of b bits weighs 2^b and is divided by the sum of all weights plus 2 for the
// single-byte reading. Alone, 6 bits give 64 / 66, or 97, and 2 bits give 4 / 6, or 67. Two
// different readings of 6 give 64 / 130, or 49 each; with equal digests they enter the sum once. 8
// against 4 bits gives 256 / 274 and 16 / 274, or 93 and 6. A seldom written page counts 16
// instead of 64: 64 / 82 and 16 / 82, or 78 and 20. A reading of 0 bits gets 0, not a share.
INSTANTIATE_TEST_SUITE_P(
    EncodingDetector, DoubleByteConfidence,
    testing::Values(
        // 2^6 against the 2^1 of a single-byte reading.
        DoubleByteConfidenceCase{"ThreeFrequentPairs", {tally(6, 1)}, {true}, {97}},
        DoubleByteConfidenceCase{"OneFrequentPairIsNotEnough", {tally(2, 1, true, 1)}, {true}, {67}},
        DoubleByteConfidenceCase{"ReadingsThatDecodeAlikeCountOnce", {tally(6, 1), tally(6, 1)}, {true, true}, {97, 97}},
        DoubleByteConfidenceCase{"TwoReadingsOfOtherCharactersShare", {tally(6, 1), tally(6, 2)}, {true, true}, {49, 49}},
        DoubleByteConfidenceCase{"TheMoreFrequentCharactersWin", {tally(8, 1), tally(4, 2)}, {true, true}, {93, 6}},
        DoubleByteConfidenceCase{"ASeldomWrittenCodePageCountsAQuarter", {tally(6, 1), tally(6, 2)}, {true, false}, {78, 20}},
        DoubleByteConfidenceCase{"AMalformedOrEmptyOrImplausibleReadingIsNotSure",
                                 {tally(6, 1, false), tally(6, 2, true, 0), tally(-1, 3), tally(0, 4)},
                                 {true, true, true, true},
                                 {0, 0, 0, 0}},
        DoubleByteConfidenceCase{"NoReadingsNoConfidences", {}, {}, {}}),
    [](const testing::TestParamInfo<DoubleByteConfidenceCase>& info) { return std::string(info.param.name); });

TEST(EncodingDetector, SamplesALargeStreamAndSaysSo)
{
    // Small sizes let 200 bytes count as a large stream. The 48 bytes read below are 16 + 16 + 2 *
    // 8.
    const DetectionSample sample{16, 16, 2, 8};
    std::string bytes(200, 'a');
    bytes[40] = '\xFF';  // between the blocks: not read
    bytes[190] = '\xFF'; // in the last block
    const EncodingReport report = detectEncoding(bytes, false, sample);
    EXPECT_TRUE(report.sampled());
    EXPECT_EQ(report.totalBytes, 200);
    EXPECT_EQ(report.bytesRead, 48);
    const EncodingCandidate& utf8 = candidate(report, ReadFormat::Utf8);
    EXPECT_EQ(utf8.malformed, 1);
    // The offset is the place in the stream, not in the 48 bytes that were read.
    EXPECT_EQ(utf8.firstMalformed, 190);

    // The second argument asks for the whole stream and overrides the sample, so the FF at 40 is
    // now found and becomes the first.
    const EncodingReport whole = detectEncoding(bytes, true, sample);
    EXPECT_FALSE(whole.sampled());
    EXPECT_EQ(whole.bytesRead, 200);
    EXPECT_EQ(candidate(whole, ReadFormat::Utf8).malformed, 2);
    EXPECT_EQ(candidate(whole, ReadFormat::Utf8).firstMalformed, 40);
}

TEST(EncodingDetector, ABlockStartingInsideACharacterDoesNotCountItsTail)
{
    // The middle block starts on the continuation bytes of a character.
    const DetectionSample sample{8, 8, 1, 8};
    // The character takes offsets 15 to 17 and the block starts at 16, on 82 AC. Read on their own
    // these would be stray continuation bytes. Three bytes replace three, so the length and the
    // place of the block stay the same.
    std::string bytes(40, 'a');
    bytes.replace(15, 3, "\xE2\x82\xAC");
    const EncodingReport report = detectEncoding(bytes, false, sample);
    // Without sampling the character would be read whole and the check below would pass without
    // testing anything.
    ASSERT_TRUE(report.sampled());
    EXPECT_EQ(candidate(report, ReadFormat::Utf8).malformed, 0);
}

} // namespace
} // namespace norvia

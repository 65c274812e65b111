// The code page services: supported code pages, the ANSI code page, cutting, decoding and
// encoding of single characters, and whole-text conversion with precomposed characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/codepage/codepage.h"
#include "document/test_bytes.h"

namespace norvia::codepage {
namespace {

using test::hexBytes;
using test::toHex;

// Throws instead of returning null, so a code page that is not supported fails the test with its
// number rather than crashing on a null pointer.
const CodePage& page(uint32_t number)
{
    const CodePage* p = CodePage::get(number);
    if (!p)
        throw std::runtime_error("code page " + std::to_string(number) + " is not supported");
    return *p;
}

/// The units `hex` decodes to as one call of toUtf16, as "XXXX XXXX".
std::string decode(uint32_t number, const std::string& hex, int capacity = 8)
{
    const std::string bytes = hexBytes(hex);
    // The buffer holds 8 units, so capacity must not exceed 8. A result of 0 or less skips the
    // loop below and gives an empty string.
    char16_t units[8] = {};
    const int n = page(number).toUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), units, capacity);
    std::string out;
    char buffer[8];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%04X", i ? " " : "", static_cast<unsigned>(units[i]));
        out += buffer;
    }
    return out;
}

TEST(CodePageList, OfferEveryRequiredCodePageWithItsWindowsStyleName)
{
    const auto& pages = installedCodePages();
    for (uint32_t n : {437u, 737u, 775u, 850u, 852u, 855u, 857u, 858u, 860u, 861u, 862u, 863u, 864u, 865u,
                       866u, 869u, 874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u,
                       1256u, 1257u, 1258u, 10000u, 20127u, 20866u, 21866u, 28591u, 28592u, 28593u, 28594u,
                       28595u, 28596u, 28597u, 28598u, 28599u, 28603u, 28605u, 51932u, 54936u, 65001u})
        EXPECT_TRUE(pages.count(n)) << n;
    EXPECT_EQ(pages.at(1252), "1252  (ANSI - Latin I)");
    EXPECT_EQ(pages.at(437), "437  (OEM - United States)");
    EXPECT_EQ(pages.at(932), "932  (ANSI/OEM - Japanese Shift-JIS)");
    EXPECT_EQ(pages.at(28591), "28591  (ISO 8859-1 Latin I)");
    EXPECT_EQ(pages.at(65001), "65001  (UTF-8)");
    for (const auto& [number, name] : pages) {
        // rfind with start 0 can match only at the beginning, so this asks for the prefix: the
        // number, two blanks and an opening bracket, as in "1252  (".
        EXPECT_EQ(name.rfind(std::to_string(number) + "  (", 0), 0u) << name;
        EXPECT_EQ(page(number).displayName(), name);
        EXPECT_EQ(page(number).number(), number);
    }
    EXPECT_FALSE(pages.count(0));
}

TEST(CodePageGet, ZeroIsTheAnsiCodePageAndUnknownNumbersAreRefused)
{
    // The ANSI code page may differ between machines, so it is asked for and compared rather than
    // written as a number.
    const uint32_t ansi = ansiCodePage();
    ASSERT_TRUE(installedCodePages().count(ansi));
    EXPECT_EQ(CodePage::get(0), CodePage::get(ansi));
    EXPECT_EQ(CodePage::get(0)->number(), ansi);
    EXPECT_EQ(resolveCodePage(0), ansi);
    EXPECT_EQ(resolveCodePage(850), 850u);
    EXPECT_EQ(CodePage::get(1252), CodePage::get(1252));
    EXPECT_EQ(CodePage::get(1), nullptr);
    EXPECT_EQ(CodePage::get(1200), nullptr); // UTF-16 is a read format, not a code page here
    EXPECT_EQ(CodePage::get(70000), nullptr);
}

struct CharsetCase {
    const char* charset;
    uint32_t number;
};

class CodePageAnsi : public testing::TestWithParam<CharsetCase> {};

TEST_P(CodePageAnsi, MapsTheLocaleCharsetToItsCodePage)
{
    EXPECT_EQ(ansiCodePageForCharset(GetParam().charset), GetParam().number) << GetParam().charset;
}

// Case, hyphens and underscores do not matter: Shift_JIS and shift-jis both give 932, and iso88595
// gives 28595. An ISO 8859 part n becomes 28590 + n, so part 13 is 28603, but part 10 still falls
// back to 1252. The whole name has to match, so CP1252X and BIG5-HKSCS fall back as well. UTF-8
// and ASCII fall back even when named by number, as CP65001 and CP20127, although both can be
// opened as code pages.
INSTANTIATE_TEST_SUITE_P(
    Names, CodePageAnsi,
    testing::Values(CharsetCase{"CP1251", 1251}, CharsetCase{"windows-1251", 1251},
                    CharsetCase{"Windows_1250", 1250}, CharsetCase{"cp1258", 1258}, CharsetCase{"SJIS", 932},
                    CharsetCase{"Shift_JIS", 932}, CharsetCase{"shift-jis", 932}, CharsetCase{"CP932", 932},
                    CharsetCase{"WINDOWS-31J", 932}, CharsetCase{"GBK", 936}, CharsetCase{"GB2312", 936},
                    CharsetCase{"EUC-CN", 936}, CharsetCase{"CP936", 936}, CharsetCase{"BIG5", 950},
                    CharsetCase{"CP950", 950}, CharsetCase{"EUC-KR", 949}, CharsetCase{"UHC", 949},
                    CharsetCase{"CP949", 949}, CharsetCase{"TIS-620", 874}, CharsetCase{"CP874", 874},
                    CharsetCase{"GB18030", 54936}, CharsetCase{"EUC-JP", 51932}, CharsetCase{"eucJP", 51932},
                    CharsetCase{"ISO-8859-1", 28591}, CharsetCase{"ISO-8859-2", 28592},
                    CharsetCase{"iso88595", 28595}, CharsetCase{"ISO_8859-9", 28599},
                    CharsetCase{"ISO-8859-13", 28603}, CharsetCase{"ISO-8859-15", 28605},
                    CharsetCase{"KOI8-R", 20866}, CharsetCase{"koi8-u", 21866}, CharsetCase{"IBM437", 437},
                    CharsetCase{"CP850", 850}, CharsetCase{"IBM866", 866},
                    // UTF-8, ASCII and everything outside the set fall back to 1252.
                    CharsetCase{"UTF-8", 1252}, CharsetCase{"utf8", 1252}, CharsetCase{"ANSI_X3.4-1968", 1252},
                    CharsetCase{"US-ASCII", 1252}, CharsetCase{"ASCII", 1252}, CharsetCase{"CP65001", 1252},
                    CharsetCase{"CP20127", 1252}, CharsetCase{"ISO-8859-10", 1252}, CharsetCase{"ISO-8859-", 1252},
                    CharsetCase{"BIG5-HKSCS", 1252}, CharsetCase{"CP1", 1252}, CharsetCase{"CP", 1252},
                    CharsetCase{"CP1252X", 1252}, CharsetCase{"", 1252}));

TEST(CodePageLeadBytes, FollowEachDoubleByteCodePage)
{
    struct Range {
        uint32_t number;
        // Ranges include both ends; an empty list means that no byte is a lead byte.
        std::vector<std::pair<int, int>> leads;
    };
    // 51932 takes 8E, the prefix of half-width katakana, as a lead byte but not 8F. 65001 has
    // none, although its characters can take several bytes, because its sequences are not lead and
    // trail pairs.
    const std::vector<Range> ranges = {
        {932, {{0x81, 0x9F}, {0xE0, 0xFC}}},
        {936, {{0x81, 0xFE}}},
        {949, {{0x81, 0xFE}}},
        {950, {{0x81, 0xFE}}},
        {54936, {{0x81, 0xFE}}},
        {51932, {{0x8E, 0x8E}, {0xA1, 0xFE}}},
        {1252, {}},
        {437, {}},
        {65001, {}},
    };
    for (const Range& r : ranges) {
        for (int b = 0; b < 256; ++b) {
            bool lead = false;
            for (const auto& [first, last] : r.leads)
                lead = lead || (b >= first && b <= last);
            EXPECT_EQ(page(r.number).isLeadByte(static_cast<uint8_t>(b)), lead) << r.number << " byte " << b;
        }
    }
}

struct StepCase {
    uint32_t number;
    const char* bytes;
    std::size_t remaining; // how much of `bytes` the caller says is left
    int length;
};

class CodePageCharLength : public testing::TestWithParam<StepCase> {};

TEST_P(CodePageCharLength, StepsOverALeadAndItsTrail)
{
    const StepCase& c = GetParam();
    const std::string bytes = hexBytes(c.bytes);
    // The stated count is passed, not the length of the string: with 82 A0 and 1 remaining, the
    // trail is in memory but must not be counted.
    EXPECT_EQ(page(c.number).charLength(reinterpret_cast<const uint8_t*>(bytes.data()), c.remaining), c.length);
}

// 932 treats A0 and DF as single bytes because they lie between its two lead ranges. FF in 936 is
// one past the last lead, FE, so it stands alone. A step never exceeds 2 bytes in these cases: a
// four-byte character of 54936 takes two steps, and UTF-8 is walked byte by byte, so a step is not
// necessarily a whole character.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageCharLength,
    testing::Values(StepCase{932, "82 A0", 2, 2}, StepCase{932, "82 41", 2, 2}, // any trail after a lead
                    StepCase{932, "82 A0", 1, 1},                               // lead at the end of input
                    StepCase{932, "82 00", 2, 1},                               // a NUL never trails
                    StepCase{932, "A0 82", 2, 1}, StepCase{932, "DF 82", 2, 1}, // half-width katakana
                    StepCase{936, "FE FE", 2, 2}, StepCase{936, "FF FE", 2, 1}, StepCase{949, "81 41", 2, 2},
                    StepCase{950, "A4 40", 2, 2}, StepCase{54936, "81 30 81 30", 4, 2}, // four bytes: 2 + 2
                    StepCase{51932, "8E B1", 2, 2}, StepCase{51932, "8F A1", 2, 1},
                    StepCase{1252, "E9 E9", 2, 1}, StepCase{65001, "C3 A9", 2, 1}));

struct DecodeCase {
    uint32_t number;
    const char* bytes;
    const char* units;
};

class CodePageToUtf16 : public testing::TestWithParam<DecodeCase> {};

TEST_P(CodePageToUtf16, DecodesLikeWindows)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode(c.number, c.bytes), c.units) << c.number << ": " << c.bytes;
}

// Bytes without a character of their own do not share one result. Some keep their value, like 81
// in 1252, some go to private use units, like AA in 1253 to F8F9, and others give U+FFFD. 20127
// clears the top bit, so E9 becomes 69. An incomplete sequence gives one U+FFFD: a lone 82 in 932,
// or 81 30 in 54936, which is half of a four-byte character. 90 30 81 30 is U+10000 and therefore
// comes out as two units, D800 DC00.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageToUtf16,
    testing::Values(
        DecodeCase{1252, "41", "0041"}, DecodeCase{1252, "80", "20AC"}, DecodeCase{1252, "E9", "00E9"},
        DecodeCase{1252, "81", "0081"}, DecodeCase{1252, "9D", "009D"}, // undefined in the table
        DecodeCase{1252, "00", "0000"}, DecodeCase{1252, "41 E9", "0041 00E9"},
        DecodeCase{437, "1A", "001A"}, DecodeCase{437, "1C", "001C"}, DecodeCase{437, "7F", "007F"},
        DecodeCase{437, "E6", "00B5"}, DecodeCase{850, "1A", "001A"}, DecodeCase{866, "80", "0410"},
        DecodeCase{852, "AA", "00AC"}, DecodeCase{869, "88", "00B7"}, DecodeCase{864, "25", "066A"},
        DecodeCase{1253, "AA", "F8F9"}, DecodeCase{1255, "CA", "05BA"}, DecodeCase{874, "FF", "F8C8"},
        DecodeCase{28593, "A5", "FFFD"},                                  // unknown in Windows' table
        DecodeCase{20127, "E9", "0069"}, DecodeCase{20127, "80", "0000"}, // top bit cleared
        DecodeCase{932, "82 A0", "3042"}, DecodeCase{932, "82", "FFFD"},  // lone lead byte
        DecodeCase{932, "B1", "FF71"}, DecodeCase{932, "80", "0080"}, DecodeCase{932, "A0", "F8F0"},
        DecodeCase{932, "FD", "F8F1"}, DecodeCase{932, "85 40", "FFFD"}, // unmapped pair
        DecodeCase{932, "87 40", "2460"}, DecodeCase{932, "ED 40", "7E8A"}, DecodeCase{932, "F0 40", "E000"},
        DecodeCase{932, "82 A0 41", "3042 0041"}, DecodeCase{936, "80", "20AC"}, DecodeCase{936, "D2 BB", "4E00"},
        DecodeCase{936, "FF", "F8F5"}, DecodeCase{949, "B0 A1", "AC00"}, DecodeCase{950, "A4 40", "4E00"},
        DecodeCase{51932, "A4 A2", "3042"}, DecodeCase{51932, "8E B1", "FF71"},
        DecodeCase{51932, "A1 C1", "FF5E"}, // as 932's 81 60
        DecodeCase{51932, "AD A1", "2460"}, DecodeCase{51932, "8E E0", "FFFD"},
        DecodeCase{54936, "D2 BB", "4E00"}, DecodeCase{54936, "81 30 81 30", "0080"},
        DecodeCase{54936, "90 30 81 30", "D800 DC00"}, DecodeCase{54936, "81 30", "FFFD"},
        DecodeCase{65001, "41", "0041"}, DecodeCase{65001, "C3", "FFFD"}, DecodeCase{65001, "C3 A9", "00E9"},
        DecodeCase{65001, "F0 9F 98 80", "D83D DE00"}, DecodeCase{1252, "", ""}));

TEST(CodePageToUtf16Capacity, NeverWritesPastTheBuffer)
{
    // A full buffer ends the decoding: three bytes with room for two units give the first two.
    // With room for one, U+1F600 leaves only its high surrogate D83D, so a caller who needs whole
    // characters has to offer at least two units.
    EXPECT_EQ(decode(1252, "41 42 43", 2), "0041 0042");
    EXPECT_EQ(decode(1252, "41", 0), "");
    EXPECT_EQ(decode(65001, "F0 9F 98 80", 1), "D83D");
}

struct EncodeCase {
    uint32_t number;
    char16_t unit;
    const char* bytes;
};

class CodePageFromUtf16Unit : public testing::TestWithParam<EncodeCase> {};

TEST_P(CodePageFromUtf16Unit, EncodesRoundTripMappingsOrTheDefaultCharacter)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(toHex(page(c.number).fromUtf16Unit(c.unit)), c.bytes)
        << c.number << ": U+" << std::hex << static_cast<unsigned>(c.unit);
}

// A unit is encoded only if the code page has that very character: 437 turns U+00B5 into E6 but
// gives 3F for the Greek letter U+03BC, and 1252 does not replace the full-width letter U+FF41 by
// a plain a. The private use units from decoding go back to their bytes, F8F9 to AA in 1253. For
// what cannot be encoded the result is 3F, a question mark, except in 65001, where it is EF BF BD,
// the UTF-8 form of U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageFromUtf16Unit,
    testing::Values(EncodeCase{1252, u'A', "41"}, EncodeCase{1252, 0x20AC, "80"}, EncodeCase{1252, 0x0081, "81"},
                    EncodeCase{1252, 0x0000, "00"}, EncodeCase{1252, 0x0101, "3F"}, // no best fit: a -> ?
                    EncodeCase{1252, 0xFF41, "3F"}, EncodeCase{1252, 0xD800, "3F"}, EncodeCase{1252, 0xFFFD, "3F"},
                    EncodeCase{437, 0x00B5, "E6"}, EncodeCase{437, 0x03BC, "3F"}, EncodeCase{437, 0x001A, "1A"},
                    EncodeCase{437, 0x001C, "1C"}, EncodeCase{437, 0x007F, "7F"}, EncodeCase{1253, 0xF8F9, "AA"},
                    EncodeCase{20127, 0x00E9, "3F"}, EncodeCase{20127, u'i', "69"},
                    EncodeCase{932, 0x3042, "82 A0"}, EncodeCase{932, 0xFF71, "B1"},
                    EncodeCase{932, 0x2170, "FA 40"}, // IBM extension preferred over NEC-selected EE EF
                    EncodeCase{932, 0x2252, "81 E0"}, // JIS X 0208 preferred over the NEC row 13 copy
                    EncodeCase{932, 0x00E9, "3F"}, EncodeCase{936, 0x20AC, "80"}, EncodeCase{949, 0xAC00, "B0 A1"},
                    EncodeCase{950, 0x2550, "F9 F9"}, EncodeCase{51932, 0x3042, "A4 A2"},
                    EncodeCase{51932, 0xFF71, "8E B1"}, EncodeCase{51932, 0x2170, "FC F1"},
                    EncodeCase{54936, 0x4E00, "D2 BB"}, EncodeCase{54936, 0x0080, "81 30 81 30"},
                    EncodeCase{54936, 0xE5E5, "A3 A0"}, EncodeCase{54936, 0xD800, "3F"},
                    EncodeCase{65001, 0x00E9, "C3 A9"}, EncodeCase{65001, 0x20AC, "E2 82 AC"},
                    EncodeCase{65001, 0xD800, "EF BF BD"}, EncodeCase{65001, 0xDC00, "EF BF BD"}));

struct TextCase {
    uint32_t number;
    const char16_t* text;
    const char* bytes;
};

class CodePageFromUtf16Text : public testing::TestWithParam<TextCase> {};

TEST_P(CodePageFromUtf16Text, PrefersPrecomposedCharactersTheCodePageHas)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(toHex(page(c.number).fromUtf16Text(c.text)), c.bytes) << c.number;
}

// A base and its mark are joined only when the code page has the joined character. 1252 has é, so
// e and U+0301 give E9, and a second U+0301 then stands alone as 3F. 1258 lacks the joined y but
// has the mark itself, EC, hence 79 EC. 65001 and 54936 keep the sequence as it is. An unmappable
// surrogate pair gives one 3F, not two. The literal with D800 is split before b because b would
// otherwise be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageFromUtf16Text,
    testing::Values(TextCase{1252, u"", ""}, TextCase{1252, u"ab", "61 62"},
                    TextCase{1252, u"e\u0301", "E9"}, // decomposed é
                    TextCase{1252, u"xe\u0301y", "78 E9 79"}, TextCase{1252, u"A\u030A", "C5"},
                    TextCase{1252, u"e\u0328", "65 3F"}, // ę: 1252 lacks it, so e and ? for the mark
                    TextCase{1250, u"e\u0328", "EA"},    // 1250 has ę
                    TextCase{1252, u"n\u0306", "6E 3F"}, // no precomposed character at all
                    TextCase{1252, u"\u0301e", "3F 65"}, // a mark without base stays a mark
                    TextCase{1252, u"e\u0301\u0301", "E9 3F"}, TextCase{1258, u"y\u0301", "79 EC"},
                    TextCase{1252, u"\U0001F600", "3F"}, // a surrogate pair is one character
                    TextCase{1252, u"a\xD800"
                                   "b",
                             "61 3F 62"},
                    TextCase{1252, u"\xDC00", "3F"},
                    TextCase{65001, u"e\u0301\U0001F600", "65 CC 81 F0 9F 98 80"}, // never composed
                    TextCase{54936, u"e\u0301", "65 81 30 BC 37"},
                    TextCase{65001, u"\xD800", "EF BF BD"}, TextCase{54936, u"\U00010000", "90 30 81 30"},
                    TextCase{54936, u"\U0010FFFF", "E3 32 9A 35"}, TextCase{932, u"\u304B\u3099", "82 AA"},
                    TextCase{437, u"\u00B5\u03BC", "E6 3F"}));

TEST(CodePageRoundTrip, EveryDecodedCharacterEncodesToBytesThatDecodeToIt)
{
    for (const auto& [number, name] : installedCodePages()) {
        const CodePage& p = page(number);
        // Holds single bytes and lead and trail pairs; longer sequences, as in 65001 and 54936,
        // are not tried.
        std::vector<std::string> characters;
        for (int b = 0; b < 256; ++b) {
            if (!p.isLeadByte(static_cast<uint8_t>(b))) {
                characters.emplace_back(1, static_cast<char>(b));
                continue;
            }
            // Starts at 1, since a lead followed by 00 is not a pair.
            for (int t = 1; t < 256; ++t)
                characters.push_back({static_cast<char>(b), static_cast<char>(t)});
        }
        int failures = 0;
        for (const std::string& bytes : characters) {
            const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
            char16_t unit = 0;
            if (p.toUtf16(in, bytes.size(), &unit, 1) != 1 || unit == 0xFFFD)
                continue;
            // The bytes may differ from the original: in 932 both EE EF and FA 40 stand for
            // U+2170, and encoding picks FA 40. So the result is decoded again and the units are
            // compared.
            const std::string encoded = p.fromUtf16Unit(unit);
            // Room for two units, so an encoding that decodes to more than the one expected shows
            // in n.
            char16_t back[2] = {};
            const int n = p.toUtf16(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), back, 2);
            // The count rises only on a mismatch, and just the first five per code page are
            // reported, so a broken table does not flood the output.
            if ((n != 1 || back[0] != unit) && ++failures <= 5)
                ADD_FAILURE() << name << ": " << toHex(bytes) << " decodes to U+" << std::hex
                              << static_cast<unsigned>(unit) << " which encodes to " << toHex(encoded);
        }
    }
}

} // namespace
} // namespace norvia::codepage

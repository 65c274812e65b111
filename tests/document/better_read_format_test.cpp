// When the editor offers another read format for a document that Automatic read: only a
// clearly better one, never for readings that decode the bytes alike; on excerpts of real
// files as found and written in the Windows code pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/better_read_format.h"
#include "document/codepage/codepage.h"
#include "document/read_formats.h"
#include "document/real_excerpts.h"
#include "framework/command_ids.h"

namespace norvia {
namespace {

// The code page must be one that CodePage::get finds. 65001 serves to write UTF-8 from the same
// UTF-16 samples.
std::string inCodePage(const std::u16string& text, uint32_t codePage)
{
    return codepage::CodePage::get(codePage)->fromUtf16Text(text);
}

// Writes each unit low byte first and adds no signature, so "H" becomes 48 00 and the detector has
// to recognise the format from the bytes alone.
std::string utf16le(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Each sample can be written without loss in the code page its cases use: this one in 1252, which
// has a place even for the oe ligature, the Russian one in 1251 and the Japanese one in 932.
const std::u16string kFrench = u"Le c\u0153ur d\u00E9\u00E7u mais l'\u00E2me plut\u00F4t na\u00EFve, Lou\u00FFs r\u00EAva de "
                               u"crapa\u00FCter en cano\u00EB au del\u00E0 des \u00EEles.\n";
const std::u16string kRussian = u"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
                                u"\u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 "
                                u"\u0431\u0443\u043B\u043E\u043A, \u0434\u0430 \u0432\u044B\u043F\u0435\u0439 \u0447\u0430\u044E.\n";
const std::u16string kJapanese = u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002\u3053\u308C\u306F"
                                 u"\u30C6\u30B9\u30C8\u306E\u6587\u7AE0\u3067\u3059\u3002\n";

struct OfferCase {
    const char* name;
    std::string bytes;
    /// The reading in use, as Automatic chose it.
    ReadFormat effectiveFormat;
    // Passed to the rule in every case, also where the effective format is UTF-8 and no code page
    // decodes the text.
    uint32_t codePage;
    /// The format and code page offered; 0: none.
    std::optional<ReadFormat> offeredFormat;
    // Compared only when the offered format is Codepage; the other formats leave it at 0.
    uint32_t offeredCodePage;
};

class BetterReadFormatOffer : public testing::TestWithParam<OfferCase> {};

TEST_P(BetterReadFormatOffer, OffersOnlyAClearlyBetterReading)
{
    const OfferCase& c = GetParam();
    const std::optional<EncodingCandidate> offered =
        betterReadFormat(detectEncoding(c.bytes), c.effectiveFormat, c.codePage);
    if (!c.offeredFormat) {
        // The message is evaluated only when the expectation fails, which means that offered holds
        // a value to print.
        EXPECT_FALSE(offered) << static_cast<int>(offered->readFormat) << " " << offered->codePage;
        return;
    }
    // Must be an ASSERT: the lines below read the value and cannot run without one.
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->readFormat, c.offeredFormat);
    if (c.offeredFormat == ReadFormat::Codepage) {
        EXPECT_EQ(offered->codePage, c.offeredCodePage);
    }
}

// Cases without an offer are as important as those with one. Plain ASCII decodes alike in 1252 and
// UTF-8, so changing the format would gain nothing. A single two-byte sequence, C3 A9, is already
// enough to offer UTF-8. The Russian and Japanese samples are doubled to give the detector more
// text to judge. Every byte once and the empty document have no clearly better reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, BetterReadFormatOffer,
    testing::Values(
        OfferCase{"PlainAsciiAsCodePage", std::string(3, '\n') + "Hello world, plain ASCII text.\n",
                  ReadFormat::Codepage, 1252, std::nullopt, 0},
        OfferCase{"Utf8AsCodePage", inCodePage(kFrench, 65001), ReadFormat::Codepage, 1252, ReadFormat::Utf8, 0},
        OfferCase{"OneWordOfUtf8AsCodePage", "caf\xC3\xA9\n", ReadFormat::Codepage, 1252, ReadFormat::Utf8, 0},
        OfferCase{"Utf8WithSignatureAsUtf8", "\xEF\xBB\xBF" + inCodePage(kFrench, 65001), ReadFormat::Utf8, 1252, std::nullopt, 0},
        OfferCase{"Latin1TextAsItsCodePage", inCodePage(kFrench, 1252), ReadFormat::Codepage, 1252, std::nullopt, 0},
        OfferCase{"ShiftJisAsCodePage1252", inCodePage(kJapanese + kJapanese, 932), ReadFormat::Codepage, 1252,
                  ReadFormat::Codepage, 932},
        OfferCase{"CyrillicAsCodePage1252", inCodePage(kRussian + kRussian, 1251), ReadFormat::Codepage, 1252,
                  ReadFormat::Codepage, 1251},
        OfferCase{"Utf16WithoutSignatureAsCodePage", utf16le(u"Hello world, plain text in UTF-16.\n"),
                  ReadFormat::Codepage, 1252, ReadFormat::Utf16, 0},
        OfferCase{"EveryByteOnce", [] {
                      std::string all;
                      // The counter is an int because a byte would wrap to 0 before reaching 256.
                      // The string is filled byte by byte since it starts with a zero, where a
                      // plain C string would end.
                      for (int b = 0; b < 256; ++b)
                          all.push_back(static_cast<char>(b));
                      return all;
                  }(),
                  ReadFormat::Codepage, 1252, std::nullopt, 0},
        OfferCase{"Empty", "", ReadFormat::Codepage, 1252, std::nullopt, 0}),
    [](const auto& info) { return info.param.name; });

// Builds a candidate by hand, so that the rule can be tested at its exact limits without depending
// on what the detector makes of real bytes.
EncodingCandidate candidate(ReadFormat format, uint32_t codePage, int confidence, int64_t malformed = 0)
{
    EncodingCandidate c;
    c.readFormat = format;
    c.codePage = codePage;
    c.confidence = confidence;
    c.malformed = malformed;
    return c;
}

TEST(BetterReadFormatRule, LeadConfidenceAndMalformedUnitsDecide)
{
    const BetterReadFormatRule rule; // 80 sure, 25 points ahead
    // The reading in use is always code page 1252, so a 1252 candidate in a list supplies the
    // confidence and malformed count that the others have to beat.
    const auto offers = [&](std::vector<EncodingCandidate> candidates) {
        EncodingReport report;
        report.candidates = std::move(candidates);
        return betterReadFormat(report, ReadFormat::Codepage, 1252, rule).has_value();
    };
    // Both limits are inclusive: 80 is just sure enough and 80 - 55 = 25 is just far enough ahead.
    // With 56 the lead is 24 and too small; with 79 the candidate is not sure enough, although it
    // leads by 79.
    EXPECT_TRUE(offers({candidate(ReadFormat::Utf8, 0, 80), candidate(ReadFormat::Codepage, 1252, 55)}));
    EXPECT_FALSE(offers({candidate(ReadFormat::Utf8, 0, 80), candidate(ReadFormat::Codepage, 1252, 56)}));
    EXPECT_FALSE(offers({candidate(ReadFormat::Utf8, 0, 79), candidate(ReadFormat::Codepage, 1252, 0)}));
    // More malformed units than the reading in use: reading it so would damage characters.
    EXPECT_FALSE(offers({candidate(ReadFormat::Utf8, 0, 95, 1), candidate(ReadFormat::Codepage, 1252, 10)}));
    // The same format in another code page is another reading.
    EXPECT_TRUE(offers({candidate(ReadFormat::Codepage, 1251, 90), candidate(ReadFormat::Codepage, 1252, 60)}));
    // A reading in use that the report does not list.
    EXPECT_TRUE(offers({candidate(ReadFormat::Utf8, 0, 90)}));
    // An empty report, with nothing to offer, must give no offer.
    EXPECT_FALSE(offers({}));
}

/// The code points of `bytes` read in an effective read format, as the document cuts them.
std::vector<uint32_t> decodeAll(std::string_view bytes, ReadFormat format, uint32_t codePage)
{
    // Only the Codepage format needs a table; for the others it stays null and codePage is
    // ignored, which is why callers can pass 0.
    const codepage::CodePage* table = format == ReadFormat::Codepage ? codepage::CodePage::get(codePage) : nullptr;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<uint32_t> out;
    // Declared outside the loop so that it lasts from one character to the next, while state
    // starts at 0 for each character and is handed from the cut to the decoding.
    uint8_t quote = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        uint8_t state = 0;
        // The cut sees only the bytes that are left, and has to take at least one of them for the
        // loop to end.
        const auto length = static_cast<std::size_t>(cutCharacter(format, table, p + at, bytes.size() - at, quote, state));
        out.push_back(decodeChar(format, p + at, length, state, table));
        at += length;
    }
    return out;
}

/// The Windows code pages a text may have been written in.
constexpr uint32_t kWindowsCodePages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950};

/// One excerpt in one encoding, and what reads it right.
struct Written {
    std::string bytes;
    ReadFormat format;
    uint32_t codePage;
    // Decodes the form's own bytes in its own encoding. This also holds for a piece cut out of the
    // middle of a character, where the excerpt's text would no longer be the right measure.
    std::vector<uint32_t> text() const { return decodeAll(bytes, format, codePage); }
};

/// The excerpt as found and in every code page that holds all of it.
std::vector<Written> writtenForms(const test::RealExcerpt& excerpt)
{
    // The excerpts are stored as UTF-8, so the first form is the bytes as they are; its code page
    // 0 is not used.
    std::vector<Written> forms{{std::string(excerpt.text), ReadFormat::Utf8, 0}};
    std::u16string text;
    for (const uint32_t c : decodeAll(excerpt.text, ReadFormat::Utf8, 0)) {
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            // The code page takes UTF-16, so a code point from 0x10000 on has to go in as two
            // units: U+1F600 becomes D83D DE00.
            text.push_back(static_cast<char16_t>(highSurrogateOf(c)));
            text.push_back(static_cast<char16_t>(lowSurrogateOf(c)));
        }
    }
    for (const uint32_t number : kWindowsCodePages) {
        std::vector<std::size_t> lost;
        std::string bytes = codepage::CodePage::get(number)->fromUtf16Text(text, &lost);
        // A form that lost characters is left out, since its bytes no longer carry the excerpt's
        // text and could not show whether a reading is right.
        if (lost.empty())
            forms.push_back({std::move(bytes), ReadFormat::Codepage, number});
    }
    return forms;
}

/// Whether the bar's offer for `written`, opened under Automatic, misreads it: it offers a
/// reading that decodes the bytes to another text.
bool wrongOffer(const Written& written)
{
    // Having no offer is not a wrong offer. Texts are compared rather than code page numbers,
    // because related pages can agree on the bytes in use: E9 is the same letter in 1252 and 1254.
    const std::optional<EncodingCandidate> offer = automaticReadingOffer(written.bytes);
    return offer && decodeAll(written.bytes, offer->readFormat, offer->codePage) != written.text();
}

TEST(RealExcerpts, Utf8IsOfferedAndCodePagesAreSeldomMisread)
{
    // Counts the forms, not the excerpts, as the base of the limit below. Multiplying instead of
    // dividing keeps it exact: of 850 forms 8 may be misread, as 800 is within 850, but not 9.
    int forms = 0;
    std::vector<std::string> misread;
    for (const test::RealExcerpt& excerpt : test::kRealExcerpts) {
        for (const Written& written : writtenForms(excerpt)) {
            ++forms;
            if (wrongOffer(written))
                misread.push_back(std::string(excerpt.source) + " in " + std::to_string(written.codePage));
            // UTF-8 gets no allowance: each excerpt in its stored form must bring an offer of
            // UTF-8, whatever the share of misread code pages.
            if (written.format == ReadFormat::Utf8) {
                const std::optional<EncodingCandidate> offer = automaticReadingOffer(written.bytes);
                EXPECT_TRUE(offer && offer->readFormat == ReadFormat::Utf8) << excerpt.source;
            }
        }
    }
    // At most one in a hundred: single lines in a code page are often too short to tell (a
    // line of Big5 box drawing reads as Spanish letters in 437).
    EXPECT_LE(misread.size() * 100, static_cast<std::size_t>(forms)) << testing::PrintToString(misread);
}

TEST(RealExcerpts, LinesAreOfferedTheCodePageTheyWereWrittenIn)
{
    for (const test::OfferedExcerpt& excerpt : test::kOfferedExcerpts) {
        for (const Written& written : writtenForms({excerpt.source, excerpt.text})) {
            // Only the code pages listed for the excerpt are expected to be recognised; its other
            // forms, such as one too ambiguous to list, are passed over.
            if (std::find(excerpt.codePages.begin(), excerpt.codePages.end(), written.codePage) == excerpt.codePages.end())
                continue;
            const std::optional<EncodingCandidate> offer = automaticReadingOffer(written.bytes);
            ASSERT_TRUE(offer) << excerpt.source << " in " << written.codePage;
            // An offer of another code page passes as long as it gives the same text.
            EXPECT_EQ(decodeAll(written.bytes, offer->readFormat, offer->codePage), written.text())
                << excerpt.source << " in " << written.codePage << " offered " << offer->codePage;
        }
    }
}

TEST(RealExcerpts, PiecesUnderSixteenBytesAreNeverMisread)
{
    for (const test::RealExcerpt& excerpt : test::kRealExcerpts) {
        for (const Written& written : writtenForms(excerpt)) {
            const std::size_t size = written.bytes.size();
            // 15 is the longest length below sixteen; 6 stands for a very short piece.
            for (const std::size_t length : {std::size_t{6}, std::size_t{15}}) {
                // Takes a piece from the start, the middle and the end: 40 bytes at length 15 give
                // 0, 20 and 25. The test on size keeps the unsigned subtraction from wrapping when
                // the form is shorter than the piece. Near the end substr returns fewer bytes, so
                // a piece may also be shorter than length.
                for (const std::size_t at : {std::size_t{0}, size / 2, size > length ? size - length : 0}) {
                    // The copy keeps the format and code page, so text() decodes the piece as its
                    // writer would, broken characters at the cuts included.
                    Written piece = written;
                    piece.bytes = written.bytes.substr(at, length);
                    EXPECT_FALSE(wrongOffer(piece)) << excerpt.source << " in " << written.codePage << " at " << at;
                }
            }
        }
    }
}

TEST(RealExcerpts, SixBytesOfUtf8AreUtf8AndNeverUtf16)
{
    // Three letters, one two-byte character and a line end. The even count also lets the bytes
    // pass as three UTF-16 units, 6261, C363 and 0AA9 with the low byte first.
    const std::string bytes = "abc\xC3\xA9\n";
    const std::optional<EncodingCandidate> offer = automaticReadingOffer(bytes);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->readFormat, ReadFormat::Utf8);
    // It is not enough that UTF-8 wins here: each remaining candidate, except SourceCode, must
    // stay below the confidence that an offer needs.
    for (const EncodingCandidate& c : detectEncoding(bytes).candidates)
        if (c.readFormat != ReadFormat::Utf8 && c.readFormat != ReadFormat::SourceCode)
            EXPECT_LT(c.confidence, BetterReadFormatRule{}.minConfidence) << readCommandOf(c.readFormat) << " " << c.codePage;
}

} // namespace
} // namespace norvia

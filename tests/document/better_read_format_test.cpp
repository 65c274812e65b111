// When the editor offers another read format for a document that Automatic read: only a
// clearly better one, never for readings that decode the bytes alike.

#include <gtest/gtest.h>

#include <string>

#include "document/better_read_format.h"
#include "document/codepage/codepage.h"
#include "framework/command_ids.h"

namespace norvia {
namespace {

// Encodes the text into the bytes a file in that code page would hold; 65001 gives UTF-8. The
// result of get is dereferenced unchecked, so pass only code pages it can supply.
std::string inCodePage(const std::u16string& text, uint32_t codePage)
{
    return codepage::CodePage::get(codePage)->fromUtf16Text(text);
}

// Writes each unit low byte first and adds no signature, so 'H' (0x0048) becomes 48 00 and
// detection has only the byte pattern to go on.
std::string utf16le(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Each accented letter here, the œ ligature included, also exists in code page 1252, so the same
// text can serve as UTF-8 and as 1252 without loss.
const std::u16string kFrench = u"Le c\u0153ur d\u00E9\u00E7u mais l'\u00E2me plut\u00F4t na\u00EFve, Lou\u00FFs r\u00EAva de "
                               u"crapa\u00FCter en cano\u00EB au del\u00E0 des \u00EEles.\n";
// Encoded in 1251 and read as 1252, these letters turn into accented Latin ones: valid characters,
// but the wrong text.
const std::u16string kRussian = u"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
                                u"\u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 "
                                u"\u0431\u0443\u043B\u043E\u043A, \u0434\u0430 \u0432\u044B\u043F\u0435\u0439 \u0447\u0430\u044E.\n";
// The cases join this text to itself, as they do the Russian one, to give the detection a longer
// sample.
const std::u16string kJapanese = u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002\u3053\u308C\u306F"
                                 u"\u30C6\u30B9\u30C8\u306E\u6587\u7AE0\u3067\u3059\u3002\n";

// One row of the table: the bytes, the reading in use, and the offer expected for them.
struct OfferCase {
    const char* name;
    std::string bytes;
    /// The reading in use, as Automatic chose it.
    ReadFormat effectiveFormat;
    uint32_t codePage;
    /// The format and code page offered; 0: none.
    std::optional<ReadFormat> offeredFormat;
    // Compared only when the offered format is Codepage; with other formats the 0 is just a
    // filler.
    uint32_t offeredCodePage;
};

class BetterReadFormatOffer : public testing::TestWithParam<OfferCase> {};

// Runs detection on the real bytes and passes its report on, so a row can fail through a change in
// the detection scores as well as in the offer rule.
TEST_P(BetterReadFormatOffer, OffersOnlyAClearlyBetterReading)
{
    const OfferCase& c = GetParam();
    const std::optional<EncodingCandidate> offered =
        betterReadFormat(detectEncoding(c.bytes), c.effectiveFormat, c.codePage);
    // The message dereferences the offer, which is fine because it is evaluated only when the
    // expectation fails, that is, when an offer exists.
    if (!c.offeredFormat) {
        EXPECT_FALSE(offered) << static_cast<int>(offered->readFormat) << " " << offered->codePage;
        return;
    }
    // Must be an ASSERT: it leaves the test before the lines below dereference an empty optional.
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->readFormat, c.offeredFormat);
    if (c.offeredFormat == ReadFormat::Codepage) {
        EXPECT_EQ(offered->codePage, c.offeredCodePage);
    }
}

// The lambda at the end turns each row's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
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
                      // The counter is an int because an unsigned char would wrap from 255 to 0
                      // and never end the loop.
                      for (int b = 0; b < 256; ++b)
                          all.push_back(static_cast<char>(b));
                      return all;
                  }(),
                  ReadFormat::Codepage, 1252, std::nullopt, 0},
        OfferCase{"Empty", "", ReadFormat::Codepage, 1252, std::nullopt, 0}),
    [](const auto& info) { return info.param.name; });

// Builds a candidate by hand, so that the rule can be tested at exact scores that real bytes would
// hardly give.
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
    // Fixes the reading in use to code page 1252 and fills in only the candidates, so the outcome
    // depends on their scores alone.
    const auto offers = [&](std::vector<EncodingCandidate> candidates) {
        EncodingReport report;
        report.candidates = std::move(candidates);
        return betterReadFormat(report, ReadFormat::Codepage, 1252, rule).has_value();
    };
    // Both limits are inclusive: 80 is just sure enough and 80 - 55 = 25 is just enough lead,
    // while 80 - 56 = 24 on the next line is not.
    EXPECT_TRUE(offers({candidate(ReadFormat::Utf8, 0, 80), candidate(ReadFormat::Codepage, 1252, 55)}));
    EXPECT_FALSE(offers({candidate(ReadFormat::Utf8, 0, 80), candidate(ReadFormat::Codepage, 1252, 56)}));
    // A lead of 79 points does not make up for a confidence one below the limit.
    EXPECT_FALSE(offers({candidate(ReadFormat::Utf8, 0, 79), candidate(ReadFormat::Codepage, 1252, 0)}));
    // More malformed units than the reading in use: reading it so would damage characters.
    EXPECT_FALSE(offers({candidate(ReadFormat::Utf8, 0, 95, 1), candidate(ReadFormat::Codepage, 1252, 10)}));
    // The same format in another code page is another reading.
    EXPECT_TRUE(offers({candidate(ReadFormat::Codepage, 1251, 90), candidate(ReadFormat::Codepage, 1252, 60)}));
    // A reading in use that the report does not list.
    EXPECT_TRUE(offers({candidate(ReadFormat::Utf8, 0, 90)}));
    // With no candidates there is nothing to offer, and the call must cope with the empty list.
    EXPECT_FALSE(offers({}));
}

} // namespace
} // namespace norvia

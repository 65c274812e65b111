// The units a text format reads from the document as it needs them, against the units of
// every character decoded one after another, in every read format: read one at a time in
// both directions, in stretches across the windows the text decodes, and searched.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../document/read_format_cases.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "document/stream_parts.h"
#include "layout_tables.h"
#include "view/edit_format.h"
#include "view/view_layout.h"

namespace norvia {
namespace {

using test::describe;
using test::kFormatsUnderTest;
using test::openAs;

/// Bytes of every kind the formats cut on: lines of ASCII, leads and continuations, both
/// halves of surrogates (also written as UTF-8), quotes and escapes.
std::string mixedBytes(std::mt19937& rng, std::size_t size)
{
    using namespace std::string_literals;
    static const std::string kPieces[] = {"abc def"s, "\n"s, "\r\n"s, "\t"s, "\"a\\u00e9\\\"\""s, "\xC3\xA9"s, "\xE4\xB8\x80"s,
                                          "\xF0\x9F\x98\x80"s, "\xED\xA0\x80"s, "\x00\xD8\x00\xDC"s, "\x3D\xD8"s, "\x88\xEA"s,
                                          "\x81"s, "\xFF\xFE"s, "\x0A\x00"s, "\x00\x0A"s};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string out;
    while (out.size() < size)
        out += kPieces[piece(rng)];
    out.resize(size);
    return out;
}

/// The units of the characters [0, end) (all of them by default), decoded one after another.
std::u16string unitsOfEveryCharacter(const CNorviaDoc& doc, int64_t end = -1)
{
    std::u16string units;
    doc.forEachCodePointIn(0, end < 0 ? doc.charCount() : end, [&](int64_t, uint32_t c, uint8_t) { appendUtf16Units(c, units); });
    return units;
}

TEST(DerivedUnits, ReadAsTheUnitsOfEveryCharacter)
{
    std::mt19937 rng(2024);
    for (const auto& f : kFormatsUnderTest) {
        for (const bool withSurrogateAsUtf8 : {false, true}) {
            CNorviaDoc doc;
            std::string bytes = mixedBytes(rng, withSurrogateAsUtf8 ? 150001 : 150000);
            if (!withSurrogateAsUtf8) {
                for (std::size_t at = bytes.find("\xED\xA0\x80"); at != std::string::npos; at = bytes.find("\xED\xA0\x80", at))
                    bytes.replace(at, 3, "xyz");
            }
            openAs(doc, bytes, f);
            const std::string context = describe(f) + (withSurrogateAsUtf8 ? " with a surrogate as UTF-8" : "");
            ViewLayout layout;
            ASSERT_TRUE(layout.build(doc, EditFormat::Text, nullptr)) << context;
            const std::u16string expected = unitsOfEveryCharacter(doc);
            const Utf16Text& text = layout.utf16Text;
            ASSERT_TRUE(text.isDerived()) << context;
            ASSERT_EQ(text.size(), expected.size()) << context;
            // More characters than one window holds.
            ASSERT_GT(expected.size(), 30000u) << context;
            for (std::size_t i = expected.size(); i-- > 0;)
                ASSERT_EQ(text[i], expected[i]) << context << " unit " << i;
            std::uniform_int_distribution<std::size_t> position(0, expected.size());
            std::uniform_int_distribution<std::size_t> length(0, 30000);
            for (int k = 0; k < 200; ++k) {
                const std::size_t at = position(rng);
                const std::size_t n = length(rng);
                std::u16string scratch;
                ASSERT_EQ(text.peek(at, n, scratch), std::u16string_view(expected).substr(at, n)) << context << " at " << at;
                ASSERT_EQ(text[std::min(at, expected.size() - 1)], expected[std::min(at, expected.size() - 1)]) << context;
                ASSERT_EQ(text.find(u'\n', at), expected.find(u'\n', at)) << context << " from " << at;
            }
            ASSERT_EQ(text.find(u'\uABCD'), std::u16string::npos) << context;
            ASSERT_TRUE(text == expected) << context;
        }
    }
}

// A large document's characters are read in parts at once: the tables are those of one pass,
// the units of the text formats those of every character.
TEST(DerivedUnits, PartsReadAtOnceGiveTheTablesOfOnePass)
{
    std::mt19937 rng(2025);
    const test::FormatUnderTest formats[] = {{ReadFormat::Codepage, 1252}, {ReadFormat::Codepage, 932}, {ReadFormat::Utf8, 0}, {ReadFormat::Utf16BE, 0}, {ReadFormat::SourceCode, 0}};
    for (const auto& f : formats) {
        CNorviaDoc doc;
        openAs(doc, mixedBytes(rng, 3 * kMinPartBytes + 3), f);
        for (const EditFormat editFormat : {EditFormat::Text, EditFormat::Utf8}) {
            // The UTF-8 grid encodes the code points of the formats that are not UTF-8.
            if (editFormat == EditFormat::Utf8 && f.format != ReadFormat::SourceCode && f.codePage != 932)
                continue;
            const std::string context = describe(f) + " edit " + std::to_string(static_cast<int>(editFormat));
            ViewLayout parts;
            parts.maxParts = 3;
            ViewLayout one;
            one.maxParts = 1;
            ASSERT_TRUE(parts.build(doc, editFormat, nullptr)) << context;
            ASSERT_TRUE(one.build(doc, editFormat, nullptr)) << context;
            EXPECT_TRUE(test::Tables::of(parts) == test::Tables::of(one)) << context;
            if (editFormat != EditFormat::Text)
                continue;
            ASSERT_GT(one.lineCount(), 1000) << context;
            // Units read back from the end of the first part on.
            const int64_t from = doc.charCount() / 3 - 100;
            const auto unit = static_cast<std::size_t>(parts.charToUnits(from).first);
            const std::u16string expected = unitsOfEveryCharacter(doc, from + 5000).substr(unit);
            std::u16string scratch;
            EXPECT_EQ(parts.utf16Text.peek(unit, expected.size(), scratch), expected) << context;
        }
    }
    // Characters of three units only in the last part: the grid's cells fit them.
    CNorviaDoc doc;
    openAs(doc, std::string(2 * kMinPartBytes, 'a') + mixedBytes(rng, kMinPartBytes), {ReadFormat::SourceCode, 0});
    ViewLayout parts;
    parts.maxParts = 3;
    ASSERT_TRUE(parts.build(doc, EditFormat::Utf8, nullptr));
    EXPECT_EQ(parts.maxUtf8Length, 4);
}

/// One unit per character, a value that differs between characters 2^32 apart.
class IndexUnits final : public Utf16Text::Source {
public:
    static char16_t unitOf(int64_t c) { return static_cast<char16_t>((c ^ (c >> 16) ^ (c >> 32)) & 0xFFFF); }
    void appendUnits(int64_t first, int64_t end, std::u16string& out) const override
    {
        for (int64_t c = first; c < end; ++c)
            out.push_back(unitOf(c));
    }
};

// A text of more units than 32 bits count reads, peeks at and overwrites each unit where it
// lies: the map of one unit per character holds nothing, so the units cost one window.
TEST(DerivedUnits, UnitsPastFourGigaUnitsAreTheirOwn)
{
    constexpr int64_t kUnits = int64_t{5} << 30;
    constexpr int64_t kTwoGiga = int64_t{1} << 31;
    constexpr int64_t kFourGiga = int64_t{1} << 32;
    UnitMap map;
    map.setIdentity(kUnits);
    IndexUnits source;
    Utf16Text text;
    text.derive(source, map);
    ASSERT_EQ(text.size(), static_cast<std::size_t>(kUnits));
    for (const int64_t u : {kTwoGiga - 1, kTwoGiga, kFourGiga + 7, kUnits - 1, int64_t{3}})
        EXPECT_EQ(text[static_cast<std::size_t>(u)], IndexUnits::unitOf(u)) << u;
    std::u16string scratch;
    const std::u16string_view across = text.peek(static_cast<std::size_t>(kFourGiga - 2), 4, scratch);
    EXPECT_EQ(std::u16string(across), (std::u16string{IndexUnits::unitOf(kFourGiga - 2), IndexUnits::unitOf(kFourGiga - 1),
                                                      IndexUnits::unitOf(kFourGiga), IndexUnits::unitOf(kFourGiga + 1)}));
    text.overwrite(static_cast<std::size_t>(kFourGiga + 7), u'#');
    EXPECT_EQ(text[7], IndexUnits::unitOf(7));
    EXPECT_EQ(text[static_cast<std::size_t>(kFourGiga + 7)], u'#');
    // A splice of characters of one unit each keeps the map empty and moves the end.
    const uint8_t ones[] = {1, 1, 1};
    map.splice(kFourGiga, 1, ones, 3);
    EXPECT_TRUE(map.isIdentity());
    EXPECT_EQ(map.units(), kUnits + 2);
    EXPECT_EQ(map.charOfUnit(kUnits + 1), kUnits + 1);
    EXPECT_EQ(map.unitsOf(kUnits + 1), UnitSpan(kUnits + 1, 1));
}

} // namespace
} // namespace norvia

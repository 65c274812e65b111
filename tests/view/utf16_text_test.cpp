// The units a text format reads from the document as it needs them, against the units of
// every character decoded one after another, in every read format: read one at a time in
// both directions, in stretches across the windows the text decodes, and searched.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../document/read_format_cases.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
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
    static const std::string kPieces[] = {"abc def", "\n", "\r\n", "\t", "\"a\\u00e9\\\"\"", "\xC3\xA9", "\xE4\xB8\x80",
                                          "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\x00\xD8\x00\xDC", "\x3D\xD8", "\x88\xEA",
                                          "\x81", "\xFF\xFE", "\x0A\x00"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string out;
    while (out.size() < size)
        out += kPieces[piece(rng)];
    out.resize(size);
    return out;
}

std::u16string unitsOfEveryCharacter(const CNorviaDoc& doc)
{
    std::u16string units;
    doc.forEachCodePointIn(0, doc.charCount(), [&](int64_t, uint32_t c, uint8_t) { appendUtf16Units(c, units); });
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

} // namespace
} // namespace norvia

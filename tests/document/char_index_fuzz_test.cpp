// Random byte strings through every read format: no input is rejected, and the index keeps
// its invariants before and after edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "document/char_index.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "document/stream_parts.h"
#include "read_format_cases.h"

namespace norvia {
namespace {

using test::FormatUnderTest;
using test::kFormatsUnderTest;

/// Bytes that steer the cutting rules (leads, continuations, surrogate halves, quotes,
/// escapes and their digits, signatures), mixed with uniform noise; or, when `asciiOnly`,
/// plain ASCII text, which some formats index without tables. Lengths reach past several
/// 64-byte blocks of the index.
std::string randomBytes(std::mt19937& rng, bool asciiOnly)
{
    static const unsigned char kInteresting[] = {0x00, 0x22, 0x27, 0x5C, 'x', 'u', 'U', '0', '7', '9', 'a', 'F',
                                                 0x80, 0xBF, 0xC3, 0xE2, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF, 0xD8,
                                                 0xDC, 0xDB, 0xDF, 0x81, 0x9F, 0xE0, 0x3C, 0x3F, 'M', 'Z'};
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<std::size_t> special(0, sizeof kInteresting - 1);
    std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
    for (char& b : bytes) {
        b = static_cast<char>(pick(rng) == 0 ? any(rng) : kInteresting[special(rng)]);
        if (asciiOnly)
            b = static_cast<char>(b & 0x7F);
    }
    return bytes;
}

/// Every byte lies in exactly one character, starts increase strictly, and charFromByte and
/// charSpan agree; decoding every character is safe.
void expectValidIndex(const CNorviaDoc& doc, const std::string& context)
{
    const int n = doc.charCount();
    int expectedOffset = 0;
    for (int i = 0; i < n; ++i) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(i, length, offset);
        ASSERT_EQ(offset, expectedOffset) << context << " character " << i;
        ASSERT_GE(length, 1) << context << " character " << i;
        for (int b = offset; b < offset + length; ++b)
            ASSERT_EQ(doc.charFromByte(b), i) << context << " byte " << b;
        const uint8_t quote = doc.quoteStateAt(i);
        ASSERT_TRUE(quote == 0 || quote == '"' || quote == '\'') << context;
        if (doc.effectiveReadFormat() != ReadFormat::SourceCode) {
            ASSERT_EQ(quote, 0) << context;
        }
        (void)doc.codePointAt(i);
        expectedOffset += length;
    }
    ASSERT_EQ(expectedOffset, doc.byteLength()) << context;
    ASSERT_EQ(doc.charFromByte(doc.byteLength()), n) << context;
    ASSERT_EQ(doc.charFromByte(-1), -1) << context;
}

TEST(IndexFuzz, EveryFormatAcceptsAnyBytesAndKeepsItsInvariants)
{
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<uint32_t> codePoints(0, 0x11FFFF);
    std::uniform_int_distribution<int> coin(0, 1);
    for (const FormatUnderTest& f : kFormatsUnderTest) {
        for (int round = 0; round < 300; ++round) {
            std::string bytes = randomBytes(rng, round % 3 == 0);
            const std::string context = "format " + std::to_string(static_cast<int>(f.format)) + " code page " +
                                        std::to_string(f.codePage) + " round " + std::to_string(round);
            CNorviaDoc doc;
            doc.swapBytes(bytes);
            doc.setReadFormat(f.format, f.codePage);
            doc.rebuildIndex();
            ASSERT_NO_FATAL_FAILURE(expectValidIndex(doc, context));

            // A few edits at random positions, each followed by the rebuild the protocol asks for.
            for (int edit = 0; edit < 4; ++edit) {
                std::uniform_int_distribution<int> position(0, doc.charCount());
                const int index = position(rng);
                if (coin(rng) && doc.charCount() > 0 && index < doc.charCount())
                    doc.deleteChar(index);
                else
                    doc.putCodePoint(codePoints(rng), index, coin(rng) == 1);
                doc.rebuildIndex();
                ASSERT_NO_FATAL_FAILURE(expectValidIndex(doc, context + " edit " + std::to_string(edit)));
            }
        }
    }
}

// The UTF-8 and Source Code indexes cut many bytes at a time: on streams dense with leads,
// continuation bytes, bytes that cannot lead, quotes and escapes, over many blocks and chunk
// ends, every character must have the length and the literal state that the rule of one
// character gives.
TEST(IndexFuzz, CharactersHaveTheLengthAndStateOfTheRule)
{
    struct Case {
        ReadFormat format;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {ReadFormat::Utf8, {'a', '\n', 0x80, 0xBF, 0x9F, 0xC3, 0xDF, 0xE2, 0xEF, 0xF0, 0xF4, 0xF8, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}},
        {ReadFormat::SourceCode, {'a', ' ', '"', '\'', '\\', 'x', 'u', 'U', '0', '7', 'F', 'n', 0x80, 0xBF, 0xC3, 0xE2, 0xF0, 0xFE}},
        // Long stretches of UTF-8 between quotes, within literals and outside them.
        {ReadFormat::SourceCode, {'a', '\n', 0x80, 0xBF, 0x9F, 0xC3, 0xDF, 0xE2, 0xEF, 0xF0, 0xF4, 0xF8, 0xFC, 0xFE, 0xFF, '"'}},
    };
    std::mt19937 rng(1214);
    for (const Case& c : cases) {
        for (const std::size_t size : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{4000}, std::size_t{40000}}) {
            for (int round = 0; round < 4; ++round) {
                std::string bytes(size, 'a');
                // Runs of one kind of byte now and then, so that long continuation runs occur,
                // and stretches of plain letters.
                for (std::size_t i = 0; i < size;) {
                    if (rng() % 4 == 0) {
                        i += rng() % 40;
                        continue;
                    }
                    const unsigned char b = c.bytes[rng() % c.bytes.size()];
                    const std::size_t run = rng() % 5 == 0 ? 1 + rng() % 9 : 1;
                    for (std::size_t k = 0; k < run && i < size; ++k)
                        bytes[i++] = static_cast<char>(b);
                }
                struct Expected {
                    int offset;
                    int length;
                    uint8_t state;
                    bool operator==(const Expected&) const = default;
                };
                std::vector<Expected> expected;
                const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
                uint8_t quote = 0;
                for (std::size_t at = 0; at < size;) {
                    uint8_t state = 0;
                    const int length = cutCharacter(c.format, nullptr, p + at, size - at, quote, state);
                    expected.push_back({static_cast<int>(at), length, state});
                    at += static_cast<std::size_t>(length);
                }
                const std::string context = "format " + std::to_string(static_cast<int>(c.format)) + " size " + std::to_string(size) + " round " + std::to_string(round);
                CNorviaDoc doc;
                doc.swapBytes(bytes);
                doc.setReadFormat(c.format, 0);
                doc.rebuildIndex();
                ASSERT_EQ(doc.charCount(), static_cast<int>(expected.size())) << context;
                const auto longest = std::max_element(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.length < b.length; });
                ASSERT_EQ(doc.longestCharLength(), longest->length) << context;
                for (int i = 0; i < doc.charCount(); ++i) {
                    int64_t length = 0;
                    int64_t offset = 0;
                    doc.charSpan(i, length, offset);
                    const Expected got{static_cast<int>(offset), static_cast<int>(length), doc.quoteStateAt(i)};
                    ASSERT_TRUE(got == expected[static_cast<std::size_t>(i)]) << context << " character " << i << ": offset " << got.offset << " length " << got.length << " state " << int{got.state};
                }
            }
        }
    }
}

// A large stream is cut in parts at once, each from a byte where a character surely starts:
// the parts must join into exactly the cut of the rule, also where a share of the stream falls
// inside a character, a run of continuation bytes or a run of low surrogates.
TEST(IndexFuzz, StreamsCutInPartsGiveTheCutOfTheRule)
{
    constexpr std::size_t kParts = 4;
    const std::size_t size = kParts * kMinPartBytes + 5;
    std::mt19937 rng(77);
    for (const ReadFormat format : {ReadFormat::Utf8, ReadFormat::Utf16, ReadFormat::Utf16BE}) {
        const unsigned char kBytes[] = {'a', '\n', 0x00, 0x80, 0xBF, 0xC3, 0xE2, 0xF0, 0xFC, 0xD8, 0xDB, 0xDC, 0xDF};
        std::string bytes(size, 'a');
        for (char& b : bytes)
            b = static_cast<char>(kBytes[rng() % sizeof kBytes]);
        // Each share falls inside a character: in UTF-8 a lead just before it and a long run
        // of continuation bytes on, in UTF-16 a high surrogate just before it and a run of low
        // ones on.
        for (std::size_t k = 1; k < kParts; ++k) {
            const std::size_t share = size / kParts * k;
            for (std::size_t at = share - 2; at < share + 30; ++at) {
                if (format == ReadFormat::Utf8)
                    bytes[at] = static_cast<char>(at == share - 1 ? 0xE2 : 0x80);
                else
                    bytes[at] = static_cast<char>((at & 1) == (format == ReadFormat::Utf16BE ? 0u : 1u) ? (at <= share ? 0xD8 : 0xDC) : 0x00);
            }
        }
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        CharIndex index;
        ASSERT_EQ(index.rebuild(p, size, format, nullptr, nullptr, kParts), kParts);
        const std::string context = "format " + std::to_string(static_cast<int>(format));
        int64_t i = 0;
        uint8_t quote = 0;
        int longest = 0;
        for (std::size_t at = 0; at < size; ++i) {
            uint8_t state = 0;
            const int length = cutCharacter(format, nullptr, p + at, size - at, quote, state);
            longest = std::max(longest, length);
            ASSERT_LT(i, index.count()) << context;
            int64_t offset = 0;
            int64_t got = 0;
            index.span(i, offset, got);
            ASSERT_EQ(std::make_pair(offset, got), std::make_pair(static_cast<int64_t>(at), int64_t{length})) << context << " character " << i;
            at += static_cast<std::size_t>(length);
        }
        EXPECT_EQ(index.count(), i) << context;
        EXPECT_EQ(index.byteCount(), static_cast<int64_t>(size)) << context;
        EXPECT_EQ(index.longestCharLength(), longest) << context;
    }
}

/// Lines of Source Code whose string literals close on the line they open on, but for the line
/// that starts after byte `openAcross` (when there is one), whose literal closes lines later.
std::string sourceLines(std::mt19937& rng, std::size_t size, std::size_t openAcross)
{
    static const char kPlain[] = {'a', 'b', '1', '(', ')', ' ', ';', '\\', '\xC3', '\xA9', '\x80', '\xE4'};
    static const char* const kInside[] = {"x", "\\x41", "\\u00e9", "\\\\", "\\\"", "\\101", "\xC3\xA9", "'"};
    std::string out;
    bool across = false;
    while (out.size() < size) {
        for (int k = 0; k < 20; ++k)
            out += kPlain[rng() % sizeof kPlain];
        const char quote = rng() % 2 ? '"' : '\'';
        out += quote;
        for (int k = 0; k < 8; ++k) {
            const std::string piece = kInside[rng() % std::size(kInside)];
            out += piece == "'" && quote == '\'' ? "\\'" : piece;
        }
        if (!across && openAcross > 0 && out.size() > openAcross) {
            // The literal runs over the next few line starts.
            across = true;
            for (int k = 0; k < 10; ++k)
                out += "still inside\n";
        }
        out += quote;
        out += '\n';
    }
    out.resize(size);
    return out;
}

// Source Code is cut in parts from line starts, each guessed to lie outside a literal: the
// parts join into the cut of the rule, with every part when the guesses hold, and with the
// parts up to the first whose end showed the next one's guess wrong otherwise.
TEST(IndexFuzz, SourceCodeCutInPartsFromLineStartsGivesTheCutOfTheRule)
{
    constexpr std::size_t kParts = 4;
    const std::size_t size = kParts * kMinPartBytes + 5;
    std::mt19937 rng(78);
    for (const std::size_t openAcross : {std::size_t{0}, size / kParts * 2 - 60}) {
        const std::string bytes = sourceLines(rng, size, openAcross);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        CharIndex index;
        const std::string context = openAcross ? "a literal over the second share" : "literals within lines";
        ASSERT_EQ(index.rebuild(p, size, ReadFormat::SourceCode, nullptr, nullptr, kParts), openAcross ? 2u : kParts) << context;
        int64_t i = 0;
        uint8_t quote = 0;
        for (std::size_t at = 0; at < size; ++i) {
            uint8_t state = 0;
            const int length = cutCharacter(ReadFormat::SourceCode, nullptr, p + at, size - at, quote, state);
            ASSERT_LT(i, index.count()) << context;
            int64_t offset = 0;
            int64_t got = 0;
            index.span(i, offset, got);
            ASSERT_EQ(std::make_pair(offset, got), std::make_pair(static_cast<int64_t>(at), int64_t{length})) << context << " character " << i;
            ASSERT_EQ(index.quoteState(i), state) << context << " character " << i;
            at += static_cast<std::size_t>(length);
        }
        EXPECT_EQ(index.count(), i) << context;
    }
}

// A stream read a window at a time, each window a copy (as the pieces of an edited document
// are), by the parts on several threads at once: the same cut as the stream in one block.
TEST(IndexFuzz, StreamsCutThroughWindowsGiveTheCutOfOneBlock)
{
    constexpr std::size_t kParts = 4;
    const std::size_t size = kParts * kMinPartBytes + 3;
    std::mt19937 rng(79);
    for (const ReadFormat format : {ReadFormat::Utf8, ReadFormat::Utf16BE, ReadFormat::SourceCode}) {
        std::string bytes = sourceLines(rng, size, 0);
        if (format == ReadFormat::Utf16BE)
            for (std::size_t at = 0; at + 1 < size; at += 2)
                bytes[at] = static_cast<char>(rng() % 3 == 0 ? 0xD8 + rng() % 8 : 0);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        std::atomic<bool> outside = false;
        const StreamSource copies = [&](std::size_t from, std::size_t to, std::string& scratch) {
            if (from > to || to > size)
                outside = true;
            scratch.assign(bytes, from, to - from);
            return reinterpret_cast<const uint8_t*>(scratch.data()) - from;
        };
        CharIndex whole;
        CharIndex windows;
        const std::size_t parts = whole.rebuild(p, size, format, nullptr, nullptr, kParts);
        ASSERT_EQ(windows.rebuild(copies, size, format, nullptr, nullptr, kParts), parts);
        EXPECT_GT(parts, 1u);
        EXPECT_FALSE(outside);
        const std::string context = "format " + std::to_string(static_cast<int>(format));
        ASSERT_EQ(windows.count(), whole.count()) << context;
        for (int64_t i = 0; i < whole.count(); ++i) {
            int64_t offset = 0;
            int64_t length = 0;
            int64_t windowOffset = 0;
            int64_t windowLength = 0;
            whole.span(i, offset, length);
            windows.span(i, windowOffset, windowLength);
            ASSERT_EQ(std::make_pair(windowOffset, windowLength), std::make_pair(offset, length)) << context << " character " << i;
            ASSERT_EQ(windows.quoteState(i), whole.quoteState(i)) << context << " character " << i;
        }
    }
}

// An index of characters of several widths keeps only the counts of its chunks, however the
// characters fall, and gives every reader on every thread the characters of one cut, each
// thread finding the starts of the chunks it reads again.
TEST(IndexFuzz, MixedWidthsTakeASixtyFourthOfTheStreamAndReadTheSameOnEveryThread)
{
    constexpr std::size_t kParts = 4;
    const std::size_t size = kParts * kMinPartBytes + 11;
    std::mt19937 rng(80);
    for (const ReadFormat format : {ReadFormat::Utf8, ReadFormat::Utf16, ReadFormat::SourceCode}) {
        std::string bytes = sourceLines(rng, size, size / 3);
        if (format == ReadFormat::Utf16)
            for (std::size_t at = 1; at < size; at += 2)
                bytes[at] = static_cast<char>(rng() % 4 == 0 ? 0xD8 + rng() % 8 : 0);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        CharIndex index;
        index.rebuild(p, size, format, nullptr, nullptr, kParts);
        const std::string context = "format " + std::to_string(static_cast<int>(format));
        EXPECT_LE(index.memoryBytes() * 64, size) << context;

        // The cut as one walk from the start gives it.
        std::vector<std::pair<int64_t, uint8_t>> cut;
        index.forEachChar([&](int64_t offset, int64_t, uint8_t quote) { cut.emplace_back(offset, quote); });
        ASSERT_EQ(static_cast<int64_t>(cut.size()), index.count()) << context;
        // Each thread asks for characters and bytes of its own, jumping over the whole stream.
        std::atomic<int> wrong = 0;
        std::vector<std::thread> readers;
        for (unsigned t = 0; t < 4; ++t)
            readers.emplace_back([&, t] {
                std::mt19937 own(t);
                for (int k = 0; k < 3000; ++k) {
                    const auto i = static_cast<int64_t>(own() % cut.size());
                    int64_t offset = 0;
                    int64_t length = 0;
                    index.span(i, offset, length);
                    const int64_t end = i + 1 < index.count() ? cut[static_cast<std::size_t>(i) + 1].first : index.byteCount();
                    if (offset != cut[static_cast<std::size_t>(i)].first || length != end - offset ||
                        index.quoteState(i) != cut[static_cast<std::size_t>(i)].second || index.charOfByte(end - 1) != i)
                        ++wrong;
                }
            });
        for (std::thread& reader : readers)
            reader.join();
        EXPECT_EQ(wrong.load(), 0) << context;
    }
}

TEST(IndexFuzz, UnsupportedCodePageStillCutsEveryByte)
{
    CNorviaDoc doc;
    std::string bytes = "\x81\x40\xFF";
    doc.swapBytes(bytes);
    doc.setReadFormat(ReadFormat::Codepage, 12345);
    doc.rebuildIndex();
    ASSERT_NO_FATAL_FAILURE(expectValidIndex(doc, "unsupported code page"));
    EXPECT_EQ(doc.charCount(), 3);
    EXPECT_EQ(doc.codePointAt(0), 0xFFFDu);
}

} // namespace
} // namespace norvia

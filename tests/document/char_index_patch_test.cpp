// The index patched around each change against an index cut from scratch, after every step
// of random changes in streams of several chunks, in every read format.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "document/char_index.h"
#include "document/norvia_doc.h"
#include "read_format_cases.h"

namespace norvia {
namespace {

using test::describe;
using test::FormatUnderTest;
using test::kFormatsUnderTest;
using test::openAs;

/// Bytes that steer the cutting rules: leads, continuations, surrogate halves, quotes and
/// escapes.
constexpr unsigned char kSteering[] = {0x00, 0x22, 0x27, 0x5C, 'x', 'u', 'U', '0', '7', 'F', 0x80, 0xBF, 0xC3,
                                       0xE2, 0xF0, 0xFC, 0xFF, 0xD8, 0xDC, 0xDB, 0xDF, 0x81, 0x9F, 0xA4};

class Bytes {
public:
    explicit Bytes(std::mt19937& rng) : rng_(rng) {}

    /// Mostly plain text with runs of steering bytes here and there: both the chunks that
    /// keep no table and those that do.
    std::string make(std::size_t size)
    {
        std::string out;
        while (out.size() < size) {
            const bool steering = pick(0, 3) == 0;
            const std::size_t run = static_cast<std::size_t>(pick(1, steering ? 64 : 4000));
            for (std::size_t i = 0; i < run; ++i)
                out.push_back(steering ? steer() : static_cast<char>(pick(0x20, 0x7E)));
        }
        out.resize(size);
        return out;
    }
    char steer() { return static_cast<char>(pick(0, 2) == 0 ? pick(0, 255) : kSteering[pick(0, sizeof kSteering - 1)]); }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

private:
    std::mt19937& rng_;
};

using Cut = std::vector<std::tuple<int, int, uint8_t>>;

Cut cutOf(const CNorviaDoc& doc)
{
    Cut cut;
    cut.reserve(static_cast<std::size_t>(doc.charCount()));
    doc.forEachChar([&](int offset, int length, uint8_t quote) { cut.emplace_back(offset, length, quote); });
    return cut;
}

/// The patched document answers every question as the one cut from scratch does, whose cut
/// is `cut`.
void expectSameIndex(const CNorviaDoc& patched, const CNorviaDoc& fresh, const Cut& cut, std::mt19937& rng,
                     const std::string& context)
{
    ASSERT_EQ(patched.charCount(), fresh.charCount()) << context;
    ASSERT_EQ(cutOf(patched), cut) << context;
    int longest = 0;
    for (const auto& [offset, length, quote] : cut)
        longest = std::max(longest, length);
    ASSERT_EQ(patched.longestCharLength(), longest) << context;
    const int n = fresh.charCount();
    std::uniform_int_distribution<int> anyChar(0, std::max(n - 1, 0));
    std::uniform_int_distribution<int> anyByte(0, static_cast<int>(std::max<int64_t>(fresh.byteLength() - 1, 0)));
    for (int probe = 0; probe < 64 && n > 0; ++probe) {
        const int i = anyChar(rng);
        int64_t length = 0;
        int64_t offset = 0;
        patched.charSpan(i, length, offset);
        ASSERT_EQ(std::make_tuple(offset, length, patched.quoteStateAt(i)), cut[static_cast<std::size_t>(i)])
            << context << " character " << i;
        const int b = anyByte(rng);
        ASSERT_EQ(patched.charFromByte(b), fresh.charFromByte(b)) << context << " byte " << b;
    }
}

/// The characters before the range a change names are the old ones, and those after it are
/// the old ones moved by the change of length.
void expectOnlyNamedCharactersChanged(const Cut& before, const Cut& after, const ByteChange& change, int delta,
                                      const std::string& context)
{
    const auto first = static_cast<std::size_t>(change.firstChar);
    ASSERT_LE(first + static_cast<std::size_t>(change.oldChars), before.size()) << context;
    ASSERT_EQ(after.size() - static_cast<std::size_t>(change.newChars), before.size() - static_cast<std::size_t>(change.oldChars)) << context;
    for (std::size_t i = 0; i < first; ++i)
        ASSERT_EQ(after[i], before[i]) << context << " character " << i;
    const std::size_t oldTail = first + static_cast<std::size_t>(change.oldChars);
    const std::size_t newTail = first + static_cast<std::size_t>(change.newChars);
    for (std::size_t k = 0; oldTail + k < before.size(); ++k) {
        auto moved = before[oldTail + k];
        std::get<0>(moved) += delta;
        ASSERT_EQ(after[newTail + k], moved) << context << " character " << newTail + k;
    }
}

TEST(IndexPatch, EveryChangeGivesTheIndexOfAFreshCut)
{
    std::mt19937 rng(1313);
    Bytes bytes(rng);
    for (const FormatUnderTest& f : kFormatsUnderTest) {
        // Automatic resolves from the first bytes, which the changes may rewrite.
        if (f.format == ReadFormat::Automatic)
            continue;
        CNorviaDoc doc;
        openAs(doc, bytes.make(static_cast<std::size_t>(bytes.pick(3, 5)) * CharIndex::kChunkBytes + 77), f);
        Cut before = cutOf(doc);
        for (int step = 0; step < 100; ++step) {
            const std::string context = describe(f) + " step " + std::to_string(step);
            const int size = doc.byteLength();
            // Changes land anywhere, and often right at the chunk boundaries of the first cut.
            int offset = bytes.pick(0, size);
            if (bytes.pick(0, 1) == 0) {
                const int boundary = bytes.pick(0, size / static_cast<int>(CharIndex::kChunkBytes)) *
                                     static_cast<int>(CharIndex::kChunkBytes);
                offset = std::clamp(boundary + bytes.pick(-20, 20), 0, size);
            }
            const int kind = bytes.pick(0, 9);
            const int oldLength = std::min(size - offset, kind == 0 ? bytes.pick(0, 40000) : bytes.pick(0, 6));
            std::string newBytes;
            const int newLength = kind == 1 ? bytes.pick(0, 20000) : kind < 5 ? oldLength
                                                                              : bytes.pick(0, 6);
            for (int i = 0; i < newLength; ++i)
                newBytes.push_back(bytes.pick(0, 1) ? bytes.steer() : 'a');

            const ByteChange change = doc.changeBytes(offset, oldLength, newBytes);
            ASSERT_TRUE(change.applied) << context;

            CNorviaDoc fresh;
            openAs(fresh, std::string(doc.bytes()), f);
            Cut after = cutOf(fresh);
            ASSERT_NO_FATAL_FAILURE(expectSameIndex(doc, fresh, after, rng, context));
            // A same-length change says whether it moved any character start or literal state.
            if (oldLength == newLength)
                EXPECT_EQ(change.cutChanged, after != before) << context;
            else
                EXPECT_TRUE(change.cutChanged) << context;
            ASSERT_NO_FATAL_FAILURE(expectOnlyNamedCharactersChanged(before, after, change, newLength - oldLength, context));
            before = std::move(after);
        }
    }
}

// A change at the first bytes of a chunk can join them to the last character of the chunk
// before: the cut must start again before the boundary.
struct BoundaryCase {
    const char* name;
    ReadFormat format;
    uint32_t codePage;
    char filler;        // a byte that joins no neighbour
    std::string last;   // the bytes that end the first chunk
    std::string joiner; // written over the first bytes of the next chunk
    int joinedLength;
};

class IndexPatchAtABoundary : public testing::TestWithParam<BoundaryCase> {};

TEST_P(IndexPatchAtABoundary, JoinsTheCharacterBeforeTheBoundary)
{
    const BoundaryCase& c = GetParam();
    const int unit = c.format == ReadFormat::Utf16 ? 2 : 1;
    std::string bytes;
    for (std::size_t i = 0; i + c.last.size() < CharIndex::kChunkBytes; i += static_cast<std::size_t>(unit))
        bytes += unit == 2 ? std::string{c.filler, '\0'} : std::string(1, c.filler);
    bytes += c.last;
    ASSERT_EQ(bytes.size(), CharIndex::kChunkBytes);
    for (std::size_t i = 0; i < CharIndex::kChunkBytes; i += static_cast<std::size_t>(unit))
        bytes += unit == 2 ? std::string{c.filler, '\0'} : std::string(1, c.filler);
    CNorviaDoc doc;
    doc.swapBytes(bytes);
    doc.setReadFormat(c.format, c.codePage);
    doc.rebuildIndex();
    const int lastChar = doc.charFromByte(static_cast<int>(CharIndex::kChunkBytes) - 1);
    ASSERT_EQ(doc.charFromByte(static_cast<int>(CharIndex::kChunkBytes)), lastChar + 1);
    EXPECT_TRUE(doc.changeBytes(static_cast<int64_t>(CharIndex::kChunkBytes), static_cast<int64_t>(c.joiner.size()), c.joiner).cutChanged);
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(lastChar, length, offset);
    EXPECT_EQ(length, c.joinedLength);
    EXPECT_EQ(doc.charFromByte(static_cast<int>(CharIndex::kChunkBytes)), lastChar);
    // The joined character, the longest, runs past the end of the bytes its chunk was cut to.
    EXPECT_EQ(doc.longestCharLength(), c.joinedLength);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, IndexPatchAtABoundary,
    testing::Values(BoundaryCase{"Utf8LeadAndContinuation", ReadFormat::Utf8, 0, 'g', "\xC3", "\xA9", 2},
                    BoundaryCase{"Utf16SurrogatePair", ReadFormat::Utf16, 0, 'g', std::string("\x3D\xD8", 2),
                                 std::string("\x00\xDE", 2), 4},
                    BoundaryCase{"SourceEscapeDigits", ReadFormat::SourceCode, 0, 'g', "'\\x", "41", 4}),
    [](const testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

// Deleting every byte and typing again, and a stream that stays in one chunk.
TEST(IndexPatch, EmptyingAndRefillingTheStream)
{
    for (const FormatUnderTest& f : kFormatsUnderTest) {
        const std::string context = describe(f);
        CNorviaDoc doc;
        openAs(doc, "ab\"c\\x41\"\xC3\xA9", f);
        doc.changeBytes(0, doc.byteLength(), {});
        EXPECT_EQ(doc.charCount(), 0) << context;
        doc.changeBytes(0, 0, "'q\x81\x40");
        CNorviaDoc fresh;
        openAs(fresh, std::string(doc.bytes()), f);
        std::mt19937 rng(1);
        ASSERT_NO_FATAL_FAILURE(expectSameIndex(doc, fresh, cutOf(fresh), rng, context));
    }
}

} // namespace
} // namespace norvia

#include "document/byte_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace norvia {
namespace {

std::string randomBytes(std::size_t n, std::mt19937& rng)
{
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

/// The store holding `bytes`, as a document holds a file it read.
void load(ByteStore& store, std::string bytes) { store.swap(bytes); }

/// The same change made in the store and in `expected`.
void change(ByteStore& store, std::string& expected, std::size_t offset, std::size_t oldLength, std::string_view bytes)
{
    store.replace(offset, oldLength, bytes);
    expected.replace(offset, oldLength, bytes);
}

/// Every way of reading the store gives the bytes of `expected`, and the pieces stay as few
/// as the joining of small neighbours promises.
void expectBytes(const ByteStore& store, const std::string& expected, std::mt19937& rng)
{
    ASSERT_EQ(store.size(), expected.size());
    ASSERT_LE(store.pieceCount(), 2 * expected.size() / ByteStore::kJoinBytes + 1);
    // The spans of the whole stream are its pieces: no two neighbours are small together.
    std::size_t previous = ByteStore::kJoinBytes;
    store.forEachSpan(0, store.size(), [&](std::size_t at, std::string_view span) {
        const bool apart = previous + span.size() > ByteStore::kJoinBytes;
        EXPECT_TRUE(apart) << "the pieces before and at byte " << at << " are small together";
        previous = span.size();
        return apart;
    });
    for (std::size_t i = rng() % 97; i < expected.size(); i += 1 + rng() % 997)
        ASSERT_EQ(store[i], expected[i]) << "byte " << i;
    const std::size_t from = rng() % (expected.size() + 1);
    const std::size_t length = rng() % 3 == 0 ? expected.size() : rng() % 70000;
    const std::string part = expected.substr(from, length);
    ASSERT_EQ(store.substr(from, length), part);
    std::string scratch;
    ASSERT_EQ(store.peek(from, length, scratch), part);
    ASSERT_TRUE(store.equals(from, part));
    if (!part.empty()) {
        std::string wrong = part;
        wrong.back() = static_cast<char>(wrong.back() ^ 1);
        ASSERT_FALSE(store.equals(from, wrong));
    }
    ASSERT_FALSE(store.equals(from, expected.substr(from) + "x"));
    std::string spans;
    std::size_t next = from;
    store.forEachSpan(from, length, [&](std::size_t at, std::string_view bytes) {
        EXPECT_EQ(at, next);
        next += bytes.size();
        spans.append(bytes);
        return true;
    });
    ASSERT_EQ(spans, part);
}

/// A stretch of a stream, kept as an undo record keeps one, and the bytes it must go on
/// holding whatever the streams whose blocks it shares do.
struct KeptStretch {
    ByteStore::Shared stretch;
    std::string bytes;
};

/// Takes bytes [from, from + length) of `store`, whose bytes are `expected`, as a stretch
/// that shares its blocks, and keeps it (the last few only).
const KeptStretch& keepStretch(std::vector<KeptStretch>& kept, const ByteStore& store, const std::string& expected,
                               std::size_t from, std::size_t length)
{
    if (kept.size() == 6)
        kept.erase(kept.begin());
    kept.push_back({store.slice(from, length), expected.substr(from, length)});
    return kept.back();
}

void expectKept(const std::vector<KeptStretch>& kept)
{
    for (const KeptStretch& k : kept) {
        ASSERT_EQ(k.stretch.size(), k.bytes.size());
        ASSERT_EQ(k.stretch.copy(), k.bytes);
    }
}

TEST(ByteStore, RandomChangesAndReadsKeepTheBytesOfAPlainString)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        ByteStore store;
        std::string expected = randomBytes(round % 4 == 0 ? 0 : rng() % 300000, rng);
        std::string loaded = expected;
        store.swap(loaded);
        EXPECT_TRUE(loaded.empty());
        // Another stream, changed too, whose stretches go into this one sharing its blocks;
        // neither may write a block that the other or a kept stretch holds.
        ByteStore other;
        std::string otherExpected = randomBytes(rng() % 200000, rng);
        load(other, otherExpected);
        std::vector<KeptStretch> kept;
        for (int step = 0; step < 300; ++step) {
            const std::size_t offset = rng() % (expected.size() + 1);
            const std::size_t room = expected.size() - offset;
            std::size_t oldLength = 0;
            std::string bytes;
            const unsigned kind = rng() % 9;
            switch (kind) {
            case 0: // typing
                bytes = randomBytes(1 + rng() % 3, rng);
                break;
            case 1: // deleting
                oldLength = std::min<std::size_t>(room, 1 + rng() % 5);
                break;
            case 2: // overwriting
                oldLength = std::min<std::size_t>(room, 1 + rng() % 8);
                bytes = randomBytes(oldLength, rng);
                break;
            case 3: // a block pasted or cut
                if (rng() % 2)
                    bytes = randomBytes(rng() % 40000, rng);
                else
                    oldLength = std::min<std::size_t>(room, rng() % 40000);
                break;
            case 4: { // bytes of the store itself, which the change may drop or move
                std::string scratch;
                const std::size_t source = rng() % (expected.size() + 1);
                const std::string_view own = store.peek(source, rng() % 30000, scratch);
                oldLength = std::min<std::size_t>(room, rng() % 20000);
                bytes = std::string(own);
                expected.replace(offset, oldLength, bytes);
                store.replace(offset, oldLength, own);
                expectBytes(store, expected, rng);
                continue;
            }
            case 5:   // a stretch of the store itself, sharing its blocks, as undo puts a deletion back
            case 6: { // a stretch kept a while ago, of either stream, put in anywhere
                const std::size_t length = rng() % 3 == 0 ? rng() % ByteStore::kJoinBytes : rng() % 100000;
                const KeptStretch& k = kind == 5 || kept.empty()
                                           ? keepStretch(kept, store, expected, rng() % (expected.size() + 1), length)
                                           : kept[rng() % kept.size()];
                oldLength = std::min<std::size_t>(room, rng() % 100000);
                store.replace(offset, oldLength, k.stretch);
                expected.replace(offset, oldLength, k.bytes);
                expectBytes(store, expected, rng);
                ASSERT_TRUE(store.equals(offset, k.stretch));
                if (!k.bytes.empty()) {
                    ASSERT_EQ(store.equals(offset + 1, k.stretch), expected.compare(offset + 1, k.bytes.size(), k.bytes) == 0);
                }
                continue;
            }
            case 7: { // a stretch of the other stream, which then changes
                const KeptStretch& k =
                    keepStretch(kept, other, otherExpected, rng() % (otherExpected.size() + 1), rng() % 100000);
                oldLength = std::min<std::size_t>(room, rng() % 100000);
                store.replace(offset, oldLength, k.stretch);
                expected.replace(offset, oldLength, k.bytes);
                const std::size_t at = rng() % (otherExpected.size() + 1);
                const std::size_t cut = std::min<std::size_t>(otherExpected.size() - at, rng() % 3);
                const std::string typed = randomBytes(rng() % 3, rng);
                change(other, otherExpected, at, cut, typed);
                expectBytes(store, expected, rng);
                expectBytes(other, otherExpected, rng);
                continue;
            }
            default: // a change near the last one
                oldLength = std::min<std::size_t>(room, rng() % 3);
                bytes = randomBytes(rng() % 3, rng);
                break;
            }
            store.replace(offset, oldLength, bytes);
            expected.replace(offset, oldLength, bytes);
            expectBytes(store, expected, rng);
            if (step % 100 == 99) {
                ASSERT_EQ(store.whole(), expected);
                EXPECT_LE(store.pieceCount(), 1u);
                expectKept(kept);
            }
            if (step == 150) {
                // The stream becomes a stretch of itself that begins with the last byte of a
                // piece and ends with the first byte of another, where there are three.
                std::vector<std::size_t> starts;
                store.forEachSpan(0, store.size(), [&starts](std::size_t at, std::string_view) {
                    starts.push_back(at);
                    return true;
                });
                const bool cut = starts.size() >= 3;
                const std::size_t from = cut ? starts[1] - 1 : rng() % (expected.size() + 1);
                ByteStore::Shared part = store.slice(from, cut ? starts.back() + 1 - from : rng() % 200000);
                const std::string before = expected;
                expected = expected.substr(from, part.size());
                store.swap(part);
                expectBytes(store, expected, rng);
                ASSERT_EQ(part.copy(), before);
            }
        }
        expectKept(kept);
        expectBytes(other, otherExpected, rng);
        std::string out = "the next bytes";
        store.swap(out);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(store.whole(), "the next bytes");
    }
}

TEST(ByteStore, AChangeMovesNoBytesOutsideIt)
{
    // The bytes between two changes far apart stay where they were in memory.
    std::mt19937 rng(5);
    std::string expected = randomBytes(4 << 20, rng);
    ByteStore store;
    load(store, expected);
    const std::size_t middle = 2 << 20;
    std::string scratch;
    const char* before = store.peek(middle, 64, scratch).data();
    const std::string_view start = "typed at the start";
    const std::string_view again = "typed at the start again";
    change(store, expected, 10, 0, start);
    change(store, expected, expected.size() - 10, 3, "typed at the end");
    change(store, expected, middle + 1000, 0, "typed in the middle");
    change(store, expected, 5, 0, again);
    EXPECT_EQ(store.peek(middle + start.size() + again.size(), 64, scratch).data(), before);
    EXPECT_EQ(store.substr(0, store.size()), expected);
}

TEST(ByteStore, TypingAtOnePlaceFillsOneSmallBlock)
{
    std::mt19937 rng(3);
    std::string expected = randomBytes(1 << 20, rng);
    ByteStore store;
    load(store, expected);
    std::size_t caret = 300000;
    for (int key = 0; key < 10000; ++key) {
        change(store, expected, caret++, 0, std::string(1, static_cast<char>('a' + key % 26)));
        if (key % 10 == 9)
            change(store, expected, --caret, 1, "");
    }
    // The loaded bytes before and after the caret, and the typed ones between them.
    EXPECT_EQ(store.pieceCount(), 3u);
    EXPECT_EQ(store.substr(0, store.size()), expected);
}

TEST(ByteStore, JoiningThePiecesMovesThemInTheMemoryTheyCameIn)
{
    std::mt19937 rng(13);
    for (int round = 0; round < 20; ++round) {
        std::string expected = randomBytes(1 << 20, rng);
        std::string loaded;
        loaded.reserve(expected.size() + 100000);
        loaded = expected;
        const char* memory = loaded.data();
        ByteStore store;
        load(store, std::move(loaded));
        // Changes that move the loaded bytes both ways: inserts and deletes, near and far.
        for (int step = 0; step < 40; ++step) {
            const std::size_t offset = rng() % (expected.size() + 1);
            const std::size_t oldLength = std::min<std::size_t>(expected.size() - offset, rng() % 2 ? rng() % 3000 : 0);
            change(store, expected, offset, oldLength, randomBytes(rng() % 2500, rng));
        }
        ASSERT_EQ(store.whole(), expected);
        EXPECT_EQ(store.whole().data(), memory);
        EXPECT_EQ(store.pieceCount(), 1u);
    }
    // Pieces of one block put back out of their order in it, or twice, are joined by a copy.
    for (const bool twice : {false, true}) {
        std::string block = randomBytes(200000, rng);
        std::string loaded;
        loaded.reserve(2 * block.size());
        loaded = block;
        ByteStore store;
        load(store, std::move(loaded));
        {
            const ByteStore::Shared head = store.slice(0, 100000);
            if (twice) {
                store.replace(100000, 100000, head);
            } else {
                store.replace(0, 100000, ByteStore::View());
                store.replace(store.size(), 0, head);
            }
        }
        EXPECT_EQ(store.pieceCount(), 2u);
        EXPECT_EQ(store.whole(), twice ? block.substr(0, 100000) + block.substr(0, 100000) : block.substr(100000) + block.substr(0, 100000));
    }
    // Memory that another holder shares is left as it is.
    ByteStore store;
    load(store, std::string(100000, 'a'));
    const char* memory = store.whole().data();
    store.replace(10, 0, "b");
    const ByteStore::Shared kept = store.share();
    EXPECT_NE(store.whole().data(), memory);
    EXPECT_EQ(store.substr(9, 3), "aba");
}

TEST(ByteStore, ASharedStreamKeepsItsBytesWhileTheStoreChanges)
{
    std::mt19937 rng(9);
    std::string expected = randomBytes(200000, rng);
    ByteStore store;
    load(store, expected);
    // Small blocks, which the store would otherwise change in place, are shared too.
    change(store, expected, 1000, 0, "abc");
    ByteStore::Shared kept = store.share();
    EXPECT_EQ(kept.size(), expected.size());
    store.replace(1001, 1, "");
    store.replace(150000, 10, "overwrite!");
    std::string other = "converted";
    store.swap(other);
    ASSERT_EQ(store.whole(), "converted");
    store.swap(kept);
    EXPECT_EQ(kept.size(), std::string("converted").size());
    EXPECT_EQ(store.substr(0, store.size()), expected);
}

// A store's own memory leaves out the blocks another stream shares, however many of its
// pieces show them, and counts them again once it alone holds them.
TEST(ByteStore, OwnMemoryLeavesOutTheBlocksAnotherStreamShares)
{
    constexpr std::size_t kLoaded = 1 << 20;
    constexpr std::size_t kWritten = 100000;
    ByteStore store;
    load(store, std::string(kLoaded, 'a'));
    EXPECT_GE(store.ownMemoryBytes(), kLoaded);
    {
        const ByteStore::Shared kept = store.share();
        EXPECT_LT(store.ownMemoryBytes(), 1024u);
        // Written into the middle, the bytes split the shared block into two pieces.
        store.replace(kLoaded / 2, 0, std::string(kWritten, 'b'));
        EXPECT_GE(store.ownMemoryBytes(), kWritten);
        EXPECT_LT(store.ownMemoryBytes(), kWritten + 4096);
        EXPECT_GE(store.memoryBytes(), kLoaded + kWritten);
    }
    EXPECT_GE(store.ownMemoryBytes(), kLoaded + kWritten);
}

} // namespace
} // namespace norvia

/*
 * Checks the byte store against a plain std::string that receives the same edits. Bytes enter and
 * leave through swap, replace changes them in between, and after each random edit the read methods
 * must agree with the string. Two fixed cases add what random edits do not reach: writing the
 * store's own bytes back into it, and comparing past its end.
 */
#include "document/byte_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace norvia {
namespace {

/// Every way of reading the store gives the bytes of `expected`.
void expectBytes(const ByteStore& store, const std::string& expected, std::mt19937& rng)
{
    ASSERT_EQ(store.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); i += 1 + rng() % 7)
        ASSERT_EQ(store.at(i), static_cast<uint8_t>(expected[i])) << "byte " << i;
    // May equal the size, the last start substr accepts before it throws. The length may run past
    // the end, so copy and peek must clip as substr does.
    const std::size_t from = expected.empty() ? 0 : rng() % (expected.size() + 1);
    const std::size_t length = rng() % 300;
    ASSERT_EQ(store.copy(from, length), expected.substr(from, length));
    std::string scratch;
    ASSERT_EQ(store.peek(from, length, scratch), expected.substr(from, length));
    ASSERT_TRUE(store.equals(from, expected.substr(from, length)));
    // The pointer is indexed by offset in the store, not from zero: with from = 10 the first byte
    // read is tail[10].
    const uint8_t* tail = store.readableFrom(from);
    for (std::size_t i = from; i < expected.size(); ++i)
        ASSERT_EQ(tail[i], static_cast<uint8_t>(expected[i])) << "tail from " << from << ", byte " << i;
}

TEST(ByteStore, RandomChangesAndReadsKeepTheBytesOfAPlainString)
{
    // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        ByteStore store;
        std::string expected(rng() % 2000, 'a');
        for (char& c : expected)
            c = static_cast<char>(rng());
        std::string loaded = expected;
        store.swap(loaded);
        for (int step = 0; step < 200; ++step) {
            const std::size_t offset = rng() % (expected.size() + 1);
            // A quarter of the steps remove nothing. Otherwise the length stays inside the store
            // and below 40: with size 100 and offset 95 it is 0 to 5.
            const std::size_t oldLength = rng() % 4 == 0 ? 0 : rng() % (expected.size() - offset + 1) % 40;
            std::string data(rng() % 3 == 0 ? oldLength : rng() % 50, 'x');
            for (char& c : data)
                c = static_cast<char>(rng());
            store.replace(offset, oldLength, data);
            expected.replace(offset, oldLength, data);
            expectBytes(store, expected, rng);
            if (step % 50 == 49) {
                ASSERT_EQ(store.whole(), expected);
            }
        }
        std::string out;
        store.swap(out);
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(store.empty());
    }
}

TEST(ByteStore, BytesOfTheStoreItselfCanBeWrittenElsewhereInIt)
{
    ByteStore store;
    std::string bytes = "0123456789";
    store.swap(bytes);
    store.replace(5, 0, "ab"); // the gap now lies in the middle
    // A view, not a copy: it holds "0123" in the store's own memory, which the next replace
    // shifts.
    const std::string_view head = store.whole().substr(0, 4);
    store.replace(8, 2, head); // moves bytes of the store before it writes them
    EXPECT_EQ(store.whole(), "01234ab5012389");
}

TEST(ByteStore, EqualsIsFalseForBytesPastTheEnd)
{
    ByteStore store;
    std::string bytes = "abc";
    store.swap(bytes);
    EXPECT_TRUE(store.equals(1, "bc"));
    EXPECT_FALSE(store.equals(1, "bcd"));
    // Offset 4 lies beyond the 3 bytes, so even an empty comparison is false there.
    EXPECT_FALSE(store.equals(4, ""));
}

} // namespace
} // namespace norvia

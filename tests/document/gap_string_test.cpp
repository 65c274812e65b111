#include "document/gap_string.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace norvia {
namespace {

template <typename Char>
std::basic_string<Char> randomUnits(std::size_t n, std::mt19937& rng)
{
    std::basic_string<Char> out(n, Char{});
    for (Char& c : out)
        c = static_cast<Char>(rng());
    return out;
}

/// Every way of reading the string gives the units of `expected`.
template <typename Char>
void expectUnits(const GapString<Char>& text, const std::basic_string<Char>& expected, std::mt19937& rng)
{
    ASSERT_EQ(text.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); i += 1 + rng() % 7)
        ASSERT_EQ(text[i], expected[i]) << "unit " << i;
    const std::size_t from = rng() % (expected.size() + 1);
    const std::size_t length = rng() % 300;
    ASSERT_EQ(text.substr(from, length), expected.substr(from, length));
    std::basic_string<Char> scratch;
    ASSERT_EQ(text.peek(from, length, scratch), expected.substr(from, length));
    ASSERT_TRUE(text.equals(from, expected.substr(from, length)));
    if (from < expected.size()) {
        ASSERT_EQ(text.find(expected[from], from), expected.find(expected[from], from));
    }
    const Char* tail = text.readableFrom(from);
    for (std::size_t i = from; i < expected.size(); ++i)
        ASSERT_EQ(tail[i], expected[i]) << "tail from " << from << ", unit " << i;
}

template <typename Char>
void randomChangesKeepTheUnitsOfAPlainString()
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        GapString<Char> text;
        std::basic_string<Char> expected = randomUnits<Char>(rng() % 2000, rng);
        if (round % 2 == 0) {
            std::basic_string<Char> loaded = expected;
            text.swap(loaded);
        } else {
            typename GapString<Char>::Building building(text);
            building.text = expected;
        }
        for (int step = 0; step < 200; ++step) {
            const std::size_t offset = rng() % (expected.size() + 1);
            const std::size_t oldLength = rng() % 4 == 0 ? 0 : rng() % (expected.size() - offset + 1) % 40;
            const std::basic_string<Char> units = randomUnits<Char>(rng() % 3 == 0 ? oldLength : rng() % 50, rng);
            text.replace(offset, oldLength, units);
            expected.replace(offset, oldLength, units);
            expectUnits(text, expected, rng);
            if (step % 50 == 49) {
                ASSERT_EQ(text.whole(), expected);
                // Building on after changes starts from the units in order.
                typename GapString<Char>::Building building(text);
                ASSERT_EQ(building.text, expected);
                building.text.push_back(Char{'z'});
                expected.push_back(Char{'z'});
            }
        }
        std::basic_string<Char> out;
        text.swap(out);
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(text.empty());
    }
}

TEST(GapString, RandomChangesAndReadsKeepTheUnitsOfAPlainString)
{
    randomChangesKeepTheUnitsOfAPlainString<char>();
    randomChangesKeepTheUnitsOfAPlainString<char16_t>();
}

TEST(GapString, UnitsOfTheStringItselfCanBeWrittenElsewhereInIt)
{
    Utf8Units store;
    std::string bytes = "0123456789";
    store.swap(bytes);
    store.replace(5, 0, "ab"); // the gap now lies in the middle
    const std::string_view head = store.whole().substr(0, 4);
    store.replace(8, 2, head); // moves units of the string before it writes them
    EXPECT_EQ(store.whole(), "01234ab5012389");
}

// A loaded file comes with room for its first edits: inserting there must not copy the
// string into a new buffer (which, for a large file, costs more than the whole keystroke),
// and running out of room gives room for a little more, not twice the string.
TEST(GapString, TheFirstInsertsUseTheRoomTheStringCameWith)
{
    const std::size_t size = 1 << 20;
    std::string bytes;
    bytes.reserve(size + Utf8Units::spareRoomFor(size));
    bytes.assign(size, 'a');
    const char* memory = bytes.data();
    Utf8Units store;
    store.swap(bytes);
    for (int k = 0; k < 100; ++k)
        store.replace(size / 2, 0, "xy");
    EXPECT_EQ(store.data(), memory);
    EXPECT_EQ(store.size(), size + 200);

    store.replace(0, 0, std::string(Utf8Units::spareRoomFor(size), 'b'));
    EXPECT_NE(store.data(), memory);
    EXPECT_LT(store.capacity(), 2 * size);
    EXPECT_EQ(store[size / 2 + Utf8Units::spareRoomFor(size)], 'x');
}

TEST(GapString, EqualsIsFalseForUnitsPastTheEnd)
{
    Utf8Units store;
    std::string bytes = "abc";
    store.swap(bytes);
    EXPECT_TRUE(store.equals(1, "bc"));
    EXPECT_FALSE(store.equals(1, "bcd"));
    EXPECT_FALSE(store.equals(4, ""));
}

} // namespace
} // namespace norvia

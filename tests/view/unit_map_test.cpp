// The unit map against a plain list of character lengths: after any sequence of appends and
// splices, in short maps and in maps of many blocks, every character's units and every unit's
// character are those of the list.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "view/unit_map.h"

namespace norvia {
namespace {

// Checks the map against a reference too simple to go stale: Model stores one length per character
// and works out both lookup tables afresh at each call. The random test makes every change to the
// map and the model alike, and expectSame then compares them in both directions. The second test
// covers the state in which the map needs no memory, and how it leaves that state and returns to
// it.
struct Model {
    std::vector<uint8_t> lengths;

    // Lengths 1, 2, 1 give 0, 1, 3, 4: one entry more than there are characters, the last being
    // the total number of units.
    std::vector<int64_t> firstUnits() const
    {
        std::vector<int64_t> out;
        int64_t u = 0;
        for (const uint8_t n : lengths) {
            out.push_back(u);
            u += n;
        }
        out.push_back(u);
        return out;
    }
    // The inverse table, one entry per unit: lengths 1, 2, 1 give 0, 1, 1, 2.
    std::vector<int64_t> charsOfUnits() const
    {
        std::vector<int64_t> out;
        for (std::size_t c = 0; c < lengths.size(); ++c)
            out.insert(out.end(), lengths[c], static_cast<int64_t>(c));
        return out;
    }
};

// The counts are compared first, so that the indexes below stay inside the model's tables. A
// failed ASSERT leaves only this function; the calling test goes on.
void expectSame(const UnitMap& map, const Model& model)
{
    const std::vector<int64_t> first = model.firstUnits();
    const std::vector<int64_t> chars = model.charsOfUnits();
    ASSERT_EQ(map.chars(), static_cast<int64_t>(model.lengths.size()));
    ASSERT_EQ(map.units(), static_cast<int64_t>(chars.size()));
    // The bound is inclusive: the position after the last character must give the total number of
    // units.
    for (int64_t c = 0; c <= map.chars(); ++c)
        ASSERT_EQ(map.firstUnitOf(c), first[static_cast<std::size_t>(c)]) << "character " << c;
    for (int64_t c = 0; c < map.chars(); ++c)
        ASSERT_EQ(map.unitsOf(c), std::make_pair(first[static_cast<std::size_t>(c)], int64_t{model.lengths[static_cast<std::size_t>(c)]}))
            << "character " << c;
    // Backwards too: the map remembers the block of the last lookup.
    for (int64_t u = map.units() - 1; u >= 0; --u)
        ASSERT_EQ(map.charOfUnit(u), chars[static_cast<std::size_t>(u)]) << "unit " << u;
}

TEST(UnitMap, AppendsAndSplicesGiveTheUnitsOfAListOfLengths)
{
    struct Case {
        const char* name;
        int startChars;
        /// One character in `wideEvery` starts with more than one unit (0: none).
        int wideEvery;
        /// Splices stay within this distance of the previous one (0: anywhere).
        int locality;
        // Greatest length a draw can give; draws run from 1, so with 2 a character gets one or two
        // units.
        int maxLength;
    };
    const Case cases[] = {
        {"empty start, anywhere", 0, 0, 0, 2},
        {"one unit each at first, then pairs", 3000, 0, 0, 2},
        {"pairs among single units, typing nearby", 9000, 7, 3, 2},
        {"bytes of one to six, across many blocks", 20000, 2, 0, 6},
        {"every character several units", 5000, 1, 50, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed seed makes each case repeat the same changes on every run.
        std::mt19937 random(11);
        UnitMap map;
        Model model;
        for (int i = 0; i < c.startChars; ++i) {
            // Testing wideEvery first avoids a remainder by zero. With 7, characters 0, 7, 14 and
            // so on draw their length and the others get 1.
            const int n = c.wideEvery > 0 && i % c.wideEvery == 0 ? 1 + static_cast<int>(random() % c.maxLength) : 1;
            map.append(n);
            model.lengths.push_back(static_cast<uint8_t>(n));
        }
        EXPECT_EQ(map.isIdentity(), c.wideEvery == 0);
        expectSame(map, model);
        int last = c.startChars / 2;
        for (int step = 0; step < 300; ++step) {
            const int size = static_cast<int>(model.lengths.size());
            // A locality of 3 gives an offset of -3 to 3. The clamp below is needed because the
            // offset can pass either end, and because the last splice may have shortened the list.
            int pos = c.locality == 0 ? static_cast<int>(random() % (size + 1))
                                      : last + static_cast<int>(random() % (2 * c.locality + 1)) - c.locality;
            pos = std::clamp(pos, 0, size);
            // Now and then a change of thousands of characters, over block ends.
            const int most = step % 41 == 0 ? 5000 : 4;
            // At most the characters after pos are removed, so the model's erase stays in range.
            // The added 1 allows a removal of none and avoids a remainder by zero at the end of
            // the list.
            const int oldChars = static_cast<int>(random() % (std::min(size - pos, most) + 1));
            // May be empty, which makes the splice a plain removal.
            std::vector<uint8_t> lengths(random() % (most + 1));
            for (uint8_t& n : lengths)
                n = static_cast<uint8_t>(step % 3 == 0 ? 1 : 1 + random() % c.maxLength);
            map.splice(pos, oldChars, lengths.data(), static_cast<int>(lengths.size()));
            model.lengths.erase(model.lengths.begin() + pos, model.lengths.begin() + pos + oldChars);
            model.lengths.insert(model.lengths.begin() + pos, lengths.begin(), lengths.end());
            last = pos;
            ASSERT_EQ(map.chars(), static_cast<int>(model.lengths.size())) << "step " << step;
            // A full comparison visits every character and unit, so the larger cases make it only
            // every 25 steps.
            if (step % 25 == 0 || c.startChars < 5000)
                expectSame(map, model);
        }
        expectSame(map, model);
        // Appending must still work on a map that splices have rearranged.
        map.append(3);
        model.lengths.push_back(3);
        expectSame(map, model);
    }
}

TEST(UnitMap, KeepsNothingWhileEveryCharacterIsOneUnit)
{
    UnitMap map;
    map.setIdentity(10);
    const uint8_t ones[] = {1, 1, 1};
    // One character out and three in: 10 - 1 + 3 = 12, all of one unit, so the map stays an
    // identity.
    map.splice(3, 1, ones, 3);
    EXPECT_TRUE(map.isIdentity());
    EXPECT_EQ(map.memoryBytes(), 0u);
    EXPECT_EQ(map.chars(), 12);
    EXPECT_EQ(map.firstUnitOf(12), 12);

    const uint8_t pair[] = {2};
    // A single character of two units ends the identity: 13 characters now have 14 units.
    map.splice(0, 0, pair, 1);
    EXPECT_FALSE(map.isIdentity());
    Model model{std::vector<uint8_t>(13, 1)};
    model.lengths[0] = 2;
    expectSame(map, model);

    map.clear();
    EXPECT_TRUE(map.isIdentity());
    EXPECT_EQ(map.units(), 0);
}

} // namespace
} // namespace norvia

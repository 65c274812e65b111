// The table of line starts against a plain list of them, through random changes that cross,
// fill, split and empty its blocks.

#include "view/line_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace norvia {
namespace {

/// What LineTable::replace does, on a plain list.
void replaceIn(std::vector<int64_t>& starts, int64_t first, int64_t count, const std::vector<int64_t>& inserted, int64_t shift)
{
    const auto at = starts.begin() + first + 1;
    starts.erase(at, at + count);
    starts.insert(starts.begin() + first + 1, inserted.begin(), inserted.end());
    for (auto it = starts.begin() + first + 1 + static_cast<std::ptrdiff_t>(inserted.size()); it != starts.end(); ++it)
        *it += shift;
}

void expectStarts(const LineTable& table, const std::vector<int64_t>& expected, std::mt19937& rng)
{
    ASSERT_EQ(table.size(), static_cast<int64_t>(expected.size()));
    ASSERT_EQ(table.values(), expected);
    for (int k = 0; k < 50; ++k) {
        const auto line = static_cast<int64_t>(rng() % expected.size());
        ASSERT_EQ(table[line], expected[static_cast<std::size_t>(line)]) << "line " << line;
        const int64_t unit = expected[static_cast<std::size_t>(line)] + static_cast<int64_t>(rng() % 3) - 1;
        const auto bound = std::upper_bound(expected.begin(), expected.end(), unit) - expected.begin();
        ASSERT_EQ(table.upperBound(unit), bound) << "unit " << unit;
    }
}

TEST(LineTable, RandomChangesGiveTheStartsOfAPlainList)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 8; ++round) {
        // Lines of 1 to 80 units, as many as several blocks hold; in the last rounds now and
        // then one longer than 32 bits of units counts, and changes that move the lines after
        // them as far.
        const bool far = round >= 6;
        const auto farther = [&rng, far](int oneIn) { return far && rng() % oneIn == 0 ? (int64_t{1} << 32) + static_cast<int64_t>(rng() % 1000) : 0; };
        std::vector<int64_t> expected{0};
        const auto lines = static_cast<std::size_t>(rng() % (5 * LineTable::kBlockLines));
        while (expected.size() < lines)
            expected.push_back(expected.back() + 1 + static_cast<int64_t>(rng() % 80) + farther(500));
        LineTable table;
        if (round % 2 == 0) {
            table.assign(expected);
        } else {
            for (const int64_t start : expected)
                table.push_back(start);
        }
        expectStarts(table, expected, rng);
        for (int step = 0; step < 400; ++step) {
            const auto first = static_cast<int64_t>(rng() % expected.size());
            const int64_t after = static_cast<int64_t>(expected.size()) - first - 1;
            // Typing, line breaks typed and deleted, and blocks of lines pasted and cut.
            int64_t count = 0;
            std::size_t added = 0;
            switch (rng() % 4) {
            case 0: break;
            case 1: added = 1 + rng() % 3; break;
            case 2: count = std::min<int64_t>(after, 1 + rng() % 3); break;
            default:
                count = std::min<int64_t>(after, rng() % 2 ? static_cast<int64_t>(rng() % 6000) : 0);
                added = rng() % 2 ? rng() % 9000 : 0;
                break;
            }
            int64_t shift = static_cast<int64_t>(rng() % 400) - 100 + static_cast<int64_t>(added) * 40;
            shift += rng() % 2 ? farther(8) : -farther(8);
            // New starts after line `first`, below the first start that moves.
            std::vector<int64_t> inserted;
            int64_t start = expected[static_cast<std::size_t>(first)];
            for (std::size_t k = 0; k < added; ++k)
                inserted.push_back(start += 1 + static_cast<int64_t>(rng() % 20));
            if (first + count + 1 < static_cast<int64_t>(expected.size())) {
                const int64_t next = expected[static_cast<std::size_t>(first + count + 1)] + shift;
                if (!inserted.empty() && inserted.back() >= next)
                    continue;
                if (next <= expected[static_cast<std::size_t>(first)])
                    continue;
            }
            table.replace(first, count, inserted, shift);
            replaceIn(expected, first, count, inserted, shift);
            expectStarts(table, expected, rng);
        }
    }
}

} // namespace
} // namespace norvia

// The index table against a plain vector: any sequence of splices, appends and rebuilds gives
// the same entries, wherever the last change left the table's gap.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "view/index_table.h"

namespace norvia {
namespace {

std::vector<int> entries(const IndexTable& table)
{
    std::vector<int> out;
    for (int i = 0; i < table.size(); ++i)
        out.push_back(table[i]);
    return out;
}

/// What splice promises, on a vector.
void splice(std::vector<int>& model, int pos, int oldCount, const std::vector<int>& values, int shift)
{
    model.erase(model.begin() + pos, model.begin() + pos + oldCount);
    model.insert(model.begin() + pos, values.begin(), values.end());
    for (std::size_t i = static_cast<std::size_t>(pos) + values.size(); i < model.size(); ++i)
        model[i] += shift;
}

TEST(IndexTable, SplicesAnywhereGiveTheEntriesOfAVector)
{
    struct Case {
        const char* name;
        int startSize;
        /// Changes stay within this distance of the previous one (0: anywhere).
        int locality;
    };
    const Case cases[] = {{"empty start, anywhere", 0, 0},
                          {"identity start, anywhere", 500, 0},
                          {"typing at one place and nearby", 2000, 3},
                          {"far jumps in a long table", 20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        IndexTable table;
        std::vector<int> model;
        for (int i = 0; i < c.startSize; ++i) {
            table.push_back(i);
            model.push_back(i);
        }
        int last = c.startSize / 2;
        for (int step = 0; step < 400; ++step) {
            const int size = static_cast<int>(model.size());
            int pos = c.locality == 0 ? static_cast<int>(random() % (size + 1))
                                      : last + static_cast<int>(random() % (2 * c.locality + 1)) - c.locality;
            pos = std::clamp(pos, 0, size);
            const int oldCount = static_cast<int>(random() % (std::min(size - pos, 4) + 1));
            std::vector<int> values(random() % 5);
            for (int& v : values)
                v = static_cast<int>(random() % 100000);
            // Some changes keep an identity table one (the values run on from pos).
            if (step % 7 == 0)
                for (std::size_t k = 0; k < values.size(); ++k)
                    values[k] = pos + static_cast<int>(k);
            const int shift = step % 7 == 0 ? static_cast<int>(values.size()) - oldCount
                                            : static_cast<int>(random() % 9) - 4;
            table.splice(pos, oldCount, values.data(), static_cast<int>(values.size()), shift);
            splice(model, pos, oldCount, values, shift);
            last = pos;
            ASSERT_EQ(table.size(), static_cast<int>(model.size())) << "step " << step;
            if (step % 50 == 0 || c.startSize < 1000) {
                ASSERT_EQ(entries(table), model) << "step " << step;
            }
        }
        EXPECT_EQ(entries(table), model);

        // Appending after changes and handing the buffer over keep the order of the entries.
        table.push_back(-1);
        model.push_back(-1);
        EXPECT_EQ(entries(table), model);
        const int count = table.size();
        IndexBuffer buffer = table.release();
        EXPECT_EQ(table.size(), 0);
        if (!buffer.data)
            continue; // stayed the identity throughout
        table.assign(std::move(buffer), count);
        EXPECT_EQ(entries(table), model);
    }
}

TEST(IndexTable, StaysImplicitWhileItIsTheIdentity)
{
    IndexTable table;
    table.setIdentity(10);
    const int values[] = {3, 4, 5};
    table.splice(3, 1, values, 3, 2);
    EXPECT_TRUE(table.isIdentity());
    EXPECT_EQ(table.memoryBytes(), 0u);
    EXPECT_EQ(table.size(), 12);

    const int other[] = {7};
    table.splice(0, 0, other, 1, 1);
    EXPECT_FALSE(table.isIdentity());
    std::vector<int> expected{7};
    for (int i = 0; i < 12; ++i)
        expected.push_back(i + 1);
    EXPECT_EQ(entries(table), expected);
}

} // namespace
} // namespace norvia

/*
 * Checks isCombiningMark in two ways: ranges with a stated answer, which include gaps such as
 * U+034F and the value just past U+10FFFF, and a sweep of everything from U+10000 to U+10FFFF
 * against a full list. A change to the marks above U+FFFF therefore has to be matched in the
 * second list, and in the first where a range covers it.
 */
#include <gtest/gtest.h>

#include "view/combining_marks.h"

namespace norvia {
namespace {

TEST(CombiningMarkTest, MarksOfUnicode6)
{
    struct Range {
        uint32_t first;
        uint32_t last;
        bool marks;
    };
    const Range ranges[] = {
        {0x0300, 0x034E, true},
        {0x034F, 0x034F, false},
        {0x0350, 0x036F, true},
        {0x0941, 0x0941, false},
        {0x0041, 0x005A, false},
        {0x101FD, 0x101FD, true},
        {0x10A0D, 0x10A0D, true},
        {0x10A0E, 0x10A0E, false},
        {0x1D165, 0x1D169, true},
        {0x1D16A, 0x1D16C, false},
        {0x1D242, 0x1D244, true},
        {0x110000, 0x110000, false},
    };
    for (const Range& r : ranges)
        for (uint32_t c = r.first; c <= r.last; ++c)
            EXPECT_EQ(isCombiningMark(c), r.marks) << std::hex << c;
}

TEST(CombiningMarkTest, SupplementaryPlanesHoldExactlyTheListedMarks)
{
    const std::pair<uint32_t, uint32_t> listed[] = {
        {0x101FD, 0x101FD},
        {0x10A0D, 0x10A0D},
        {0x10A0F, 0x10A0F},
        {0x10A38, 0x10A3A},
        {0x10A3F, 0x10A3F},
        {0x11046, 0x11046},
        {0x110B9, 0x110BA},
        {0x1D165, 0x1D169},
        {0x1D16D, 0x1D172},
        {0x1D17B, 0x1D182},
        {0x1D185, 0x1D18B},
        {0x1D1AA, 0x1D1AD},
        {0x1D242, 0x1D244},
    };
    for (uint32_t c = 0x10000; c < 0x110000; ++c) {
        bool expected = false;
        for (const auto& [first, last] : listed)
            expected = expected || (c >= first && c <= last);
        // Stops at the first difference, since one wrong range could otherwise report thousands of
        // failures.
        ASSERT_EQ(isCombiningMark(c), expected) << std::hex << c;
    }
}

} // namespace
} // namespace norvia

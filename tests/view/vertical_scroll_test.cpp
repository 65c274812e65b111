// The scale between the 64-bit vertical scroll position and the scroll bar's value.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "view/vertical_scroll.h"

namespace norvia {
namespace {

constexpr int64_t kBar = VerticalScroll::kBarMaximum;

TEST(VerticalScroll, ARangeThatFitsTheBarIsTheBarItself)
{
    for (const int64_t maximum : {int64_t{0}, int64_t{1}, int64_t{4800}, kBar}) {
        SCOPED_TRACE(maximum);
        const VerticalScroll scale(maximum);
        EXPECT_TRUE(scale.fitsBar());
        EXPECT_EQ(scale.barMaximum(), maximum);
        for (const int64_t top : {int64_t{0}, maximum / 3, maximum}) {
            EXPECT_EQ(scale.barValue(top), top);
            EXPECT_EQ(scale.topOf(static_cast<int>(top)), top);
        }
        EXPECT_EQ(scale.barDistance(16), 16);
        EXPECT_EQ(scale.barDistance(-16), -16);
    }
    EXPECT_EQ(VerticalScroll(-5).maximum(), 0); // content shorter than the client
}

TEST(VerticalScroll, ATallerRangeIsShownInProportionFromEndToEnd)
{
    // Just past the bar, 5 Gi pixels (a 5 GiB Binary grid is about as tall) and 4 Ti pixels.
    for (const int64_t maximum : {kBar + 1, (int64_t{5} << 30), int64_t{1} << 42}) {
        SCOPED_TRACE(maximum);
        const VerticalScroll scale(maximum);
        EXPECT_FALSE(scale.fitsBar());
        EXPECT_EQ(scale.barMaximum(), INT32_MAX);
        EXPECT_EQ(scale.barValue(0), 0);
        EXPECT_EQ(scale.barValue(maximum), INT32_MAX);
        EXPECT_EQ(scale.topOf(0), 0);
        EXPECT_EQ(scale.topOf(INT32_MAX), maximum);
        // Positions beyond the range are held to it.
        EXPECT_EQ(scale.barValue(maximum + 1000), INT32_MAX);
        EXPECT_EQ(scale.barValue(-1), 0);
        EXPECT_EQ(scale.clamp(maximum + 1), maximum);
        // A bar value stands for the positions from topOf(value) to just before the next one.
        for (const int value : {1, 2, 1000, INT32_MAX / 2, INT32_MAX - 1}) {
            const int64_t top = scale.topOf(value);
            EXPECT_EQ(scale.barValue(top), value) << value;
            EXPECT_EQ(scale.barValue(top - 1), value - 1) << value;
            EXPECT_LT(top, scale.topOf(value + 1)) << value;
        }
        // A line moves the bar at least a step, never more than its share.
        EXPECT_GE(scale.barDistance(16), 1);
        EXPECT_LE(scale.barDistance(16), 16);
        EXPECT_EQ(scale.barDistance(-16), -scale.barDistance(16));
        EXPECT_EQ(scale.barDistance(0), 0);
        EXPECT_EQ(scale.barDistance(maximum), INT32_MAX);
    }
}

} // namespace
} // namespace norvia

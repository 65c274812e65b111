/*
 * Drives the page history directly, without a view. Going back or forward takes two calls:
 * stepBack or stepForward moves the current index, then record, given the matching origin, reports
 * the entry now shown and the one left. A new page needs only record, which drops any forward
 * entries and appends. The left index tells the caller which entry the old page's scroll position
 * belongs to.
 */
#include <gtest/gtest.h>

#include "charinfo/pane/char_info_history.h"

namespace norvia {
namespace {

PageRef cp(int32_t value)
{
    return {PageKind::CodePoint, value};
}

/// A history that has shown home, then U+0041, U+0042 and U+0043 as new pages.
CharInfoHistory fourPages()
{
    // The entries end up as home at 0, U+0041 at 1, U+0042 at 2 and U+0043 at 3, with 3 as the
    // current index. The expected numbers in the tests below count from this.
    CharInfoHistory history;
    history.record({PageKind::Home, -1}, NavigationOrigin::NewPage);
    for (int32_t value : {0x41, 0x42, 0x43})
        history.record(cp(value), NavigationOrigin::NewPage);
    return history;
}

TEST(CharInfoHistory, NewPagesAppendAndLeaveThePreviousEntry)
{
    CharInfoHistory history;
    EXPECT_EQ(history.currentIndex(), -1);
    const HistoryStep first = history.record({PageKind::Home, -1}, NavigationOrigin::NewPage);
    EXPECT_EQ(first.shown, 0);
    // Nothing was shown before the first page, so there is no entry to leave.
    EXPECT_EQ(first.left, -1);
    EXPECT_FALSE(history.canGoBack());

    const HistoryStep second = history.record(cp(0x41), NavigationOrigin::NewPage);
    EXPECT_EQ(second.shown, 1);
    EXPECT_EQ(second.left, 0);
    EXPECT_TRUE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.current().value, 0x41);
    EXPECT_EQ(history.current().scrollTop, 0);
}

TEST(CharInfoHistory, BackAndForwardShowTheMovedEntryAndLeaveItsNeighbour)
{
    CharInfoHistory history = fourPages();
    ASSERT_TRUE(history.stepBack());
    // The index has already moved from 3 to 2, so record works out the entry left from the origin:
    // one after the shown entry for Back, one before it for Forward.
    const HistoryStep back = history.record(cp(0x42), NavigationOrigin::Back);
    EXPECT_EQ(back.shown, 2);
    EXPECT_EQ(back.left, 3);
    EXPECT_TRUE(history.canGoForward());

    ASSERT_TRUE(history.stepForward());
    const HistoryStep forward = history.record(cp(0x43), NavigationOrigin::Forward);
    EXPECT_EQ(forward.shown, 3);
    EXPECT_EQ(forward.left, 2);
    EXPECT_EQ(history.size(), 4);
    EXPECT_FALSE(history.stepForward());
}

TEST(CharInfoHistory, StepsStopAtTheEnds)
{
    CharInfoHistory empty;
    EXPECT_FALSE(empty.stepBack());
    EXPECT_FALSE(empty.stepForward());

    CharInfoHistory history = fourPages();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(history.stepBack());
    // A step refused at the end returns false and leaves the index where it is.
    EXPECT_FALSE(history.stepBack());
    EXPECT_EQ(history.currentIndex(), 0);
}

TEST(CharInfoHistory, ANewPageAfterBackDropsTheForwardEntries)
{
    CharInfoHistory history = fourPages();
    history.stepBack();
    history.stepBack();
    // Two steps back made entry 1 current. Entries 2 and 3 are dropped and the new page becomes
    // entry 2, so three remain.
    const HistoryStep step = history.record(cp(0x100), NavigationOrigin::NewPage);
    EXPECT_EQ(step.shown, 2);
    EXPECT_EQ(step.left, 1);
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history.entries()[2].page(), cp(0x100));
    EXPECT_FALSE(history.canGoForward());
}

TEST(CharInfoHistory, ThePageShownAgainAddsNoEntryAndKeepsItsOwnScrollPosition)
{
    CharInfoHistory history = fourPages();
    const HistoryStep step = history.record(cp(0x43), NavigationOrigin::NewPage);
    EXPECT_EQ(history.size(), 4);
    EXPECT_EQ(step.shown, 3);
    // The page is rebuilt in place: its position goes to its own entry, not to the page
    // before it.
    EXPECT_EQ(step.left, 3);
}

TEST(CharInfoHistory, ThePageShownAgainAfterBackDropsTheForwardEntriesOnly)
{
    CharInfoHistory history = fourPages();
    history.stepBack();
    // Entry 2 already holds U+0042, so it is kept and only entry 3 goes.
    const HistoryStep step = history.record(cp(0x42), NavigationOrigin::NewPage);
    EXPECT_EQ(history.size(), 3);
    EXPECT_EQ(step.shown, 2);
    EXPECT_FALSE(history.canGoForward());
}

TEST(CharInfoHistory, HoldsAtMostAThousandEntriesDroppingTheOldest)
{
    CharInfoHistory history;
    for (int32_t value = 0; value < CharInfoHistory::kMaxEntries; ++value)
        history.record(cp(value), NavigationOrigin::NewPage);
    ASSERT_EQ(history.size(), 1000);
    ASSERT_EQ(history.currentIndex(), 999);
    history.setScrollTop(999, 77);

    // The full list loses its first entry, which shifts the others down by one. Value 999 moves
    // from index 999 to 998 and takes its scroll position 77 along, so the entry left is 998, not
    // 999.
    const HistoryStep step = history.record(cp(5000), NavigationOrigin::NewPage);
    EXPECT_EQ(history.size(), 1000);
    EXPECT_EQ(history.currentIndex(), 999);
    EXPECT_EQ(step.shown, 999);
    EXPECT_EQ(step.left, 998);
    EXPECT_EQ(history.entries().front().value, 1);
    EXPECT_EQ(history.entries()[998].value, 999);
    EXPECT_EQ(history.entries()[998].scrollTop, 77);
    EXPECT_EQ(history.current().value, 5000);

    // After going back, new pages replace the forward entries and the limit still holds.
    for (int i = 0; i < 10; ++i)
        history.stepBack();
    // Ten steps back from 999 lead to 989. Dropping what follows leaves 990 entries, and the new
    // one at index 990 makes 991.
    history.record(cp(6000), NavigationOrigin::NewPage);
    EXPECT_EQ(history.size(), 991);
    EXPECT_EQ(history.currentIndex(), 990);
}

TEST(CharInfoHistory, ScrollPositionsOutsideTheEntriesAreIgnored)
{
    CharInfoHistory history = fourPages();
    history.setScrollTop(-1, 5);
    // The valid indexes are 0 to 3, so 4 is the first one past the end.
    history.setScrollTop(4, 5);
    history.setScrollTop(1, 9);
    for (int i = 0; i < history.size(); ++i)
        EXPECT_EQ(history.entries()[static_cast<std::size_t>(i)].scrollTop, i == 1 ? 9 : 0);
}

} // namespace
} // namespace norvia

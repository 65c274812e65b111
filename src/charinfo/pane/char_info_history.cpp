/*
 * Keeps the visited pages in a vector with an index to the one shown. A history step moves the
 * index first; record then tells from the origin which entry is shown and which one takes the old
 * scroll position, and setScrollTop stores it.
 */
#include "charinfo/pane/char_info_history.h"

namespace norvia {

bool CharInfoHistory::stepBack()
{
    if (!canGoBack())
        return false;
    --historyIndex_;
    return true;
}

bool CharInfoHistory::stepForward()
{
    if (!canGoForward())
        return false;
    ++historyIndex_;
    return true;
}

HistoryStep CharInfoHistory::record(PageRef page, NavigationOrigin origin)
{
    switch (origin) {
    case NavigationOrigin::Back:
        // stepBack has already moved the index, so the page being left is one entry ahead.
        return {historyIndex_, historyIndex_ + 1};
    case NavigationOrigin::Forward:
        return {historyIndex_, historyIndex_ - 1};
    case NavigationOrigin::NewPage:
        break;
    }

    // Drops the forward entries; with an empty history the index is -1 and the size becomes 0.
    entries_.resize(static_cast<std::size_t>(historyIndex_ + 1));
    if (!entries_.empty() && entries_.back().page() == page)
        return {historyIndex_, historyIndex_};

    entries_.push_back({page.kind, page.value, 0});
    int left = historyIndex_;
    if (historyIndex_ < kMaxEntries - 1) {
        ++historyIndex_;
    } else {
        // Erasing the oldest entry shifts the others down: at 1000 entries the new page stays at
        // index 999 and the page left moves to 998.
        entries_.erase(entries_.begin());
        left = historyIndex_ - 1;
    }
    return {historyIndex_, left};
}

void CharInfoHistory::setScrollTop(int index, int32_t scrollTop)
{
    if (index >= 0 && index < size())
        entries_[static_cast<std::size_t>(index)].scrollTop = scrollTop;
}

} // namespace norvia

#pragma once

// The browsing history of the character information pane: the pages shown, the one shown now,
// and the vertical scroll position each page had when the user left it. No Qt.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "charinfo/char_info_address.h"

namespace norvia {

/// One visited page. `scrollTop` is the page's vertical scroll position when it was last left;
/// 0 for a page not left yet.
struct HistoryEntry {
    PageKind kind = PageKind::Home;
    int32_t value = -1;
    int32_t scrollTop = 0;

    PageRef page() const { return {kind, value}; }
};

/// How a navigation was asked for: by the Back or Forward button, or anything else.
enum class NavigationOrigin {
    NewPage,
    Back,
    Forward
};

/// The outcome of recording a navigation: `shown` is the entry whose page is shown now;
/// `left` is the entry that takes the scroll position of the page being replaced, or -1.
struct HistoryStep {
    int shown = -1;
    int left = -1;
};

/// invariant: entries().size() <= kMaxEntries; currentIndex() is -1 exactly when empty,
/// otherwise a valid index.
class CharInfoHistory {
public:
    static constexpr int kMaxEntries = 1000;

    const std::vector<HistoryEntry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    int currentIndex() const { return historyIndex_; }
    /// The entry shown; only when not empty.
    const HistoryEntry& current() const { return entries_[static_cast<std::size_t>(historyIndex_)]; }

    bool canGoBack() const { return historyIndex_ >= 1; }
    bool canGoForward() const { return historyIndex_ < size() - 1; }

    /// Moves the current entry one step back or forward; false (and no change) when there is
    /// no entry in that direction. The page is then shown with NavigationOrigin Back/Forward.
    bool stepBack();
    bool stepForward();

    /// Records that `page` is being shown. Back and Forward show the current entry (already
    /// moved by stepBack / stepForward). A new page drops the entries after the current one and
    /// is appended, the oldest entry dropping out beyond kMaxEntries; a new page equal to the
    /// last entry is shown in place without a new entry, and the page being replaced keeps its
    /// own scroll position (`left` == `shown`).
    HistoryStep record(PageRef page, NavigationOrigin origin);

    /// Stores the scroll position of entry `index`; ignored for an index out of range.
    void setScrollTop(int index, int32_t scrollTop);

private:
    std::vector<HistoryEntry> entries_;
    int historyIndex_ = -1;
};

} // namespace norvia

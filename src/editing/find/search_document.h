#pragma once

// Searching in an editor view: the pass from the view's search origin once around the
// document, selecting what is found.

#include <functional>

#include "editing/find/find_state.h"

namespace norvia {

class CNorviaView;

enum SearchMode : int {
    /// Find the next match, select it and show it.
    SearchNext = 0,
    /// Only test whether the selection is a match; nothing changes but the order of caret
    /// and anchor.
    SearchMatchesSelection = 1,
    /// As SearchNext, without scrolling or refreshing (Replace All).
    SearchNextQuiet = 2,
};

/// Searches `view`'s document for the pattern of `state`, in the units of the view's edit
/// format. The selection is first ordered so that the caret is its end. The scan starts one
/// position after the selection start (at the caret when nothing is selected; at the end of
/// the selection for a regular expression) and ends at
/// the origin (selStartChar, selStartDigit), wrapping once around the end of the document.
/// A match is selected; without one `finished` is called (the message that the pass is
/// over) and the origin becomes the selection start. Returns whether a match was found.
///
/// A long scan shows its progress; when the user cancels it, nothing changes (the selection
/// keeps its order too), `finished` is not called, false is answered and `cancelled` is set.
bool searchDocument(CNorviaView& view, int mode, const FindState& state, const std::function<void()>& finished,
                    bool* cancelled = nullptr);

} // namespace norvia

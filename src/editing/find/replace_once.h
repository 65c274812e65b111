#pragma once

#include <functional>

#include "editing/find/find_state.h"

namespace norvia {

class CNorviaView;

/// Replaces the selection of `view` when it is a match (one undo step), then searches for
/// the next match, quietly when `all` is set. A replacement lying wholly before the search
/// origin moves the origin by the change in length. The next search starts right after the
/// replacement. Returns whether a further match was found; when none is, the selection is
/// collapsed onto the caret, which becomes the new origin. A search that the user cancels
/// counts as finding none and sets `cancelled`.
bool replaceOnce(CNorviaView& view, bool all, const FindState& state, const std::function<void()>& finished,
                 bool* cancelled = nullptr);

} // namespace norvia

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editing/find/find_state.h"

namespace norvia {

class CNorviaView;

/// Replaces the selection of `view` when it is a match (one undo step), then searches for
/// the next match, quietly when `all` is set. A replacement lying wholly before the search
/// origin moves the origin by the change in length. The next search starts right after the
/// replacement. Returns whether a further match was found; when none is, the selection is
/// collapsed onto the caret, which becomes the new origin. A search that the user cancels
/// counts as finding none and sets `cancelled`.
/// `mayReplace`, when given, is asked once the selection is known to be a match: when it
/// answers false nothing is replaced or searched, and the answer is false.
bool replaceOnce(CNorviaView& view, bool all, const FindState& state, const std::function<void()>& finished,
                 bool* cancelled = nullptr, const std::function<bool()>& mayReplace = {});

/// The code points that the replacement of `state` writes in the view's format (none where
/// it writes bytes as they are: Binary, and the UTF-8 grid of a UTF-8 document).
std::vector<uint32_t> replacementCodePoints(const CNorviaView& view, const FindState& state);

} // namespace norvia

#pragma once

#include <cstdint>
#include <utility>

namespace norvia {

class CNorviaView;
struct Bookmark;

/// Adds the bookmark commands to the view's command map: Toggle Bookmark on the selection's
/// bytes (or the bytes of the character at the caret; in Binary the byte at the caret), and
/// Next and Previous Bookmark, which go round from the last to the first and back.
void registerBookmarkCommands(CNorviaView& view);

/// The bytes Toggle Bookmark takes in `view`: [first, end).
std::pair<int64_t, int64_t> bookmarkRangeOf(const CNorviaView& view);

/// Selects the bytes of `mark` in `view`, in its edit format (in the other formats the
/// characters that hold them), and scrolls them into sight.
void selectBookmark(CNorviaView& view, const Bookmark& mark);

} // namespace norvia

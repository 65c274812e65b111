#pragma once

// What Go To means in each edit format: lines (one-based) in the text formats, bytes in
// Binary and UTF-8, words in UTF-16 and UTF-32 (zero-based offsets).

#include <cstdint>

namespace norvia {

class CNorviaView;

enum GotoUnit : int {
    GotoLine = 0,
    GotoByte = 1,
    GotoWord = 2,
};

struct GotoRequest {
    int gotoUnit = GotoLine;
    /// The caret's line or offset, shown when the dialog opens.
    int64_t gotoNumber = 0;
    /// Whether the number is typed in hex (byte and word offsets).
    bool hexInput() const { return gotoUnit != GotoLine; }
};

/// The unit of `view`'s edit format and the caret's number in it.
GotoRequest gotoRequestFor(const CNorviaView& view);

/// Puts the caret of `view` at `number` (a negative number counts as 0; beyond its range it
/// is the last line or the end), collapses the selection onto it, scrolls it into view
/// (the search origin moves there too), places it and tells the other views.
void goToNumber(CNorviaView& view, int64_t number);

} // namespace norvia

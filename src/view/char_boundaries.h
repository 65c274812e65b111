#pragma once

#include <cstdint>

#include "view/unit_text.h"

namespace norvia {

// Character boundaries of the Text format's caret movement: a base character and the
// combining marks that follow it are one step, and so are a surrogate pair and CR LF.

/// The boundary before `pos` (0 at the start).
int64_t previousCharBoundary(const Utf16Text& text, int64_t pos);
/// The boundary after `pos` (the text length at the end).
int64_t nextCharBoundary(const Utf16Text& text, int64_t pos);

} // namespace norvia

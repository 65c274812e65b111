#pragma once

#include <cstdint>

namespace norvia {

/// Whether the canonical combining class of `codePoint` is not 0 in Unicode 6.0.0, the
/// version of the program's character database. Marks are painted blue.
bool isCombiningMark(uint32_t codePoint);

} // namespace norvia

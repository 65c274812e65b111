#pragma once

// Case folding of the search: a code point is compared by the first code point of its full
// Unicode lower-case mapping in the root locale. Values above U+10FFFF fold as U+FFFD.

#include <cstdint>
#include <string_view>
#include <vector>

namespace norvia {

/// The first code point of the root-locale full lower-case mapping of `codePoint`.
uint32_t foldCodePoint(uint32_t codePoint);

/// foldCodePoint of every code point below U+10000, indexed by the code point.
const uint32_t* bmpFoldTable();

/// foldCodePoint with the common case inline.
inline uint32_t foldCodePointFast(const uint32_t* bmpTable, uint32_t codePoint)
{
    return codePoint < 0x10000 ? bmpTable[codePoint] : foldCodePoint(codePoint);
}

/// The code points of UTF-16 `text` (a high surrogate followed by a low one joined, any
/// other unit on its own), each folded when `fold` is set.
std::vector<uint32_t> searchCodePoints(std::u16string_view text, bool fold);

} // namespace norvia

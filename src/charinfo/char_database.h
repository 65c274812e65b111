#pragma once

// Lookups in the constant Unicode tables. The sorted, non-overlapping CharRecords serve as
// the index from code point to record: a binary search over the ranges gives the same answer
// as a map with one entry per covered code point, without building one.

#include <cstdint>
#include <string>
#include <string_view>

#include "charinfo/unicode_tables.h"

namespace norvia {

constexpr int kNoRecord = -1;

/// Record number of the record covering `codePoint`; kNoRecord when the code point is
/// unassigned or outside 0..10FFFF. O(log n).
int FindCharRecord(int32_t codePoint);

/// The block (0..208) whose range holds `codePoint`; kNoBlock when none does. O(log n).
int FindBlock(int32_t codePoint);

/// A table text (ISO-8859-1) as UTF-16.
std::u16string latin1ToUtf16(std::string_view text);

} // namespace norvia

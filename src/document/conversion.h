#pragma once

#include <cstdint>
#include <string>

namespace norvia {

class CNorviaDoc;

/// Every character of `doc`, decoded in its read format, encoded again in the read format
/// `target` (1062..1068; code page `targetCodePage` for Codepage). This is the new stream of
/// Convert Bytes To:
/// - Codepage: the text as UTF-16 (a surrogate pair above U+FFFF, U+FFFD above U+10FFFF)
///   converted as a whole, precomposed characters preferred; empty when the code page is not
///   supported;
/// - UTF-8, UTF-16, UTF-32: each code point as typing would write it;
/// - Source Code: string literals tracked while writing; inside one every character is
///   written in its escape form, except that a quote that was an escaped quote inside a
///   literal of a Source Code document stays escaped.
std::string convertCharacters(const CNorviaDoc& doc, int target, uint32_t targetCodePage);

} // namespace norvia

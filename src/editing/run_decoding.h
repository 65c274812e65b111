#pragma once
// Decoding of a run of code units that the editor holds as typed or pasted: every unit
// belongs to exactly one code point and nothing is rejected.

#include <cstdint>
#include <string_view>
#include <vector>

namespace norvia {

/// UTF-8 bytes to code points: a lead byte takes up to its number of continuation bytes
/// (a shorter group keeps its missing low bits 0: E2 alone is U+2000, E2 82 is U+2080);
/// ASCII, a stray continuation byte, FE and FF are each their own value. Lead bytes of five
/// and six bytes are taken as such.
std::vector<uint32_t> decodeUtf8Run(std::string_view units);

/// UTF-16 units to code points: a high surrogate followed by a low one is one supplementary
/// character; every other unit, lone surrogates included, is its own code point.
std::vector<uint32_t> decodeUtf16Run(std::u16string_view units);

/// What a byte does in a UTF-8 sequence: 0 single (ASCII, FE, FF), 1 continuation, or the
/// length 2..6 of the sequence it leads.
int utf8ByteRole(uint8_t byte);

/// What a 16-bit unit does: 0 other, 1 high surrogate, 2 low surrogate.
int utf16SurrogateRole(uint16_t unit);

} // namespace norvia

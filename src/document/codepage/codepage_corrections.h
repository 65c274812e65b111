#pragma once

#include <cstdint>
#include <span>

namespace norvia::codepage {

/// One place where the ICU converter of a code page decodes differently from the Windows code
/// page of the same number: the character's bytes (a single byte, or lead << 8 | trail) and
/// the UTF-16 unit Windows gives. Encoding follows: the unit encodes back to these bytes.
struct DecodeCorrection {
    uint16_t bytes;
    char16_t unit;
};

/// The corrections of one code page, in no particular order (empty for most).
std::span<const DecodeCorrection> decodeCorrections(uint32_t number);

/// The unit Windows gives for a single byte that the code page leaves unassigned, or 0xFFFD
/// when it has none: 20127 clears the top bit, every other code page gives the control or
/// Latin-1 character of the same value.
char16_t unassignedByteUnit(uint32_t number, uint8_t byte);

} // namespace norvia::codepage

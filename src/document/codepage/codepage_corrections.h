#pragma once

#include <cstdint>
#include <span>

namespace norvia::codepage {

/// A run of places where the ICU converter of a code page decodes differently from the
/// Windows code page of the same number: `count` consecutive characters starting at `bytes`
/// (a single byte, or lead << 8 | trail) decode to consecutive units starting at `unit`.
/// U+FFFD takes a mapping away. Encoding follows, so each unit encodes back to its bytes.
struct DecodeCorrection {
    uint16_t bytes;
    char16_t unit;
    uint16_t count = 1;
};

/// The corrections of one code page (empty for most).
std::span<const DecodeCorrection> decodeCorrections(uint32_t number);

/// The unit Windows gives for a single byte that the ICU converter leaves unmapped and the
/// corrections do not cover: 20127 clears the top bit; 80-9F give the C1 control of the same
/// value; other bytes have no mapping (U+FFFD).
char16_t unassignedByteUnit(uint32_t number, uint8_t byte);

} // namespace norvia::codepage

#pragma once

// Hex text as people and other programs write bytes: hex digits with spaces, tabs, line
// breaks, commas and "0x" prefixes between them ("41 42 43", "0x41, 0x42", "414243").

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace norvia {

/// What a hex text holds, or where it stops being one.
struct HexText {
    enum class Fault : uint8_t {
        None,
        /// No hex digit at all (an empty text, or separators alone).
        NoDigits,
        /// A character that is neither a hex digit nor a separator, a "0x" without digits,
        /// or digits left over after the last whole unit of a run.
        BadCharacter,
    };
    /// The units in order, each from 2 × width digits, the first digit the most significant.
    std::vector<uint32_t> units;
    Fault fault = Fault::None;
    /// BadCharacter: the code point of the first bad character and how many characters (code
    /// points) stand before it.
    char32_t character = 0;
    std::size_t position = 0;

    bool ok() const { return fault == Fault::None; }
};

/// The value of a hex digit (0-9, A-F, a-f), or -1 for any other character.
int hexDigitValue(char16_t c);

/// Reads `text` as units `width` bytes wide (1, 2 or 4). Each run of digits between
/// separators holds whole units: a run of 2, 4 or 6 digits is one, two or three bytes, and in
/// a 16-bit grid "0041 20AC" or "004120AC" is two units. A run may start with "0x" or "0X".
/// On a fault `units` is empty.
HexText parseHexText(std::u16string_view text, int width);

} // namespace norvia

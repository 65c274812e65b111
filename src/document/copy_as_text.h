#pragma once

// The texts Edit > Copy As writes: a stretch of bytes, or of the units of a grid (16 or 32
// bits wide), as hex text, base64 or an array in a programming language.

#include <cstdint>
#include <span>
#include <string>

namespace norvia {

enum class CopyAsFormat : uint8_t {
    /// "41 42 43": upper-case hex, one space between.
    HexText,
    /// unsigned char data[3] = { 0x41, 0x42, 0x43 };
    CArray,
    /// b'\x41\x42\x43' (a list of numbers for units wider than a byte).
    PythonBytes,
    /// The bytes (of units: little-endian) in base64.
    Base64,
    /// []byte{0x41, 0x42, 0x43}
    GoArray,
    /// let data: [u8; 3] = [0x41, 0x42, 0x43];
    RustArray,
    /// byte[] data = { 0x41, 0x42, 0x43 };
    JavaArray,
};

/// Array elements per line: an array of more starts a line for every this many.
inline constexpr std::size_t kCopyAsPerLine = 12;

/// `units`, each `width` bytes wide (1, 2 or 4), as `format` writes them.
std::string copyAsText(CopyAsFormat format, std::span<const uint32_t> units, int width);

} // namespace norvia

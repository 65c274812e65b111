#pragma once

// The UTF-16 units of a UTF-8 stream: the start of each character and of each line among them,
// found in parts at once on a large stream, and the units of a stretch.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/unit_map.h"

namespace norvia {

/// Decodes the characters of p[0..size), cut as the UTF-8 read format cuts them, into UTF-16
/// units (a surrogate pair's two units for a supplementary code point, U+FFFD for a value
/// beyond U+10FFFF) without keeping them: tells `starts` the units of each character and
/// appends to `lineStarts` the unit after each line feed. A large stream is decoded in up to
/// `maxParts` parts at once (0: as many as the machine runs threads); `goOn(offset)` is asked
/// now and then, on this thread, with the share of the stream done as a byte offset, whether
/// to go on. Returns the number of parts, or 0 when stopped or at a surrogate code point,
/// which written as UTF-8 is a character of one unit (a high one before a low one would look
/// like a pair to the unit map): `starts` and `lineStarts` then hold a part of the units.
std::size_t findUtf8LineStarts(const uint8_t* p, int64_t size, UnitStarts& starts, std::vector<int64_t>& lineStarts,
                               const std::function<bool(int64_t)>& goOn, std::size_t maxParts = 0);
/// The bytes of a stream from byte `offset` on, up to a byte where a character starts (or the
/// end): at least one byte while there are any.
using Utf8Window = std::function<std::string_view(int64_t offset)>;
/// findUtf8LineStarts() of a stream of `size` bytes read a window at a time; returns the
/// fewest parts a window was decoded in.
std::size_t findUtf8LineStarts(const Utf8Window& window, int64_t size, UnitStarts& starts, std::vector<int64_t>& lineStarts,
                               const std::function<bool(int64_t)>& goOn, std::size_t maxParts = 0);

/// Decodes the characters of p[0, to), a stream that goes on to p[size - 1] and has a
/// character start at `to`, on this thread, appending their units to `text`. False at a
/// surrogate code point, with a part of the units appended.
bool appendUtf8AsUtf16(const uint8_t* p, int64_t size, int64_t to, std::u16string& text);

} // namespace norvia

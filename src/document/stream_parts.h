#pragma once

// Splitting a UTF-8, UTF-16 or Source Code stream into parts that are cut or decoded at once,
// one per thread: each part starts where a character surely starts, so that the parts' results
// joined are those of one pass from the start. (A part of Source Code guesses that it starts
// outside a string literal; the part before it tells whether it did.)

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/formats.h"

namespace norvia {

/// The least number of bytes of a part that is worth a thread of its own.
inline constexpr std::size_t kMinPartBytes = std::size_t{1} << 20;

/// Whether a stream read as `format` can be split into parts (UTF-8, UTF-16, Source Code).
bool splitsIntoParts(ReadFormat format);

/// How many parts a stream of `size` bytes is worth: at most `maxParts` (0: as many as the
/// machine runs threads at once), at least kMinPartBytes each; 1 for a small stream.
std::size_t partsFor(std::size_t size, std::size_t maxParts = 0);

/// The first byte at or after `at` where a character of p[0..size), read as UTF-8, UTF-16 or
/// Source Code, surely starts, whatever comes before it; `size` when there is none.
std::size_t surelyStartsAt(ReadFormat format, const uint8_t* p, std::size_t size, std::size_t at);

/// The bounds of at most `parts` parts of about equal size: 0, where each later part starts,
/// then `size`. Fewer parts when the stream gives no start near a share.
std::vector<std::size_t> partBounds(ReadFormat format, const uint8_t* p, std::size_t size, std::size_t parts);
/// Reads a stream a window at a time: source(from, to, scratch) gives p with p[i] the byte at i
/// for every i in [from, to), in place or copied into `scratch`. Any number of threads may
/// read at once, each with a scratch of its own.
using StreamSource = std::function<const uint8_t*(std::size_t from, std::size_t to, std::string& scratch)>;
/// partBounds() of a stream read through `source`.
std::vector<std::size_t> partBounds(ReadFormat format, const StreamSource& source, std::size_t size, std::size_t parts);

/// Runs part(k) for every k in [0, count): part 0 on this thread, each other on a thread of
/// its own (on this thread after part 0 when no thread is to be had). Returns when every part
/// has ended, rethrowing the first exception that one of them threw.
void runParts(std::size_t count, const std::function<void(std::size_t)>& part);

} // namespace norvia

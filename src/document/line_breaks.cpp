#include "document/line_breaks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace norvia {

namespace {

/// Bytes read in one window: a multiple of every width.
constexpr std::size_t kWindowBytes = std::size_t(1) << 20;

/// Whether the unit at p holds `value` (below 0x100).
bool unitIs(const uint8_t* p, LineBreakUnit unit, uint8_t value)
{
    for (std::size_t k = 0; k < unit.width; ++k) {
        const std::size_t low = unit.bigEndian ? unit.width - 1 : 0;
        if (p[k] != (k == low ? value : 0))
            return false;
    }
    return true;
}

} // namespace

LineBreakUnit lineBreakUnitOf(ReadFormat effectiveFormat)
{
    switch (effectiveFormat) {
    case ReadFormat::Utf16: return {2, false};
    case ReadFormat::Utf16BE: return {2, true};
    case ReadFormat::Utf32: return {4, false};
    case ReadFormat::Utf32BE: return {4, true};
    default: return {1, false};
    }
}

LineBreakCount countLineBreaks(const StreamSource& source, std::size_t size, std::size_t from, std::size_t to,
                               LineBreakUnit unit, const std::atomic<bool>* stop)
{
    LineBreakCount count;
    const std::size_t w = unit.width;
    const std::size_t low = unit.bigEndian ? w - 1 : 0;
    to = std::min(to, size);
    std::string scratch;
    for (std::size_t at = from; at < to; at += kWindowBytes) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        const std::size_t end = std::min(to, at + kWindowBytes);
        // The unit before the window tells whether its first line feed follows a carriage
        // return; a unit that starts in the window may run on past it.
        const std::size_t lo = at >= w ? at - w : 0;
        const std::size_t hi = std::min(size, end + w);
        const uint8_t* p = source(lo, hi, scratch);
        const std::size_t searchEnd = std::min(end + low, hi);
        for (std::size_t i = at + low; i < searchEnd;) {
            const void* found = std::memchr(p + i, '\n', searchEnd - i);
            if (!found)
                break;
            i = static_cast<std::size_t>(static_cast<const uint8_t*>(found) - p);
            const std::size_t u = i - low;
            ++i;
            if (u % w != 0 || u + w > hi || !unitIs(p + u, unit, '\n'))
                continue;
            if (u >= w && unitIs(p + u - w, unit, '\r'))
                ++count.crLf;
            else
                ++count.lf;
        }
    }
    return count;
}

} // namespace norvia

/*
 * Classifies UTF-8 and UTF-16 units by their role and decodes runs of them into code points,
 * accepting malformed input rather than failing.
 */
#include "editing/run_decoding.h"

#include "document/read_formats.h"

namespace norvia {

int utf8ByteRole(uint8_t b)
{
    // A lead byte's role counts the byte itself: E2 announces two continuations and gives 3.
    if (const int continuations = utf8ContinuationCount(b))
        return continuations + 1;
    return (b & 0xC0) == 0x80 ? 1 : 0;
}

int utf16SurrogateRole(uint16_t u) { return isHighSurrogate(u) ? 1 : isLowSurrogate(u) ? 2
                                                                                       : 0; }

std::vector<uint32_t> decodeUtf8Run(std::string_view units)
{
    std::vector<uint32_t> out;
    out.reserve(units.size());
    const auto* p = reinterpret_cast<const uint8_t*>(units.data());
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n;) {
        // The remaining byte count is passed along so that a sequence cut off at the end stays
        // inside the run.
        const auto length = static_cast<std::size_t>(utf8CharLength(p + i, n - i));
        out.push_back(decodeUtf8(p + i, length));
        i += length;
    }
    return out;
}

std::vector<uint32_t> decodeUtf16Run(std::u16string_view units)
{
    std::vector<uint32_t> out;
    out.reserve(units.size());
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t u = units[i];
        // D83D DE00 becomes 1F600, while D83D as the last unit is kept as it is.
        if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(units[i + 1])) {
            out.push_back(combineSurrogates(u, units[i + 1]));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

} // namespace norvia

#pragma once

// Walks the code points of a run of the document's characters, as codePointAt gives them,
// without asking the document character by character where a faster way gives the same
// values: a table of 256 values when every character is one byte, a direct walk of UTF-8.

#include <array>
#include <cstdint>

#include "document/norvia_doc.h"
#include "document/read_formats.h"

namespace norvia {

/// Calls feed(index, codePoint) for the characters first .. last - 1 in order, until feed
/// returns true. `map` is applied to each code point (folding or the identity).
template <typename Map, typename Feed>
void walkCodePoints(const CNorviaDoc& doc, int64_t first, int64_t last, Map map, Feed feed)
{
    if (first < 0)
        first = 0;
    last = std::min(last, doc.charCount());
    if (first >= last)
        return;
    const ReadFormat format = doc.effectiveReadFormat();
    if (doc.charactersAreBytes()) {
        std::array<uint32_t, 256> values = doc.codePointsOfBytes();
        for (uint32_t& value : values)
            value = map(value);
        const uint8_t* bytes = doc.bytesFrom(first);
        for (int64_t i = first; i < last; ++i)
            if (feed(i, values[bytes[i]]))
                return;
        return;
    }
    if (format == ReadFormat::Utf8) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(first, length, offset);
        const auto size = static_cast<std::size_t>(doc.byteLength());
        const uint8_t* bytes = doc.bytesFrom(offset);
        std::size_t p = static_cast<std::size_t>(offset);
        for (int64_t i = first; i < last; ++i) {
            const uint8_t lead = bytes[p];
            if (lead < 0x80) {
                ++p;
                if (feed(i, map(lead)))
                    return;
                continue;
            }
            const int n = utf8CharLength(bytes + p, size - p);
            const uint32_t cp = decodeUtf8(bytes + p, static_cast<std::size_t>(n));
            p += static_cast<std::size_t>(n);
            if (feed(i, map(cp)))
                return;
        }
        return;
    }
    for (int64_t i = first; i < last; ++i)
        if (feed(i, map(doc.codePointAt(i))))
            return;
}

} // namespace norvia

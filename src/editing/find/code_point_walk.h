#pragma once

// Walks the code points of a run of the document's characters, as codePointAt gives them,
// without asking the document character by character where a faster way gives the same
// values: a table of 256 values when every character is one byte, a direct walk of UTF-8.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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
        doc.forEachByteSpan(first, last, [&](int64_t offset, std::string_view bytes) {
            for (std::size_t k = 0; k < bytes.size(); ++k)
                if (feed(offset + static_cast<int64_t>(k), values[static_cast<uint8_t>(bytes[k])]))
                    return false;
            return true;
        });
        return;
    }
    if (format == ReadFormat::Utf8) {
        // A window of characters at a time, whose bytes lie in one block; the first windows
        // are short, as a search that stops at its first match often needs no more.
        constexpr int64_t kLargestWindow = 16 * 1024;
        int64_t windowChars = 256;
        std::string scratch;
        for (int64_t from = first; from < last; from += windowChars, windowChars = std::min(2 * windowChars, kLargestWindow)) {
            const int64_t to = std::min(last, from + windowChars);
            int64_t length = 0;
            int64_t begin = 0;
            int64_t end = 0;
            doc.charSpan(from, length, begin);
            doc.charSpan(to, length, end);
            const std::string_view window = doc.bytesIn(begin, end, scratch);
            const auto* bytes = reinterpret_cast<const uint8_t*>(window.data());
            const std::size_t size = window.size();
            std::size_t p = 0;
            for (int64_t i = from; i < to; ++i) {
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
        }
        return;
    }
    for (int64_t i = first; i < last; ++i)
        if (feed(i, map(doc.codePointAt(i))))
            return;
}

} // namespace norvia

#include "view/utf16_from_utf8.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "document/read_formats.h"
#include "document/stream_parts.h"
#include "view/unit_text.h"

namespace norvia {
namespace {

/// Decodes the UTF-8 characters of p[from, to) (`size` the end of the stream; `to` where a
/// character starts) into UTF-16 units appended to `text`, telling `starts` the units of
/// each: a surrogate pair's low half is always written and counted only for a pair.
/// `goOn(offset)` is asked once per block of units whether to go on. False when stopped or
/// at a surrogate code point: written as UTF-8 it is a character of one unit, and a high one
/// before a low one would look like a pair to the unit map.
template <typename Text, typename Starts, typename GoOn>
bool decodeUtf8Units(const uint8_t* p, int64_t size, int64_t from, int64_t to, Text& text, Starts& starts, GoOn goOn)
{
    constexpr int kBlock = 4096;
    std::array<char16_t, kBlock + 2> block;
    int used = 0;
    int64_t offset = from;
    while (offset < to) {
        if (used == 0 && !goOn(offset))
            return false;
        DecodedUtf8 d = size - offset >= 4 ? decodeFourBytes(p + offset) : DecodedUtf8{};
        if (d.length == 0) {
            d.length = utf8CharLength(p + offset, static_cast<std::size_t>(size - offset));
            d.codePoint = decodeUtf8(p + offset, static_cast<std::size_t>(d.length));
        }
        const uint32_t c = d.codePoint;
        if (isHighSurrogate(c))
            return false;
        const int pair = c - 0x10000 <= 0xFFFFF ? 1 : 0;
        const uint32_t first = pair ? highSurrogateOf(c) : c > 0xFFFF ? 0xFFFD
                                                                      : c;
        block[static_cast<std::size_t>(used)] = static_cast<char16_t>(first);
        block[static_cast<std::size_t>(used) + 1] = static_cast<char16_t>(lowSurrogateOf(c));
        used += 1 + pair;
        starts.pushCharacter(1 + pair);
        offset += d.length;
        if (used >= kBlock) {
            text.append(block.data(), static_cast<std::size_t>(used));
            used = 0;
        }
    }
    text.append(block.data(), static_cast<std::size_t>(used));
    return true;
}

/// Start bits told to no one.
struct NoStarts {
    void pushCharacter(int) {}
};

/// Units that are not kept: only the line starts among them (after each line feed) and how
/// many they are.
struct LineStartsOnly {
    std::vector<int64_t>& starts;
    int64_t units = 0;

    void append(const char16_t* block, std::size_t count)
    {
        forEachLineFeed(std::u16string_view(block, count),
                        [this](std::size_t k) { starts.push_back(units + static_cast<int64_t>(k) + 1); });
        units += static_cast<int64_t>(count);
    }
};

/// The parts of a stream after the first, for decodeInParts: the units of a part in a
/// `PartUnits`, its start bits gathered apart.
template <typename PartUnits>
struct LaterPart {
    PartUnits units;
    PartStarts starts;
};

/// A part of the line starts of a stream.
struct LineStartsPart {
    std::vector<int64_t> starts;
    LineStartsOnly units{starts};
    void append(const char16_t* block, std::size_t count) { units.append(block, count); }
};

/// Decodes p[0, size) in up to `maxParts` parts at once: the first, on this thread, into
/// `first` and `starts`, showing the progress of them all; the others apart, handed in order
/// to join(part) and to `starts` once every part is done. Returns the number of parts, or 0
/// when stopped or at a surrogate code point.
template <typename PartUnits, typename FirstUnits, typename Join>
std::size_t decodeInParts(const uint8_t* p, int64_t size, FirstUnits& first, UnitStarts& starts,
                          const std::function<bool(int64_t)>& goOn, std::size_t maxParts, Join join)
{
    const std::vector<std::size_t> bounds =
        partBounds(ReadFormat::Utf8, p, static_cast<std::size_t>(size), partsFor(static_cast<std::size_t>(size), maxParts));
    const std::size_t count = bounds.size() - 1;
    std::vector<LaterPart<PartUnits>> later(count - 1);
    std::vector<char> done(count, 0);
    std::atomic<bool> stop = false;
    runParts(count, [&](std::size_t k) {
        try {
            if (k == 0) {
                done[0] = decodeUtf8Units(p, size, 0, static_cast<int64_t>(bounds[1]), first, starts, [&](int64_t offset) {
                    return !stop.load(std::memory_order_relaxed) && goOn(offset * static_cast<int64_t>(count));
                });
            } else {
                LaterPart<PartUnits>& part = later[k - 1];
                done[k] = decodeUtf8Units(p, size, static_cast<int64_t>(bounds[k]), static_cast<int64_t>(bounds[k + 1]), part.units,
                                          part.starts, [&stop](int64_t) { return !stop.load(std::memory_order_relaxed); });
            }
        } catch (...) {
            stop = true;
            throw;
        }
        // A part that stops stops the others.
        if (!done[k])
            stop = true;
    });
    if (std::find(done.begin(), done.end(), 0) != done.end())
        return 0;
    for (LaterPart<PartUnits>& part : later) {
        join(part.units);
        part.starts.handTo(starts);
    }
    return count;
}

} // namespace

bool appendUtf8AsUtf16(const uint8_t* p, int64_t size, int64_t to, std::u16string& text)
{
    NoStarts none;
    return decodeUtf8Units(p, size, 0, to, text, none, [](int64_t) { return true; });
}

std::size_t findUtf8LineStarts(const uint8_t* p, int64_t size, UnitStarts& starts, std::vector<int64_t>& lineStarts,
                               const std::function<bool(int64_t)>& goOn, std::size_t maxParts)
{
    const auto whole = [p, size](int64_t offset) {
        return std::string_view(reinterpret_cast<const char*>(p) + offset, static_cast<std::size_t>(size - offset));
    };
    return findUtf8LineStarts(whole, size, starts, lineStarts, goOn, maxParts);
}

std::size_t findUtf8LineStarts(const Utf8Window& window, int64_t size, UnitStarts& starts, std::vector<int64_t>& lineStarts,
                               const std::function<bool(int64_t)>& goOn, std::size_t maxParts)
{
    LineStartsOnly first{lineStarts, 0};
    const auto join = [&first](LineStartsPart& part) {
        for (const int64_t start : part.starts)
            first.starts.push_back(first.units + start);
        first.units += part.units.units;
    };
    std::size_t fewest = 0;
    int64_t offset = 0;
    do {
        const std::string_view bytes = window(offset);
        const auto n = static_cast<int64_t>(bytes.size());
        const auto goOnFrom = [&goOn, offset](int64_t at) { return goOn(offset + at); };
        const std::size_t parts = decodeInParts<LineStartsPart>(reinterpret_cast<const uint8_t*>(bytes.data()), n, first,
                                                                starts, goOnFrom, maxParts, join);
        if (parts == 0)
            return 0;
        fewest = fewest == 0 ? parts : std::min(fewest, parts);
        offset += n;
        if (n == 0)
            break;
    } while (offset < size);
    return fewest;
}

} // namespace norvia

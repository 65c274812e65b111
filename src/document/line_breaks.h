#pragma once

// The line breaks of a byte stream as its read format writes them: a line feed (U+000A)
// alone, or after a carriage return (U+000D). A line feed is a unit of the format's width
// (one byte, or a UTF-16 or UTF-32 word at an offset that is a multiple of the width) that
// holds 0A; a lone carriage return ends no line. Source Code counts the bytes of the file,
// not the escapes inside its literals.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "document/formats.h"
#include "document/stream_parts.h"

namespace norvia {

/// What the line breaks of a stream are.
enum class LineBreaks {
    None,
    Lf,
    CrLf,
    Mixed
};

/// How many line feeds a stream (or a part of it) holds, by what stands before them.
struct LineBreakCount {
    /// Line feeds not after a carriage return.
    int64_t lf = 0;
    /// Line feeds right after a carriage return.
    int64_t crLf = 0;

    LineBreaks kind() const
    {
        if (lf == 0 && crLf == 0)
            return LineBreaks::None;
        if (lf != 0 && crLf != 0)
            return LineBreaks::Mixed;
        return lf != 0 ? LineBreaks::Lf : LineBreaks::CrLf;
    }
    LineBreakCount& operator+=(const LineBreakCount& other)
    {
        lf += other.lf;
        crLf += other.crLf;
        return *this;
    }
    LineBreakCount& operator-=(const LineBreakCount& other)
    {
        lf -= other.lf;
        crLf -= other.crLf;
        return *this;
    }
    bool operator==(const LineBreakCount&) const = default;
};

/// The unit a format writes a line feed in.
struct LineBreakUnit {
    /// Bytes per unit: 1, 2 or 4.
    std::size_t width = 1;
    bool bigEndian = false;
};
LineBreakUnit lineBreakUnitOf(ReadFormat effectiveFormat);

/// Counts the line feeds whose unit starts in [from, to) (`from` a multiple of the width)
/// and lies whole in the stream of `size` bytes that `source` reads, a window at a time.
/// Stops early, with what it has counted, when `stop` becomes true.
LineBreakCount countLineBreaks(const StreamSource& source, std::size_t size, std::size_t from, std::size_t to,
                               LineBreakUnit unit, const std::atomic<bool>* stop = nullptr);

} // namespace norvia

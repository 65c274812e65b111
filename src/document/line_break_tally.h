#pragma once

// The line breaks of a document, kept in step with its bytes: counted once over the whole
// stream (on a thread of its own when the stream is large, so that nobody waits for it),
// then moved on by every change, which counts again only the units around the bytes it
// changed.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "document/byte_store.h"
#include "document/line_breaks.h"

namespace norvia {

class LineBreakTally {
public:
    LineBreakTally() = default;
    ~LineBreakTally();
    LineBreakTally(const LineBreakTally&) = delete;
    LineBreakTally& operator=(const LineBreakTally&) = delete;

    /// Counts `bytes` read by `effectiveFormat` anew: at once when they are few, else on a
    /// thread of its own over the stream as it is now.
    void recount(const ByteStore& bytes, ReadFormat effectiveFormat);
    /// Whether there is a count, or one is being made: recount() was called and not forget().
    bool known() const { return known_; }
    /// The count; none while the whole stream is being counted, or when it is not known().
    std::optional<LineBreakCount> count() const;
    /// The count stands for nothing any more: the stream is read anew.
    void forget();

    /// A change of the bytes in two steps: beforeChange() with the bytes as they are, when
    /// `oldLength` bytes at `offset` are about to become `newLength` bytes, and
    /// afterChange() with the bytes changed. A change that moves the later units out of
    /// their places (UTF-16 and UTF-32, a change of length that is not whole units) makes
    /// the tally forget its count.
    void beforeChange(const ByteStore& bytes, std::size_t offset, std::size_t oldLength, std::size_t newLength);
    void afterChange(const ByteStore& bytes);

    /// Streams of at most this many bytes are counted at once.
    static constexpr std::size_t kCountedAtOnce = std::size_t(16) << 20;
    /// For tests: the streams counted at once.
    void setCountedAtOnce(std::size_t bytes) { countedAtOnce_ = bytes; }

private:
    /// What a count on its own thread gives.
    struct Background {
        std::atomic<bool> stop = false;
        std::atomic<bool> done = false;
        LineBreakCount result;
    };
    void stopBackground();
    /// The line feeds in the units [from, to) of `bytes`.
    LineBreakCount countIn(const ByteStore& bytes, std::size_t from, std::size_t to) const;

    LineBreakUnit unit_;
    bool known_ = false;
    /// The count of the stream, or, while `background_` counts, what the changes since it
    /// began added.
    LineBreakCount count_;
    std::shared_ptr<Background> background_;
    std::thread thread_;
    /// The units a change counts again, and what they held before it.
    std::size_t changeFrom_ = 0;
    std::size_t changeOldEnd_ = 0;
    std::size_t changeNewEnd_ = 0;
    LineBreakCount changeBefore_;
    std::size_t countedAtOnce_ = kCountedAtOnce;
};

} // namespace norvia

#include "document/line_break_tally.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace norvia {

namespace {

StreamSource sourceOf(const ByteStore& bytes)
{
    return [&bytes](std::size_t from, std::size_t to, std::string& scratch) {
        return reinterpret_cast<const uint8_t*>(bytes.peek(from, to - from, scratch).data()) - from;
    };
}

} // namespace

LineBreakTally::~LineBreakTally() { stopBackground(); }

void LineBreakTally::stopBackground()
{
    if (background_)
        background_->stop.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
    background_.reset();
}

LineBreakCount LineBreakTally::countIn(const ByteStore& bytes, std::size_t from, std::size_t to) const
{
    return countLineBreaks(sourceOf(bytes), bytes.size(), from, to, unit_);
}

void LineBreakTally::recount(const ByteStore& bytes, ReadFormat effectiveFormat)
{
    stopBackground();
    unit_ = lineBreakUnitOf(effectiveFormat);
    known_ = true;
    count_ = {};
    if (bytes.size() <= countedAtOnce_) {
        count_ = countIn(bytes, 0, bytes.size());
        return;
    }
    // The thread reads the stream as it is now, whose blocks the document no longer writes
    // while they are shared; the changes from now on add to count_.
    auto stream = std::make_shared<ByteStore>();
    ByteStore::Shared now = bytes.share();
    stream->swap(now);
    background_ = std::make_shared<Background>();
    try {
        thread_ = std::thread([background = background_, stream, unit = unit_] {
            background->result = countLineBreaks(sourceOf(*stream), stream->size(), 0, stream->size(), unit, &background->stop);
            background->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the count is made here.
        background_.reset();
        count_ = countIn(bytes, 0, bytes.size());
    }
}

std::optional<LineBreakCount> LineBreakTally::count() const
{
    if (!known_)
        return std::nullopt;
    if (!background_)
        return count_;
    if (!background_->done.load(std::memory_order_acquire))
        return std::nullopt;
    LineBreakCount whole = background_->result;
    whole += count_;
    return whole;
}

void LineBreakTally::forget()
{
    stopBackground();
    known_ = false;
    count_ = {};
}

void LineBreakTally::beforeChange(const ByteStore& bytes, std::size_t offset, std::size_t oldLength, std::size_t newLength)
{
    if (!known_)
        return;
    const std::size_t w = unit_.width;
    if ((std::max(oldLength, newLength) - std::min(oldLength, newLength)) % w != 0) {
        forget();
        return;
    }
    // The line feeds whose unit or whose unit before holds a changed byte: every other unit
    // stays what it was, in its place or moved by whole units.
    const auto unitEnd = [w](std::size_t end) { return (end + w - 1) / w * w + w; };
    changeFrom_ = offset / w * w;
    changeOldEnd_ = unitEnd(offset + oldLength);
    changeNewEnd_ = unitEnd(offset + newLength);
    changeBefore_ = countIn(bytes, changeFrom_, changeOldEnd_);
}

void LineBreakTally::afterChange(const ByteStore& bytes)
{
    if (!known_)
        return;
    count_ += countIn(bytes, changeFrom_, changeNewEnd_);
    count_ -= changeBefore_;
}

} // namespace norvia

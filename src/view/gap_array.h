#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace norvia {

/// An uninitialised buffer of trivial values, so that building a table writes its memory once.
template <typename T>
struct RawBuffer {
    static_assert(std::is_trivially_copyable_v<T>);
    std::unique_ptr<T[]> data;
    std::size_t capacity = 0;

    static RawBuffer make(std::size_t n) { return {std::make_unique_for_overwrite<T[]>(n), n}; }
    /// `spare` when it holds n elements without being more than twice that size, else a new
    /// buffer with a little room to grow: rebuilding a table of about the same size after a
    /// small edit then writes memory it already has instead of fresh pages.
    static RawBuffer reuseOrMake(RawBuffer& spare, std::size_t n)
    {
        if (spare.data && spare.capacity >= n && spare.capacity / 2 <= n)
            return std::move(spare);
        return make(n + n / 64 + 64);
    }
};

/// An array of numbers that keeps its spare room as a gap at the place of its last change.
/// A change moves only the elements between the previous change and this one, however long
/// the array is, so that typing at one place costs the same in an array of any length.
/// A change may also add a shift to every element after it: the elements behind the gap are
/// kept without the shift that changes added to them, which is written into them only as the
/// gap passes them.
/// invariant: gapStart_ <= size_ <= buffer_.capacity; the gap is the buffer's spare room,
/// [gapStart_, gapStart_ + capacity - size_); element i is data[i] before the gap and
/// data[i + gap] + tailShift_ from gapStart_ on; tailShift_ is 0 while the gap is at the end.
template <typename T>
class GapArray {
public:
    using Buffer = RawBuffer<T>;

    void clear()
    {
        size_ = 0;
        gapStart_ = 0;
        tailShift_ = 0;
    }
    /// Empties the array and hands over its buffer, elements in order.
    Buffer release()
    {
        closeGap();
        Buffer buffer = std::move(buffer_);
        buffer_ = {};
        clear();
        return buffer;
    }
    /// Takes the first `count` elements of `buffer` as the array.
    void assign(Buffer&& buffer, std::size_t count)
    {
        buffer_ = std::move(buffer);
        size_ = count;
        gapStart_ = count;
        tailShift_ = 0;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t memoryBytes() const { return buffer_.capacity * sizeof(T); }

    T operator[](std::size_t i) const
    {
        if (i < gapStart_)
            return buffer_.data[i];
        return static_cast<T>(buffer_.data[i + gap()] + tailShift_);
    }

    /// Room for at least n elements without moving them again.
    void reserve(std::size_t n)
    {
        if (n <= buffer_.capacity)
            return;
        closeGap();
        Buffer bigger = Buffer::make(n + n / 64 + 64);
        if (size_ > 0)
            std::memcpy(bigger.data.get(), buffer_.data.get(), size_ * sizeof(T));
        buffer_ = std::move(bigger);
    }
    void push_back(T value)
    {
        closeGap();
        if (size_ == buffer_.capacity)
            reserve(std::max<std::size_t>(16, 2 * size_));
        buffer_.data[size_++] = value;
        gapStart_ = size_;
    }
    /// Elements [pos, pos + oldCount) become values[0..count); every element after them
    /// moves by `shift`.
    void replace(std::size_t pos, std::size_t oldCount, const T* values, std::size_t count, T shift = 0)
    {
        const std::size_t newSize = size_ - oldCount + count;
        reserve(newSize);
        moveGapTo(pos + oldCount);
        // The old elements join the gap, every element behind it takes the shift, the new
        // ones fill the gap from its start (the gap's end stays where it is).
        if (count > 0)
            std::memcpy(buffer_.data.get() + pos, values, count * sizeof(T));
        gapStart_ = pos + count;
        size_ = newSize;
        tailShift_ = gapStart_ == size_ ? 0 : static_cast<T>(tailShift_ + shift);
    }

private:
    std::size_t gap() const { return buffer_.capacity - size_; }
    /// Moves the gap so that it starts before element `pos`, writing the shift into the
    /// elements that pass from behind the gap to its front and taking it out of those that
    /// pass back.
    void moveGapTo(std::size_t pos)
    {
        T* d = buffer_.data.get();
        const std::size_t g = gap();
        if (pos < gapStart_) {
            const std::size_t n = gapStart_ - pos;
            std::memmove(d + pos + g, d + pos, n * sizeof(T));
            if (tailShift_ != 0)
                for (std::size_t k = pos + g; k < pos + g + n; ++k)
                    d[k] = static_cast<T>(d[k] - tailShift_);
        } else if (pos > gapStart_) {
            const std::size_t n = pos - gapStart_;
            std::memmove(d + gapStart_, d + gapStart_ + g, n * sizeof(T));
            if (tailShift_ != 0)
                for (std::size_t k = gapStart_; k < pos; ++k)
                    d[k] = static_cast<T>(d[k] + tailShift_);
        }
        gapStart_ = pos;
        if (gapStart_ == size_)
            tailShift_ = 0;
    }
    /// Puts the gap at the end: the buffer holds the elements in order.
    void closeGap() { moveGapTo(size_); }

    std::size_t size_ = 0;
    std::size_t gapStart_ = 0;
    T tailShift_ = 0;
    Buffer buffer_;
};

} // namespace norvia

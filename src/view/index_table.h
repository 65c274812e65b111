#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace norvia {

/// Makes room for at least n elements, with a little more when it has to grow, so that the
/// next rebuild after a small edit finds the room it needs.
template <typename Buffer>
void reserveWithRoom(Buffer& buffer, std::size_t n)
{
    if (buffer.capacity() < n)
        buffer.reserve(n + n / 64 + 64);
}

/// An uninitialised buffer of 32-bit indices, so that building a table writes its memory once.
struct IndexBuffer {
    std::unique_ptr<int32_t[]> data;
    std::size_t capacity = 0;

    static IndexBuffer make(std::size_t n) { return {std::make_unique_for_overwrite<int32_t[]>(n), n}; }
    /// `spare` when it holds n entries without being more than twice that size, else a new
    /// buffer with a little room to grow: rebuilding a table of about the same size after a
    /// small edit then writes memory it already has instead of fresh pages.
    static IndexBuffer reuseOrMake(IndexBuffer& spare, std::size_t n)
    {
        if (spare.data && spare.capacity >= n && spare.capacity / 2 <= n)
            return std::move(spare);
        return make(n + n / 64 + 64);
    }
};

/// A table of 32-bit indices that stays implicit while it is the identity (entry i == i):
/// text of one unit per character (ASCII in UTF-8, the BMP in UTF-16) then costs no memory.
/// The first entry that differs turns it into a real table.
///
/// A real table keeps its spare room as a gap at the place of the last change, and the
/// entries after the gap are kept without the shift that changes have added to them: a change
/// moves only the entries between the last change and this one, however long the table is,
/// so that typing at one place costs the same in a table of any length.
/// invariant: identity_ implies the buffer is empty and entry i == i for i < size_;
/// otherwise gapStart_ <= size_ <= buffer_.capacity, the gap is the buffer's spare room
/// [gapStart_, gapStart_ + capacity - size_), and entry i is data[i] before the gap and
/// data[i + gap] + tailShift_ from gapStart_ on.
class IndexTable {
public:
    void clear()
    {
        identity_ = true;
        size_ = 0;
        gapStart_ = 0;
        tailShift_ = 0;
        buffer_ = {};
    }
    /// Empties the table and hands over its buffer (empty for an identity table), entries in
    /// order.
    IndexBuffer release()
    {
        closeGap();
        IndexBuffer buffer = std::move(buffer_);
        clear();
        return buffer;
    }
    /// The identity table of `count` entries.
    void setIdentity(int count)
    {
        clear();
        size_ = count;
    }
    /// Takes the first `count` entries of `buffer` as the table.
    void assign(IndexBuffer&& buffer, int count)
    {
        clear();
        buffer_ = std::move(buffer);
        identity_ = false;
        size_ = count;
        gapStart_ = count;
    }
    void push_back(int value)
    {
        if (identity_) {
            if (value == size_) {
                ++size_;
                return;
            }
            reserve(size_ + 1);
        }
        closeGap();
        if (static_cast<std::size_t>(size_) == buffer_.capacity)
            grow();
        buffer_.data[static_cast<std::size_t>(size_++)] = value;
        gapStart_ = size_;
    }
    /// Entries [pos, pos + oldCount) become values[0..count); every entry after them moves by
    /// `shift`. An identity table stays one when the new entries keep it the identity.
    void splice(int pos, int oldCount, const int32_t* values, int count, int shift)
    {
        const int newSize = size_ - oldCount + count;
        if (identity_) {
            bool stays = shift == count - oldCount;
            for (int k = 0; stays && k < count; ++k)
                stays = values[k] == pos + k;
            if (stays) {
                size_ = newSize;
                return;
            }
        }
        reserve(newSize);
        moveGapTo(pos + oldCount);
        // The old entries join the gap, every entry behind it takes the shift, the new ones
        // fill the gap from its start.
        gapStart_ = pos;
        tailShift_ += shift;
        if (count > 0)
            std::memcpy(buffer_.data.get() + pos, values, static_cast<std::size_t>(count) * sizeof(int32_t));
        gapStart_ += count;
        size_ = newSize;
        if (gapStart_ == size_)
            tailShift_ = 0;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool isIdentity() const { return identity_; }
    int operator[](int i) const
    {
        if (identity_)
            return i;
        if (i < gapStart_)
            return buffer_.data[static_cast<std::size_t>(i)];
        return buffer_.data[static_cast<std::size_t>(i) + gap()] + tailShift_;
    }
    std::size_t memoryBytes() const { return buffer_.capacity * sizeof(int32_t); }

private:
    std::size_t gap() const { return buffer_.capacity - static_cast<std::size_t>(size_); }
    /// Moves the gap so that it starts before entry `pos`, writing the shift into the entries
    /// that pass from behind the gap to its front, and taking it out of those that pass back.
    void moveGapTo(int pos)
    {
        int32_t* d = buffer_.data.get();
        const std::size_t g = gap();
        if (pos < gapStart_) {
            const auto n = static_cast<std::size_t>(gapStart_ - pos);
            std::memmove(d + pos + g, d + pos, n * sizeof(int32_t));
            if (tailShift_ != 0)
                for (std::size_t k = 0; k < n; ++k)
                    d[static_cast<std::size_t>(pos) + g + k] -= tailShift_;
        } else if (pos > gapStart_) {
            const auto n = static_cast<std::size_t>(pos - gapStart_);
            std::memmove(d + gapStart_, d + gapStart_ + g, n * sizeof(int32_t));
            if (tailShift_ != 0)
                for (std::size_t k = 0; k < n; ++k)
                    d[static_cast<std::size_t>(gapStart_) + k] += tailShift_;
        }
        gapStart_ = pos;
        if (gapStart_ == size_)
            tailShift_ = 0;
    }
    /// Puts the gap at the end: the buffer holds the entries in order.
    void closeGap()
    {
        if (!identity_)
            moveGapTo(size_);
    }
    /// Makes the table a real one with room for at least n entries, keeping its entries.
    void reserve(int n)
    {
        if (identity_) {
            const auto room = static_cast<std::size_t>(std::max(n, size_));
            IndexBuffer table = IndexBuffer::make(room + room / 64 + 64);
            for (int i = 0; i < size_; ++i)
                table.data[static_cast<std::size_t>(i)] = i;
            buffer_ = std::move(table);
            identity_ = false;
            gapStart_ = size_;
            tailShift_ = 0;
            return;
        }
        if (static_cast<std::size_t>(n) <= buffer_.capacity)
            return;
        closeGap();
        const auto room = static_cast<std::size_t>(n);
        IndexBuffer bigger = IndexBuffer::make(room + room / 64 + 64);
        if (size_ > 0)
            std::memcpy(bigger.data.get(), buffer_.data.get(), static_cast<std::size_t>(size_) * sizeof(int32_t));
        buffer_ = std::move(bigger);
    }
    /// Doubles the room, keeping the entries written so far; the gap must be at the end.
    void grow()
    {
        IndexBuffer bigger = IndexBuffer::make(std::max<std::size_t>(16, 2 * std::max<std::size_t>(buffer_.capacity, size_)));
        if (buffer_.data && size_ > 0)
            std::memcpy(bigger.data.get(), buffer_.data.get(), static_cast<std::size_t>(size_) * sizeof(int32_t));
        buffer_ = std::move(bigger);
    }

    bool identity_ = true;
    int size_ = 0;
    int gapStart_ = 0;
    /// Added to every entry behind the gap.
    int32_t tailShift_ = 0;
    IndexBuffer buffer_;
};

} // namespace norvia

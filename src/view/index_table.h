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
/// invariant: identity_ implies the buffer is empty and entry i == i for i < size_;
/// otherwise size_ <= buffer_.capacity.
class IndexTable {
public:
    void clear()
    {
        identity_ = true;
        size_ = 0;
        buffer_ = {};
    }
    /// Empties the table and hands over its buffer (empty for an identity table).
    IndexBuffer release()
    {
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
    }
    void push_back(int value)
    {
        if (identity_) {
            if (value == size_) {
                ++size_;
                return;
            }
            identity_ = false;
            grow();
            for (int i = 0; i < size_; ++i)
                buffer_.data[static_cast<std::size_t>(i)] = i;
        }
        if (static_cast<std::size_t>(size_) == buffer_.capacity)
            grow();
        buffer_.data[static_cast<std::size_t>(size_++)] = value;
    }
    /// Entries [pos, pos + oldCount) become values[0..count); every entry after them moves by
    /// `shift`. An identity table stays one when the new entries keep it the identity.
    void splice(int pos, int oldCount, const int32_t* values, int count, int shift)
    {
        const int tail = size_ - pos - oldCount;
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
        int32_t* d = buffer_.data.get();
        std::memmove(d + pos + count, d + pos + oldCount, static_cast<std::size_t>(tail) * sizeof(int32_t));
        if (count > 0)
            std::memcpy(d + pos, values, static_cast<std::size_t>(count) * sizeof(int32_t));
        if (shift != 0)
            for (int i = pos + count; i < newSize; ++i)
                d[i] += shift;
        size_ = newSize;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool isIdentity() const { return identity_; }
    int operator[](int i) const { return identity_ ? i : buffer_.data[static_cast<std::size_t>(i)]; }
    std::size_t memoryBytes() const { return buffer_.capacity * sizeof(int32_t); }

private:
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
            return;
        }
        if (static_cast<std::size_t>(n) <= buffer_.capacity)
            return;
        const auto room = static_cast<std::size_t>(n);
        IndexBuffer bigger = IndexBuffer::make(room + room / 64 + 64);
        if (size_ > 0)
            std::memcpy(bigger.data.get(), buffer_.data.get(), static_cast<std::size_t>(size_) * sizeof(int32_t));
        buffer_ = std::move(bigger);
    }
    /// Doubles the room, keeping the entries written so far.
    void grow()
    {
        IndexBuffer bigger = IndexBuffer::make(std::max<std::size_t>(16, 2 * std::max<std::size_t>(buffer_.capacity, size_)));
        if (buffer_.data && size_ > 0)
            std::memcpy(bigger.data.get(), buffer_.data.get(), static_cast<std::size_t>(size_) * sizeof(int32_t));
        buffer_ = std::move(bigger);
    }

    bool identity_ = true;
    int size_ = 0;
    IndexBuffer buffer_;
};

} // namespace norvia

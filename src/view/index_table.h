#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace norvia {

/// An uninitialised buffer of 32-bit indices, so that building a table writes its memory once.
struct IndexBuffer {
    std::unique_ptr<int32_t[]> data;
    std::size_t capacity = 0;

    static IndexBuffer make(std::size_t n) { return {std::make_unique_for_overwrite<int32_t[]>(n), n}; }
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
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool isIdentity() const { return identity_; }
    int operator[](int i) const { return identity_ ? i : buffer_.data[static_cast<std::size_t>(i)]; }
    std::size_t memoryBytes() const { return buffer_.capacity * sizeof(int32_t); }

private:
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

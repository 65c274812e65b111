#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "view/gap_array.h"

namespace norvia {

/// Makes room for at least n elements, with a little more when it has to grow, so that the
/// next rebuild after a small edit finds the room it needs.
template <typename Buffer>
void reserveWithRoom(Buffer& buffer, std::size_t n)
{
    if (buffer.capacity() < n)
        buffer.reserve(n + n / 64 + 64);
}

using IndexBuffer = RawBuffer<int32_t>;

/// A table of 32-bit indices that stays implicit while it is the identity (entry i == i):
/// text of one unit per character (ASCII in UTF-8, the BMP in UTF-16) then costs no memory.
/// The first entry that differs turns it into a real table, kept as a gap array: a change
/// moves the entries between the last change and this one, not every entry after it.
/// invariant: identity_ implies entries_ is empty and entry i == i for i < size_;
/// otherwise entries_ holds the size_ entries.
class IndexTable {
public:
    void clear()
    {
        identity_ = true;
        size_ = 0;
        entries_ = {};
    }
    /// Empties the table and hands over its buffer (empty for an identity table), entries in
    /// order.
    IndexBuffer release()
    {
        IndexBuffer buffer = entries_.release();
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
        entries_.assign(std::move(buffer), static_cast<std::size_t>(count));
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
            makeReal(size_ + 1);
        }
        entries_.push_back(value);
        ++size_;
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
            makeReal(newSize);
        }
        entries_.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(oldCount), values,
                         static_cast<std::size_t>(count), shift);
        size_ = newSize;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool isIdentity() const { return identity_; }
    int operator[](int i) const { return identity_ ? i : entries_[static_cast<std::size_t>(i)]; }
    std::size_t memoryBytes() const { return entries_.memoryBytes(); }

private:
    /// Writes out the identity's entries, with room for at least n.
    void makeReal(int n)
    {
        const auto room = static_cast<std::size_t>(std::max(n, size_));
        IndexBuffer table = IndexBuffer::make(room + room / 64 + 64);
        for (int i = 0; i < size_; ++i)
            table.data[static_cast<std::size_t>(i)] = i;
        entries_.assign(std::move(table), static_cast<std::size_t>(size_));
        identity_ = false;
    }

    bool identity_ = true;
    int size_ = 0;
    GapArray<int32_t> entries_;
};

} // namespace norvia

#pragma once

#include <cstdint>
#include <vector>

namespace norvia {

/// A table of 32-bit indices that stays implicit while it is the identity (entry i == i):
/// text of one unit per character (ASCII in UTF-8, the BMP in UTF-16) then costs no memory.
/// The first entry that differs turns it into a real table.
/// invariant: identity_ implies values_ is empty and entry i == i for i < size_.
class IndexTable {
public:
    void clear()
    {
        identity_ = true;
        size_ = 0;
        values_.clear();
        values_.shrink_to_fit();
    }
    /// The identity table of `count` entries.
    void setIdentity(int count)
    {
        clear();
        size_ = count;
    }
    /// Takes `values` as the table, or the identity when they are 0, 1, 2, ...
    void assign(std::vector<int32_t>&& values)
    {
        clear();
        values_ = std::move(values);
        identity_ = false;
        size_ = static_cast<int>(values_.size());
    }
    std::size_t memoryBytes() const { return values_.capacity() * sizeof(int32_t); }
    void reserve(std::size_t n)
    {
        if (!identity_)
            values_.reserve(n);
    }
    void push_back(int value)
    {
        if (identity_) {
            if (value == size_) {
                ++size_;
                return;
            }
            materialize();
        }
        values_.push_back(value);
        ++size_;
    }
    void set(int i, int value)
    {
        if (identity_ && value == i)
            return;
        materialize();
        values_[static_cast<std::size_t>(i)] = value;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool isIdentity() const { return identity_; }
    int operator[](int i) const { return identity_ ? i : values_[static_cast<std::size_t>(i)]; }

private:
    void materialize()
    {
        if (!identity_)
            return;
        identity_ = false;
        values_.resize(static_cast<std::size_t>(size_));
        for (int i = 0; i < size_; ++i)
            values_[static_cast<std::size_t>(i)] = i;
    }

    bool identity_ = true;
    int size_ = 0;
    std::vector<int32_t> values_;
};

} // namespace norvia

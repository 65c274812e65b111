#pragma once

// A string that keeps its spare room as a gap at the place of its last change: a change moves
// only the units between the previous change and this one, however long the string is, so
// that typing or replacing at one place costs the same in a string of any length.
//
// Readers that want many units in one block ask for the tail from a position on
// (readableFrom) or for the whole string (data); either may move the gap out of their way,
// which is what makes an earlier pointer into the string stale. Small reads (operator[],
// peek, substr) never move anything. A string is built as a plain std::basic_string (see
// Building) and then changed with replace.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "document/huge_pages.h"

namespace norvia {

template <typename Char>
class GapString {
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;
    using value_type = Char;
    static constexpr std::size_t npos = String::npos;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return buffer_.capacity(); }

    /// Unit i (i < size()).
    Char operator[](std::size_t i) const { return buffer_[physical(i)]; }
    Char& operator[](std::size_t i) { return buffer_[physical(i)]; }

    /// A copy of the units [offset, offset + length), clamped to the string.
    String substr(std::size_t offset, std::size_t length) const
    {
        String out;
        offset = std::min(offset, size_);
        length = std::min(length, size_ - offset);
        out.reserve(length);
        if (offset < gapStart_)
            out.append(buffer_, offset, std::min(length, gapStart_ - offset));
        if (offset + length > gapStart_) {
            const std::size_t from = std::max(offset, gapStart_);
            out.append(buffer_, from + gap(), offset + length - from);
        }
        return out;
    }
    /// The units [offset, offset + length), clamped, without moving anything: in place, or
    /// copied into `scratch` when the range holds the gap. Good until the string changes or
    /// the gap moves.
    View peek(std::size_t offset, std::size_t length, String& scratch) const
    {
        offset = std::min(offset, size_);
        length = std::min(length, size_ - offset);
        if (offset + length <= gapStart_)
            return View(buffer_).substr(offset, length);
        if (offset >= gapStart_)
            return View(buffer_).substr(offset + gap(), length);
        scratch = substr(offset, length);
        return scratch;
    }
    /// Whether the units at `offset` are `units` (false when they run past the end).
    bool equals(std::size_t offset, View units) const
    {
        if (offset > size_ || units.size() > size_ - offset)
            return false;
        String scratch;
        return peek(offset, units.size(), scratch) == units;
    }
    /// The first `unit` at or after `from`, or npos.
    std::size_t find(Char unit, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < size_; ++i)
            if ((*this)[i] == unit)
                return i;
        return npos;
    }

    /// A pointer p with p[i] == (*this)[i] for every i in [from, size()), after moving the
    /// gap out of that range by the shorter way when it lies inside. Good until the string
    /// changes or the gap moves again.
    const Char* readableFrom(std::size_t from) const
    {
        if (from < gapStart_ && gapStart_ < size_) {
            if (size_ - gapStart_ < gapStart_ - from)
                moveGapTo(size_);
            else
                moveGapTo(from);
        }
        return gapStart_ >= size_ ? buffer_.data() : buffer_.data() + gap();
    }
    /// The whole string in one block (the gap moved to the end). Good until the string
    /// changes or the gap moves again.
    const Char* data() const
    {
        moveGapTo(size_);
        return buffer_.data();
    }
    View whole() const { return View(data(), size_); }
    const Char* begin() const { return data(); }
    const Char* end() const { return data() + size_; }
    friend bool operator==(const GapString& text, View units) { return text.size() == units.size() && text.equals(0, units); }

    /// Units [offset, offset + oldLength) become `units`; the range must lie inside the
    /// string. The gap is left right after the new units (a change of the same length writes
    /// in place and moves nothing). Throws std::bad_alloc, leaving the string unchanged, when
    /// the room to grow cannot be had.
    void replace(std::size_t offset, std::size_t oldLength, View units)
    {
        const std::less<const Char*> before;
        if (!units.empty() && !before(units.data(), buffer_.data()) &&
            before(units.data(), buffer_.data() + buffer_.size())) {
            // Units of the string itself move with the gap: they are taken from a copy.
            const String own(units);
            replace(offset, oldLength, own);
            return;
        }
        if (units.size() == oldLength) {
            for (std::size_t k = 0; k < oldLength; ++k)
                (*this)[offset + k] = units[k];
            return;
        }
        const std::size_t newSize = size_ - oldLength + units.size();
        if (newSize > buffer_.size())
            grow(newSize);
        // The old units join the gap, the new ones fill it from its start.
        moveGapTo(offset + oldLength);
        if (!units.empty())
            std::memcpy(buffer_.data() + offset, units.data(), units.size() * sizeof(Char));
        gapStart_ = offset + units.size();
        size_ = newSize;
    }
    /// Exchanges the whole string with `other`. Room that `other` keeps beyond its size
    /// serves as the gap of the first changes.
    void swap(String& other)
    {
        dropGap();
        buffer_.swap(other);
        size_ = buffer_.size();
        gapStart_ = size_;
    }

    // ---- whole contents ----
    void assign(View units)
    {
        String copy(units);
        swap(copy);
    }
    GapString& operator=(View units)
    {
        assign(units);
        return *this;
    }
    void clear()
    {
        buffer_.clear();
        size_ = gapStart_ = 0;
    }
    void shrink_to_fit()
    {
        dropGap();
        buffer_.shrink_to_fit();
    }

    /// A string built as a plain std::basic_string: `text` takes over the memory of `target`
    /// and becomes `target` when the building ends, so that building pays nothing per unit.
    struct Building {
        explicit Building(GapString& target) : target(target) { target.swap(text); }
        ~Building() { target.swap(text); }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
        /// Room for `size` units and for the first changes after them.
        void reserve(std::size_t size)
        {
            text.reserve(size + spareRoomFor(size));
            adviseHugePages(text.data(), text.capacity() * sizeof(Char));
        }
        GapString& target;
        String text;
    };

    /// The room a string of `size` units is given to grow into when it runs out of it.
    static std::size_t spareRoomFor(std::size_t size) { return std::max<std::size_t>(size / 64, 64 * 1024); }

private:
    std::size_t gap() const { return buffer_.size() - size_; }
    std::size_t physical(std::size_t i) const { return i < gapStart_ ? i : i + gap(); }
    /// Moves the gap so that it starts before unit `pos`.
    void moveGapTo(std::size_t pos) const
    {
        Char* d = buffer_.data();
        const std::size_t g = gap();
        if (pos < gapStart_)
            std::memmove(d + pos + g, d + pos, (gapStart_ - pos) * sizeof(Char));
        else if (pos > gapStart_)
            std::memmove(d + gapStart_, d + gapStart_ + g, (pos - gapStart_) * sizeof(Char));
        gapStart_ = pos;
    }
    /// Leaves the units in order at the start of the buffer and the buffer no longer than
    /// they are (its memory stays).
    void dropGap()
    {
        moveGapTo(size_);
        buffer_.resize(size_);
    }
    /// Makes room for newSize units and a little more, so that typing on does not move the
    /// string again for a while: in the memory the string already has when it is enough, else
    /// in a new buffer (growing the buffer in place would double it). Only the room taken
    /// into the gap is touched.
    void grow(std::size_t newSize)
    {
        dropGap();
        const std::size_t room = newSize + spareRoomFor(newSize);
        if (newSize > buffer_.capacity()) {
            String grown;
            grown.reserve(room);
            grown.assign(buffer_);
            buffer_.swap(grown);
        }
        buffer_.resize(std::min(room, buffer_.capacity()));
    }

    /// The string with the gap [gapStart_, gapStart_ + gap()) in it; the gap only moves the
    /// units, which is why readers that move it are const.
    mutable String buffer_;
    std::size_t size_ = 0;
    mutable std::size_t gapStart_ = 0;
};

/// The units of a view's UTF-8 grid.
using Utf8Units = GapString<char>;

} // namespace norvia

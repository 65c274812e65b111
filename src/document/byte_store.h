#pragma once

// The bytes of a document, with the spare room kept as a gap at the place of the last change:
// a change moves only the bytes between the previous change and this one, however long the
// stream is, so that typing or replacing at one place costs the same in a stream of any size.
//
// Readers that want many bytes in one block ask for the tail from a position on
// (readableFrom) or for the whole stream; either may move the gap out of their way, which is
// what makes an earlier pointer into the store stale. Small reads (at, peek, copy) never move
// anything.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvia {

class ByteStore {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    /// Byte i (i < size()).
    uint8_t at(std::size_t i) const { return static_cast<uint8_t>(buffer_[i < gapStart_ ? i : i + gap()]); }
    /// A copy of the bytes [offset, offset + length), clamped to the stream.
    std::string copy(std::size_t offset, std::size_t length) const;
    /// The bytes [offset, offset + length), clamped, without moving anything: in place, or
    /// copied into `scratch` when the range holds the gap. Good until the bytes change or
    /// the gap moves.
    std::string_view peek(std::size_t offset, std::size_t length, std::string& scratch) const;
    /// Whether the bytes at `offset` are `data` (false when they run past the end).
    bool equals(std::size_t offset, std::string_view data) const;

    /// A pointer p with p[i] == at(i) for every i in [from, size()), after moving the gap out
    /// of that range by the shorter way when it lies inside. Good until the bytes change or
    /// the gap moves again.
    const uint8_t* readableFrom(std::size_t from) const;
    /// The whole stream in one block (the gap moved to the end). Good until the bytes change
    /// or the gap moves again.
    std::string_view whole() const;

    /// Bytes [offset, offset + oldLength) become `data`; the range must lie inside the
    /// stream. The gap is left right after the new bytes (a change of the same length writes
    /// in place and moves nothing). Throws std::bad_alloc, leaving the bytes unchanged, when
    /// the room to grow cannot be had.
    void replace(std::size_t offset, std::size_t oldLength, std::string_view data);
    /// Exchanges the whole stream with `other`. Room that `other` keeps beyond its size serves
    /// as the gap of the first changes.
    void swap(std::string& other);

    /// The room a stream of `size` bytes is given to grow into when it runs out of it.
    static std::size_t spareRoomFor(std::size_t size) { return std::max<std::size_t>(size / 64, 64 * 1024); }

private:
    std::size_t gap() const { return buffer_.size() - size_; }
    /// Moves the gap so that it starts before byte `pos`.
    void moveGapTo(std::size_t pos) const;

    /// The stream with the gap [gapStart_, gapStart_ + gap()) in it; the gap only moves the
    /// bytes, which is why readers that move it are const.
    mutable std::string buffer_;
    std::size_t size_ = 0;
    mutable std::size_t gapStart_ = 0;
};

} // namespace norvia

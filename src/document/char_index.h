#pragma once

// The character index of a byte stream: where each character starts, which character holds
// a given byte and, for Source Code, the quote state of each character. Built in one forward
// pass by the cutting rules of the read format.
//
// Two representations, chosen per rebuild:
// - uniform: every character has the same width w (1, 2 or 4 bytes) except a shorter last
//   one; positions follow by arithmetic and no table is kept. UTF-32 is always uniform; a
//   single-byte code page, UTF-8 or Source Code text of plain ASCII (without quotes, for
//   Source Code) and UTF-16 without surrogate pairs are uniform too.
// - tables: the start of every character (4 bytes per character) and, per block of 64 bytes,
//   the character holding the block's first byte; finding the character of a byte is a table
//   lookup and a binary search over at most 64 starts.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "document/large_array.h"

namespace norvia {

namespace codepage { class CodePage; }

class CharIndex {
public:
    CharIndex() = default;
    CharIndex(const CharIndex&) = delete;
    CharIndex& operator=(const CharIndex&) = delete;

    /// Cuts `size` bytes at `p` by the effective read format. `codePage` is used by Codepage
    /// only (nullptr: one byte per character).
    void rebuild(const uint8_t* p, std::size_t size, int effectiveFormat, const codepage::CodePage* codePage);

    /// An empty index with characters of `width` bytes (the empty stream of any format).
    void clear(int width = 1);

    /// Keeps the uniform width of UTF-32 in step with a stream whose length changed without
    /// a rebuild (UTF-32 needs no tables, so its positions follow the byte length at once).
    void setUniformByteCount(std::size_t size);
    bool isUniform() const { return width_ > 0; }
    int uniformWidth() const { return width_; }

    /// Number of characters.
    int count() const { return count_; }
    /// Number of bytes the index covers.
    int byteCount() const { return byteCount_; }

    /// Offset and length of character i (0 <= i < count()).
    void span(int i, int& offset, int& length) const;
    /// Character that holds byte b (0 <= b < byteCount()).
    int charOfByte(int b) const;
    /// Calls fn(offset, length, quoteState) for every character in order: the fast way to walk
    /// the whole stream.
    template <typename Fn>
    void forEachChar(Fn fn) const
    {
        if (width_ > 0) {
            int offset = 0;
            for (int i = 0; i < count_; ++i, offset += width_)
                fn(offset, std::min(width_, byteCount_ - offset), uint8_t{0});
            return;
        }
        const int32_t* starts = starts_.data();
        const uint8_t* quotes = quotes_.empty() ? nullptr : quotes_.data();
        for (int i = 0; i < count_; ++i) {
            const int next = i + 1 < count_ ? starts[i + 1] : byteCount_;
            fn(starts[i], next - starts[i], quotes ? quotes[i] : uint8_t{0});
        }
    }

    /// Quote state of character i: 0 outside a literal, else its quote byte; always 0 when
    /// the index was not built for Source Code.
    uint8_t quoteState(int i) const { return quotes_.empty() ? 0 : quotes_[static_cast<std::size_t>(i)]; }

private:
    static constexpr int kBlockShift = 6;
    static constexpr int kBlockSize = 1 << kBlockShift;

    void setUniform(std::size_t size, int width);
    void allocateTables(std::size_t size, bool withQuotes);
    template <typename Cutter>
    void cut(const uint8_t* p, std::size_t size, Cutter cutter);
    void cutSourceCode(const uint8_t* p, std::size_t size);

    // Uniform: width_ > 0 and the tables are empty. Tables: width_ == 0;
    // invariant: starts_[0..count_) strictly increasing from 0; blockChar_[k] is the character
    // holding byte k * kBlockSize; quotes_ has count_ meaningful entries for Source Code.
    int width_ = 1;
    int count_ = 0;
    int byteCount_ = 0;
    LargeArray<int32_t> starts_;
    LargeArray<int32_t> blockChar_;
    LargeArray<uint8_t> quotes_;
};

} // namespace norvia

#pragma once

// The character index of a byte stream: where each character starts, which character each
// byte belongs to and, for Source Code, the quote state of each character. Built in one
// forward pass by the cutting rules of the read format; UTF-32 needs no tables.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace norvia {

namespace codepage { class CodePage; }

class CharIndex {
public:
    CharIndex() = default;
    CharIndex(const CharIndex&) = delete;
    CharIndex& operator=(const CharIndex&) = delete;

    /// Cuts `size` bytes at `p` by the effective read format. For UTF-32 the tables are
    /// emptied. `codePage` is used by Codepage only (nullptr: one byte per character).
    void rebuild(const uint8_t* p, std::size_t size, int effectiveFormat, const codepage::CodePage* codePage);

    /// Empties every table.
    void clear();

    /// Number of characters in the tables (0 for UTF-32).
    int count() const { return count_; }
    /// Number of bytes the tables cover.
    int byteCount() const { return byteCount_; }

    /// Byte offset of character i (0 <= i < count()).
    int start(int i) const { return starts_[static_cast<std::size_t>(i)]; }
    /// Character that holds byte b (0 <= b < byteCount()).
    int charOfByte(int b) const { return byteToChar_[static_cast<std::size_t>(b)]; }
    /// Quote state of character i: 0 outside a literal, else its quote byte. Always 0 when
    /// the tables were not built for Source Code.
    uint8_t quoteState(int i) const { return quotes_ ? quotes_[static_cast<std::size_t>(i)] : 0; }
    bool hasQuoteStates() const { return quotes_ != nullptr; }

private:
    template <typename Cutter>
    void cut(const uint8_t* p, std::size_t size, Cutter cutter);
    void cutSourceCode(const uint8_t* p, std::size_t size);
    void cutSingleByte(std::size_t size);
    void allocate(std::size_t size, bool withQuotes);
    void appendChar(int offset, int length);

    // invariant: starts_[0..count_) strictly increasing, starts_[0] == 0 when count_ > 0;
    // byteToChar_[b] == i for every byte b of character i. Arrays hold room for byteCount_
    // entries; only the first count_ of starts_ and quotes_ are meaningful.
    std::unique_ptr<int32_t[]> starts_;
    std::unique_ptr<int32_t[]> byteToChar_;
    std::unique_ptr<uint8_t[]> quotes_;
    int count_ = 0;
    int byteCount_ = 0;
};

} // namespace norvia

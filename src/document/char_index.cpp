#include "document/char_index.h"

#include <algorithm>
#include <cstring>

#include "document/codepage/codepage.h"
#include "document/read_formats.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

/// True when no byte of p[0..size) has its top bit set.
bool isAscii(const uint8_t* p, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

/// True when a Source Code stream is plain ASCII without quote bytes: no literal opens, so
/// every character is one byte with quote state 0.
bool isPlainSource(const uint8_t* p, std::size_t size)
{
    if (!isAscii(p, size))
        return false;
    return std::memchr(p, '"', size) == nullptr && std::memchr(p, '\'', size) == nullptr;
}

/// True when a UTF-16 stream holds no high surrogate unit, so no character is 4 bytes long.
bool hasNoHighSurrogate(const uint8_t* p, std::size_t size, bool bigEndian)
{
    const std::size_t high = bigEndian ? 0 : 1;
    for (std::size_t i = high; i + 1 < size; i += 2)
        if ((p[i] & 0xFC) == 0xD8)
            return false;
    return true;
}

bool hasLeadByte(const uint8_t* p, std::size_t size, const codepage::CodePage* codePage)
{
    if (!codePage || !codePage->hasLeadBytes())
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (codePage->isLeadByte(p[i]))
            return true;
    return false;
}

} // namespace

void CharIndex::clear(int width)
{
    starts_.reset();
    blockChar_.reset();
    quotes_.reset();
    width_ = width;
    count_ = 0;
    byteCount_ = 0;
}

void CharIndex::setUniform(std::size_t size, int width)
{
    clear(width);
    setUniformByteCount(size);
}

void CharIndex::setUniformByteCount(std::size_t size)
{
    if (width_ <= 0)
        return;
    byteCount_ = static_cast<int>(size);
    count_ = static_cast<int>((size + static_cast<std::size_t>(width_) - 1) / static_cast<std::size_t>(width_));
}

void CharIndex::allocateTables(std::size_t size, bool withQuotes)
{
    // Room for the worst case, one character per byte; pages beyond the real count are
    // never written and so never take memory. Tables of a previous build are reused.
    starts_.reserveAtLeast(size);
    blockChar_.reserveAtLeast((size + kBlockSize - 1) / kBlockSize);
    if (withQuotes)
        quotes_.reserveAtLeast(size);
    else
        quotes_.reset();
    width_ = 0;
    count_ = 0;
    byteCount_ = static_cast<int>(size);
}

/// Appends the characters that `cutter` finds in p[0..size) to the tables. Kept in local
/// variables so that the loop does not reload the counters through `this` after every store.
template <typename Cutter>
void CharIndex::cut(const uint8_t* p, std::size_t size, Cutter cutter)
{
    int32_t* starts = starts_.data();
    int32_t* blocks = blockChar_.data();
    int32_t count = 0;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t length = static_cast<std::size_t>(cutter(p + pos, size - pos));
        // Every block whose first byte lies in this character points at it.
        for (std::size_t block = (pos + kBlockSize - 1) >> kBlockShift; (block << kBlockShift) < pos + length; ++block)
            blocks[block] = count;
        starts[count++] = static_cast<int32_t>(pos);
        pos += length;
    }
    count_ = count;
}

void CharIndex::cutSourceCode(const uint8_t* p, std::size_t size)
{
    uint8_t* quotes = quotes_.data();
    uint8_t quote = 0;
    int32_t index = 0;
    cut(p, size, [&](const uint8_t* q, std::size_t remaining) {
        return cutCharacter(ID_FORMAT_READ_SOURCECODE, nullptr, q, remaining, quote, quotes[index++]);
    });
}

void CharIndex::rebuild(const uint8_t* p, std::size_t size, int format, const codepage::CodePage* codePage)
{
    switch (format) {
    case ID_FORMAT_READ_UTF32:
    case ID_FORMAT_READ_UTF32BE:
        setUniform(size, 4);
        return;
    case ID_FORMAT_READ_CODEPAGE:
        if (!hasLeadByte(p, size, codePage)) {
            setUniform(size, 1);
            return;
        }
        allocateTables(size, false);
        cut(p, size, [codePage](const uint8_t* q, std::size_t remaining) { return codePage->charLength(q, remaining); });
        return;
    case ID_FORMAT_READ_UTF8:
        if (isAscii(p, size)) {
            setUniform(size, 1);
            return;
        }
        allocateTables(size, false);
        cut(p, size, [](const uint8_t* q, std::size_t remaining) { return utf8CharLength(q, remaining); });
        return;
    case ID_FORMAT_READ_UTF16:
    case ID_FORMAT_READ_UTF16BE: {
        const bool be = format == ID_FORMAT_READ_UTF16BE;
        if (size == 0 || hasNoHighSurrogate(p, size, be)) {
            setUniform(size, 2);
            return;
        }
        allocateTables(size, false);
        cut(p, size, [be](const uint8_t* q, std::size_t remaining) { return utf16CharLength(q, remaining, be); });
        return;
    }
    case ID_FORMAT_READ_SOURCECODE:
        if (isPlainSource(p, size)) {
            setUniform(size, 1);
            return;
        }
        allocateTables(size, true);
        cutSourceCode(p, size);
        return;
    default:
        // Not a format that cuts: one byte per character keeps every invariant.
        setUniform(size, 1);
        return;
    }
}

void CharIndex::span(int i, int& offset, int& length) const
{
    if (width_ > 0) {
        offset = i * width_;
        length = std::min(byteCount_ - offset, width_);
        return;
    }
    offset = starts_[static_cast<std::size_t>(i)];
    const int next = i + 1 < count_ ? starts_[static_cast<std::size_t>(i) + 1] : byteCount_;
    length = next - offset;
}

int CharIndex::charOfByte(int b) const
{
    if (width_ > 0)
        return b / width_;
    // Every character has at least one byte, so the one holding b lies at most (b mod 64)
    // characters after the one holding the block's first byte.
    const int first = blockChar_[static_cast<std::size_t>(b) >> kBlockShift];
    const int last = std::min(count_ - 1, first + (b & (kBlockSize - 1)));
    const int32_t* begin = starts_.data() + first;
    const int32_t* end = starts_.data() + last + 1;
    return static_cast<int>(std::upper_bound(begin, end, b) - starts_.data()) - 1;
}

} // namespace norvia

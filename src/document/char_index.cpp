#include "document/char_index.h"

#include <numeric>

#include "document/codepage/codepage.h"
#include "document/read_formats.h"
#include "framework/command_ids.h"

namespace norvia {

void CharIndex::clear()
{
    starts_.reset();
    byteToChar_.reset();
    quotes_.reset();
    count_ = 0;
    byteCount_ = 0;
}

void CharIndex::allocate(std::size_t size, bool withQuotes)
{
    clear();
    if (size == 0)
        return;
    // Left uninitialised on purpose: every entry below count_ (starts, quotes) and below
    // byteCount_ (byteToChar) is written before it is read, and untouched capacity costs no
    // memory until it is written.
    starts_.reset(new int32_t[size]);
    byteToChar_.reset(new int32_t[size]);
    if (withQuotes)
        quotes_.reset(new uint8_t[size]);
    byteCount_ = static_cast<int>(size);
}

inline void CharIndex::appendChar(int offset, int length)
{
    const int32_t index = count_++;
    starts_[static_cast<std::size_t>(index)] = offset;
    int32_t* owner = byteToChar_.get() + offset;
    for (int k = 0; k < length; ++k)
        owner[k] = index;
}

template <typename Cutter>
void CharIndex::cut(const uint8_t* p, std::size_t size, Cutter cutter)
{
    std::size_t pos = 0;
    while (pos < size) {
        const int length = cutter(p + pos, size - pos);
        appendChar(static_cast<int>(pos), length);
        pos += static_cast<std::size_t>(length);
    }
}

void CharIndex::cutSingleByte(std::size_t size)
{
    std::iota(starts_.get(), starts_.get() + size, 0);
    std::iota(byteToChar_.get(), byteToChar_.get() + size, 0);
    count_ = static_cast<int>(size);
}

void CharIndex::cutSourceCode(const uint8_t* p, std::size_t size)
{
    uint8_t quote = 0;
    std::size_t pos = 0;
    while (pos < size) {
        const uint8_t b = p[pos];
        int length = 1;
        uint8_t state = 0;
        if (quote == 0) {
            if (b == '"' || b == '\'')
                quote = b;
            else
                length = utf8CharLength(p + pos, size - pos);
        } else if (b == quote) {
            quote = 0;
        } else {
            state = quote;
            if (b == '\\')
                length = escapeLength(p + pos, size - pos);
        }
        quotes_[static_cast<std::size_t>(count_)] = state;
        appendChar(static_cast<int>(pos), length);
        pos += static_cast<std::size_t>(length);
    }
}

void CharIndex::rebuild(const uint8_t* p, std::size_t size, int format, const codepage::CodePage* codePage)
{
    if (format == ID_FORMAT_READ_UTF32 || format == ID_FORMAT_READ_UTF32BE) {
        clear();
        return;
    }
    allocate(size, format == ID_FORMAT_READ_SOURCECODE);
    if (size == 0)
        return;

    switch (format) {
    case ID_FORMAT_READ_CODEPAGE: {
        bool hasLeadBytes = false;
        if (codePage)
            for (int b = 0; b < 256 && !hasLeadBytes; ++b)
                hasLeadBytes = codePage->isLeadByte(static_cast<uint8_t>(b));
        if (!hasLeadBytes) {
            cutSingleByte(size);
        } else {
            cut(p, size, [codePage](const uint8_t* q, std::size_t remaining) {
                return codePage->charLength(q, remaining);
            });
        }
        break;
    }
    case ID_FORMAT_READ_UTF8: {
        std::size_t pos = 0;
        while (pos < size) {
            // Runs of ASCII are the common case: one character per byte.
            while (pos < size && p[pos] < 0x80) {
                const int32_t index = count_++;
                starts_[static_cast<std::size_t>(index)] = static_cast<int32_t>(pos);
                byteToChar_[pos] = index;
                ++pos;
            }
            if (pos < size) {
                const int length = utf8CharLength(p + pos, size - pos);
                appendChar(static_cast<int>(pos), length);
                pos += static_cast<std::size_t>(length);
            }
        }
        break;
    }
    case ID_FORMAT_READ_UTF16:
    case ID_FORMAT_READ_UTF16BE: {
        const bool be = format == ID_FORMAT_READ_UTF16BE;
        cut(p, size, [be](const uint8_t* q, std::size_t remaining) { return utf16CharLength(q, remaining, be); });
        break;
    }
    case ID_FORMAT_READ_SOURCECODE:
        cutSourceCode(p, size);
        break;
    default:
        // Not a format that cuts: one byte per character keeps every invariant.
        cutSingleByte(size);
        break;
    }
}

} // namespace norvia

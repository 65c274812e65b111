// The unit tables straight from the bytes of the Unicode read formats. Their characters are
// cut by the same rules as the document's (read_formats.h), so a table is built in one pass
// over the bytes instead of one lookup and one decoding per character; the result equals
// the general way, which remains for the other read formats.

#include "view/view_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/edit_format.h"
#include "view/layout_progress.h"

namespace norvia {

namespace {

const uint8_t* bytesOf(const CNorviaDoc& doc) { return reinterpret_cast<const uint8_t*>(doc.bytes().data()); }

bool isUtf16Read(int f) { return f == ID_FORMAT_READ_UTF16 || f == ID_FORMAT_READ_UTF16BE; }
bool isUtf32Read(int f) { return f == ID_FORMAT_READ_UTF32 || f == ID_FORMAT_READ_UTF32BE; }

} // namespace

template <typename UnitsOf>
bool ViewLayout::buildMap(int chars, int units, UnitsOf unitsOf)
{
    if (chars == units) {
        unitMap.setIdentity(chars);
        return true;
    }
    unitMap.clear();
    int u = 0;
    bool fits = true;
    const bool finished = progress_->inSlices(chars, [&](int first, int end) {
        for (int c = first; c < end && fits; ++c) {
            const int n = unitsOf(c, u);
            fits = n >= 1 && n <= units - u;
            if (fits)
                unitMap.append(n);
            u += n;
        }
    });
    if (finished && fits && u == units)
        return true;
    unitMap.clear();
    return false;
}

// UTF-8 edit format over a UTF-8 document: the bytes are the units.
bool ViewLayout::buildUtf8FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    if (doc.effectiveReadFormat() != ID_FORMAT_READ_UTF8)
        return false;
    const uint8_t* p = bytesOf(doc);
    const int size = doc.byteLength();
    const int n = doc.charCount();
    int longest = 1;
    const bool fits = buildMap(n, size, [&](int, int u) {
        if (u >= size)
            return 0;
        const int length = utf8CharLength(p + u, static_cast<std::size_t>(size - u));
        longest = std::max(longest, length);
        ++utf8Lengths_[static_cast<std::size_t>(length)];
        return length;
    });
    if (!fits) {
        utf8Lengths_ = {};
        return false;
    }
    if (n == size)
        utf8Lengths_[1] = n;
    {
        ByteStore::Building building(utf8Bytes);
        building.reserve(doc.bytes().size());
        building.text.assign(doc.bytes());
    }
    maxUtf8Length = n == size ? 1 : longest;
    return true;
}

// Text, Text with Markup and UTF-16 over a UTF-16 document: the words are the units (a lone
// surrogate stays itself, a last odd byte is one unit of its own); or over a UTF-8 document,
// decoded sequence by sequence.
bool ViewLayout::buildUtf16FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    const int format = doc.effectiveReadFormat();
    const uint8_t* p = bytesOf(doc);
    const int size = doc.byteLength();
    const int n = doc.charCount();
    Utf16Text::Building building(utf16Text);
    std::u16string& text = building.text;
    if (isUtf16Read(format)) {
        const bool be = format == ID_FORMAT_READ_UTF16BE;
        const int words = size / 2 + size % 2;
        building.reserve(static_cast<std::size_t>(words));
        text.resize(static_cast<std::size_t>(words));
        progress_->inSlices(size / 2, [&](int first, int end) {
            for (int w = first; w < end; ++w) {
                const uint8_t* q = p + 2 * w;
                text[static_cast<std::size_t>(w)] = static_cast<char16_t>(be ? q[0] << 8 | q[1] : q[1] << 8 | q[0]);
            }
        });
        if (size % 2)
            text[static_cast<std::size_t>(words) - 1] = static_cast<char16_t>(be ? p[size - 1] << 8 : p[size - 1]);
        const bool fits = buildMap(n, words, [&](int, int u) {
            const bool pair = u + 1 < words && isHighSurrogate(text[static_cast<std::size_t>(u)]) && isLowSurrogate(text[static_cast<std::size_t>(u) + 1]) && 2 * u + 4 <= size;
            return pair ? 2 : 1;
        });
        if (!fits)
            text.clear();
        return fits;
    }
    if (format == ID_FORMAT_READ_CODEPAGE && doc.charactersAreBytes()) {
        // Every character is one byte, whose value gives its unit (a code page of single
        // bytes reads into the Basic Multilingual Plane).
        const std::array<uint32_t, 256> codePoints = doc.codePointsOfBytes();
        if (std::all_of(codePoints.begin(), codePoints.end(), [](uint32_t c) { return c <= 0xFFFF; })) {
            building.reserve(static_cast<std::size_t>(n));
            text.resize(static_cast<std::size_t>(n));
            const bool finished = progress_->inSlices(n, [&](int first, int end) {
                for (int i = first; i < end; ++i)
                    text[static_cast<std::size_t>(i)] = static_cast<char16_t>(codePoints[p[i]]);
            });
            if (!finished) {
                text.clear();
                return false;
            }
            unitMap.setIdentity(n);
            return true;
        }
    }
    if (format != ID_FORMAT_READ_UTF8)
        return false;
    // One decoding pass for the text; the character lengths come from the same cut.
    // A character of four bytes or more may take two units: reserved memory that is never
    // written costs nothing.
    building.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(size) / 4);
    int chars = 0;
    progress_->beginPass(size);
    for (int offset = 0; offset < size && progress_->goOn(offset); ++chars) {
        if (p[offset] < 0x80) {
            text.push_back(static_cast<char16_t>(p[offset]));
            ++offset;
            continue;
        }
        const int length = utf8CharLength(p + offset, static_cast<std::size_t>(size - offset));
        const uint32_t c = decodeUtf8(p + offset, static_cast<std::size_t>(length));
        if (isHighSurrogate(c)) {
            // Surrogates written as UTF-8 are characters of one unit each; a high one before a
            // low one would look like a pair to the maps built below, so the general way lays
            // out such text.
            text.clear();
            return false;
        }
        if (c <= 0xFFFF) {
            text.push_back(static_cast<char16_t>(c));
        } else if (c > 0x10FFFF) {
            text.push_back(u'\uFFFD');
        } else {
            text.push_back(static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        }
        offset += length;
    }
    if (chars != n) {
        text.clear();
        return false;
    }
    const int units = static_cast<int>(text.size());
    const bool fits = buildMap(n, units, [&](int, int u) {
        return u + 1 < units && isHighSurrogate(text[static_cast<std::size_t>(u)]) && isLowSurrogate(text[static_cast<std::size_t>(u) + 1])
                   ? 2
                   : 1;
    });
    if (!fits)
        text.clear();
    return fits;
}

// UTF-32 edit format over a UTF-32 document: every four bytes are one value (a shorter last
// character holds what is there).
bool ViewLayout::buildUtf32FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    const int format = doc.effectiveReadFormat();
    if (!isUtf32Read(format))
        return false;
    const uint8_t* p = bytesOf(doc);
    const int size = doc.byteLength();
    const int n = doc.charCount();
    Utf32Chars::Building building(utf32Chars);
    std::u32string& chars = building.text;
    building.reserve(static_cast<std::size_t>(n));
    chars.resize(static_cast<std::size_t>(n));
    progress_->inSlices(n, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const int offset = 4 * i;
            chars[static_cast<std::size_t>(i)] = static_cast<char32_t>(
                decodeChar(format, p + offset, static_cast<std::size_t>(std::min(4, size - offset)), 0, nullptr));
        }
    });
    return true;
}

} // namespace norvia

// The unit tables straight from the bytes of the Unicode read formats. Their characters are
// cut by the same rules as the document's (read_formats.h), so a table is built in one pass
// over the bytes instead of one lookup and one decoding per character; the result equals
// the general way, which remains for the other read formats.

#include "view/view_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/edit_format.h"
#include "view/layout_progress.h"
#include "view/utf16_from_utf8.h"

namespace norvia {

namespace {

const uint8_t* bytesOf(const CNorviaDoc& doc) { return reinterpret_cast<const uint8_t*>(doc.bytes().data()); }

} // namespace

bool ViewLayout::fitsTheCut(int chars, int units)
{
    if (unitMap.chars() == chars && unitMap.units() == units && !progress_->cancelled())
        return true;
    unitMap.clear();
    return false;
}

// UTF-8 edit format over a UTF-8 document: the bytes are the units, and the document's
// character starts are theirs.
bool ViewLayout::buildUtf8FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    if (doc.effectiveReadFormat() != ReadFormat::Utf8)
        return false;
    const int size = doc.byteLength();
    unitMap.clear();
    // The length of each character is the distance from its start to the next one.
    int64_t at = 0;
    int64_t lastStart = 0;
    progress_->beginPass(size);
    doc.forEachCharStartWord([&](uint64_t starts, int count) {
        progress_->goOn(at);
        unitMap.appendStarts(starts, count);
        for (uint64_t bits = starts; bits != 0; bits &= bits - 1) {
            const int64_t start = at + std::countr_zero(bits);
            if (start > 0)
                ++utf8Lengths_[static_cast<std::size_t>(std::min<int64_t>(start - lastStart, 6))];
            lastStart = start;
        }
        at += count;
    });
    if (size > 0)
        ++utf8Lengths_[static_cast<std::size_t>(std::min<int64_t>(size - lastStart, 6))];
    if (!fitsTheCut(doc.charCount(), size)) {
        utf8Lengths_ = {};
        return false;
    }
    {
        ByteStore::Building building(utf8Bytes);
        building.reserve(doc.bytes().size());
        building.text.assign(doc.bytes());
    }
    recountMaxUtf8Length();
    return true;
}

// Text, Text with Markup and UTF-16 over a UTF-16 document: the words are the units (a lone
// surrogate stays itself, a last odd byte is one unit of its own); or over a UTF-8 document,
// decoded sequence by sequence.
bool ViewLayout::buildUtf16FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    const ReadFormat format = doc.effectiveReadFormat();
    const uint8_t* p = bytesOf(doc);
    const int size = doc.byteLength();
    const int n = doc.charCount();
    Utf16Text::Building building(utf16Text);
    std::u16string& text = building.text;
    if (isUtf16(format)) {
        const bool be = format == ReadFormat::Utf16BE;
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
        if (n == words) {
            unitMap.setIdentity(n);
            return true;
        }
        // A low surrogate continues the character of a high one before it, when both are
        // whole words.
        UnitStarts starts(unitMap);
        progress_->inSlices(words, [&](int first, int end) {
            for (int u = first; u < end; ++u)
                starts.push(!(u > 0 && isLowSurrogate(text[static_cast<std::size_t>(u)]) &&
                              isHighSurrogate(text[static_cast<std::size_t>(u) - 1]) && 2 * u + 2 <= size));
        });
        starts.flush();
        if (fitsTheCut(n, words))
            return true;
        text.clear();
        return false;
    }
    if (format == ReadFormat::Codepage && doc.charactersAreBytes()) {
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
    if (format != ReadFormat::Utf8)
        return false;
    // One decoding pass for the text and the start of each unit, in parts at once on a large
    // stream; the characters come from the same cut as the document's.
    building.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(size) / 4);
    progress_->beginPass(size);
    bool done = false;
    {
        UnitStarts starts(unitMap);
        done = decodeUtf8ToUtf16(p, size, text, starts, [this](int64_t offset) { return progress_->goOn(offset); }) > 0;
    }
    if (done && fitsTheCut(n, static_cast<int>(text.size())))
        return true;
    // Stopped, or a surrogate code point: the general way lays out such text.
    text.clear();
    unitMap.clear();
    return false;
}

// UTF-32 edit format over a UTF-32 document: every four bytes are one value (a shorter last
// character holds what is there).
bool ViewLayout::buildUtf32FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    const ReadFormat format = doc.effectiveReadFormat();
    if (!isUtf32(format))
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

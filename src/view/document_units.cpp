#include "view/document_units.h"

#include <algorithm>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/utf16_from_utf8.h"

namespace norvia {

DocumentUnits::DocumentUnits(const CNorviaDoc& doc) : doc_(doc)
{
    const ReadFormat format = doc.effectiveReadFormat();
    if (isUtf16(format)) {
        way_ = Way::Words;
        bigEndian_ = format == ReadFormat::Utf16BE;
    } else if (format == ReadFormat::Utf8) {
        way_ = Way::Utf8;
    } else if (format == ReadFormat::Codepage && doc.charactersAreBytes()) {
        const std::array<uint32_t, 256> codePoints = doc.codePointsOfBytes();
        if (std::all_of(codePoints.begin(), codePoints.end(), [](uint32_t c) { return c <= 0xFFFF; })) {
            way_ = Way::ByteTable;
            for (std::size_t b = 0; b < codePoints.size(); ++b)
                byteUnits_[b] = static_cast<char16_t>(codePoints[b]);
        }
    }
}

int DocumentUnits::offsetOf(int c) const
{
    if (c >= doc_.charCount())
        return static_cast<int>(doc_.byteLength());
    int64_t length = 0;
    int64_t offset = 0;
    doc_.charSpan(c, length, offset);
    return static_cast<int>(offset);
}

void DocumentUnits::appendUnits(int first, int end, std::u16string& out, UnitStarts* starts) const
{
    if (first >= end)
        return;
    switch (way_) {
    case Way::ByteTable: {
        // A code page with characters of two bytes reads as bytes only while none is there.
        if (!doc_.charactersAreBytes())
            break;
        const uint8_t* p = doc_.bytesFrom(first) + first;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(end - first));
        std::transform(p, p + (end - first), out.begin() + static_cast<std::ptrdiff_t>(at), [this](uint8_t b) { return byteUnits_[b]; });
        return;
    }
    case Way::Words: {
        const int size = static_cast<int>(doc_.byteLength());
        const int from = offsetOf(first);
        const int to = offsetOf(end);
        const uint8_t* p = doc_.bytesFrom(from) + from;
        const std::size_t at = out.size();
        for (int b = 0; b < to - from; b += 2) {
            const char16_t unit = b + 1 < to - from ? static_cast<char16_t>(bigEndian_ ? p[b] << 8 | p[b + 1] : p[b + 1] << 8 | p[b])
                                                    : static_cast<char16_t>(bigEndian_ ? p[b] << 8 : p[b]);
            // A low surrogate continues the character of a high one before it, when both
            // are whole words.
            const bool continues = out.size() > at && isLowSurrogate(unit) && isHighSurrogate(out.back()) && from + b + 2 <= size;
            out.push_back(unit);
            if (starts)
                starts->push(!continues);
        }
        return;
    }
    case Way::Utf8: {
        // With starts (a build), code point by code point: a build of UTF-8 runs
        // findUtf8LineStarts instead.
        if (starts)
            break;
        const int from = offsetOf(first);
        const std::size_t at = out.size();
        if (appendUtf8AsUtf16(doc_.bytesFrom(from) + from, static_cast<int>(doc_.byteLength()) - from, offsetOf(end) - from, out, nullptr))
            return;
        // A surrogate code point: written as UTF-8 it is a character of one unit.
        out.resize(at);
        break;
    }
    case Way::CodePoints: break;
    }
    appendCodePoints(first, end, out, starts);
}

void DocumentUnits::appendCodePoints(int first, int end, std::u16string& out, UnitStarts* starts) const
{
    doc_.forEachCodePointIn(first, end, [&](int64_t, uint32_t c, uint8_t) {
        const int units = appendUtf16Units(c, out);
        if (starts)
            starts->pushCharacter(units);
    });
}

} // namespace norvia

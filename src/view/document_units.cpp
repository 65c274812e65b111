#include "view/document_units.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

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

bool DocumentUnits::charactersAreUnits() const
{
    // UTF-16 with as many characters as units has no pairs.
    return way_ == Way::ByteTable || (way_ == Way::Words && doc_.charCount() == (doc_.byteLength() + 1) / 2);
}

int64_t DocumentUnits::offsetOf(int64_t c) const
{
    if (c >= doc_.charCount())
        return doc_.byteLength();
    int64_t length = 0;
    int64_t offset = 0;
    doc_.charSpan(c, length, offset);
    return offset;
}

template <typename Starts>
void DocumentUnits::appendUnits(int64_t first, int64_t end, std::u16string& out, Starts* starts) const
{
    end = std::min(end, doc_.charCount());
    if (first >= end)
        return;
    switch (way_) {
    case Way::ByteTable: {
        // A code page with characters of two bytes reads as bytes only while none is there.
        if (!doc_.charactersAreBytes())
            break;
        std::string scratch;
        const std::string_view bytes = doc_.bytesIn(first, end, scratch);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(end - first));
        std::transform(p, p + (end - first), out.begin() + static_cast<std::ptrdiff_t>(at), [this](uint8_t b) { return byteUnits_[b]; });
        return;
    }
    case Way::Words: {
        const int64_t from = offsetOf(first);
        const int64_t to = offsetOf(end);
        std::string scratch;
        const std::string_view bytes = doc_.bytesIn(from, to, scratch);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        const int64_t words = (to - from) / 2;
        const bool odd = (to - from) % 2 != 0;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(words) + (odd ? 1 : 0));
        char16_t* units = out.data() + at;
        std::memcpy(units, p, 2 * static_cast<std::size_t>(words));
        if (bigEndian_ != (std::endian::native == std::endian::big))
            for (int64_t k = 0; k < words; ++k)
                units[k] = static_cast<char16_t>(units[k] << 8 | units[k] >> 8);
        // A last odd byte is a unit of its own, the high half of a word.
        if (odd)
            units[words] = static_cast<char16_t>(bigEndian_ ? p[to - from - 1] << 8 : p[to - from - 1]);
        if (starts)
            pushWordStarts(units, words, odd, *starts);
        return;
    }
    case Way::Utf8: {
        // With starts (a build), code point by code point: a build of UTF-8 runs
        // findUtf8LineStarts instead.
        if (starts)
            break;
        const int64_t from = offsetOf(first);
        const int64_t to = offsetOf(end);
        // The bytes of the characters and a few after them, which the decoder may look at.
        std::string scratch;
        const std::string_view bytes = doc_.bytesIn(from, to + 8, scratch);
        const std::size_t at = out.size();
        if (appendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()), to - from, out))
            return;
        // A surrogate code point: written as UTF-8 it is a character of one unit.
        out.resize(at);
        break;
    }
    case Way::CodePoints: break;
    }
    appendCodePoints(first, end, out, starts);
}

template <typename Starts>
void DocumentUnits::pushWordStarts(const char16_t* units, int64_t words, bool odd, Starts& starts)
{
    // A low surrogate continues the character of a high one before it, when both are whole
    // words; every other unit starts a character.
    const int64_t count = words + (odd ? 1 : 0);
    for (int64_t k = 0; k < count; k += 64) {
        const auto n = static_cast<int>(std::min<int64_t>(64, count - k));
        bool surrogates = false;
        for (int j = 0; j < n; ++j)
            surrogates |= (units[k + j] & 0xF800) == 0xD800;
        uint64_t bits = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
        for (int j = surrogates ? 0 : n; j < n; ++j) {
            const int64_t u = k + j;
            if (u > 0 && u < words && isLowSurrogate(units[u]) && isHighSurrogate(units[u - 1]))
                bits &= ~(uint64_t{1} << j);
        }
        starts.pushStarts(bits, n);
    }
}

template <typename Starts>
void DocumentUnits::appendCodePoints(int64_t first, int64_t end, std::u16string& out, Starts* starts) const
{
    doc_.forEachCodePointIn(first, end, [&](int64_t, uint32_t c, uint8_t) {
        const int units = appendUtf16Units(c, out);
        if (starts)
            starts->pushCharacter(units);
    });
}

template void DocumentUnits::appendUnits<UnitStarts>(int64_t, int64_t, std::u16string&, UnitStarts*) const;
template void DocumentUnits::appendUnits<PartStarts>(int64_t, int64_t, std::u16string&, PartStarts*) const;

int64_t DocumentCut::chars() const { return doc_->charCount(); }

int64_t DocumentCut::units() const { return (doc_->byteLength() + unitBytes_ - 1) / unitBytes_; }

int64_t DocumentCut::charOfUnit(int64_t u) const { return doc_->charFromByte(u * unitBytes_); }

int64_t DocumentCut::firstUnitOf(int64_t c) const { return c >= chars() ? units() : unitsOf(c).first; }

std::pair<int64_t, int64_t> DocumentCut::unitsOf(int64_t c) const
{
    // A character starts on a unit's bound; only the last one of the stream may end within
    // its unit (a last odd byte).
    int64_t length = 0;
    int64_t offset = 0;
    doc_->charSpan(c, length, offset);
    const int64_t first = offset / unitBytes_;
    return {first, (offset + length + unitBytes_ - 1) / unitBytes_ - first};
}

void DocumentCodePoints::appendUnits(int64_t first, int64_t end, std::u32string& out) const
{
    end = std::min(end, doc_.charCount());
    doc_.forEachCodePointIn(first, end, [&out](int64_t, uint32_t c, uint8_t) { out.push_back(static_cast<char32_t>(c)); });
}

} // namespace norvia

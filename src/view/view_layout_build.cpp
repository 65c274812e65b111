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

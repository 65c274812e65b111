// The UTF-8 grid's tables straight from the bytes of a UTF-8 document. Its characters are cut
// by the same rules as the document's (read_formats.h), so the tables are built in one pass
// over the document's start bits instead of one lookup and one encoding per character; the
// result equals the general way, which remains for the other read formats.

#include "view/view_layout.h"

#include <algorithm>
#include <bit>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/layout_progress.h"

namespace norvia {

bool ViewLayout::fitsTheCut(int64_t chars, int64_t units)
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
    const int64_t size = doc.byteLength();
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
    // The units share the document's memory until either of them changes it.
    ByteStore::Shared bytes = doc.shareBytes();
    utf8Bytes.swap(bytes);
    recountMaxUtf8Length();
    return true;
}

} // namespace norvia

// The UTF-8 grid's units as bytes. Over a UTF-8 document they are the document's bytes as
// they stand (a malformed byte stays itself), grouped into characters by the rule the
// document cuts them with (read_formats.h): the grid's characters are the document's. So the
// document's index is the map between units and characters, and the longest character that
// the index keeps gives the width of the hex cells: a layout shares the bytes and makes no
// pass over the file, and a patch puts the changed bytes in place. The general way, a unit
// map of the grid's own, remains for the other read formats (whose code points the grid
// encodes, view_layout_units.cpp) and for units that the editing code wrote directly where
// the document did not take them as they stand; units written directly into a map of the
// grid's own are grouped into characters again around the change.

#include "view/view_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/edit_format.h"

namespace norvia {

namespace {

/// The byte where character `ch` of `doc` starts (the stream's length from the character
/// count on).
int64_t startOf(const CNorviaDoc& doc, int64_t ch)
{
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(ch, length, offset);
    return offset;
}

bool isContinuation(const ByteStore& units, int64_t u) { return (static_cast<uint8_t>(units[static_cast<std::size_t>(u)]) & 0xC0) == 0x80; }

} // namespace

bool ViewLayout::buildUtf8FromBytes()
{
    const CNorviaDoc& doc = *doc_;
    if (layoutPassesOverText(doc.effectiveReadFormat(), EditFormat::Utf8))
        return false;
    // The units share the document's memory until either of them changes it.
    ByteStore::Shared bytes = doc.shareBytes();
    utf8Bytes.swap(bytes);
    documentCut_.set(doc, 1);
    recountMaxUtf8Length();
    return true;
}

bool ViewLayout::patchUtf8Bytes(int64_t first, int64_t newChars)
{
    // The characters before `first` kept their bytes and places, and those after the ones
    // cut anew are the same bytes moved by the change of length: what lies between is new.
    if (doc_->effectiveReadFormat() != ReadFormat::Utf8)
        return false;
    const auto oldSize = static_cast<int64_t>(utf8Bytes.size());
    const int64_t u0 = startOf(*doc_, first);
    const int64_t newEnd = startOf(*doc_, first + newChars);
    const int64_t oldEnd = newEnd - (doc_->byteLength() - oldSize);
    if (u0 > oldEnd || oldEnd > oldSize)
        return false;
    std::string scratch;
    std::string oldScratch;
    const std::string_view now = doc_->bytesIn(u0, newEnd, scratch);
    const std::string_view before = utf8Bytes.peek(static_cast<std::size_t>(u0), static_cast<std::size_t>(oldEnd - u0), oldScratch);
    // Only the bytes that differ are replaced, so that the units go on sharing the document's
    // memory around them.
    const std::size_t head = static_cast<std::size_t>(std::mismatch(now.begin(), now.end(), before.begin(), before.end()).first - now.begin());
    const std::size_t most = std::min(now.size(), before.size()) - head;
    std::size_t tail = 0;
    while (tail < most && now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    utf8Bytes.replace(static_cast<std::size_t>(u0) + head, before.size() - head - tail, now.substr(head, now.size() - head - tail));
    recountMaxUtf8Length();
    return true;
}

bool ViewLayout::documentHoldsUnits(int64_t at, int64_t count) const
{
    if (doc_->byteLength() != static_cast<int64_t>(utf8Bytes.size()))
        return false;
    std::string scratch;
    return utf8Bytes.equals(static_cast<std::size_t>(at), doc_->bytesIn(at, at + count, scratch));
}

void ViewLayout::mapUtf8UnitsOfTheirOwn()
{
    documentCut_.clear();
    unitMap_.clear();
    utf8Lengths_ = {};
    groupUtf8Units(0, 0, 0, static_cast<int64_t>(utf8Bytes.size()));
}

void ViewLayout::regroupUtf8Units(int64_t at, int64_t oldCount, int64_t newCount)
{
    if (documentCut_.isSet()) {
        // Units that the document did not take as they stand are grouped all anew.
        if (!documentHoldsUnits(at, newCount))
            mapUtf8UnitsOfTheirOwn();
    } else {
        // The group that holds the unit before the change may reach into it; the groups
        // before that one cannot. After the change, the first unit that is no continuation
        // byte starts a group in the old units and in the new alike.
        const auto size = static_cast<int64_t>(utf8Bytes.size());
        const int64_t firstChar = at > 0 ? unitMap_.charOfUnit(at - 1) : 0;
        int64_t to = at + newCount;
        while (to < size && isContinuation(utf8Bytes, to))
            ++to;
        const int64_t oldTo = to - newCount + oldCount;
        const int64_t endChar = oldTo < unitMap_.units() ? unitMap_.charOfUnit(oldTo) : unitMap_.chars();
        groupUtf8Units(firstChar, endChar, unitMap_.firstUnitOf(firstChar), to);
    }
    recountMaxUtf8Length();
    if (columns > 0)
        rows = (mappedChars() + columns - 1) / columns;
}

void ViewLayout::groupUtf8Units(int64_t firstChar, int64_t endChar, int64_t from, int64_t to)
{
    for (int64_t c = firstChar; c < endChar; ++c)
        --utf8Lengths_[static_cast<std::size_t>(std::min<int64_t>(unitMap_.unitsOf(c).second, 6))];
    // A lead byte takes as many continuation bytes after it as it announces.
    std::vector<uint8_t> lengths;
    for (int64_t i = from; i < to;) {
        const int want = utf8ContinuationCount(static_cast<uint8_t>(utf8Bytes[static_cast<std::size_t>(i)]));
        int group = 1;
        for (++i; group <= want && i < to && isContinuation(utf8Bytes, i); ++i)
            ++group;
        lengths.push_back(static_cast<uint8_t>(group));
        ++utf8Lengths_[static_cast<std::size_t>(std::min(group, 6))];
    }
    unitMap_.splice(firstChar, endChar - firstChar, lengths.data(), static_cast<int64_t>(lengths.size()));
}

void ViewLayout::recountMaxUtf8Length()
{
    if (documentCut_.isSet()) {
        maxUtf8Length = std::clamp(doc_->longestCharLength(), 1, 6);
        return;
    }
    maxUtf8Length = 1;
    for (int length = 6; length > 1 && maxUtf8Length == 1; --length)
        if (utf8Lengths_[static_cast<std::size_t>(length)] > 0)
            maxUtf8Length = length;
}

} // namespace norvia

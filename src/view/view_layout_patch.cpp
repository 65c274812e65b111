// The unit tables after one change of the document's bytes, without laying out the rest.
//
// The document names the characters it cut anew: [first, first + oldChars) became
// [first, first + newChars), and every character after them is the same bytes read the same
// way. Their units are made as build() makes them and put in place of the old ones; the
// entries of the maps after them move by the change in units and in characters. The text
// formats find again the line starts among the new units; Text measures its lines anew when
// they are next asked for.

#include "view/view_layout.h"

#include <algorithm>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/edit_format.h"
#include "view/layout_progress.h"

namespace norvia {

namespace {

/// Length of line `line` of a table of line starts over `length` units, as longestLine counts
/// it (the last line one more).
int64_t lineLength(const LineTable& starts, int64_t line, int64_t length)
{
    return line + 1 < starts.size() ? starts[line + 1] - starts[line] : length - starts[line] + 1;
}

/// First unit and unit count of characters [first, first + count) of `map`.
std::pair<int64_t, int64_t> unitRange(const UnitMap& map, int64_t first, int64_t count)
{
    const int64_t u0 = map.firstUnitOf(first);
    return {u0, map.firstUnitOf(first + count) - u0};
}

} // namespace

bool ViewLayout::patch(const ByteChange& change, const TextMeasurer* measurer, Progress* progress)
{
    if (!doc_ || !change.applied || change.serial == 0)
        return false;
    const int64_t chars = doc_->charCount();
    const int64_t first = change.firstChar;
    if (first < 0 || change.oldChars < 0 || change.newChars < 0 || first + change.newChars > chars)
        return false;
    // A change that makes most of a large document anew (an undone Select All and Delete) is
    // laid out as a whole, on every thread, rather than spliced in.
    constexpr int64_t kSplicedAtMost = int64_t{1} << 16;
    if (change.newChars > kSplicedAtMost && change.newChars > chars / 2)
        return false;
    // One pass over the new characters.
    LayoutProgress tracker(progress, 1);
    tracker.beginPass(change.newChars);
    progress_ = &tracker;
    bool patched = true;
    switch (editFormat) {
    case EditFormat::Binary: break;
    case EditFormat::Utf8:
        patched = documentCut_.isSet() ? patchUtf8Bytes(first, change.newChars) : patchUtf8(first, change.oldChars, change.newChars);
        break;
    case EditFormat::Utf32: patched = patchUtf32(first, change.oldChars, change.newChars); break;
    default: patched = patchUtf16(first, change.oldChars, change.newChars); break;
    }
    progress_ = nullptr;
    if (patched) {
        // Lines are measured again as they are asked for.
        measurer_ = measurer;
        measuredLines_.clear();
    }
    return patched;
}

bool ViewLayout::patchUtf16(int64_t first, int64_t oldChars, int64_t newChars)
{
    // The document's words are the units, and its index is their map: the units are read
    // from the document anew.
    if (documentCut_.isSet()) {
        if (!isUtf16(doc_->effectiveReadFormat()))
            return false;
        utf16Text.sourceChanged();
        return true;
    }
    const int64_t oldCount = unitMap_.chars();
    if (first + oldChars > oldCount || oldCount - oldChars + newChars != charCount())
        return false;
    const auto [u0, oldUnits] = unitRange(unitMap_, first, oldChars);
    // Every character is at least one unit.
    std::u16string units;
    units.reserve(static_cast<std::size_t>(newChars));
    std::vector<uint8_t> lengths;
    lengths.reserve(static_cast<std::size_t>(newChars));
    // The new characters decoded in one run, not looked up one by one.
    doc_->forEachCodePointIn(first, first + newChars, [&](int64_t i, uint32_t c, uint8_t) {
        progress_->goOn(i - first);
        lengths.push_back(static_cast<uint8_t>(appendUtf16Units(c, units)));
    });
    utf16Text.sourceChanged();
    unitMap_.splice(first, oldChars, lengths.data(), newChars);
    if (isTextFormat(editFormat))
        patchLines(u0, oldUnits, units);
    return true;
}

bool ViewLayout::patchUtf8(int64_t first, int64_t oldChars, int64_t newChars)
{
    const int64_t oldCount = unitMap_.chars();
    if (first + oldChars > oldCount || oldCount - oldChars + newChars != charCount())
        return false;
    const auto [u0, oldUnits] = unitRange(unitMap_, first, oldChars);
    for (int64_t i = first; i < first + oldChars; ++i)
        --utf8Lengths_[static_cast<std::size_t>(std::min<int64_t>(charToUnits(i).second, 6))];
    // Every character is at least one unit.
    std::string units;
    units.reserve(static_cast<std::size_t>(newChars));
    std::vector<uint8_t> lengths;
    lengths.reserve(static_cast<std::size_t>(newChars));
    for (int64_t i = first; i < first + newChars; ++i) {
        progress_->goOn(i - first);
        const std::size_t start = units.size();
        appendUtf8Units(i, units);
        const int length = static_cast<int>(units.size() - start);
        ++utf8Lengths_[static_cast<std::size_t>(std::clamp(length, 1, 6))];
        lengths.push_back(static_cast<uint8_t>(length));
    }
    utf8Bytes.replace(static_cast<std::size_t>(u0), static_cast<std::size_t>(oldUnits), units);
    unitMap_.splice(first, oldChars, lengths.data(), newChars);
    recountMaxUtf8Length();
    return true;
}

bool ViewLayout::patchUtf32(int64_t first, int64_t oldChars, int64_t newChars)
{
    const auto oldCount = static_cast<int64_t>(utf32Chars.size());
    if (first + oldChars > oldCount || oldCount - oldChars + newChars != charCount())
        return false;
    utf32Chars.sourceChanged();
    oneValueEach_.setIdentity(charCount());
    return true;
}

void ViewLayout::patchLines(int64_t u0, int64_t oldUnits, std::u16string_view units)
{
    const auto newUnits = static_cast<int64_t>(units.size());
    const int64_t shift = newUnits - oldUnits;
    const auto length = static_cast<int64_t>(utf16Text.size());
    const int64_t oldLength = length - shift;
    // Starts up to u0 stay; those among the old units go; those after them move.
    const int64_t firstLine = lineStarts.upperBound(u0) - 1;
    const int64_t oldEndLine = lineStarts.upperBound(u0 + oldUnits);
    int64_t oldLongest = 0;
    for (int64_t line = firstLine; line < oldEndLine; ++line)
        oldLongest = std::max(oldLongest, lineLength(lineStarts, line, oldLength));

    std::vector<int64_t> starts;
    forEachLineFeed(units, [&](std::size_t k) { starts.push_back(u0 + static_cast<int64_t>(k) + 1); });
    lineStarts.replace(firstLine, oldEndLine - firstLine - 1, starts, shift);

    // Lines from firstLine to endLine hold the new units; the others only moved.
    const int64_t endLine = firstLine + 1 + static_cast<int64_t>(starts.size());
    int64_t newLongest = 0;
    for (int64_t line = firstLine; line < endLine; ++line)
        newLongest = std::max(newLongest, lineLength(lineStarts, line, length));
    if (newLongest >= longestLine)
        longestLine = newLongest;
    else if (oldLongest >= longestLine)
        recountLongestLine();
}

} // namespace norvia

// Unit tables of the edit formats and the conversions between units, characters and lines.

#include "view/view_layout.h"

#include <algorithm>
#include <climits>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "view/document_units.h"
#include "view/edit_format.h"
#include "view/layout_progress.h"

namespace norvia {

namespace {

/// How many passes over the text a build makes: one over the units in every format but
/// Binary and UTF-32, which have no tables of units.
int buildPasses(EditFormat format) { return format == EditFormat::Binary || format == EditFormat::Utf32 ? 0 : 1; }

} // namespace

ViewLayout::ViewLayout() = default;
ViewLayout::~ViewLayout() = default;

ViewLayout::ViewLayout(ViewLayout&& other) noexcept { *this = std::move(other); }

ViewLayout& ViewLayout::operator=(ViewLayout&& other) noexcept
{
    using std::swap;
    swap(editFormat, other.editFormat);
    swap(utf8Bytes, other.utf8Bytes);
    swap(utf16Text, other.utf16Text);
    swap(utf32Chars, other.utf32Chars);
    swap(unitMap_, other.unitMap_);
    swap(documentCut_, other.documentCut_);
    swap(lineStarts, other.lineStarts);
    swap(columns, other.columns);
    swap(rows, other.rows);
    swap(maxUtf8Length, other.maxUtf8Length);
    swap(longestLine, other.longestLine);
    swap(doc_, other.doc_);
    swap(textSource_, other.textSource_);
    swap(codePointSource_, other.codePointSource_);
    swap(oneValueEach_, other.oneValueEach_);
    swap(utf8Lengths_, other.utf8Lengths_);
    swap(progress_, other.progress_);
    swap(measurer_, other.measurer_);
    swap(measuredLines_, other.measuredLines_);
    swap(maxParts, other.maxParts);
    rebindText();
    other.rebindText();
    return *this;
}

void ViewLayout::rebindText()
{
    if (utf16Text.isDerived())
        utf16Text.derive(*textSource_, cut());
    if (utf32Chars.isDerived())
        utf32Chars.derive(*codePointSource_, oneValueEach_);
}

bool ViewLayout::build(const CNorviaDoc& doc, EditFormat format, const TextMeasurer* measurer, Progress* progress)
{
    LayoutProgress tracker(progress, buildPasses(format));
    progress_ = &tracker;
    measurer_ = measurer;
    measuredLines_.clear();
    // Laid out again in the same format (after an edit), the buffers keep their memory for
    // the new tables; in another format they let it go.
    const bool sameFormat = doc_ == &doc && editFormat == format;
    const auto empty = [sameFormat](auto& buffer) {
        buffer.clear();
        if (!sameFormat)
            buffer.shrink_to_fit();
    };
    doc_ = &doc;
    editFormat = format;
    empty(utf8Bytes);
    empty(utf16Text);
    empty(utf32Chars);
    empty(lineStarts);
    textSource_.reset();
    codePointSource_.reset();
    oneValueEach_.clear();
    unitMap_.clear();
    documentCut_.clear();
    maxUtf8Length = 1;
    utf8Lengths_ = {};
    longestLine = 1;

    switch (format) {
    case EditFormat::Binary:
        break;
    case EditFormat::Utf8:
        buildUtf8();
        break;
    case EditFormat::Utf32:
        deriveUtf32();
        break;
    default:
        deriveUtf16();
        break;
    }
    progress_ = nullptr;
    return !tracker.cancelled();
}

void ViewLayout::appendUtf8Units(int64_t i, std::string& out) const
{
    // A UTF-8 document's units are its bytes as they stand (a malformed byte stays itself);
    // other documents' characters are encoded.
    if (doc_->effectiveReadFormat() != ReadFormat::Utf8) {
        appendUtf8(doc_->codePointAt(i), out);
        return;
    }
    std::string scratch;
    out.append(doc_->charBytes(i, scratch));
}

// A line counts its units and its line break; the last line counts one more, for the caret
// after its end.
void ViewLayout::recountLongestLine()
{
    longestLine = 1;
    int64_t previous = 0;
    lineStarts.forEach([&](int64_t line, int64_t start) {
        if (line > 0)
            longestLine = std::max(longestLine, start - previous);
        previous = start;
    });
    if (!lineStarts.empty())
        longestLine = std::max(longestLine, static_cast<int64_t>(utf16Text.size()) - previous + 1);
}

void ViewLayout::flowGrid(int width, int charWidth)
{
    if (isTextFormat(editFormat)) {
        columns = static_cast<int>(std::min<int64_t>(longestLine, INT_MAX));
        rows = lineCount();
        return;
    }
    const int cellStep = (hexCellWidth() + 1) * std::max(charWidth, 1);
    columns = std::max(8, (width - addressCells() * charWidth) / cellStep);
    recountGridRows();
}

void ViewLayout::recountGridRows()
{
    if (columns <= 0) {
        rows = 0;
        return;
    }
    const int64_t n = gridUnitCount();
    rows = n == 0 ? 0 : (n - 1 + columns) / columns;
}

bool ViewLayout::charChanged(int64_t i)
{
    if (!doc_ || i < 0)
        return true;
    const uint32_t c = doc_->codePointAt(i);
    switch (editFormat) {
    case EditFormat::Binary:
        return true;
    case EditFormat::Utf32:
        utf32Chars.sourceChanged();
        return true;
    case EditFormat::Utf8: {
        // The document's index already holds the new character: its units take the place of
        // the old ones as they stand only when the stream kept its length.
        if (documentCut_.isSet() && doc_->byteLength() != static_cast<int64_t>(utf8Bytes.size()))
            return false;
        const auto [first, count] = charToUnits(i);
        std::string encoded;
        appendUtf8Units(i, encoded);
        if (count == 0 || static_cast<int64_t>(encoded.size()) != count)
            return false;
        utf8Bytes.replace(static_cast<std::size_t>(first), encoded.size(), encoded);
        return true;
    }
    default: {
        const auto [first, count] = charToUnits(i);
        if (count == 0 || utf16UnitCount(c) != count)
            return false;
        utf16Text.sourceChanged();
        // Widths and line breaks of the text formats may change with the character.
        return editFormat == EditFormat::Utf16;
    }
    }
}

bool ViewLayout::showsCharsAsLaidOut(int64_t first, int64_t end) const
{
    if (editFormat == EditFormat::Binary || first >= end)
        return true;
    if (editFormat == EditFormat::Utf32) {
        bool same = true;
        doc_->forEachCodePointIn(first, end, [&](int64_t i, uint32_t c, uint8_t) { same = same && utf32Chars[static_cast<std::size_t>(i)] == c; });
        return same;
    }
    // The units the view shows for the characters, each character as many as a layout gives
    // it, against the units a layout makes.
    const int64_t u0 = charToUnits(first).first;
    const int64_t u1 = end < charCount() ? charToUnits(end).first : unitTextLength();
    std::string utf8;
    std::u16string utf16;
    bool sameLengths = true;
    if (editFormat == EditFormat::Utf8) {
        for (int64_t i = first; i < end && sameLengths; ++i) {
            const std::size_t before = utf8.size();
            appendUtf8Units(i, utf8);
            sameLengths = charToUnits(i).second == static_cast<int64_t>(utf8.size() - before);
        }
        return sameLengths && utf8Bytes.substr(static_cast<std::size_t>(u0), static_cast<std::size_t>(u1 - u0)) == utf8;
    }
    doc_->forEachCodePointIn(first, end, [&](int64_t i, uint32_t c, uint8_t) {
        sameLengths = sameLengths && charToUnits(i).second == appendUtf16Units(c, utf16);
    });
    std::u16string scratch;
    return sameLengths && utf16Text.peek(static_cast<std::size_t>(u0), static_cast<std::size_t>(u1 - u0), scratch) == utf16;
}

int64_t ViewLayout::charCount() const { return doc_ ? doc_->charCount() : 0; }

std::size_t ViewLayout::memoryBytes() const
{
    return utf8Bytes.ownMemoryBytes() + utf16Text.capacity() * sizeof(char16_t) + utf32Chars.capacity() * sizeof(uint32_t) + unitMap_.memoryBytes() + lineStarts.memoryBytes();
}

int64_t ViewLayout::unitTextLength() const
{
    return static_cast<int64_t>(editFormat == EditFormat::Utf8 ? utf8Bytes.size() : utf16Text.size());
}

int64_t ViewLayout::unitToCharIndex(int64_t unit) const
{
    if (editFormat == EditFormat::Binary || editFormat == EditFormat::Utf32)
        return unit;
    if (unit < 0)
        return -1;
    const UnitCut& map = cut();
    if (unit < map.units())
        return map.charOfUnit(unit);
    return charCount();
}

UnitSpan ViewLayout::charToUnits(int64_t ch) const
{
    if (editFormat == EditFormat::Binary || editFormat == EditFormat::Utf32)
        return {ch, ch >= 0 && ch < charCount() ? 1 : 0};
    if (ch < 0)
        return {-1, 0};
    if (ch >= mappedChars())
        return {unitTextLength(), 0};
    if (documentCut_.isSet())
        return documentCut_.unitsOf(ch);
    return unitMap_.unitsOf(ch);
}

int64_t ViewLayout::mappedChars() const { return cut().chars(); }

int64_t ViewLayout::mappedUnits() const { return cut().units(); }

const UnitCut& ViewLayout::cut() const
{
    if (documentCut_.isSet())
        return documentCut_;
    return unitMap_;
}

bool ViewLayout::startsWithByteOrderMark() const
{
    return editFormat == EditFormat::Text && !utf16Text.empty() && utf16Text[0] == u'\uFEFF';
}

UnitSpan ViewLayout::lineRange(int64_t line) const
{
    if (line < 0)
        return {-1, 0};
    const auto length = static_cast<int64_t>(utf16Text.size());
    if (line >= lineCount())
        return {length, 0};
    int64_t first = lineStarts[line];
    const int64_t next = line + 1 < lineCount() ? lineStarts[line + 1] : length;
    if (line == 0 && startsWithByteOrderMark())
        first = 1;
    return {first, next - first};
}

int64_t ViewLayout::lineContentEnd(int64_t line) const
{
    const auto [first, count] = lineRange(line);
    int64_t end = first + count;
    if (end > first && utf16Text[static_cast<std::size_t>(end) - 1] == u'\n') {
        --end;
        if (end > first && utf16Text[static_cast<std::size_t>(end) - 1] == u'\r')
            --end;
    }
    return end;
}

// A binary search gives the same line as a scan from line 0: the last start at or before
// the unit.
UnitSpan ViewLayout::lineOfChar(int64_t ch) const
{
    const int64_t unit = charToUnits(ch).first;
    if (lineStarts.empty())
        return {0, unit};
    if (ch >= charCount())
        return {lineCount() - 1, unit};
    return {std::max<int64_t>(lineStarts.upperBound(unit) - 1, 0), unit};
}

std::pair<int, int> ViewLayout::unitEdges(int64_t unit) const
{
    if (unit < 0 || unit > static_cast<int64_t>(utf16Text.size()) || lineStarts.empty())
        return {0, 0};
    const int64_t line = lineStarts.upperBound(unit) - 1;
    return edgesAt(lineEdges(line), static_cast<std::size_t>(unit - lineStarts[line]));
}

std::pair<int, int> ViewLayout::edgesAt(const std::vector<int32_t>& edges, std::size_t k)
{
    // A line break ends its line: the unit before another one of the line is no line break.
    const int left = k > 0 && k - 1 < edges.size() ? edges[k - 1] : 0;
    const int right = k < edges.size() ? edges[k] : left;
    return {left, right};
}

int ViewLayout::hexCellWidth() const
{
    switch (editFormat) {
    case EditFormat::Binary: return 3;
    case EditFormat::Utf8: return 3 * maxUtf8Length;
    case EditFormat::Utf16: return 5;
    case EditFormat::Utf32: return 9;
    default: return 0;
    }
}

int ViewLayout::addressCells() const
{
    // A row's address is that of its first unit: a byte of UTF-8, a grid unit else.
    const int64_t units = editFormat == EditFormat::Utf8 ? unitTextLength() : gridUnitCount();
    const auto largest = static_cast<uint64_t>(std::max<int64_t>(units - 1, 0));
    int digits = 8;
    while (digits < 16 && (largest >> (4 * digits)) != 0)
        ++digits;
    return digits + 1;
}

int64_t ViewLayout::gridUnitCount() const
{
    switch (editFormat) {
    case EditFormat::Utf16: return static_cast<int64_t>(utf16Text.size());
    case EditFormat::Binary: return doc_ ? doc_->byteLength() : 0;
    default: return charCount();
    }
}

} // namespace norvia

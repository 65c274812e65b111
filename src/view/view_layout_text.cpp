// Right edges of the units of the Text format, measured line by line as they are asked for.
//
// Each edge is the width of the line's prefix up to and including the unit, with tab stops
// every 8 character widths from the line start. Summing the advances unit by unit gives the
// widths of all prefixes in one pass, so a line costs time linear in its length, and the
// widths never decrease along the line. Half a surrogate pair has no width of its own: the
// high unit keeps the edge before it and the low unit carries the pair's advance.

#include "view/view_layout.h"

#include "view/edit_format.h"

namespace norvia {

void ViewLayout::remeasureText(const TextMeasurer& measurer)
{
    measurer_ = &measurer;
    measuredLines_.clear();
}

const std::vector<int32_t>& ViewLayout::lineEdges(int64_t line) const
{
    static const std::vector<int32_t> kNone;
    if (editFormat != EditFormat::Text || !measurer_ || line < 0 || line >= lineCount())
        return kNone;
    if (const auto found = measuredLines_.find(line); found != measuredLines_.end())
        return found->second;
    // What one screen and the lines around it need; a larger set starts again.
    constexpr std::size_t kMostLines = 4096;
    if (measuredLines_.size() >= kMostLines)
        measuredLines_.clear();
    std::vector<int32_t>& edges = measuredLines_[line];
    measureLine(line, edges);
    return edges;
}

void ViewLayout::measureLine(int64_t line, std::vector<int32_t>& out) const
{
    const TextMeasurer& measurer = *measurer_;
    const int tabWidth = 8 * measurer.charWidth();
    int64_t i = lineStarts[line];
    const int64_t end = line + 1 < lineCount() ? lineStarts[line + 1] : static_cast<int64_t>(utf16Text.size());
    out.reserve(static_cast<std::size_t>(end - i));
    if (line == 0 && startsWithByteOrderMark()) {
        out.push_back(0);
        ++i;
    }
    int x = 0;
    for (; i < end; ++i) {
        const char16_t u = utf16Text[static_cast<std::size_t>(i)];
        if (u == u'\t') {
            x = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
        } else if (isHighSurrogate(u) && i + 1 < end && isLowSurrogate(utf16Text[static_cast<std::size_t>(i) + 1])) {
            out.push_back(x);
            ++i;
            x += measurer.pairAdvance(u, utf16Text[static_cast<std::size_t>(i)]);
        } else {
            x += measurer.unitAdvance(u);
        }
        out.push_back(x);
    }
}

} // namespace norvia

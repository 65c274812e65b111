// Right edges of the units of the Text format.
//
// Each edge is the width of the line's prefix up to and including the unit, with tab stops
// every 8 character widths from the line start. Summing the advances unit by unit gives the
// widths of all prefixes in one pass, so a line costs time linear in its length, and the
// widths never decrease along the line. Half a surrogate pair has no width of its own: the
// high unit keeps the edge before it and the low unit carries the pair's advance.

#include "view/view_layout.h"

#include "view/edit_format.h"
#include "view/layout_progress.h"

namespace norvia {

void ViewLayout::remeasureText(const TextMeasurer& measurer)
{
    if (editFormat != ID_FORMAT_EDIT_TEXT)
        return;
    unitRightEdges.clear();
    measureLines(measurer);
}

void ViewLayout::measureLines(const TextMeasurer& measurer)
{
    reserveWithRoom(unitRightEdges, utf16Text.size());
    if (progress_)
        progress_->beginPass(static_cast<int64_t>(utf16Text.size()));
    measureLineRange(measurer, 0, lineCount(), unitRightEdges);
}

template <typename Edges>
void ViewLayout::measureLineRange(const TextMeasurer& measurer, int firstLine, int endLine, Edges& out) const
{
    const int length = static_cast<int>(utf16Text.size());
    const int tabWidth = 8 * measurer.charWidth();
    // Most units are ASCII: their advances are asked for once per measuring pass. A build
    // under a progress stops when it is cancelled.
    int asciiAdvance[128];
    for (int c = 0; c < 128; ++c)
        asciiAdvance[c] = c == '\t' ? 0 : measurer.unitAdvance(static_cast<char16_t>(c));
    for (int line = firstLine; line < endLine; ++line) {
        int i = lineStarts[static_cast<std::size_t>(line)];
        const int end = line + 1 < lineCount() ? lineStarts[static_cast<std::size_t>(line) + 1] : length;
        if (line == 0 && startsWithByteOrderMark()) {
            out.push_back(0);
            ++i;
        }
        int x = 0;
        for (; i < end; ++i) {
            if (progress_ && !progress_->goOn(i))
                return;
            const char16_t u = utf16Text[static_cast<std::size_t>(i)];
            if (u == u'\t') {
                x = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
            } else if (isHighSurrogate(u) && i + 1 < end && isLowSurrogate(utf16Text[static_cast<std::size_t>(i) + 1])) {
                out.push_back(x);
                ++i;
                x += measurer.pairAdvance(u, utf16Text[static_cast<std::size_t>(i)]);
            } else {
                x += u < 128 ? asciiAdvance[u] : measurer.unitAdvance(u);
            }
            out.push_back(x);
        }
    }
}

template void ViewLayout::measureLineRange(const TextMeasurer&, int, int, std::vector<int32_t>&) const;
template void ViewLayout::measureLineRange(const TextMeasurer&, int, int, GapArray<int32_t>&) const;

} // namespace norvia

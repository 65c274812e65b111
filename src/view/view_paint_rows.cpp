// The rows of each edit format: hex and character cells of the byte formats, and the lines
// of the text formats.

#include "view/view_painter.h"

#include "document/norvia_doc.h"
#include "view/edit_format.h"

namespace norvia {

namespace {

/// The value a UTF-8 group of `n` bytes shows in the grid: the payload bits of its lead byte
/// (the whole byte when it leads nothing) followed by those of each byte after it, so that a
/// group cut short shows the bits it has.
uint32_t groupValue(const uint8_t* p, int n)
{
    if (n <= 0)
        return 0;
    static constexpr uint8_t kPayloadMask[6] = {0xFF, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    uint32_t v = p[0] & kPayloadMask[utf8ContinuationCount(p[0])];
    for (int i = 1; i < n; ++i)
        v = (v << 6) | (p[i] & 0x3F);
    return v;
}

} // namespace

std::pair<int, int> ViewPainter::lineCut(int64_t length) const
{
    const int skip = std::max(0, static_cast<int>((scroll_.x - 2) / cw_) - 250);
    const int most = (client_.width() + cw_ - 1) / cw_ + 251;
    if (skip >= length)
        return {skip, 0};
    return {skip, static_cast<int>(std::min<int64_t>(length - skip, most))};
}

template <typename PaintCell>
void ViewPainter::paintGridRows(int hexX, int64_t unitCount, PaintCell paintCell)
{
    const int k = t_.columns;
    const int h = t_.hexCellWidth();
    const int charX = hexX + k * h * cw_;
    CellTextBatch hex;
    CellTextBatch chars;
    for (int64_t row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        for (int col = 0; col < k; ++col) {
            const int64_t unit = row * k + col;
            if (unit >= unitCount)
                break;
            paintCell(GridCell{unit, col, hexX + col * h * cw_, charX + col * cw_, y}, hex, chars);
        }
        drawBatch(hex, hexX, y);
        drawBatch(chars, charX, y);
    }
}

void ViewPainter::drawBinaryRows(int hexX)
{
    const int half = cw_ / 2;
    paintGridRows(hexX, doc_.byteLength(), [&](const GridCell& cell, CellTextBatch& hex, CellTextBatch& chars) {
        const uint8_t v = doc_.byteAt(cell.unit);
        fillHighlight(byteHighlight(cell.unit, 0), cell.x - half, cell.y, 3 * cw_);
        hex.add(cell.column * 3, hexText(v, 2), isControlValue(v) ? CellTextBatch::kControl : CellTextBatch::kText);
        fillHighlight(byteHighlight(cell.unit, 1), cell.cx, cell.y, cw_);
        drawCharCell(v, cell.cx, cell.y, chars, cell.column);
    });
}

void ViewPainter::drawUtf8Rows(int hexX)
{
    const int h = t_.hexCellWidth();
    const int half = cw_ / 2;
    std::string scratch;
    paintGridRows(hexX, doc_.charCount(), [&](const GridCell& cell, CellTextBatch& hex, CellTextBatch& chars) {
        const auto [first, units] = t_.charToUnits(cell.unit);
        // A UTF-8 group: a few bytes.
        const auto n = static_cast<int>(units);
        const auto* bytes =
            reinterpret_cast<const uint8_t*>(t_.utf8Bytes.peek(static_cast<std::size_t>(first), static_cast<std::size_t>(n), scratch).data());
        const uint32_t value = groupValue(bytes, n);
        const bool wellFormed = n > 0 && isWellFormedUtf8(bytes, static_cast<std::size_t>(n));
        fillHighlight(charHighlight(cell.unit, 0), cell.x - half, cell.y, h * cw_);
        if (wellFormed && n > 1) {
            drawUnderline(c_.sequenceFirst, cell.x, cell.y, 3);
            drawUnderline(c_.sequenceRest, cell.x + 3 * cw_, cell.y, 3 * n - 4);
        } else if (!wellFormed && n > 0) {
            drawWavyUnderline(cell.x, cell.y, 3 * n - 1);
        }
        const CellTextBatch::Colour colour = colourIndexOfValue(value);
        for (int b = 0; b < n; ++b)
            hex.add(cell.column * h + 3 * b, hexText(bytes[b], 2), colour);
        fillHighlight(charHighlight(cell.unit, 1), cell.cx, cell.y, cw_);
        drawCharCell(value, cell.cx, cell.y, chars, cell.column);
    });
}

void ViewPainter::drawUtf16Rows(int hexX)
{
    const int half = cw_ / 2;
    const Utf16Text& text = t_.utf16Text;
    const auto size = static_cast<int64_t>(text.size());
    paintGridRows(hexX, size, [&](const GridCell& cell, CellTextBatch& hex, CellTextBatch& chars) {
        const int64_t i = cell.unit;
        const char16_t w = text[static_cast<std::size_t>(i)];
        const bool pairStart = isHighSurrogate(w) && i + 1 < size && isLowSurrogate(text[static_cast<std::size_t>(i) + 1]);
        const bool pairEnd = isLowSurrogate(w) && i > 0 && isHighSurrogate(text[static_cast<std::size_t>(i) - 1]);
        const int64_t ch = t_.unitToCharIndex(i);
        const int x = cell.x;
        const int y = cell.y;
        fillHighlight(charHighlight(ch, 0), x - half, y, 5 * cw_);
        if (pairStart) {
            drawUnderline(c_.sequenceFirst, x, y, 5);
        } else if (pairEnd) {
            drawUnderline(c_.sequenceFirst, x - half, y, 1);
            drawUnderline(c_.sequenceRest, x, y, 4);
        } else if (isHighSurrogate(w) || isLowSurrogate(w)) {
            drawWavyUnderline(x, y, 4);
        }
        hex.add(cell.column * 5, hexText(w, 4), colourIndexOfValue(w));
        fillHighlight(charHighlight(ch, 1), cell.cx, y, cw_);
        if (isControlValue(w)) {
            drawControlPicture(w, cell.cx, y);
        } else if (pairStart) {
            const char16_t low = text[static_cast<std::size_t>(i) + 1];
            const uint32_t cp = combineSurrogates(w, low);
            drawCharCell(cp, cell.cx, y, chars, cell.column);
        } else if (pairEnd) {
            // the pair is drawn in the high surrogate's cell
        } else if (isHighSurrogate(w) || isLowSurrogate(w)) {
            drawReplacementMarker(cell.cx, y);
        } else {
            drawCharCell(w, cell.cx, y, chars, cell.column);
        }
    });
}

void ViewPainter::drawUtf32Rows(int hexX)
{
    const int half = cw_ / 2;
    paintGridRows(hexX, static_cast<int64_t>(t_.utf32Chars.size()),
                  [&](const GridCell& cell, CellTextBatch& hex, CellTextBatch& chars) {
                      const uint32_t v = t_.utf32Chars[static_cast<std::size_t>(cell.unit)];
                      fillHighlight(charHighlight(cell.unit, 0), cell.x - half, cell.y, 9 * cw_);
                      if (v > 0x10FFFF)
                          drawWavyUnderline(cell.x, cell.y, 8);
                      hex.add(cell.column * 9, hexText(v, 8), colourIndexOfValue(v));
                      fillHighlight(charHighlight(cell.unit, 1), cell.cx, cell.y, cw_);
                      drawCharCell(v, cell.cx, cell.y, chars, cell.column);
                  });
}

// Text: highlights per unit between its measured edges; the glyphs in runs, each starting at
// its first unit's left edge, so that what is drawn lines up with the edges that hit testing
// and the caret use. A run holds cell glyphs and the zero-width marks after them; tabs and
// control and format characters end it (drawn by the font, a format character would take no
// room, shifting the glyphs after it off their edges), and any other glyph is a run of its
// own with its marks.
void ViewPainter::drawTextLines(int x)
{
    const Utf16Text& text = t_.utf16Text;
    for (int64_t row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        const auto [first, units] = t_.lineRange(row);
        const auto [skip, drawn] = lineCut(units);
        const int64_t begin = first + skip;
        const int64_t end = begin + drawn;
        // The line's edges once, not a search of the line table per unit.
        const std::vector<int32_t>& edges = t_.lineEdges(row);
        const auto edgesOf = [&](int64_t u) { return ViewLayout::edgesAt(edges, static_cast<std::size_t>(u - first)); };
        for (int64_t u = begin; u < end; ++u) {
            const auto [left, right] = edgesOf(u);
            if (right > left)
                fillHighlight(charHighlight(t_.unitToCharIndex(u), 0), x + left, y, right - left);
        }
        int64_t runStart = begin;
        const auto flush = [&](int64_t runEnd) {
            if (runEnd > runStart) {
                std::u16string scratch;
                const std::u16string_view run = text.peek(static_cast<std::size_t>(runStart),
                                                          static_cast<std::size_t>(runEnd - runStart), scratch);
                drawText(QStringView(run.data(), static_cast<qsizetype>(run.size())), c_.text,
                         x + edgesOf(runStart).first, y);
            }
            runStart = runEnd;
        };
        bool runOfCells = true;
        for (int64_t u = begin; u < end; ++u) {
            const char16_t unit = text[static_cast<std::size_t>(u)];
            if (isControlValue(unit) || isFormatCharacter(unit)) {
                flush(u);
                runStart = u + 1;
                runOfCells = true;
            } else if (m_.isCellGlyph(unit)) {
                if (!runOfCells)
                    flush(u);
                runOfCells = true;
            } else if (isLowSurrogate(unit) || m_.unitAdvance(unit) == 0) {
                // stays with the glyph before it
            } else {
                flush(u);
                runOfCells = false;
            }
        }
        flush(end);
    }
}

void ViewPainter::drawMarkupLines(int x)
{
    const Utf16Text& text = t_.utf16Text;
    CellTextBatch cells;
    for (int64_t row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        const auto [first, units] = t_.lineRange(row);
        const int64_t lineChar = t_.unitToCharIndex(first);
        const int64_t chars = t_.unitToCharIndex(first + units) - lineChar;
        const auto [skip, drawn] = lineCut(chars);
        for (int k = skip; k < skip + drawn; ++k) {
            const int64_t ch = lineChar + k;
            const int cx = x + k * cw_;
            fillHighlight(charHighlight(ch, 0), cx, y, cw_);
            const auto [u, n] = t_.charToUnits(ch);
            if (n <= 0)
                continue;
            const char16_t unit = text[static_cast<std::size_t>(u)];
            uint32_t value = unit;
            if (n == 2 && isHighSurrogate(unit) && isLowSurrogate(text[static_cast<std::size_t>(u) + 1])) {
                const char16_t low = text[static_cast<std::size_t>(u) + 1];
                value = combineSurrogates(unit, low);
            }
            drawCharCell(value, cx, y, cells, k - skip, true);
        }
        drawBatch(cells, x + skip * cw_, y);
    }
}

} // namespace norvia

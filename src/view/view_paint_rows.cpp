// The rows of each edit format: hex and character cells of the byte formats, and the lines
// of the text formats.

#include "view/view_painter.h"

#include "document/norvia_doc.h"
#include "view/edit_format.h"
#include "view/view_colours.h"

namespace norvia {

namespace {

/// A UTF-8 sequence decoded by its lead byte's payload bits, and the length it should have
/// (0 when the sequence is not well formed). An overlong form is malformed; a surrogate code
/// point in three bytes counts as well formed.
struct Utf8Cell {
    uint32_t value = 0;
    int expected = 0;
};

Utf8Cell decodeCell(const uint8_t* p, int n)
{
    Utf8Cell cell;
    if (n <= 0)
        return cell;
    const uint8_t lead = p[0];
    uint32_t v = lead;
    if (lead < 0x80) v = lead;
    else if ((lead & 0xE0) == 0xC0) v = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) v = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) v = lead & 0x07;
    else if ((lead & 0xFC) == 0xF8) v = lead & 0x03;
    else if ((lead & 0xFE) == 0xFC) v = lead & 0x01;
    for (int i = 1; i < n; ++i)
        v = (v << 6) | (p[i] & 0x3F);
    cell.value = v;
    if (lead < 0x80) cell.expected = 1;
    else if ((lead & 0xE0) == 0xC0) cell.expected = v >= 0x80 ? 2 : 0;
    else if ((lead & 0xF0) == 0xE0) cell.expected = v >= 0x800 ? 3 : 0;
    else if ((lead & 0xF8) == 0xF0) cell.expected = v >= 0x10000 && v <= 0x10FFFF ? 4 : 0;
    return cell;
}

} // namespace

std::pair<int, int> ViewPainter::lineCut(int length) const
{
    const int skip = std::max(0, (scroll_.x() - 2) / cw_ - 250);
    const int most = (client_.width() + cw_ - 1) / cw_ + 251;
    if (skip >= length)
        return {skip, 0};
    return {skip, std::min(length - skip, most)};
}

void ViewPainter::drawBinaryRows(int hexX)
{
    const int k = t_.columns;
    const int charX = hexX + k * 3 * cw_;
    const int half = cw_ / 2;
    const auto* bytes = reinterpret_cast<const uint8_t*>(doc_.bytes().data());
    const int size = doc_.byteLength();
    CellTextBatch hex;
    CellTextBatch chars;
    for (int row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        for (int col = 0; col < k; ++col) {
            const int i = row * k + col;
            if (i >= size)
                break;
            const uint8_t v = bytes[i];
            const int x = hexX + col * 3 * cw_;
            fillHighlight(byteHighlight(i, 0), x - half, y, 3 * cw_);
            hex.add(col * 3, hexText(v, 2), isControlValue(v) ? CellTextBatch::kGreen : CellTextBatch::kBlack);
            const int cx = charX + col * cw_;
            fillHighlight(byteHighlight(i, 1), cx, y, cw_);
            if (isControlValue(v)) {
                drawControlPicture(v, cx, y);
            } else if (m_.isCellGlyph(v)) {
                const QChar c(v);
                chars.add(col, QStringView(&c, 1), CellTextBatch::kBlack);
            } else {
                drawText(QString(QChar(v)), colours::kText, cx, y);
            }
        }
        drawBatch(hex, hexX, y);
        drawBatch(chars, charX, y);
    }
}

void ViewPainter::drawUtf8Rows(int hexX)
{
    const int k = t_.columns;
    const int h = t_.hexCellWidth();
    const int charX = hexX + k * h * cw_;
    const int half = cw_ / 2;
    const int count = doc_.charCount();
    const auto* bytes = reinterpret_cast<const uint8_t*>(t_.utf8Bytes.data());
    CellTextBatch hex;
    CellTextBatch chars;
    for (int row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        for (int col = 0; col < k; ++col) {
            const int ch = row * k + col;
            if (ch >= count)
                break;
            const auto [first, n] = t_.charToUnits(ch);
            const Utf8Cell cell = decodeCell(bytes + first, n);
            const int x = hexX + col * h * cw_;
            fillHighlight(charHighlight(ch, 0), x - half, y, h * cw_);
            if (cell.expected == n && n > 1) {
                drawUnderline(colours::kSequenceFirst, x, y, 3);
                drawUnderline(colours::kSequenceRest, x + 3 * cw_, y, 3 * n - 4);
            } else if (cell.expected != n && n > 0) {
                drawWavyUnderline(x, y, 3 * n - 1);
            }
            const CellTextBatch::Colour colour = colourIndexOfValue(cell.value);
            for (int b = 0; b < n; ++b)
                hex.add(col * h + 3 * b, hexText(bytes[first + b], 2), colour);
            const int cx = charX + col * cw_;
            fillHighlight(charHighlight(ch, 1), cx, y, cw_);
            drawCharCell(cell.value, cx, y, chars, col);
        }
        drawBatch(hex, hexX, y);
        drawBatch(chars, charX, y);
    }
}

void ViewPainter::drawUtf16Rows(int hexX)
{
    const int k = t_.columns;
    const int charX = hexX + k * 5 * cw_;
    const int half = cw_ / 2;
    const std::u16string& text = t_.utf16Text;
    const int size = static_cast<int>(text.size());
    CellTextBatch hex;
    CellTextBatch chars;
    for (int row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        for (int col = 0; col < k; ++col) {
            const int i = row * k + col;
            if (i >= size)
                break;
            const char16_t w = text[static_cast<std::size_t>(i)];
            const bool pairStart = isHighSurrogate(w) && i + 1 < size && isLowSurrogate(text[static_cast<std::size_t>(i) + 1]);
            const bool pairEnd = isLowSurrogate(w) && i > 0 && isHighSurrogate(text[static_cast<std::size_t>(i) - 1]);
            const int ch = t_.unitToCharIndex(i);
            const int x = hexX + col * 5 * cw_;
            fillHighlight(charHighlight(ch, 0), x - half, y, 5 * cw_);
            if (pairStart) {
                drawUnderline(colours::kSequenceFirst, x, y, 5);
            } else if (pairEnd) {
                drawUnderline(colours::kSequenceFirst, x - half, y, 1);
                drawUnderline(colours::kSequenceRest, x, y, 4);
            } else if (isHighSurrogate(w) || isLowSurrogate(w)) {
                drawWavyUnderline(x, y, 4);
            }
            hex.add(col * 5, hexText(w, 4), colourIndexOfValue(w));
            const int cx = charX + col * cw_;
            fillHighlight(charHighlight(ch, 1), cx, y, cw_);
            if (isControlValue(w)) {
                drawControlPicture(w, cx, y);
            } else if (pairStart) {
                const char16_t low = text[static_cast<std::size_t>(i) + 1];
                const uint32_t cp = 0x10000 + ((uint32_t(w) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
                drawCharCell(cp, cx, y, chars, col);
            } else if (pairEnd) {
                // the pair is drawn in the high surrogate's cell
            } else if (isHighSurrogate(w) || isLowSurrogate(w)) {
                drawReplacementMarker(cx, y);
            } else {
                drawCharCell(w, cx, y, chars, col);
            }
        }
        drawBatch(hex, hexX, y);
        drawBatch(chars, charX, y);
    }
}

void ViewPainter::drawUtf32Rows(int hexX)
{
    const int k = t_.columns;
    const int charX = hexX + k * 9 * cw_;
    const int half = cw_ / 2;
    const int count = static_cast<int>(t_.utf32Chars.size());
    CellTextBatch hex;
    CellTextBatch chars;
    for (int row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        for (int col = 0; col < k; ++col) {
            const int ch = row * k + col;
            if (ch >= count)
                break;
            const uint32_t v = t_.utf32Chars[static_cast<std::size_t>(ch)];
            const int x = hexX + col * 9 * cw_;
            fillHighlight(charHighlight(ch, 0), x - half, y, 9 * cw_);
            if (v > 0x10FFFF)
                drawWavyUnderline(x, y, 8);
            hex.add(col * 9, hexText(v, 8), colourIndexOfValue(v));
            const int cx = charX + col * cw_;
            fillHighlight(charHighlight(ch, 1), cx, y, cw_);
            drawCharCell(v, cx, y, chars, col);
        }
        drawBatch(hex, hexX, y);
        drawBatch(chars, charX, y);
    }
}

// Text: highlights per unit between its measured edges; the glyphs in runs, each starting at
// its first unit's left edge, so that what is drawn lines up with the edges that hit testing
// and the caret use. A run holds cell glyphs and the zero-width marks after them; tabs and
// control characters end it, and any other glyph is a run of its own with its marks.
void ViewPainter::drawTextLines(int x)
{
    const std::u16string& text = t_.utf16Text;
    for (int row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        const auto [first, units] = t_.lineRange(row);
        const auto [skip, drawn] = lineCut(units);
        const int begin = first + skip;
        const int end = begin + drawn;
        for (int u = begin; u < end; ++u) {
            const auto [left, right] = t_.unitEdges(u);
            if (right > left)
                fillHighlight(charHighlight(t_.unitToCharIndex(u), 0), x + left, y, right - left);
        }
        int runStart = begin;
        const auto flush = [&](int runEnd) {
            if (runEnd > runStart) {
                const auto* chars = reinterpret_cast<const QChar*>(text.data()) + runStart;
                drawText(QString(chars, runEnd - runStart), colours::kText, x + t_.unitEdges(runStart).first, y);
            }
            runStart = runEnd;
        };
        bool runOfCells = true;
        for (int u = begin; u < end; ++u) {
            const char16_t unit = text[static_cast<std::size_t>(u)];
            if (isControlValue(unit)) {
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
    const std::u16string& text = t_.utf16Text;
    CellTextBatch cells;
    for (int row = firstRow_; row < lastRow_; ++row) {
        const int y = rowY(row);
        const auto [first, units] = t_.lineRange(row);
        const int lineChar = t_.unitToCharIndex(first);
        const int chars = t_.unitToCharIndex(first + units) - lineChar;
        const auto [skip, drawn] = lineCut(chars);
        for (int k = skip; k < skip + drawn; ++k) {
            const int ch = lineChar + k;
            const int cx = x + k * cw_;
            fillHighlight(charHighlight(ch, 0), cx, y, cw_);
            const auto [u, n] = t_.charToUnits(ch);
            if (n <= 0)
                continue;
            const char16_t unit = text[static_cast<std::size_t>(u)];
            if (isControlValue(unit)) {
                drawControlPicture(unit, cx, y, true);
                continue;
            }
            if (m_.isCellGlyph(unit)) {
                cells.add(k - skip, QStringView(&text[static_cast<std::size_t>(u)], 1), colourIndexOfValue(unit));
                continue;
            }
            uint32_t value = unit;
            QString glyph(QChar{unit});
            if (n == 2 && isHighSurrogate(unit) && isLowSurrogate(text[static_cast<std::size_t>(u) + 1])) {
                const char16_t low = text[static_cast<std::size_t>(u) + 1];
                value = 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
                glyph.append(QChar{low});
            }
            drawText(glyph, colourOfValue(value), cx + (cw_ - m_.textWidth(glyph)) / 2, y);
        }
        drawBatch(cells, x + skip * cw_, y);
    }
}

} // namespace norvia

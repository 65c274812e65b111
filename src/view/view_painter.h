#pragma once

#include <QColor>
#include <QPainter>

#include <cstdint>
#include <optional>

#include "view/cell_glyphs.h"
#include "view/norvia_view.h"
#include "view/text_run_cache.h"
#include "view/view_colours.h"

namespace norvia {

/// Glyphs of one row that fall on whole cells, collected per colour and drawn with one call
/// per colour: a string of cell glyphs of a fixed-pitch font puts each glyph on its cell, as
/// long as it holds no format character and no right-to-left letter.
class CellTextBatch {
public:
    enum Colour {
        kText,
        kControl,
        kCombining,
        kColourCount
    };
    /// Places `text` from cell `column` on; columns must not go back within a colour.
    void add(int column, QStringView text, Colour colour);
    /// Draws the row in the painter's font, whose shaped runs `runs` keeps.
    void draw(QPainter& painter, TextRunCache& runs, const ViewColours& colours, int x, int baseline);

private:
    QString text_[kColourCount];
};

/// Paints one editor view for its current scroll position: the address column, the shaded
/// grid and the rows of the byte formats, or the lines of the text formats, with the hover,
/// selection and caret-character highlights. Holds nothing beyond one paint.
class ViewPainter {
public:
    ViewPainter(const CNorviaView& view, QPainter& painter);
    /// Paints the rows that meet `clip` (client pixels); the rest of the client is left as it is.
    void draw(const QRect& clip);

private:
    // view_paint.cpp: frame, address column, shading, highlights and the glyph routines.
    void drawAddressColumn(int x);
    void drawShading(int hexX);
    std::optional<QColor> charHighlight(int64_t ch, int column) const;
    std::optional<QColor> byteHighlight(int64_t byte, int column) const;
    /// The band of the first bookmark that meets the bytes [first, end): its own colour or
    /// the scheme's; none where no bookmark lies.
    std::optional<QColor> bookmarkBand(int64_t first, int64_t end) const;
    void fillHighlight(const std::optional<QColor>& color, int x, int y, int width);
    void drawControlPicture(uint32_t c, int x, int y, bool centred = false);
    void drawReplacementMarker(int x, int y);
    /// The mark of a character that draws nothing: a small dotted box in the control colour.
    void drawInvisibleMark(int x, int y);
    /// Draws `value` in the font of `runs` with its ink inside the cell at x (at x, or centred when
    /// `centred`, where it fits; narrowed to the cell where it is wider), on the base line
    /// `ascent` below y; a glyph without ink that is no space gets the invisible mark.
    void drawFitted(uint32_t value, GlyphInkCache& inks, TextRunCache& runs, int ascent, const QColor& color, int x,
                    int y, bool centred);
    void drawWavyUnderline(int x, int y, int periods);
    void drawUnderline(const QColor& color, int x, int y, int widthInChars);
    /// Draws `text` in the editor font (which the painter holds while rows are painted) in the
    /// cell row at `y`.
    void drawText(QStringView text, const QColor& color, int x, int y);
    void drawHex(uint64_t value, int digits, const QColor& color, int x, int y);
    /// Draws a code point inside its cell (control picture, replacement marker above
    /// U+10FFFF, the mark of a format character, or its glyph fitted to the cell) coloured by
    /// its value; a glyph that fills its cell exactly joins `batch` at `column`. Glyphs that
    /// fit are drawn at the cell's x, or centred when `centred`.
    void drawCharCell(uint32_t value, int x, int y, CellTextBatch& batch, int column, bool centred = false);
    void drawBatch(CellTextBatch& batch, int x, int y) { batch.draw(p_, editorRuns_, c_, x, y + m_.ascent()); }
    /// Client y of a painted row (painted rows lie in the client).
    int rowY(int64_t row) const { return y0_ + static_cast<int>(row - firstRow_) * lh_; }

    // view_paint_rows.cpp: the rows of each format.
    /// One cell of the grid: its unit, column, hex cell x, character cell x and row y.
    struct GridCell {
        int64_t unit;
        int column;
        int x;
        int cx;
        int y;
    };
    /// Calls paintCell(cell, hexBatch, charBatch) for every painted unit below `unitCount`
    /// and draws the batches row by row.
    template <typename PaintCell>
    void paintGridRows(int hexX, int64_t unitCount, PaintCell paintCell);
    void drawBinaryRows(int hexX);
    void drawUtf8Rows(int hexX);
    void drawUtf16Rows(int hexX);
    void drawUtf32Rows(int hexX);
    void drawTextLines(int x);
    void drawMarkupLines(int x);
    /// The stretch of a line that is drawn: [skip, skip + count) of `length` cells.
    std::pair<int, int> lineCut(int64_t length) const;

    const CNorviaView& view_;
    QPainter& p_;
    const ViewColours& c_;
    const CNorviaDoc& doc_;
    const ViewLayout& t_;
    const EditorMetrics& m_;
    int cw_;
    int lh_;
    EditFormat format_;
    bool active_;
    DocPoint scroll_;
    QSize client_;
    int64_t firstRow_ = 0; ///< first painted row
    int64_t lastRow_ = 0;  ///< one past the last painted row
    int64_t firstVisibleRow_ = 0;
    int64_t lastVisibleRow_ = 0; ///< one past the last row in the client
    int y0_ = 0;                 ///< client y of the first painted row
    GlyphInkCache& editorInks_;
    GlyphInkCache& markupInks_;
    GlyphInkCache& replacementInks_;
    TextRunCache& editorRuns_;
    TextRunCache& markupRuns_;
    TextRunCache& replacementRuns_;
};

/// Colour role of a glyph or hex text by its value: control character, combining mark, or text.
CellTextBatch::Colour colourIndexOfValue(uint32_t value);
const QColor& colourOfIndex(const ViewColours& colours, CellTextBatch::Colour index);
/// "%0<digits>X" of value.
QString hexText(uint64_t value, int digits);

} // namespace norvia

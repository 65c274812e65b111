#include "view/cell_glyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

#include "charinfo/char_database.h"

namespace norvia {

namespace {

/// Whether the database puts `codePoint` in the category whose name ends in `code`, "(Cf)".
bool hasCategory(uint32_t codePoint, std::string_view code)
{
    const int record = FindCharRecord(static_cast<int32_t>(codePoint));
    return record != kNoRecord && std::string_view(CategoryNames[CharRecords[record].category]).ends_with(code);
}

} // namespace

bool isFormatCharacter(uint32_t codePoint)
{
    // U+00AD is the first format character
    return codePoint >= 0xAD && codePoint <= 0x10FFFF && hasCategory(codePoint, "(Cf)");
}

QString glyphText(uint32_t codePoint)
{
    if (codePoint > 0xFFFF) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(codePoint)), QChar(QChar::lowSurrogate(codePoint))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(codePoint)));
}

std::pair<qreal, qreal> GlyphInk::placeInCell(qreal preferred, int cellWidth) const
{
    // Whole pixels: the rasteriser darkens the pixels the ink edges fall in.
    const qreal l = std::floor(left);
    const qreal r = std::ceil(right);
    if (r - l <= cellWidth)
        return {std::clamp(preferred, -l, cellWidth - r), 1.0};
    // Narrowed to one pixel less than the cell, so that the ink still fits from a whole
    // pixel: glyphs drawn through a transform start at whole pixels.
    const qreal scale = (cellWidth - 1) / (r - l);
    return {std::ceil(-l * scale), scale};
}

GlyphInkCache& GlyphInkCache::of(const QFont& font)
{
    static std::map<QString, std::unique_ptr<GlyphInkCache>> caches;
    std::unique_ptr<GlyphInkCache>& cache = caches[font.key()];
    if (!cache)
        cache.reset(new GlyphInkCache(font));
    return *cache;
}

const GlyphInk& GlyphInkCache::ink(uint32_t codePoint)
{
    const auto found = inks_.find(codePoint);
    if (found != inks_.end())
        return found->second;
    // The ink from the glyphs' own boxes, in whatever fallback fonts the text layout takes:
    // the font's text bounds leave out marks that do not advance.
    const QString glyph = glyphText(codePoint);
    QTextLayout layout(glyph, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QRectF bounds;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            bounds |= raw.boundingRect(indexes[i]).translated(positions[i]);
    }
    GlyphInk ink;
    ink.advance = QFontMetricsF(font_).horizontalAdvance(glyph);
    if (bounds.width() > 0) {
        ink.left = bounds.left();
        ink.right = bounds.right();
    } else {
        ink.kind = hasCategory(codePoint, "(Zs)") ? GlyphInk::kBlank : GlyphInk::kNeedsMark;
    }
    return inks_.emplace(codePoint, ink).first->second;
}

} // namespace norvia

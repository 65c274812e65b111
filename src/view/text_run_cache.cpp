/*
 * Draws text from glyphs kept per font, so that a run is shaped only when its table lacks it. of()
 * finds or makes the cache of a font; draw() asks shaped() for the run, which falls back on
 * shape() and stores the result.
 */
#include "view/text_run_cache.h"

#include <QPainter>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace norvia {

TextRunCache& TextRunCache::of(const QFont& font)
{
    // By the whole font, not its key: fonts of one key may shape differently (hinting).
    static std::vector<std::unique_ptr<TextRunCache>> caches;
    for (const auto& cache : caches)
        if (cache->font_ == font && cache->font_.kerning() == font.kerning())
            return *cache;
    // The list holds pointers, so references handed out earlier stay valid as it grows.
    return *caches.emplace_back(new TextRunCache(font));
}

TextRunCache::Shaped TextRunCache::shape(const QString& text, const QFont& font)
{
    // One line, laid out as drawText lays out a string at a point.
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    // No width was set on the line, so endLayout() lays it out unbounded; the ascent and glyphs
    // are read only after that.
    layout.endLayout();
    Shaped runs;
    if (line.isValid()) {
        runs.ascent = line.ascent();
        runs.runs = layout.glyphRuns();
    }
    return runs;
}

const TextRunCache::Shaped& TextRunCache::shaped(QStringView text)
{
    const bool pair = text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
    if (text.size() == 1 || pair) {
        // The pair D83D DE00 gets the key 0x1F600; a lone surrogate keeps its own value, which no
        // pair can yield.
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[0], text[1]) : text[0].unicode();
        const auto found = singles_.constFind(codePoint);
        if (found != singles_.constEnd())
            return *found;
        // Clearing ends every reference returned before, so a caller must finish with one run
        // before asking for the next.
        if (singles_.size() >= kMaxRuns)
            singles_.clear();
        return *singles_.insert(codePoint, shape(text.toString(), font_));
    }
    const QString key = text.toString();
    const auto found = shaped_.constFind(key);
    if (found != shaped_.constEnd())
        return *found;
    if (shaped_.size() >= kMaxRuns)
        shaped_.clear();
    return *shaped_.insert(key, shape(key, font_));
}

void TextRunCache::draw(QPainter& painter, qreal x, qreal baseline, QStringView text)
{
    const Shaped& runs = shaped(text);
    // Glyph positions count from the top of the layout: with a base line at 20 and an ascent of
    // 12, the origin lies at 8.
    const QPointF origin(x, baseline - runs.ascent);
    for (const QGlyphRun& run : runs.runs)
        painter.drawGlyphRun(origin, run);
}

} // namespace norvia

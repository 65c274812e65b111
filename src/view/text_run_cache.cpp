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
    return *caches.emplace_back(new TextRunCache(font));
}

const TextRunCache::Shaped& TextRunCache::shaped(const QString& text)
{
    const auto found = shaped_.constFind(text);
    if (found != shaped_.constEnd())
        return *found;
    if (shaped_.size() >= kMaxRuns)
        shaped_.clear();
    // One line, laid out as drawText lays out a string at a point.
    QTextLayout layout(text, font_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Shaped runs;
    if (line.isValid()) {
        runs.ascent = line.ascent();
        runs.runs = layout.glyphRuns();
    }
    return *shaped_.insert(text, std::move(runs));
}

void TextRunCache::draw(QPainter& painter, qreal x, qreal baseline, const QString& text)
{
    const Shaped& runs = shaped(text);
    const QPointF origin(x, baseline - runs.ascent);
    for (const QGlyphRun& run : runs.runs)
        painter.drawGlyphRun(origin, run);
}

} // namespace norvia

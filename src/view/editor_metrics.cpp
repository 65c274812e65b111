/*
 * Measures the character cell of the editor font and picks two companion fonts from the installed
 * families. setEditorFont() replaces fonts, metrics and cell sizes together and empties the
 * caches; the constructors go through it, so the metrics objects exist before anything is
 * measured. The const lookups then fill the caches one unit or pair at a time, so they write
 * shared state even though they are const.
 */
#include "view/editor_metrics.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace norvia {

namespace {

constexpr int kDefaultPointSize = 10;

/// The first installed family of `candidates`, else `fallback`.
QString firstInstalled(std::initializer_list<const char*> candidates, const QString& fallback)
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : candidates)
        if (families.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            return QString::fromLatin1(name);
    return fallback;
}

// Size and weight of `base` carry over; its fixed pitch and style hint are reset so that they
// cannot steer the font matching away from `family`.
QFont withFamily(const QFont& base, const QString& family)
{
    QFont font = base;
    font.setFamilies({family});
    font.setFixedPitch(false);
    font.setStyleHint(QFont::AnyStyle);
    return font;
}

} // namespace

QFont EditorMetrics::defaultEditorFont()
{
    if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"))) {
        QFont font(QStringLiteral("DejaVu Sans Mono"), kDefaultPointSize);
        font.setStyleHint(QFont::Monospace);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kDefaultPointSize);
    return font;
}

EditorMetrics::EditorMetrics() : EditorMetrics(defaultEditorFont()) {}

EditorMetrics::EditorMetrics(const QFont& font) { setEditorFont(font); }

void EditorMetrics::setEditorFont(const QFont& font)
{
    editorFont_ = font;
    // Whole-pixel advances, so that a run of text and the measured cell edges agree.
    editorFont_.setHintingPreference(QFont::PreferFullHinting);
    // Faces that hold the control pictures (U+2400..U+2421) and U+FFFD.
    markupFont_ = withFamily(font, firstInstalled({"FreeSans", "FreeSerif", "Symbola", "Noto Sans Symbols2", "DejaVu Sans"},
                                                  font.family()));
    replacementFont_ = withFamily(font, firstInstalled({"DejaVu Sans", "Noto Sans", "FreeSans"}, font.family()));
    metrics_ = std::make_unique<QFontMetrics>(editorFont_);
    markupMetrics_ = std::make_unique<QFontMetrics>(markupFont_);
    replacementMetrics_ = std::make_unique<QFontMetrics>(replacementFont_);
    // At least 1, because the view takes remainders by the cell's width and height.
    charWidth_ = std::max(1, metrics_->horizontalAdvance(QLatin1Char('0')));
    lineHeight_ = std::max(1, metrics_->height());
    descent_ = metrics_->descent();
    // One entry for each value a char16_t can have, so a unit needs no range check as an index.
    advances_.assign(0x10000, -1);
    cellGlyphs_.assign(0x10000, -1);
    pairAdvances_.clear();
    ++generation_;
}

int EditorMetrics::unitAdvance(char16_t unit) const
{
    int16_t& cached = advances_[unit];
    // Clamped to 0, since a negative entry would read as not yet measured.
    if (cached < 0)
        cached = static_cast<int16_t>(std::max(0, metrics_->horizontalAdvance(QChar(unit))));
    return cached;
}

bool EditorMetrics::isCellGlyph(char16_t unit) const
{
    int8_t& cached = cellGlyphs_[unit];
    if (cached < 0) {
        const QChar c(unit);
        const bool drawable = unit >= 0x20 && unit != 0x7F && !c.isSurrogate() && metrics_->inFont(c);
        // Compared in fractions of a pixel: an advance of 7.6 would round to a cell of 8 in
        // QFontMetrics, yet drift off the cells in a long string.
        cached = drawable && QFontMetricsF(editorFont_).horizontalAdvance(c) == charWidth_ ? 1 : 0;
    }
    return cached == 1;
}

int EditorMetrics::pairAdvance(char16_t high, char16_t low) const
{
    // The pair D83D DE00 has the key 0xD83DDE00. One lookup both finds the entry and makes room
    // for a new one.
    const auto [it, inserted] = pairAdvances_.try_emplace(static_cast<uint32_t>(high) << 16 | low, 0);
    if (inserted) {
        const QChar pair[2] = {QChar(high), QChar(low)};
        it->second = std::max(0, metrics_->horizontalAdvance(QString(pair, 2)));
    }
    return it->second;
}

} // namespace norvia

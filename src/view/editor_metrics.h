#pragma once

#include <QFont>
#include <QFontMetrics>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "view/view_layout.h"

namespace norvia {

/// The three editor fonts and the cell metrics measured from the editor font. One object is
/// shared by every editor view; the main frame owns it and replaces the fonts through
/// setEditorFont(), after which it calls updateScrollSizes() of every view.
class EditorMetrics : public TextMeasurer {
public:
    /// The system's fixed font (DejaVu Sans Mono when present), 10 points.
    EditorMetrics();
    explicit EditorMetrics(const QFont& font);

    /// Takes `font` as the editor font, derives the markup and replacement fonts from it and
    /// measures the metrics again.
    void setEditorFont(const QFont& font);

    const QFont& editorFont() const { return editorFont_; }
    const QFont& markupFont() const { return markupFont_; }
    const QFont& replacementFont() const { return replacementFont_; }
    /// Width and height of "0" in the editor font; the font's descent.
    int charWidth() const override { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int descent() const { return descent_; }
    /// Ascent of each font: text is drawn on the base line this far below the cell's top.
    int ascent() const { return metrics_->ascent(); }
    int markupAscent() const { return markupMetrics_->ascent(); }
    int replacementAscent() const { return replacementMetrics_->ascent(); }
    /// Width of `text` in the editor font, or in the markup font when `markup`.
    int textWidth(const QString& text, bool markup = false) const
    {
        return (markup ? markupMetrics_ : metrics_)->horizontalAdvance(text);
    }

    int unitAdvance(char16_t unit) const override;
    /// Whether the editor font draws `unit` itself, exactly one cell wide, so that a string
    /// of such units puts every glyph on its cell.
    bool isCellGlyph(char16_t unit) const;
    int pairAdvance(char16_t high, char16_t low) const override;

    /// Counts the font changes, so that measured text can tell it is out of date.
    int fontGeneration() const { return generation_; }

    /// The default editor font of this system.
    static QFont defaultEditorFont();

private:
    QFont editorFont_;
    QFont markupFont_;
    QFont replacementFont_;
    int charWidth_ = 1;
    int lineHeight_ = 1;
    int descent_ = 0;
    int generation_ = 0;
    std::unique_ptr<QFontMetrics> metrics_;
    std::unique_ptr<QFontMetrics> markupMetrics_;
    std::unique_ptr<QFontMetrics> replacementMetrics_;
    /// Advances of BMP units, measured on first use; -1 until then.
    mutable std::vector<int16_t> advances_;
    /// isCellGlyph of BMP units: -1 until asked.
    mutable std::vector<int8_t> cellGlyphs_;
    /// Advances of surrogate pairs (high << 16 | low), measured on first use.
    mutable std::unordered_map<uint32_t, int> pairAdvances_;
};

} // namespace norvia

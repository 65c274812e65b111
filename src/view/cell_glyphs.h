#pragma once

// How the cell formats (Text with Markup and the character columns of the grids) fit one
// character into one cell: the extent of its glyph's ink, measured once per font, and whether
// it draws nothing and so needs a mark of its own.

#include <QFont>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace norvia {

/// Whether `codePoint` is a format character (category Cf in the character database): it
/// draws nothing and is shown by a mark.
bool isFormatCharacter(uint32_t codePoint);

/// The UTF-16 text of one code point: a surrogate pair above U+FFFF, else the single unit
/// (a lone surrogate included).
QString glyphText(uint32_t codePoint);

/// The ink of one glyph, in pixels from the pen position on the base line.
struct GlyphInk {
    enum Kind {
        kInked,    ///< the glyph draws something between `left` and `right`
        kBlank,    ///< a space: nothing to draw
        kNeedsMark ///< draws nothing, though it is no space: shown by a mark
    };
    Kind kind = kInked;
    qreal left = 0;
    qreal right = 0;
    qreal advance = 0;

    /// Pen x from the cell's left edge and horizontal scale that put the ink inside a cell
    /// `cellWidth` wide: at `preferred` when it fits there, else moved just inside the
    /// cell, else narrowed to the cell's width.
    std::pair<qreal, qreal> placeInCell(qreal preferred, int cellWidth) const;
};

/// The glyph ink of single characters in one font, measured on first use.
class GlyphInkCache {
public:
    /// The cache for `font`; it lives as long as the program.
    static GlyphInkCache& of(const QFont& font);

    const GlyphInk& ink(uint32_t codePoint);

private:
    explicit GlyphInkCache(const QFont& font) : font_(font) {}

    QFont font_;
    std::unordered_map<uint32_t, GlyphInk> inks_;
};

} // namespace norvia

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

class QPainter;

namespace norvia {

/// Runs of text in one font, shaped once and drawn again from their glyphs: a repaint of a
/// screen of text shapes only the runs it has not drawn before (after a keystroke, those of
/// the changed line). Draws exactly what QPainter::drawText draws for the same run.
class TextRunCache {
public:
    /// The cache for `font`; it lives as long as the program.
    static TextRunCache& of(const QFont& font);

    /// Draws `text` in the painter's pen with its base line at `baseline`, starting at `x`.
    void draw(QPainter& painter, qreal x, qreal baseline, QStringView text);

private:
    explicit TextRunCache(const QFont& font) : font_(font) {}

    struct Shaped {
        QList<QGlyphRun> runs;
        /// Where the runs put the base line, from the top of their layout.
        qreal ascent = 0;
    };
    const Shaped& shaped(QStringView text);
    static Shaped shape(const QString& text, const QFont& font);

    /// Runs kept at most; the cache starts afresh when it is full.
    static constexpr qsizetype kMaxRuns = 4096;
    QFont font_;
    QHash<QString, Shaped> shaped_;
    /// Runs of one character (most runs of text in many scripts), by code point: found without
    /// making and hashing a string.
    QHash<char32_t, Shaped> singles_;
};

} // namespace norvia

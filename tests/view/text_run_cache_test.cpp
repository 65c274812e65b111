// Runs drawn from their cached glyphs against the same runs drawn by QPainter::drawText.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "view/editor_metrics.h"
#include "view/text_run_cache.h"

namespace norvia {
namespace {

QImage canvas()
{
    QImage image(420, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(TextRunCache, DrawsWhatDrawTextDraws)
{
    const QFont font = EditorMetrics::defaultEditorFont();
    TextRunCache& cache = TextRunCache::of(font);
    const QString runs[] = {
        QStringLiteral("plain ASCII text, 0123456789"),
        QStringLiteral("caf\u00E9 na\u00EFve \u03A9\u03BC\u03AD\u03B3\u03B1"),
        QStringLiteral("e\u0301\u0323 combining marks"),
        QStringLiteral("\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8 fallback fonts"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD right to left"),
        QString::fromUtf16(u"\U0001F600 outside the BMP"),
    };
    for (const QString& text : runs) {
        QImage expected = canvas();
        QImage drawn = canvas();
        for (QImage* image : {&expected, &drawn}) {
            QPainter painter(image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Twice for the cache: the second draw comes from the glyphs kept by the first.
            for (int pass = 0; pass < 2; ++pass) {
                const int baseline = 15 + 20 * pass;
                if (image == &expected)
                    painter.drawText(7, baseline, text);
                else
                    cache.draw(painter, 7, baseline, text);
            }
        }
        EXPECT_EQ(drawn, expected) << text.toStdString();
    }
}

} // namespace
} // namespace norvia

#pragma once

#include <QWidget>

#include <cstdint>

#include "view/colour_scheme.h"

namespace norvia {

class CNorviaView;

/// The strip left of a text view's client that shows the number of each line in the client,
/// in the editor font and the colours of the address column. It paints the rows in the client
/// only (CNorviaView::shownLineNumbers) and again only when they change: the view scrolled,
/// the number of lines, the font or the height changed. A click in it does nothing; the wheel
/// scrolls the view.
class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(CNorviaView& view);

    /// The gutter's width for a text of `lines` lines: the digits of the largest number and
    /// half a cell on either side.
    static int widthFor(int64_t lines, int charWidth);
    /// Repaints when what the gutter shows changed since it was last painted.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// What a paint shows: rows and their numbers follow from these.
    struct Shown {
        int64_t scrollTop = -1;
        int64_t lines = -1;
        int fontGeneration = -1;
        int height = -1;
        ColourScheme scheme = ColourScheme::Standard;
        bool operator==(const Shown&) const = default;
    };
    Shown current() const;

    CNorviaView& view_;
    Shown painted_;
};

} // namespace norvia

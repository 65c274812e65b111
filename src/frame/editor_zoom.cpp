/*
 * Adds a whole-number zoom to the base font's point size. zoomedFont() and stepped() both pass
 * their zoom through held(), so a size counted in pixels (point size not above 0) is left alone.
 */
#include "frame/editor_zoom.h"

#include <algorithm>
#include <cmath>

namespace norvia {

namespace {

double shownPoints(double base, int zoom)
{
    return zoom == 0 ? base : std::clamp(base + zoom, kSmallestZoomedPoints, kLargestZoomedPoints);
}

} // namespace

QFont EditorZoom::zoomedFont(const QFont& base, int zoom)
{
    zoom = held(base, zoom);
    if (zoom == 0)
        return base;
    QFont font = base;
    font.setPointSizeF(shownPoints(base.pointSizeF(), zoom));
    return font;
}

int EditorZoom::held(const QFont& base, int zoom)
{
    const double points = base.pointSizeF();
    if (zoom == 0 || points <= 0)
        return 0;
    // The floor keeps the zoom whole without passing the bound: 10.5 points with zoom 70 gives
    // floor(61.5) = 61, shown at 71.5.
    if (points + zoom > kLargestZoomedPoints)
        return std::min(zoom, static_cast<int>(std::floor(kLargestZoomedPoints - points)));
    if (points + zoom < kSmallestZoomedPoints)
        return std::max(zoom, static_cast<int>(std::ceil(kSmallestZoomedPoints - points)));
    return zoom;
}

int EditorZoom::stepped(const QFont& base, int zoom, bool in)
{
    const double points = base.pointSizeF();
    if (points <= 0)
        return zoom;
    const int next = held(base, zoom + (in ? 1 : -1));
    const double from = shownPoints(points, zoom);
    const double to = shownPoints(points, next);
    // Sizes are compared, not zooms, because holding can move the wrong way: an 80 point font at
    // zoom 0 stepped in would be held to -8 and shrink to 72, so the zoom stays 0.
    return (in ? to > from : to < from) ? next : zoom;
}

} // namespace norvia

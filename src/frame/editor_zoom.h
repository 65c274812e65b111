#pragma once

#include <QFont>

namespace norvia {

/// The sizes, in points, that zooming keeps the editor font within.
constexpr double kSmallestZoomedPoints = 6;
constexpr double kLargestZoomedPoints = 72;

/// The zoom of the editor font: a number of points added to the size of the font chosen
/// (Format > Font, or the default), one point a step. Zoom 0 shows that font as it is;
/// any other zoom shows it held between 6 and 72 points.
class EditorZoom {
public:
    /// The font `base` shows in at `zoom`.
    static QFont zoomedFont(const QFont& base, int zoom);
    /// `zoom` held so that `base` shows within the bounds (a zoom beyond them, as a settings
    /// file may hold, lands on them). A font without a size in points takes no zoom.
    static int held(const QFont& base, int zoom);
    /// The zoom after one step in (`in`) or out from `zoom`: the shown size grows or shrinks
    /// by a point, or lands on the bound it crosses; `zoom` itself where it can go no further.
    static int stepped(const QFont& base, int zoom, bool in);
};

} // namespace norvia

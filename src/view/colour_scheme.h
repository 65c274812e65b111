#pragma once

// The colour schemes of the program, shared by the editor views (their paint colours) and the
// main frame (its skin). Header only: the frame uses it without linking the views.

#include <QColor>

#include <cmath>

namespace norvia {

/// The colours the editor views and the skinned frame are painted in.
enum class ColourScheme {
    Standard, ///< dark text on white
    Dark,     ///< light text on a dark grey
};

/// Relative luminance of an opaque colour, 0 (black) to 1 (white), from its sRGB channels.
inline double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

/// The contrast ratio of two opaque colours, 1 (the same luminance) to 21 (black on white).
inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// Whether a background colour is dark: white text on it contrasts more than black text does.
inline bool isDarkColour(const QColor& colour) { return contrastRatio(colour, Qt::white) > contrastRatio(colour, Qt::black); }

} // namespace norvia

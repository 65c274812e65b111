// The scale between a view's 64-bit vertical scroll position and its scroll bar's value.

#include "view/vertical_scroll.h"

namespace norvia {

namespace {

/// a * b / c rounded down, or up when `up`, for a, b >= 0 and c > 0 (the product can exceed
/// 64 bits).
int64_t scaled(int64_t a, int64_t b, int64_t c, bool up)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * static_cast<unsigned __int128>(b);
    const auto divisor = static_cast<unsigned __int128>(c);
    return static_cast<int64_t>(up ? (product + divisor - 1) / divisor : product / divisor);
}

} // namespace

int VerticalScroll::barValue(int64_t top) const
{
    top = clamp(top);
    return static_cast<int>(fitsBar() ? top : scaled(top, kBarMaximum, maximum_, false));
}

int64_t VerticalScroll::topOf(int value) const
{
    const int64_t v = std::clamp(value, 0, barMaximum());
    return fitsBar() ? v : scaled(v, maximum_, kBarMaximum, true);
}

int VerticalScroll::barDistance(int64_t pixels) const
{
    if (fitsBar() || pixels == 0)
        return static_cast<int>(pixels);
    const int64_t distance = scaled(pixels < 0 ? -pixels : pixels, kBarMaximum, maximum_, false);
    const int atLeastOne = static_cast<int>(distance > 0 ? distance : 1);
    return pixels < 0 ? -atLeastOne : atLeastOne;
}

} // namespace norvia

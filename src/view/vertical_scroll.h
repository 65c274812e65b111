#pragma once

#include <algorithm>
#include <cstdint>

namespace norvia {

/// The scale between a view's vertical scroll position, the document y of the client's top
/// in 64 bits, and the value of its scroll bar, an int. Content whose scroll range fits the
/// bar (at most kBarMaximum pixels) shows the position itself; taller content shows it in
/// proportion on a bar of range kBarMaximum, the first top at 0 and the last at the end.
class VerticalScroll {
public:
    static constexpr int64_t kBarMaximum = INT32_MAX;

    VerticalScroll() = default;
    /// The scale of a scroll range [0, maximum] (a negative maximum counts as 0).
    explicit VerticalScroll(int64_t maximum) : maximum_(maximum > 0 ? maximum : 0) {}

    int64_t maximum() const { return maximum_; }
    /// Whether the bar shows the position itself.
    bool fitsBar() const { return maximum_ <= kBarMaximum; }
    int barMaximum() const { return static_cast<int>(fitsBar() ? maximum_ : kBarMaximum); }
    /// `top` held to the scroll range.
    int64_t clamp(int64_t top) const { return std::clamp<int64_t>(top, 0, maximum_); }
    /// The bar value of the position `top` (within the range).
    int barValue(int64_t top) const;
    /// The first position whose bar value is `value` (within the bar's range): the position
    /// itself when it fits the bar.
    int64_t topOf(int value) const;
    /// A distance of `pixels` as a distance on the bar: at least 1 for a distance that is not
    /// 0, since a bar that stands for taller content moves less than its pixels.
    int barDistance(int64_t pixels) const;

private:
    int64_t maximum_ = 0;
};

} // namespace norvia

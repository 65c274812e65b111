#pragma once

// How far one build of a view's unit tables has come, for the progress of a long layout.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/progress.h"

namespace norvia {

/// The passes of one ViewLayout::build over the text share a Progress evenly. A pass asks
/// goOn(unit) as it goes (a comparison, and once every kUnitsPerStep units a step of the
/// progress), or runs in slices of that many units. When the progress answers false
/// (cancelled) every pass stops at its next look. Without a progress every pass runs to its
/// end.
class LayoutProgress {
public:
    static constexpr int64_t kUnitsPerStep = 64 * 1024;

    /// `passes`: about how many passes over the text the build makes.
    LayoutProgress(Progress* progress, int passes) : progress_(progress), passes_(std::max(passes, 1)) {}

    /// A pass over `units` units begins.
    void beginPass(int64_t units)
    {
        ++pass_;
        units_ = units;
        if (progress_ && !cancelled_)
            next_ = 0;
    }
    /// Whether the pass goes on at `unit` (false once cancelled).
    bool goOn(int64_t unit) { return unit < next_ || step(unit); }
    bool cancelled() const { return cancelled_; }

private:
    static constexpr int64_t kPassScale = 1 << 20;

    bool step(int64_t unit)
    {
        if (cancelled_)
            return false;
        const int64_t ofPass = units_ > 0 ? std::min(unit, units_) * kPassScale / units_ : 0;
        const int64_t done = std::min<int64_t>(pass_ - 1, passes_ - 1) * kPassScale + ofPass;
        if (!progress_->step(done, passes_ * kPassScale)) {
            cancelled_ = true;
            next_ = std::numeric_limits<int64_t>::min();
            return false;
        }
        next_ = unit + kUnitsPerStep;
        return true;
    }

    Progress* progress_;
    int64_t passes_;
    int64_t pass_ = 0;
    int64_t units_ = 0;
    /// The unit at which the pass next tells the progress.
    int64_t next_ = std::numeric_limits<int64_t>::max();
    bool cancelled_ = false;
};

} // namespace norvia

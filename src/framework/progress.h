#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace norvia {

/// Told now and then how far a long piece of work has come. The work calls step() often (it
/// is cheap) and stops as soon as it answers false: the user cancelled, and the work leaves
/// everything as it was before it began.
class Progress {
public:
    virtual ~Progress() = default;
    /// `done` of `total` units of the work are done (total 0: unknown). False: cancelled.
    virtual bool step(int64_t done, int64_t total) = 0;
    /// From now on the work cannot stop half-way (it has begun to change the document): a
    /// display stops offering a cancel. The steps that follow may still answer false; the work
    /// goes on regardless.
    virtual void cancelNoLongerHeard() {}
    /// Asked once the work is done and before it takes effect (a written file replaces the
    /// old one): false stops it there, as a cancel would.
    virtual bool mayFinish() { return true; }
};

/// Passes the steps of work that cannot stop half-way on to another progress (when there is
/// one), and never cancels: the display goes on, a cancel is not heard.
class ProgressWithoutCancel final : public Progress {
public:
    explicit ProgressWithoutCancel(Progress* shown) : shown_(shown)
    {
        if (shown_)
            shown_->cancelNoLongerHeard();
    }
    bool step(int64_t done, int64_t total) override
    {
        if (shown_)
            shown_->step(done, total);
        return true;
    }

private:
    Progress* shown_;
};

/// One stage of a longer piece of work, shown as its share of the whole: the stage's steps
/// move the whole from `from` to `to` percent. Its cancel is the whole's.
class ProgressStage final : public Progress {
public:
    ProgressStage(Progress* whole, int from, int to) : whole_(whole), from_(from), to_(to) {}
    bool step(int64_t done, int64_t total) override
    {
        if (!whole_)
            return true;
        int64_t at = int64_t(from_) * kScale;
        if (total > 0)
            at += int64_t(to_ - from_) * kScale * std::clamp<int64_t>(done, 0, total) / total;
        return whole_->step(at, 100 * kScale);
    }
    void cancelNoLongerHeard() override
    {
        if (whole_)
            whole_->cancelNoLongerHeard();
    }

private:
    /// Steps of the whole per percent, so that a long stage still moves it in small steps.
    static constexpr int64_t kScale = 1000;
    Progress* whole_;
    int from_;
    int to_;
};

/// Starts the display of one long operation (busy cursor, progress, cancel); it ends when the
/// object returned is destroyed. Documents reach the windows through it without knowing them.
class ProgressSource {
public:
    virtual ~ProgressSource() = default;
    virtual std::unique_ptr<Progress> beginProgress() = 0;
};

} // namespace norvia

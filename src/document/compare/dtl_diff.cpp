// The diff of two short stretches by dtl (Wu, Manber and Myers' O(NP) algorithm).

#include <dtl/dtl.hpp>

#include "document/compare/sequence_align.h"

namespace norvia::compare {

// Walks dtl's edit script with i and j counting the elements of `a` and `b` passed so far. For
// "abcd" against "axd" the run opens at (1, 1) and closes at the common "d" with i = 3, j = 2: one
// Change of two elements into one.
template <typename T>
void diffByDtl(std::span<const T> a, std::span<const T> b, int64_t aFrom, int64_t bFrom, std::vector<Difference>& out)
{
    dtl::Diff<T, std::vector<T>> diff(std::vector<T>(a.begin(), a.end()), std::vector<T>(b.begin(), b.end()));
    diff.compose();
    // Runs of edits between common elements are one difference each.
    int64_t i = 0;
    int64_t j = 0;
    int64_t runA = -1;
    int64_t runB = -1;
    const auto close = [&] {
        // Called at every common element, so it does nothing unless a run is open.
        if (runA >= 0)
            out.push_back(Difference::of(aFrom + runA, i - runA, bFrom + runB, j - runB));
        runA = -1;
    };
    for (const auto& [element, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_COMMON) {
            close();
            ++i;
            ++j;
            continue;
        }
        if (runA < 0) {
            runA = i;
            runB = j;
        }
        if (info.type == dtl::SES_DELETE)
            ++i;
        else
            ++j;
    }
    // A run that reaches the end has no common element after it to close it.
    close();
}

// The template's body is visible only here, so another element type needs its own instantiation to
// link.
template void diffByDtl<uint8_t>(std::span<const uint8_t>, std::span<const uint8_t>, int64_t, int64_t, std::vector<Difference>&);
template void diffByDtl<uint32_t>(std::span<const uint32_t>, std::span<const uint32_t>, int64_t, int64_t, std::vector<Difference>&);

const char* differenceKindName(DifferenceKind kind)
{
    switch (kind) {
    case DifferenceKind::Change: return "change";
    case DifferenceKind::Insert: return "insert";
    case DifferenceKind::Delete: return "delete";
    }
    return "change";
}

} // namespace norvia::compare

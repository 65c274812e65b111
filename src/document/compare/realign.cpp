/*
 * Updates a list of differences after one side changed, aligning only the stretch the change can
 * have touched. The old list is turned so that the changed side plays A, then split into
 * differences before, at and after the change. The middle is aligned afresh, the parts are joined,
 * and the list is turned back.
 */
#include "document/compare/realign.h"

#include <algorithm>
#include <utility>

namespace norvia::compare {
namespace {

/// The difference with its sides exchanged (a delete becomes an insert).
Difference swapped(const Difference& d) { return Difference::of(d.bFrom, d.bLength, d.aFrom, d.aLength); }

} // namespace

Alignment realign(const Alignment& old, int64_t oldSizeA, int64_t oldSizeB, const SideChange& change,
                  const AlignRange& alignRange)
{
    const int64_t delta = change.newLength - change.oldLength;
    const bool onA = change.side == CompareSide::A;
    // A cancelled alignment lists no differences, which would otherwise read as equal sides.
    if (!old.complete || !old.aligned)
        return alignRange(0, oldSizeA + (onA ? delta : 0), 0, oldSizeB + (onA ? 0 : delta));

    // Work as if A changed: the differences seen from the changed side.
    std::vector<Difference> d = old.differences;
    int64_t sizeChanged = oldSizeA;
    int64_t sizeOther = oldSizeB;
    if (!onA) {
        std::transform(d.begin(), d.end(), d.begin(), swapped);
        std::swap(sizeChanged, sizeOther);
    }
    const int64_t changeEnd = change.offset + change.oldLength;
    // Differences that merely touch the change are taken in too. With A ranges [10, 12), [50, 53)
    // and [90, 91), and 5 elements at 50 becoming 8, `first` is the second and `after` the third,
    // so A[12, 93) is aligned again.
    const auto first = std::find_if(d.begin(), d.end(), [&](const Difference& x) { return x.aEnd() >= change.offset; });
    const auto after = std::find_if(first, d.end(), [&](const Difference& x) { return x.aFrom > changeEnd; });
    const int64_t fromA = first == d.begin() ? 0 : std::prev(first)->aEnd();
    const int64_t fromB = first == d.begin() ? 0 : std::prev(first)->bEnd();
    // Old positions past the change shift by delta to fit the new sides; the other side did not
    // move, so toB stays.
    const int64_t toA = (after == d.end() ? sizeChanged : after->aFrom) + delta;
    const int64_t toB = after == d.end() ? sizeOther : after->bFrom;

    Alignment middle = onA ? alignRange(fromA, toA, fromB, toB) : alignRange(fromB, toB, fromA, toA);
    if (!middle.complete)
        return middle;
    if (!onA)
        std::transform(middle.differences.begin(), middle.differences.end(), middle.differences.begin(), swapped);

    // The copy carries over `aligned` and the positional starts, which are already in true A and B
    // order.
    Alignment result = middle;
    result.differences.assign(d.begin(), first);
    result.differences.insert(result.differences.end(), middle.differences.begin(), middle.differences.end());
    for (auto x = after; x != d.end(); ++x) {
        Difference moved = *x;
        moved.aFrom += delta;
        result.differences.push_back(moved);
    }
    if (!onA)
        std::transform(result.differences.begin(), result.differences.end(), result.differences.begin(), swapped);
    return result;
}

} // namespace norvia::compare

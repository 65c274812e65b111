#pragma once

// Recomputing the differences of two sequences after one of them changed: only the part
// between the equal runs on either side of the change is aligned again.

#include <cstdint>
#include <functional>

#include "document/compare/difference.h"

namespace norvia::compare {

enum class CompareSide {
    A,
    B
};

/// A change of one side: `oldLength` elements at `offset` became `newLength` elements.
struct SideChange {
    CompareSide side = CompareSide::A;
    int64_t offset = 0;
    int64_t oldLength = 0;
    int64_t newLength = 0;
};

/// Aligns A[aFrom, aTo) with B[bFrom, bTo) of the sides as they are now.
using AlignRange = std::function<Alignment(int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo)>;

/// The differences after `change`, from those before it (`old`, of sides of `oldSizeA` and
/// `oldSizeB` elements): those away from the change are kept (moved by its change of
/// length), and the stretch from the equal run before it to the equal run after it is
/// aligned again by `alignRange`. An old alignment that was not complete or not aligned is
/// recomputed whole.
Alignment realign(const Alignment& old, int64_t oldSizeA, int64_t oldSizeB, const SideChange& change,
                  const AlignRange& alignRange);

} // namespace norvia::compare

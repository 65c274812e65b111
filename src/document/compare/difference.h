#pragma once

// What a compare of two sequences finds: the runs where they differ, in order, each as a
// range of the first sequence (A) and a range of the second (B). Replacing every A range by
// its B range turns A into B; between two differences the sequences are equal.

#include <cstdint>
#include <vector>

namespace norvia::compare {

enum class DifferenceKind {
    /// A range of A became a range of B (both of some length).
    Change,
    /// B has a range that A has not (the A range is empty).
    Insert,
    /// A has a range that B has not (the B range is empty).
    Delete,
};

/// The word the tool prints for a kind: "change", "insert", "delete".
const char* differenceKindName(DifferenceKind kind);

struct Difference {
    DifferenceKind kind = DifferenceKind::Change;
    int64_t aFrom = 0;
    int64_t aLength = 0;
    int64_t bFrom = 0;
    int64_t bLength = 0;

    int64_t aEnd() const { return aFrom + aLength; }
    int64_t bEnd() const { return bFrom + bLength; }
    bool operator==(const Difference&) const = default;
    /// A difference of the two ranges, of the kind their lengths give.
    static Difference of(int64_t aFrom, int64_t aLength, int64_t bFrom, int64_t bLength)
    {
        const DifferenceKind kind = aLength == 0 ? DifferenceKind::Insert : bLength == 0 ? DifferenceKind::Delete
                                                                                         : DifferenceKind::Change;
        return {kind, aFrom, aLength, bFrom, bLength};
    }
};

/// The differences of two sequences and how they were found.
struct Alignment {
    std::vector<Difference> differences;
    /// False when a part of the sequences was too different to align and was compared
    /// position by position (from positionalFromA / positionalFromB on): its differences are
    /// the runs of unequal elements at the same distance from where that part began.
    bool aligned = true;
    int64_t positionalFromA = -1;
    int64_t positionalFromB = -1;
    /// False when the compare was cancelled: then there are no differences.
    bool complete = true;
};

} // namespace norvia::compare

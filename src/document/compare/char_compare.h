#pragma once

// The compare of two documents by their characters, each decoded by its own read format,
// with canonically equivalent characters (NFC and NFD forms of the same text) counted as
// equal.

#include <cstdint>
#include <vector>

#include "document/compare/difference.h"
#include "document/compare/realign.h"

namespace norvia {
class CNorviaDoc;
class Progress;
} // namespace norvia

namespace norvia::compare {

/// A difference as characters, with the bytes those characters lie in on both sides.
struct CharDifference {
    DifferenceKind kind = DifferenceKind::Change;
    int64_t charA = 0;
    int64_t countA = 0;
    int64_t charB = 0;
    int64_t countB = 0;
    int64_t byteA = 0;
    int64_t lengthA = 0;
    int64_t byteB = 0;
    int64_t lengthB = 0;
    bool operator==(const CharDifference&) const = default;
};

/// A character of A and a character of B.
struct CharPair {
    int64_t a = 0;
    int64_t b = 0;
    auto operator<=>(const CharPair&) const = default;
};

struct CharComparison {
    std::vector<CharDifference> differences;
    /// Where the two sides hold canonically equivalent but different characters (compared as
    /// equal), in order: the first character of each side's form.
    std::vector<CharPair> equivalents;
    /// As Alignment: false when a part was too different to align and was compared
    /// position by position.
    bool aligned = true;
    /// False when cancelled: then there are no differences.
    bool complete = true;
};

/// The differences of the characters of `a` and `b`. The text is compared in segments that
/// normalize on their own (a character with the combining marks that follow it), by their
/// NFC form. `progress` is shown the work; a cancel ends it with an incomplete comparison.
CharComparison compareChars(const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress = nullptr);

/// The differences of the characters [aFrom, aTo) of `a` and [bFrom, bTo) of `b` (each range
/// starting with a character that starts a segment).
CharComparison compareCharRanges(const CNorviaDoc& a, int64_t aFrom, int64_t aTo, const CNorviaDoc& b, int64_t bFrom,
                                 int64_t bTo, Progress* progress = nullptr);

/// The differences after `change` (in characters) of one of the documents, from those before
/// it (`old`, of documents of `oldCharsA` and `oldCharsB` characters), aligning only around
/// the change.
CharComparison realignChars(const CharComparison& old, int64_t oldCharsA, int64_t oldCharsB, const SideChange& change,
                            const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress = nullptr);

} // namespace norvia::compare

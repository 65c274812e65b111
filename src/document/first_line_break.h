#pragma once

#include <cstdint>

namespace norvia {

class CNorviaDoc;
struct ByteChange;

/// The line break a document's own text uses: that of its first LF, a CR LF when a CR stands
/// right before it. A lone CR ends no line, so it is no line break of its own.
enum class LineBreak {
    None,
    Lf,
    CrLf
};

/// Where a document's first LF is, found once and kept up to date by every change of the
/// bytes at the cost of the change alone (the characters it wrote), so that asking costs
/// nothing on every key, even in a large file without any line break. After a change that
/// does not say what it did (a new reading, a new stream) the next question searches again
/// from the start, stopping at the first LF.
class FirstLineBreak {
public:
    LineBreak of(const CNorviaDoc& doc) const;
    /// Follows one change of the bytes that was told in full (the document's last change).
    void follow(const CNorviaDoc& doc, const ByteChange& change);

private:
    /// Finds the first LF among characters [from, to) (-1 when there is none).
    static int64_t findLf(const CNorviaDoc& doc, int64_t from, int64_t to);

    mutable bool known_ = false;
    /// The document's change serial for which lf_ holds.
    mutable uint64_t serial_ = 0;
    mutable int64_t lf_ = -1;
};

} // namespace norvia

#pragma once

// The typed notice of a change of a document: what one edit, change of reading, conversion,
// load or reload did, told once when it is over to every observer of the document.

#include <cstdint>

namespace norvia {

/// What made a change.
enum class ChangeKind {
    Edit,       ///< an edit, or the undo or redo of one
    ReadFormat, ///< the bytes read another way (Read Bytes As and its undo)
    Conversion, ///< the whole stream written anew (Convert Bytes To, Keep Exact Bytes, their undo)
    Load,       ///< the document took a file, or the first screen of one, in whole
    Reload      ///< the document read its file again
};

/// A range [first, first + before) of a sequence that became [first, first + after).
struct ChangedRange {
    int64_t first = 0;
    int64_t before = 0;
    int64_t after = 0;
    bool operator==(const ChangedRange&) const = default;
};

/// What one change did, as a whole: the bytes and the characters outside the ranges are the
/// same as before, moved by the change of length. Several changes made in one scope (a
/// Replace All, an undo of many steps) are told as the one range that holds them all.
struct DocChange {
    ChangeKind kind = ChangeKind::Edit;
    ChangedRange bytes;
    ChangedRange chars;
    /// The characters beyond the changed bytes were cut anew (their neighbours joined or
    /// parted), or the whole stream was read again.
    bool cutChanged = false;
    /// Numbers the changes of the document, one for each change told, from 1 on.
    uint64_t serial = 0;
    bool operator==(const DocChange&) const = default;
};

/// Told of every change of a document once it is over (CNorviaDoc::addObserver).
class DocObserver {
public:
    virtual ~DocObserver() = default;
    virtual void documentChanged(const DocChange& change) = 0;
};

/// The range that `first` and then `next` (given in the positions after `first`) changed,
/// in the positions before `first` and after `next`.
inline ChangedRange joinRanges(const ChangedRange& first, const ChangedRange& next)
{
    // Before the start of either range nothing moved; the end in the positions between the
    // two changes lies at or past the end of both, so each change only shifts it.
    const int64_t start = first.first < next.first ? first.first : next.first;
    const int64_t firstEnd = first.first + first.after;
    const int64_t nextEnd = next.first + next.before;
    const int64_t between = firstEnd > nextEnd ? firstEnd : nextEnd;
    const int64_t endBefore = between - (first.after - first.before);
    const int64_t endAfter = between + (next.after - next.before);
    return {start, endBefore - start, endAfter - start};
}

} // namespace norvia

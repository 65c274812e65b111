#pragma once

// Making the changes of a recovery journal again, onto the document of its file.

#include <cstddef>

#include "document/journal_format.h"

namespace norvia {

class CNorviaDoc;

enum class RecoveryOutcome {
    /// The changes were made again onto the file, as one undo step.
    Replayed,
    /// The file changed since, but the journal holds every byte of the result: the document
    /// was given those bytes, as one undo step.
    ReplayedFromJournal,
    /// The file changed since, and the result would mix its new bytes with the changes.
    FileChanged,
    /// The bytes a change replaced are not those the journal found there.
    DoesNotMatch,
    /// The journal stopped for its size.
    TooLarge,
    /// No journal could be read.
    Unreadable
};

struct RecoveryResult {
    RecoveryOutcome outcome = RecoveryOutcome::Unreadable;
    /// Changes made again.
    std::size_t changes = 0;
};

/// Whether the file of `journal` is as it was when the journal began.
bool fileIsAsJournaled(const CNorviaDoc& doc, const JournalIdentity& identity);

/// Makes the changes of `journal` again onto `doc`, which holds the journal's file as it is
/// on disk now (a new document for a journal of no file), as one undo step, the document
/// modified. Refused, with `doc` left as it was, when that would not give exactly the bytes
/// the journal recorded.
RecoveryResult replayJournal(CNorviaDoc& doc, const JournalContents& journal);

} // namespace norvia

#include <string>
#include <vector>

namespace norvia {

/// A journal left in the recovery folder by a run that did not end cleanly.
struct LeftJournal {
    std::string file;
    /// The journal is another user's, or others may read or write it: it is not used.
    bool notPrivate = false;
    JournalContents contents;
};

/// The journals of `folder` that no live process holds (their writers hold a lock on them),
/// the oldest first.
std::vector<LeftJournal> leftJournals(const std::string& folder);

} // namespace norvia

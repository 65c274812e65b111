/*
 * Makes a journal's changes again on a document, all of them or none. replayJournal() first asks
 * fileIsAsJournaled() whether the document still matches the journal's head, then runs the entries
 * on a separate trial document. If they fit, replayStep() repeats them on the real document inside
 * one outer transaction. When the file has changed, the journal is used only if
 * resultIsAllJournal() finds no file byte in the result, and the trial's bytes then replace the
 * document whole. leftJournals() finds the journals in a folder.
 */
#include "document/journal_replay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/edit_transaction.h"
#include "document/file_io.h"
#include "document/norvia_doc.h"
#include "document/recovery_journal.h"

namespace norvia {

namespace {

Digest digestOfBytes(const CNorviaDoc& doc, uint64_t offset, uint64_t length)
{
    Sha256 digest;
    doc.forEachByteSpan(static_cast<int64_t>(offset), static_cast<int64_t>(offset + length), [&digest](int64_t, std::string_view span) {
        digest.add(span);
        return true;
    });
    return digest.finish();
}

/// Makes the changes again on a document of no views or undo (the trial run): false at the
/// first change whose old bytes are not those it replaced, when `check`.
bool applyPlainly(CNorviaDoc& doc, const std::vector<JournalEntry>& entries, bool check)
{
    for (const JournalEntry& entry : entries) {
        switch (entry.kind) {
        case JournalEntryKind::Bytes:
            // The range is tested before the digest, which would otherwise be asked for bytes past
            // the end. A change without a kept digest is checked by its range alone.
            if (check && (entry.offset + entry.oldLength > static_cast<uint64_t>(doc.byteLength()) ||
                          (entry.oldDigested && digestOfBytes(doc, entry.offset, entry.oldLength) != entry.oldDigest)))
                return false;
            doc.changeBytes(static_cast<int64_t>(entry.offset), static_cast<int64_t>(entry.oldLength), entry.bytes);
            break;
        case JournalEntryKind::Stream: {
            // swapBytes() gets a copy, since the entry is const and may be needed again after the
            // trial.
            std::string stream = entry.bytes;
            doc.swapBytes(stream);
            doc.rebuildIndex();
            break;
        }
        case JournalEntryKind::Reading:
            doc.restoreReadFormat(entry.readFormat, entry.codePage);
            doc.rebuildIndex();
            break;
        case JournalEntryKind::Head:
        case JournalEntryKind::TooLarge: break;
        }
    }
    return true;
}

/// Whether the result of the changes holds no byte of the file they were made to: then it
/// does not depend on what the file holds now.
bool resultIsAllJournal(const JournalContents& journal)
{
    // The result as stretches, each of the file (true) or of the journal, with their lengths.
    std::vector<std::pair<bool, uint64_t>> parts{{true, static_cast<uint64_t>(journal.identity.size)}};
    // Each Bytes change cuts the stretches at `from` and `to` and sets its own in between. For a
    // file of 10 bytes, a change at 2 of 3 old and 4 new bytes turns {file 10} into {file 2,
    // journal 4, file 5}.
    for (const JournalEntry& entry : journal.entries) {
        if (entry.kind == JournalEntryKind::Stream) {
            parts.assign(1, {false, entry.bytes.size()});
            continue;
        }
        if (entry.kind != JournalEntryKind::Bytes)
            continue;
        std::vector<std::pair<bool, uint64_t>> next;
        const uint64_t from = entry.offset;
        const uint64_t to = entry.offset + entry.oldLength;
        uint64_t at = 0;
        bool inserted = false;
        for (const auto& [ofFile, length] : parts) {
            const uint64_t end = at + length;
            if (at < from)
                next.emplace_back(ofFile, std::min(end, from) - at);
            // `>=` puts the new stretch in at a boundary too, such as for an insertion at the very
            // end; the flag stops the next stretch from adding it a second time.
            if (!inserted && end >= from) {
                next.emplace_back(false, entry.bytes.size());
                inserted = true;
            }
            if (end > to)
                next.emplace_back(ofFile, end - std::max(at, to));
            at = end;
        }
        if (!inserted)
            next.emplace_back(false, entry.bytes.size());
        parts.swap(next);
    }
    // Stretches of length 0 do not count, so a journal of an empty file passes.
    return std::none_of(parts.begin(), parts.end(), [](const auto& part) { return part.first && part.second > 0; });
}

// Unlike in applyPlainly(), each change has its own EditTransaction, opened before the document is
// touched and committed last.
void replayStep(CNorviaDoc& doc, const JournalEntry& entry)
{
    switch (entry.kind) {
    case JournalEntryKind::Bytes: {
        const auto offset = static_cast<int64_t>(entry.offset);
        const auto oldLength = static_cast<int64_t>(entry.oldLength);
        EditTransaction edit(doc);
        edit.replacesBytes(offset, offset + oldLength, static_cast<int64_t>(entry.bytes.size()));
        edit.changeBytes(offset, oldLength, entry.bytes);
        edit.commit();
        break;
    }
    case JournalEntryKind::Stream: {
        EditTransaction edit(doc, nullptr, ChangeKind::Conversion);
        edit.replacesStream();
        // pushRecord() comes while the document still has the old stream, and the index is rebuilt
        // before streamReplaced() and tellReadFormatChanged().
        edit.pushRecord();
        std::string stream = entry.bytes;
        doc.swapBytes(stream);
        doc.markContentChanged();
        doc.rebuildIndex();
        edit.streamReplaced();
        edit.tellReadFormatChanged(nullptr);
        edit.commit();
        break;
    }
    case JournalEntryKind::Reading: {
        EditTransaction edit(doc, nullptr, ChangeKind::ReadFormat);
        edit.changesReading();
        // The bytes stay as they are; the index is rebuilt because they are now read differently.
        doc.restoreReadFormat(entry.readFormat, entry.codePage);
        doc.rebuildIndex();
        edit.streamReplaced();
        edit.tellReadFormatChanged(nullptr);
        edit.commit();
        break;
    }
    case JournalEntryKind::Head:
    case JournalEntryKind::TooLarge: break;
    }
}

/// A document of the bytes `bytes` read as the journal's file was at its start.
void startTrial(CNorviaDoc& trial, std::string bytes, const JournalIdentity& identity)
{
    trial.swapBytes(bytes);
    trial.restoreReadFormat(identity.readFormat, identity.codePage);
    trial.rebuildIndex();
}

} // namespace

bool fileIsAsJournaled(const CNorviaDoc& doc, const JournalIdentity& identity)
{
    // A journal without a path skips the disk test and is judged by the document alone. A path
    // with no stamp counts as changed.
    if (!identity.path.empty()) {
        const auto stamp = diskStampOf(identity.path);
        if (!stamp || stamp->size != identity.size || stamp->modifiedNs != identity.modifiedNs)
            return false;
    }
    return doc.byteLength() == identity.size && endsDigestOf(doc) == identity.ends;
}

RecoveryResult replayJournal(CNorviaDoc& doc, const JournalContents& journal)
{
    if (!journal.readable)
        return {RecoveryOutcome::Unreadable};
    if (journal.tooLarge)
        return {RecoveryOutcome::TooLarge};
    JournalEntry startReading;
    startReading.kind = JournalEntryKind::Reading;
    startReading.readFormat = journal.identity.readFormat;
    startReading.codePage = journal.identity.codePage;
    // Asked before the first edit, because edits to `doc` could change the answer.
    const bool asJournaled = fileIsAsJournaled(doc, journal.identity);
    // A trial run first, on a document of its own: the real one changes only when every
    // change fits.
    CNorviaDoc trial;
    std::string result;
    if (asJournaled) {
        startTrial(trial, doc.bytesBetween(0, doc.byteLength()), journal.identity);
        if (!applyPlainly(trial, journal.entries, true))
            return {RecoveryOutcome::DoesNotMatch};
    } else {
        if (!resultIsAllJournal(journal))
            return {RecoveryOutcome::FileChanged};
        // Only the old length matters here, so that the offsets fit: resultIsAllJournal() has
        // shown that none of these zeros reach the result. The old digests would not be expected
        // to match them, hence no check.
        startTrial(trial, std::string(static_cast<std::size_t>(journal.identity.size), '\0'), journal.identity);
        applyPlainly(trial, journal.entries, false);
        result = trial.bytesBetween(0, trial.byteLength());
    }
    // Opened after the last refusal, so a journal that does not fit leaves `doc` untouched. The
    // transactions of replayStep() run inside this one, which is committed last.
    EditTransaction step(doc);
    step.makeOneUndoStep();
    // Skipped when the document is already read this way, so no empty change is made.
    if (doc.readFormat() != journal.identity.readFormat || doc.codePage() != journal.identity.codePage)
        replayStep(doc, startReading);
    if (asJournaled) {
        for (const JournalEntry& entry : journal.entries)
            replayStep(doc, entry);
    } else {
        // Every byte of the result is the journal's own: the file's bytes now are replaced
        // by them whole, then read as the journal last read them.
        JournalEntry whole;
        whole.kind = JournalEntryKind::Bytes;
        whole.oldLength = static_cast<uint64_t>(doc.byteLength());
        whole.bytes = std::move(result);
        replayStep(doc, whole);
        JournalEntry reading = startReading;
        // The trial has been through each Reading entry, so it holds the last format.
        reading.readFormat = trial.readFormat();
        reading.codePage = trial.codePage();
        if (doc.readFormat() != reading.readFormat || doc.codePage() != reading.codePage)
            replayStep(doc, reading);
    }
    step.commit();
    // A journal without entries may have run no step at all, and the flag could still be clear.
    if (!doc.IsModified())
        doc.SetModifiedFlag(true);
    return {asJournaled ? RecoveryOutcome::Replayed : RecoveryOutcome::ReplayedFromJournal, journal.entries.size()};
}

} // namespace norvia

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvia {

std::vector<LeftJournal> leftJournals(const std::string& folder)
{
    std::vector<LeftJournal> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name.rfind("journal-", 0) != 0)
            continue;
        LeftJournal left;
        left.file = folder + "/" + name;
        // O_NONBLOCK keeps open() from waiting when the name is a pipe; O_NOFOLLOW refuses a
        // symbolic link.
        const int fd = ::open(left.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        // A writer still holds the journal: its document is open in a live run.
        const bool held = plain && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        ::close(fd);
        if (!plain || held)
            continue;
        // Any permission bit for group or others counts: mode 0600 passes, 0640 does not. Such a
        // journal is listed, but its contents stay empty.
        left.notPrivate = st.st_uid != ::getuid() || (st.st_mode & 077) != 0;
        if (!left.notPrivate)
            left.contents = readJournal(left.file);
        found.push_back(std::move(left));
    }
    ::closedir(dir);
    // A journal that was not read has startedNs 0 and so comes before those with a later start.
    std::sort(found.begin(), found.end(), [](const LeftJournal& a, const LeftJournal& b) {
        return a.contents.identity.startedNs < b.contents.identity.startedNs;
    });
    return found;
}

} // namespace norvia

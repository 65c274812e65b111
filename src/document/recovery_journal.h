#pragma once

// The recovery journal of one document: every change made since the document was opened or
// last saved, appended to a file of the user's state folder, so that a run that ends without
// saving (a crash, a power cut, a killed process) leaves what is needed to make the changes
// again. The edit only appends the change to a queue; a thread of the journal's own writes the
// queue in batches and makes it durable (fdatasync) well within a second. While it writes, the
// writer holds an exclusive flock on the file: a journal no live process holds is left from a
// run that did not end cleanly.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "document/byte_store.h"
#include "document/doc_change.h"
#include "document/journal_format.h"
#include "document/norvia_doc.h"

namespace norvia {

/// `$XDG_STATE_HOME/norvia/recovery`, else `~/.local/state/norvia/recovery`.
std::string recoveryFolder();
/// Makes `folder` and those above it that are missing (the new ones mode 0700); true when it is
/// a folder of the user's own that no one else may enter.
bool makePrivateFolder(const std::string& folder);

/// The digest of a stream's ends that a journal's head keeps: of its first and last
/// kIdentityEndBytes (the whole stream when it is shorter than both).
Digest endsDigestOf(const CNorviaDoc& doc);

class RecoveryJournal final : public ByteChangeHook, public DocObserver {
public:
    enum class Problem {
        None,
        /// The journal could not be written (the disk is full): recovery is off.
        WriteFailed,
        /// The journal would grow past its cap: it says the changes are too large to recover.
        TooLarge
    };
    struct Options {
        /// Where the journal's file is made (recoveryFolder() when empty).
        std::string folder;
        uint64_t cap = kJournalCap;
        /// Writes all of `bytes` to `fd`, false when it cannot (the plain write(2) loop when
        /// empty): the seam for a disk that fills up.
        std::function<bool(int fd, std::string_view bytes)> write;
        /// Told once, on the thread that edits, when the journal stops for a problem.
        std::function<void(Problem)> stopped;
    };

    /// Journals the changes of `doc` from now on; the file is made at the first change.
    RecoveryJournal(CNorviaDoc& doc, Options options);
    /// Stops journaling and removes the file: the document is closed, saved or not.
    ~RecoveryJournal() override;
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    /// Waits until every change appended so far is written and durable.
    void flush();
    /// The journal's file (empty while there is none).
    std::string filePath() const;
    Problem problem() const { return told_; }
    /// Tells `stopped` of a problem the writer met since, once.
    void checkProblem();

    void bytesChanging(const CNorviaDoc& doc, int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes) override;
    void streamExchanged(const CNorviaDoc& doc) override;
    void saved(const CNorviaDoc& doc) override;
    void documentChanged(const DocChange& change) override;

private:
    /// One job of the writer: the head of a new journal, a change, or the end of the journal.
    struct Job {
        enum class Kind {
            Head,
            Entry,
            End
        } kind = Kind::Entry;
        JournalIdentity identity;
        JournalEntry entry;
        /// Head: the stream's ends; Entry: the old bytes to digest and the new bytes.
        ByteStore::Shared first;
        ByteStore::Shared second;
    };
    /// Appends `entry` to the queue, with the head first after an open or a save.
    bool append(Job job, uint64_t bytes);
    /// Ends the journal: the writer removes its file. The next one begins with the document
    /// as it is now.
    void end();
    /// The head of the next journal: the document as it is now.
    void prepareHead();
    void run();
    void writeJob(Job& job);
    bool writeAll(std::string_view bytes);
    bool writeStream(const ByteStore::Shared& bytes);
    /// Removes the journal's file and closes it.
    void closeFile();

    CNorviaDoc& doc_;
    Options options_;
    // ---- the editing thread's ----
    bool begun_ = false;
    bool stoppedHere_ = false;
    uint64_t number_ = 0;
    uint64_t queuedBytes_ = 0;
    Problem told_ = Problem::None;
    Job head_;
    /// The reading the journal last recorded (that of its head before any).
    ReadFormat readFormat_ = ReadFormat::Automatic;
    uint32_t codePage_ = 0;
    // ---- shared with the writer ----
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    bool quit_ = false;
    bool busy_ = false;
    Problem writerProblem_ = Problem::None;
    std::string path_;
    // ---- the writer's ----
    int fd_ = -1;
    std::thread writer_;
};

} // namespace norvia

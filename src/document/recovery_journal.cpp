/*
 * Records the changes of one document in a private file as they happen, and removes that file when
 * the document is saved, loaded again or closed. The editing thread turns each change into a job
 * that shares its bytes with the document, and append() queues it; the thread in run() takes the
 * whole queue at once, frames and writes each job, then syncs the file once for the batch. mutex_
 * guards the queue, the flags, the path and the writer's problem, while fd_ is touched by the
 * writer alone. A write failure reaches the editing thread through checkProblem(), which append()
 * calls first.
 */
#include "document/recovery_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "document/file_io.h"

namespace norvia {

namespace {

int64_t wallClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The pause after a batch is made durable, for the next batch to gather more changes: well
/// inside the second within which a change is to be durable.
constexpr auto kBatchPause = std::chrono::milliseconds(100);

// write(2) may take fewer bytes than asked, so the rest is offered again. An interrupted call is
// repeated; a result of 0 counts as failure, which keeps the loop from spinning.
bool plainWrite(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Calls fn(span) for the stretches of `bytes` in order.
template <typename Fn>
void forEachSpanOf(const ByteStore::Shared& bytes, Fn fn)
{
    // The walk needs a ByteStore, so a copy of the handle is swapped into a temporary one and the
    // caller's `bytes` stays untouched.
    ByteStore store;
    ByteStore::Shared copy = bytes;
    store.swap(copy);
    store.forEachSpan(0, store.size(), [&fn](std::size_t, std::string_view span) { return fn(span); });
}

void addTo(Sha256& digest, const ByteStore::Shared& bytes)
{
    forEachSpanOf(bytes, [&digest](std::string_view span) {
        digest.add(span);
        return true;
    });
}

} // namespace

std::string recoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    // A relative XDG_STATE_HOME is passed over as if it were unset.
    if (state && *state == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/state";
    }
    return base + "/norvia/recovery";
}

bool makePrivateFolder(const std::string& folder)
{
    // The search starts at 1 to skip the root slash: /a/b/c makes /a, then /a/b, then the whole
    // path below. Results of mkdir are ignored because a folder may already exist; the lstat at
    // the end decides.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    // lstat does not follow a symbolic link in the last place, so a link is refused. Any group or
    // other bit fails too: mode 0750 leaves 050 under the mask.
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

Digest endsDigestOf(const CNorviaDoc& doc)
{
    Sha256 digest;
    const int64_t size = doc.byteLength();
    const auto ends = static_cast<int64_t>(kIdentityEndBytes);
    addTo(digest, doc.shareBytesBetween(0, std::min(size, ends)));
    // The max keeps the two stretches from overlapping: with ends of 100 bytes and a size of 150,
    // the second is 100..150, not 50..150. prepareHead() must cut the same way for the digests to
    // agree.
    if (size > ends)
        addTo(digest, doc.shareBytesBetween(std::max(ends, size - ends), size));
    return digest.finish();
}

RecoveryJournal::RecoveryJournal(CNorviaDoc& doc, Options options) : doc_(doc), options_(std::move(options))
{
    if (options_.folder.empty())
        options_.folder = recoveryFolder();
    if (!options_.write)
        options_.write = plainWrite;
    // The defaults and the head are set before the thread starts and the hooks are attached, since
    // both rely on them.
    prepareHead();
    writer_ = std::thread([this] { run(); });
    doc_.setByteChangeHook(this);
    doc_.addObserver(this);
}

RecoveryJournal::~RecoveryJournal()
{
    // The hooks go first so that no change arrives during the teardown. end() still reads the
    // document, which must therefore outlive the journal, and its End job is queued before quit_
    // is set; run() empties the queue before it leaves.
    doc_.setByteChangeHook(nullptr);
    doc_.removeObserver(this);
    end();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void RecoveryJournal::flush()
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as the writer may still hold the batch it took. After a write
    // failure the jobs are dropped, so this returns then as well.
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::string RecoveryJournal::filePath() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

void RecoveryJournal::checkProblem()
{
    Problem met = Problem::None;
    {
        std::lock_guard lock(mutex_);
        met = writerProblem_;
    }
    if (met == Problem::None || stoppedHere_)
        return;
    // The callback below runs with mutex_ released, so it may call filePath().
    stoppedHere_ = true;
    if (told_ == Problem::None) {
        told_ = met;
        if (options_.stopped)
            options_.stopped(met);
    }
}

bool RecoveryJournal::append(Job job, uint64_t bytes)
{
    checkProblem();
    if (stoppedHere_)
        return false;
    std::deque<Job> jobs;
    // The head is queued only with the first change, so a document that is never changed gets no
    // file.
    if (!begun_) {
        jobs.push_back(std::move(head_));
        begun_ = true;
    }
    // Every change costs 128 on top of its bytes, so even changes without bytes reach the cap in
    // time: one of 10 bytes adds 138.
    queuedBytes_ += bytes + 128;
    if (queuedBytes_ > options_.cap) {
        // The change that crosses the cap is replaced by a TooLarge entry, which lets go of its
        // bytes. It is still numbered and queued, and later changes are refused until end().
        job = Job{};
        job.entry.kind = JournalEntryKind::TooLarge;
        stoppedHere_ = true;
    }
    // Numbers start at 1 in each journal and give the order, which the wall clock cannot, as it
    // may be set back.
    job.entry.number = ++number_;
    job.entry.timeNs = wallClockNs();
    jobs.push_back(std::move(job));
    {
        std::lock_guard lock(mutex_);
        for (Job& j : jobs)
            queue_.push_back(std::move(j));
    }
    wake_.notify_one();
    // told_ is not reset by end(), so a later journal that also outgrows the cap is not reported
    // again.
    if (stoppedHere_ && told_ == Problem::None) {
        told_ = Problem::TooLarge;
        if (options_.stopped)
            options_.stopped(Problem::TooLarge);
    }
    return true;
}

void RecoveryJournal::prepareHead()
{
    Job head;
    head.kind = Job::Kind::Head;
    head.identity.path = doc_.GetPathName();
    if (const auto stamp = diskStampOf(head.identity.path))
        head.identity.modifiedNs = stamp->modifiedNs;
    head.identity.size = doc_.byteLength();
    head.identity.readFormat = readFormat_ = doc_.readFormat();
    head.identity.codePage = codePage_ = doc_.codePage();
    head.identity.pid = static_cast<uint32_t>(::getpid());
    // The ends are digested by the writer, from bytes shared with the document.
    const auto ends = static_cast<int64_t>(kIdentityEndBytes);
    const int64_t size = doc_.byteLength();
    head.first = doc_.shareBytesBetween(0, std::min(size, ends));
    if (size > ends)
        head.second = doc_.shareBytesBetween(std::max(ends, size - ends), size);
    head_ = std::move(head);
}

void RecoveryJournal::end()
{
    // Without a queued head the writer has no file of this journal to remove.
    if (begun_) {
        Job job;
        job.kind = Job::Kind::End;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    begun_ = false;
    number_ = 0;
    queuedBytes_ = 0;
    // A journal that stopped for its size begins anew; one that could not be written stays off.
    stoppedHere_ = told_ == Problem::WriteFailed;
    // append() moved the old head away, and the next journal must describe the document as it
    // stands now.
    prepareHead();
}

void RecoveryJournal::bytesChanging(const CNorviaDoc& doc, int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes)
{
    Job job;
    job.entry.kind = JournalEntryKind::Bytes;
    job.entry.offset = static_cast<uint64_t>(offset);
    job.entry.oldLength = static_cast<uint64_t>(oldLength);
    if (static_cast<uint64_t>(oldLength) <= kOldBytesDigested) {
        job.entry.oldDigested = true;
        // The old bytes are shared here, so this must run while the document still holds them; the
        // writer digests them later.
        job.first = doc.shareBytesBetween(offset, offset + oldLength);
    }
    job.second = newBytes;
    const uint64_t size = newBytes.size();
    append(std::move(job), size);
}

void RecoveryJournal::streamExchanged(const CNorviaDoc& doc)
{
    Job job;
    job.entry.kind = JournalEntryKind::Stream;
    job.second = doc.shareBytes();
    // Read before the call, because the job is moved into append() and the order in which
    // arguments are evaluated is not fixed.
    const uint64_t size = job.second.size();
    append(std::move(job), size);
}

void RecoveryJournal::saved(const CNorviaDoc&) { end(); }

void RecoveryJournal::documentChanged(const DocChange& change)
{
    if (change.kind == ChangeKind::Load || change.kind == ChangeKind::Reload) {
        end();
        return;
    }
    // Read Bytes As, a conversion, and the undo and redo of either.
    if (doc_.readFormat() == readFormat_ && doc_.codePage() == codePage_)
        return;
    Job job;
    job.entry.kind = JournalEntryKind::Reading;
    // Recording the new reading here keeps the next notification from adding the same entry again.
    job.entry.readFormat = readFormat_ = doc_.readFormat();
    job.entry.codePage = codePage_ = doc_.codePage();
    append(std::move(job), 0);
}

// ---- the writer ----

void RecoveryJournal::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        // Leaving only on an empty queue makes sure that a last End job is carried out.
        if (queue_.empty() && quit_)
            break;
        std::deque<Job> batch;
        batch.swap(queue_);
        busy_ = true;
        lock.unlock();
        bool wrote = false;
        for (Job& job : batch) {
            writeJob(job);
            // A batch of End jobs alone leaves nothing to sync.
            wrote = wrote || job.kind != Job::Kind::End;
        }
        // EINVAL means that the descriptor does not support syncing, which is not taken as a
        // failure.
        if (fd_ >= 0 && wrote && ::fdatasync(fd_) != 0 && errno != EINVAL) {
            // closeFile() locks mutex_ itself, so it must come before the lock here.
            closeFile();
            std::lock_guard problem(mutex_);
            writerProblem_ = Problem::WriteFailed;
        }
        lock.lock();
        busy_ = false;
        done_.notify_all();
        if (!quit_) {
            lock.unlock();
            // Slept without the lock, so edits can queue meanwhile. The sleep is not cut short by
            // quit_, so closing may wait for it.
            std::this_thread::sleep_for(kBatchPause);
            lock.lock();
        }
    }
    lock.unlock();
    closeFile();
}

void RecoveryJournal::writeJob(Job& job)
{
    {
        std::lock_guard lock(mutex_);
        if (writerProblem_ == Problem::WriteFailed)
            return;
    }
    if (job.kind == Job::Kind::End) {
        closeFile();
        return;
    }
    if (job.kind == Job::Kind::Head) {
        closeFile();
        if (!makePrivateFolder(options_.folder)) {
            std::lock_guard lock(mutex_);
            writerProblem_ = Problem::WriteFailed;
            return;
        }
        // mkostemp writes the chosen name over the X's in place, hence the modifiable string.
        std::string name = options_.folder + "/journal-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            ::unlink(name.c_str());
            fd_ = -1;
        }
        if (fd_ < 0) {
            std::lock_guard lock(mutex_);
            writerProblem_ = Problem::WriteFailed;
            return;
        }
        {
            std::lock_guard lock(mutex_);
            path_ = name;
        }
        Sha256 digest;
        addTo(digest, job.first);
        addTo(digest, job.second);
        job.identity.ends = digest.finish();
        job.identity.startedNs = wallClockNs();
        writeAll(JournalFrameWriter::head(job.identity));
        return;
    }
    if (fd_ < 0)
        return;
    if (job.entry.oldDigested) {
        // The digest belongs to the entry, so it must be filled in before begin() frames it.
        Sha256 digest;
        addTo(digest, job.first);
        job.entry.oldDigest = digest.finish();
    }
    JournalFrameWriter frame;
    // begin() takes the byte count ahead of the bytes; Reading and TooLarge entries carry none.
    const uint64_t byteCount = job.entry.kind == JournalEntryKind::Bytes || job.entry.kind == JournalEntryKind::Stream ? job.second.size() : 0;
    if (!writeAll(frame.begin(job.entry, byteCount)))
        return;
    if (byteCount > 0) {
        bool good = true;
        forEachSpanOf(job.second, [&](std::string_view span) {
            frame.add(span);
            good = writeAll(span);
            return good;
        });
        // writeAll() has already removed the file and noted the problem, so the frame is left
        // unfinished.
        if (!good)
            return;
    }
    writeAll(frame.finish());
}

bool RecoveryJournal::writeAll(std::string_view bytes)
{
    if (fd_ >= 0 && options_.write(fd_, bytes))
        return true;
    // What is written of a journal that cannot go on would recover only some of the changes:
    // it goes, and recovery is off for the document.
    closeFile();
    std::lock_guard lock(mutex_);
    writerProblem_ = Problem::WriteFailed;
    return false;
}

void RecoveryJournal::closeFile()
{
    if (fd_ < 0)
        return;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        // Emptying path_ before the unlink means filePath() does not name a file that is already
        // gone.
        path.swap(path_);
    }
    // Removed before the lock goes with the descriptor: no other run takes it for a leftover.
    ::unlink(path.c_str());
    ::close(fd_);
    fd_ = -1;
}

} // namespace norvia

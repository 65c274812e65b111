#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/checksums.h"

namespace norvia {

class CNorviaDoc;

/// The checksums of a stretch of a document's bytes, computed on a thread of their own while
/// the document goes on changing: the thread reads the bytes as they were when it began, in
/// the blocks they lie in (the document writes no block that is shared), never a copy of them.
/// Read from the thread that made it.
class BackgroundChecksums {
public:
    /// Starts on the bytes [from, to) of `doc` (clamped), for `kinds`.
    BackgroundChecksums(const CNorviaDoc& doc, int64_t from, int64_t to,
                        std::vector<ChecksumKind> kinds = {kAllChecksums.begin(), kAllChecksums.end()});
    /// Stops the thread and waits for it.
    ~BackgroundChecksums();
    BackgroundChecksums(const BackgroundChecksums&) = delete;
    BackgroundChecksums& operator=(const BackgroundChecksums&) = delete;

    const std::vector<ChecksumKind>& kinds() const { return kinds_; }
    /// Bytes read so far, and of how many.
    int64_t done() const { return state_->done.load(std::memory_order_relaxed); }
    int64_t total() const { return total_; }
    /// Whether the work has ended: finished, cancelled or failed.
    bool ended() const { return state_->ended.load(std::memory_order_acquire); }
    /// Asks the thread to stop; it ends soon after with no values.
    void cancel() { state_->cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return state_->cancelled.load(std::memory_order_relaxed); }
    /// Once ended: the checksums in the order of kinds() (empty: cancelled or failed).
    const std::vector<std::string>& values() const;
    /// Once ended: why the checksums could not be computed (empty: they were, or cancelled).
    const std::string& error() const;

private:
    /// What the thread and its owner share.
    struct State {
        std::atomic<int64_t> done = 0;
        std::atomic<bool> cancelled = false;
        std::atomic<bool> ended = false;
        std::vector<std::string> values;
        std::string error;
    };
    /// The work itself, on whichever thread runs it.
    static void run(State& state, const ByteStore& bytes, const std::vector<ChecksumKind>& kinds);

    std::vector<ChecksumKind> kinds_;
    int64_t total_ = 0;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace norvia

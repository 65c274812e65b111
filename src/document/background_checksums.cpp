/*
 * Computes checksums on a worker thread that shares one State with its owner. The constructor
 * takes the bytes from the document on the calling thread, and run() stores values or an error and
 * sets `ended` last. Progress and cancel are relaxed atomics, but the results are plain members,
 * so they may be read only once ended() has returned true.
 */
#include "document/background_checksums.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "document/norvia_doc.h"

namespace norvia {

namespace {

/// Tells the shared state how far the work has come and hears its cancel.
class SharedProgress final : public Progress {
public:
    SharedProgress(std::atomic<int64_t>& done, const std::atomic<bool>& cancelled) : done_(done), cancelled_(cancelled) {}
    bool step(int64_t done, int64_t) override
    {
        done_.store(done, std::memory_order_relaxed);
        return !cancelled_.load(std::memory_order_relaxed);
    }

private:
    std::atomic<int64_t>& done_;
    const std::atomic<bool>& cancelled_;
};

} // namespace

BackgroundChecksums::BackgroundChecksums(const CNorviaDoc& doc, int64_t from, int64_t to, std::vector<ChecksumKind> kinds)
    : kinds_(std::move(kinds)), state_(std::make_shared<State>())
{
    from = std::clamp<int64_t>(from, 0, doc.byteLength());
    // The upper end is clamped against the clamped `from`, so a reversed range is empty: 50 to 20
    // in 100 bytes becomes 50 to 50, with a total of 0.
    to = std::clamp<int64_t>(to, from, doc.byteLength());
    total_ = to - from;
    auto bytes = std::make_shared<ByteStore>();
    ByteStore::Shared stretch = doc.shareBytesBetween(from, to);
    bytes->swap(stretch);
    try {
        thread_ = std::thread([state = state_, bytes, kinds = kinds_] { run(*state, *bytes, kinds); });
    } catch (const std::system_error&) {
        // No thread to be had: the work is done here.
        run(*state_, *bytes, kinds_);
    }
}

BackgroundChecksums::~BackgroundChecksums()
{
    // Cancelling first keeps the join from waiting for the whole computation. The thread is not
    // joinable when the work ran in the constructor.
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundChecksums::run(State& state, const ByteStore& bytes, const std::vector<ChecksumKind>& kinds)
{
    SharedProgress progress(state.done, state.cancelled);
    try {
        if (auto values = checksumsOf(bytes, 0, bytes.size(), kinds, &progress))
            state.values = std::move(*values);
    } catch (const std::exception& e) {
        // An exception that left the thread's function would terminate the program, so its text is
        // kept for the owner.
        state.error = e.what();
    }
    // This release store pairs with the acquire in ended() and must stay last, after values and
    // error are written.
    state.ended.store(true, std::memory_order_release);
}

const std::vector<std::string>& BackgroundChecksums::values() const { return state_->values; }

const std::string& BackgroundChecksums::error() const { return state_->error; }

} // namespace norvia

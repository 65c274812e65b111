#pragma once

// Aligns two long sequences (bytes, or the keys of characters) and lists where they differ.
//
// The sequences are walked together while they are equal. Where they part, equal blocks of
// A (kBlock elements, from the parting on) are hashed and a rolling hash of B's windows of
// the same length looks for the first that lies in B: that anchors the sequences again, the
// equal run is followed back to where it starts, and the unequal stretch between is diffed
// by the O(NP) algorithm of Wu, Manber and Myers (dtl). A stretch too large for it is
// anchored again with smaller blocks; a long stretch with nothing in common is too different
// to align. The search for an anchor looks in windows that grow up to kMaxWindow elements,
// within a budget of elements hashed (and one of dtl's work) for the whole compare: past
// either, the rest of the sequences is too different to align and is compared position by
// position. So two long sequences with a few edits cost about a pass over them, and any
// pair a bounded time and memory.
//
// A side gives its elements a window at a time:
//   int64_t size() const;
//   std::span<const T> window(int64_t from, int64_t to);  // good until its next call

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "document/compare/difference.h"
#include "framework/progress.h"

namespace norvia::compare {

/// Runs the dtl O(NP) diff of a[0..n) and b[0..m) and appends its differences, offset by
/// (aFrom, bFrom), to `out`.
template <typename T>
void diffByDtl(std::span<const T> a, std::span<const T> b, int64_t aFrom, int64_t bFrom, std::vector<Difference>& out);

template <typename T, typename Side>
class SequenceAligner {
public:
    SequenceAligner(Side& a, Side& b, Progress* progress) : a_(a), b_(b), progress_(progress) {}

    /// Elements of the largest blocks that anchor.
    static constexpr int64_t kBlock = 4096;
    /// Blocks of a stretch anchored again are this many times smaller, down to kSmallestBlock.
    static constexpr int64_t kBlockShrink = 16;
    static constexpr int64_t kSmallestBlock = 16;
    /// The first window an anchor is looked for in is this many blocks; the largest window.
    static constexpr int64_t kFirstWindowBlocks = 16;
    static constexpr int64_t kMaxWindow = 64 * 1024 * 1024 / static_cast<int64_t>(sizeof(T));
    /// A stretch is diffed by dtl when the product of its two lengths is at most this (its
    /// cost is at most about that product).
    static constexpr int64_t kDtlBudget = int64_t{1} << 24;
    /// The whole compare spends at most this much on dtl, plus kDtlPerElement for each element
    /// of the two sequences: past it, stretches are anchored on smaller blocks instead.
    static constexpr int64_t kDtlAllowance = int64_t{1} << 28;
    static constexpr int64_t kDtlPerElement = 64;
    /// The longest stretch with nothing in common that is one change; a longer one is too
    /// different to align.
    static constexpr int64_t kLongestChange = 64 * 1024;
    /// Equal runs shorter than this between unequal positions join them into one change
    /// when comparing position by position.
    static constexpr int64_t kPositionalJoin = 16;

    /// The differences of A[aFrom, aTo) and B[bFrom, bTo).
    Alignment align(int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo)
    {
        total_ = (aTo - aFrom) + (bTo - bFrom);
        base_ = aFrom + bFrom;
        // Hashing may cover each sequence twice over, plus a fixed allowance for the windows
        // of a search that fails.
        budget_ = 2 * total_ + 4 * kMaxWindow;
        dtlBudget_ = kDtlAllowance + kDtlPerElement * total_;
        Alignment result;
        if (!alignRange(aFrom, aTo, bFrom, bTo, kBlock, result)) {
            result = Alignment{};
            result.complete = false;
        }
        return result;
    }

private:
    enum class Search {
        Found,
        NoneToEnd,
        TooFar,
        Cancelled
    };
    struct Anchor {
        int64_t a = 0;
        int64_t b = 0;
    };

    bool stepProgress(int64_t i, int64_t j)
    {
        if (!progress_ || ++steps_ % 16 != 0)
            return true;
        return progress_->step(i + j - base_, total_);
    }

    /// Aligns A[i, aTo) with B[j, bTo) anchoring on blocks of `block`; false when cancelled.
    bool alignRange(int64_t i, int64_t aTo, int64_t j, int64_t bTo, int64_t block, Alignment& result)
    {
        while (true) {
            const int64_t same = commonPrefix(i, aTo, j, bTo);
            if (same < 0)
                return false;
            i += same;
            j += same;
            if (!stepProgress(i, j))
                return false;
            if (i == aTo && j == bTo)
                return true;
            if (i == aTo || j == bTo) {
                result.differences.push_back(Difference::of(i, aTo - i, j, bTo - j));
                return true;
            }
            Anchor anchor;
            const Search found = findAnchor(i, aTo, j, bTo, block, anchor);
            if (found == Search::Cancelled)
                return false;
            if (found == Search::TooFar)
                return givenUp(i, aTo, j, bTo, result);
            if (found == Search::NoneToEnd)
                return diffStretch(i, aTo, j, bTo, block, result);
            backToRunStart(i, j, anchor);
            if (!diffStretch(i, anchor.a, j, anchor.b, block, result))
                return false;
            i = anchor.a;
            j = anchor.b;
        }
    }

    /// The length of the equal run at A[i], B[j] (within the ends); -1 when cancelled.
    int64_t commonPrefix(int64_t i, int64_t aTo, int64_t j, int64_t bTo)
    {
        constexpr int64_t kStep = 256 * 1024;
        int64_t same = 0;
        while (i + same < aTo && j + same < bTo) {
            const int64_t n = std::min({kStep, aTo - i - same, bTo - j - same});
            const std::span<const T> wa = a_.window(i + same, i + same + n);
            const std::span<const T> wb = b_.window(j + same, j + same + n);
            if (std::memcmp(wa.data(), wb.data(), static_cast<std::size_t>(n) * sizeof(T)) == 0) {
                same += n;
                if (!stepProgress(i + same, j + same))
                    return -1;
                continue;
            }
            return same + (std::mismatch(wa.begin(), wa.end(), wb.begin()).first - wa.begin());
        }
        return same;
    }

    static uint64_t mixed(uint64_t h) { return h * 0x9E3779B97F4A7C15ULL; }

    /// Looks for the first window of B from j that equals a block of A from i (blocks at i,
    /// i + block, ...), in growing windows.
    Search findAnchor(int64_t i, int64_t aTo, int64_t j, int64_t bTo, int64_t block, Anchor& anchor)
    {
        constexpr uint64_t kBase = 0x100000001B3ULL;
        uint64_t outFactor = 1;
        for (int64_t k = 0; k < block; ++k)
            outFactor *= kBase;
        for (int64_t window = kFirstWindowBlocks * block;; window *= 4) {
            const int64_t aEnd = std::min(aTo, i + window);
            const int64_t bEnd = std::min(bTo, j + window);
            const bool toEnd = aEnd == aTo && bEnd == bTo;
            hashed_ += (aEnd - i) + (bEnd - j);
            if (hashed_ > budget_)
                return Search::TooFar;
            // The blocks of A, in an open-addressing table of their hashes (first block kept).
            const int64_t blocks = (aEnd - i) / block;
            if (blocks > 0 && bEnd - j >= block) {
                int shift = 64;
                std::size_t slots = 1;
                while (slots < static_cast<std::size_t>(2 * blocks)) {
                    slots <<= 1;
                    --shift;
                }
                table_.assign(slots, Slot{});
                const std::span<const T> wa = a_.window(i, i + blocks * block);
                for (int64_t k = 0; k < blocks; ++k) {
                    uint64_t h = 0;
                    for (int64_t e = 0; e < block; ++e)
                        h = h * kBase + static_cast<uint64_t>(wa[static_cast<std::size_t>(k * block + e)]) + 1;
                    std::size_t s = static_cast<std::size_t>(mixed(h) >> shift);
                    while (table_[s].used && table_[s].hash != h)
                        s = (s + 1) & (slots - 1);
                    if (!table_[s].used)
                        table_[s] = {h, i + k * block, true};
                }
                if (rollFor(i, j, bEnd, block, outFactor, shift, anchor))
                    return Search::Found;
            }
            if (!stepProgress(i, j))
                return Search::Cancelled;
            if (toEnd)
                return Search::NoneToEnd;
            if (window >= kMaxWindow)
                return Search::TooFar;
        }
    }

    /// Rolls the hash of B's windows of `block` over B[j, bEnd). Of the windows that equal a
    /// block in the table, up to a block past the first found, the anchor is the one that
    /// moves the diagonal least (the smallest edit), then the nearest to (i, j): so that a run
    /// that repeats (zeros, say) anchors where the edit ends, not a block further on.
    bool rollFor(int64_t i, int64_t j, int64_t bEnd, int64_t block, uint64_t outFactor, int shift, Anchor& anchor)
    {
        constexpr uint64_t kBase = 0x100000001B3ULL;
        const std::size_t mask = table_.size() - 1;
        const std::span<const T> wb = b_.window(j, bEnd);
        const auto n = static_cast<int64_t>(wb.size());
        uint64_t h = 0;
        for (int64_t e = 0; e < block; ++e)
            h = h * kBase + static_cast<uint64_t>(wb[static_cast<std::size_t>(e)]) + 1;
        int64_t firstFound = -1;
        int64_t bestMove = 0;
        int64_t bestCost = 0;
        for (int64_t p = 0;; ++p) {
            if (firstFound >= 0 && p > firstFound + block)
                break;
            std::size_t s = static_cast<std::size_t>(mixed(h) >> shift);
            while (table_[s].used) {
                if (table_[s].hash == h) {
                    const int64_t q = table_[s].offset;
                    const int64_t move = std::abs(p - (q - i));
                    const int64_t cost = (q - i) + p;
                    const bool better = firstFound < 0 || move < bestMove || (move == bestMove && cost < bestCost);
                    if (better && blockEquals(q, wb.subspan(static_cast<std::size_t>(p), static_cast<std::size_t>(block)))) {
                        if (firstFound < 0)
                            firstFound = p;
                        bestMove = move;
                        bestCost = cost;
                        anchor = {q, j + p};
                    }
                    break;
                }
                s = (s + 1) & mask;
            }
            if (p + block >= n)
                break;
            h = h * kBase + static_cast<uint64_t>(wb[static_cast<std::size_t>(p + block)]) + 1 -
                outFactor * (static_cast<uint64_t>(wb[static_cast<std::size_t>(p)]) + 1);
        }
        return firstFound >= 0;
    }

    bool blockEquals(int64_t q, std::span<const T> bBlock)
    {
        const std::span<const T> wa = a_.window(q, q + static_cast<int64_t>(bBlock.size()));
        return std::memcmp(wa.data(), bBlock.data(), bBlock.size() * sizeof(T)) == 0;
    }

    /// Moves the anchor back to the start of its equal run, not before (i, j).
    void backToRunStart(int64_t i, int64_t j, Anchor& anchor)
    {
        constexpr int64_t kStep = 4096;
        while (anchor.a > i && anchor.b > j) {
            const int64_t n = std::min({kStep, anchor.a - i, anchor.b - j});
            const std::span<const T> wa = a_.window(anchor.a - n, anchor.a);
            const std::span<const T> wb = b_.window(anchor.b - n, anchor.b);
            int64_t k = n;
            while (k > 0 && wa[static_cast<std::size_t>(k - 1)] == wb[static_cast<std::size_t>(k - 1)])
                --k;
            anchor.a -= n - k;
            anchor.b -= n - k;
            if (k > 0)
                return;
        }
    }

    /// The differences of the unequal stretch A[i, aEnd), B[j, bEnd) (which differ at their
    /// first elements and share no block of `block` found from there).
    bool diffStretch(int64_t i, int64_t aEnd, int64_t j, int64_t bEnd, int64_t block, Alignment& result)
    {
        const int64_t n = aEnd - i;
        const int64_t m = bEnd - j;
        if (n == 0 || m == 0) {
            if (n + m > 0)
                result.differences.push_back(Difference::of(i, n, j, m));
            return true;
        }
        if (n <= kDtlBudget / m && dtlSpent_ + n * m <= dtlBudget_) {
            dtlSpent_ += n * m;
            diffByDtl<T>(a_.window(i, aEnd), b_.window(j, bEnd), i, j, result.differences);
            return true;
        }
        if (block > kSmallestBlock)
            return alignRange(i, aEnd, j, bEnd, std::max(kSmallestBlock, block / kBlockShrink), result);
        // Nothing in common: a short stretch is one change, a long one too different to align.
        if (std::max(n, m) > kLongestChange)
            return givenUp(i, aEnd, j, bEnd, result);
        result.differences.push_back(Difference::of(i, n, j, m));
        return true;
    }

    /// The rest is too different to align: compared position by position.
    bool givenUp(int64_t i, int64_t aTo, int64_t j, int64_t bTo, Alignment& result)
    {
        if (result.aligned) {
            result.aligned = false;
            result.positionalFromA = i;
            result.positionalFromB = j;
        }
        return comparePositions(i, aTo, j, bTo, result);
    }

    /// The differences of A[i, aTo) and B[j, bTo) element by element at the same distance:
    /// runs of unequal elements (joined across short equal runs), then the longer side's rest.
    bool comparePositions(int64_t i, int64_t aTo, int64_t j, int64_t bTo, Alignment& result)
    {
        constexpr int64_t kStep = 256 * 1024;
        const int64_t common = std::min(aTo - i, bTo - j);
        int64_t runStart = -1;
        int64_t lastUnequal = -1;
        for (int64_t at = 0; at < common; at += kStep) {
            const int64_t n = std::min(kStep, common - at);
            const std::span<const T> wa = a_.window(i + at, i + at + n);
            const std::span<const T> wb = b_.window(j + at, j + at + n);
            for (int64_t k = 0; k < n; ++k) {
                if (wa[static_cast<std::size_t>(k)] == wb[static_cast<std::size_t>(k)])
                    continue;
                const int64_t pos = at + k;
                if (runStart >= 0 && pos - lastUnequal > kPositionalJoin) {
                    const int64_t length = lastUnequal + 1 - runStart;
                    result.differences.push_back(Difference::of(i + runStart, length, j + runStart, length));
                    runStart = -1;
                }
                if (runStart < 0)
                    runStart = pos;
                lastUnequal = pos;
            }
            if (!stepProgress(i + at + n, j + at + n))
                return false;
        }
        if (runStart >= 0) {
            const int64_t length = lastUnequal + 1 - runStart;
            result.differences.push_back(Difference::of(i + runStart, length, j + runStart, length));
        }
        if (aTo - i != bTo - j)
            result.differences.push_back(Difference::of(i + common, aTo - i - common, j + common, bTo - j - common));
        return true;
    }

    struct Slot {
        uint64_t hash = 0;
        int64_t offset = 0;
        bool used = false;
    };

    Side& a_;
    Side& b_;
    Progress* progress_;
    int64_t total_ = 0;
    int64_t base_ = 0;
    int64_t budget_ = 0;
    int64_t hashed_ = 0;
    int64_t dtlBudget_ = 0;
    int64_t dtlSpent_ = 0;
    uint64_t steps_ = 0;
    std::vector<Slot> table_;
};

} // namespace norvia::compare

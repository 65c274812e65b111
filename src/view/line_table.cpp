/*
 * Finds, appends and replaces line starts held as 32-bit offsets in blocks with 64-bit bases. A
 * lookup first searches for the block, by line number or by unit, and then indexes or searches
 * inside it. An edit rewrites the block around it and shifts the bases of later blocks; the line
 * counts in firstLine_ must be recomputed before the next lookup by line, as they are what that
 * search relies on.
 */
#include "view/line_table.h"

#include <algorithm>

namespace norvia {

namespace {

/// The farthest a start lies from its block's base.
constexpr int64_t kMaxRelative = UINT32_MAX;

} // namespace

std::size_t LineTable::blockOf(int64_t line) const
{
    return static_cast<std::size_t>(std::upper_bound(firstLine_.begin(), firstLine_.end(), line) - firstLine_.begin()) - 1;
}

int64_t LineTable::upperBound(int64_t unit) const
{
    // The last block that starts at or before the unit holds the answer, or it is the next one.
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), unit,
                                        [](int64_t u, const Block& block) { return u < block.base + block.starts.front(); });
    if (after == blocks_.begin())
        return 0;
    const auto b = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    const std::vector<uint32_t>& starts = blocks_[b].starts;
    // A unit far past the block's last start would wrap in 32 bits. Held to the maximum, it counts
    // every start of the block, which gives the first line of the next block.
    const auto relative = static_cast<uint32_t>(std::min<int64_t>(unit - blocks_[b].base, kMaxRelative));
    const auto k = std::upper_bound(starts.begin(), starts.end(), relative) - starts.begin();
    return firstLine_[b] + k;
}

void LineTable::assign(const std::vector<int64_t>& starts)
{
    clear();
    for (const int64_t start : starts)
        push_back(start);
}

void LineTable::clear()
{
    blocks_.clear();
    firstLine_.clear();
    size_ = 0;
}

void LineTable::shrink_to_fit()
{
    blocks_.shrink_to_fit();
    firstLine_.shrink_to_fit();
}

void LineTable::push_back(int64_t start)
{
    if (blocks_.empty() || blocks_.back().starts.size() >= kBlockLines || start - blocks_.back().base > kMaxRelative) {
        blocks_.push_back({start, {}});
        blocks_.back().starts.reserve(kBlockLines);
        // size_ is still the number of lines before this start, so it is the new block's first
        // line.
        firstLine_.push_back(size_);
    }
    blocks_.back().starts.push_back(static_cast<uint32_t>(start - blocks_.back().base));
    ++size_;
}

void LineTable::setBlock(std::size_t b, const std::vector<int64_t>& starts)
{
    // 8191 starts stay one block, 8192 become two of 4096, and 9000 become 4096, 4096 and 808.
    const std::size_t most = starts.size() >= 2 * kBlockLines ? kBlockLines : starts.size();
    std::vector<Block> made;
    for (std::size_t at = 0; at < starts.size();) {
        Block block{starts[at], {}};
        for (; at < starts.size() && block.starts.size() < most && starts[at] - block.base <= kMaxRelative; ++at)
            block.starts.push_back(static_cast<uint32_t>(starts[at] - block.base));
        made.push_back(std::move(block));
    }
    blocks_[b] = std::move(made.front());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::make_move_iterator(made.begin() + 1),
                   std::make_move_iterator(made.end()));
    // The zeros only keep firstLine_ as long as blocks_ until the recount.
    firstLine_.insert(firstLine_.begin() + static_cast<std::ptrdiff_t>(b + 1), made.size() - 1, 0);
}

void LineTable::replace(int64_t first, int64_t count, const std::vector<int64_t>& starts, int64_t shift)
{
    // The lines replaced go, a block at a time.
    for (int64_t left = count; left > 0;) {
        // Lines after the erased ones slide down to number first + 1, so each round looks there
        // again. This needs the recount at the end of the round.
        const std::size_t b = blockOf(first + 1);
        std::vector<uint32_t>& block = blocks_[b].starts;
        const auto at = static_cast<std::size_t>(first + 1 - firstLine_[b]);
        const auto n = static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(block.size() - at)));
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(at + n));
        size_ -= static_cast<int64_t>(n);
        left -= static_cast<int64_t>(n);
        recountFrom(b);
    }
    if (starts.empty() && (shift == 0 || first + 1 >= size_))
        return;
    // The block of line `first` takes the new lines after it and moves the lines after them;
    // the later blocks move by their bases.
    const std::size_t b = blockOf(first);
    const Block& block = blocks_[b];
    // Full 64-bit starts are collected because setBlock picks new bases, and a shift may move a
    // start below the old one.
    std::vector<int64_t> now;
    now.reserve(block.starts.size() + starts.size());
    const auto at = static_cast<std::size_t>(first + 1 - firstLine_[b]);
    for (std::size_t k = 0; k < block.starts.size(); ++k) {
        if (k == at)
            now.insert(now.end(), starts.begin(), starts.end());
        now.push_back(block.base + block.starts[k] + (k >= at ? shift : 0));
    }
    // When line `first` ends its block, the loop never reaches `at`, so the new lines are appended
    // here.
    if (at == block.starts.size())
        now.insert(now.end(), starts.begin(), starts.end());
    size_ += static_cast<int64_t>(starts.size());
    const std::size_t blocksBefore = blocks_.size();
    setBlock(b, now);
    // Blocks that setBlock added already contain the shift and are skipped: if block 2 became two,
    // moving starts at block 4.
    for (std::size_t later = b + 1 + blocks_.size() - blocksBefore; later < blocks_.size(); ++later)
        blocks_[later].base += shift;
    recountFrom(b);
}

void LineTable::recountFrom(std::size_t from)
{
    for (std::size_t b = from; b < blocks_.size();) {
        if (blocks_[b].starts.empty()) {
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
            firstLine_.erase(firstLine_.begin() + static_cast<std::ptrdiff_t>(b));
            continue;
        }
        ++b;
    }
    for (std::size_t b = std::max<std::size_t>(from, 1); b < blocks_.size(); ++b)
        firstLine_[b] = firstLine_[b - 1] + static_cast<int64_t>(blocks_[b - 1].starts.size());
    // If the front block was dropped, its successor still carries its old count.
    if (!blocks_.empty())
        firstLine_[0] = 0;
}

std::vector<int64_t> LineTable::values() const
{
    std::vector<int64_t> out;
    out.reserve(static_cast<std::size_t>(size_));
    forEach([&out](int64_t, int64_t start) { out.push_back(start); });
    return out;
}

std::size_t LineTable::memoryBytes() const
{
    std::size_t bytes = blocks_.capacity() * sizeof(Block) + firstLine_.capacity() * sizeof(int64_t);
    for (const Block& block : blocks_)
        bytes += block.starts.capacity() * sizeof(uint32_t);
    return bytes;
}

} // namespace norvia

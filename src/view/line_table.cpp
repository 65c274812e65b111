#include "view/line_table.h"

#include <algorithm>

namespace norvia {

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
    const std::vector<int64_t>& starts = blocks_[b].starts;
    const auto k = std::upper_bound(starts.begin(), starts.end(), unit - blocks_[b].base) - starts.begin();
    return firstLine_[b] + k;
}

void LineTable::assign(const std::vector<int64_t>& starts)
{
    clear();
    for (std::size_t at = 0; at < starts.size(); at += kBlockLines) {
        const std::size_t end = std::min(starts.size(), at + kBlockLines);
        blocks_.push_back({0, std::vector<int64_t>(starts.begin() + static_cast<std::ptrdiff_t>(at),
                                                   starts.begin() + static_cast<std::ptrdiff_t>(end))});
        firstLine_.push_back(static_cast<int64_t>(at));
    }
    size_ = static_cast<int64_t>(starts.size());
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
    if (blocks_.empty() || blocks_.back().starts.size() >= kBlockLines) {
        blocks_.push_back({blocks_.empty() ? 0 : blocks_.back().base, {}});
        firstLine_.push_back(size_);
    }
    blocks_.back().starts.push_back(start - blocks_.back().base);
    ++size_;
}

void LineTable::replace(int64_t first, int64_t count, const std::vector<int64_t>& starts, int64_t shift)
{
    // The lines replaced go, a block at a time.
    for (int64_t left = count; left > 0;) {
        const std::size_t b = blockOf(first + 1);
        std::vector<int64_t>& block = blocks_[b].starts;
        const auto at = static_cast<std::size_t>(first + 1 - firstLine_[b]);
        const auto n = static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(block.size() - at)));
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(at + n));
        size_ -= static_cast<int64_t>(n);
        left -= static_cast<int64_t>(n);
        recountFrom(b);
    }
    // The new lines go after line `first`, in its block, which splits when it grows too long.
    if (!starts.empty()) {
        const std::size_t b = blockOf(first);
        Block& block = blocks_[b];
        const auto at = block.starts.begin() + static_cast<std::ptrdiff_t>(first + 1 - firstLine_[b]);
        std::vector<int64_t> relative(starts.size());
        std::transform(starts.begin(), starts.end(), relative.begin(), [&block](int64_t start) { return start - block.base; });
        block.starts.insert(at, relative.begin(), relative.end());
        size_ += static_cast<int64_t>(starts.size());
        if (block.starts.size() >= 2 * kBlockLines) {
            const std::size_t half = block.starts.size() / 2;
            Block tail{block.base, std::vector<int64_t>(block.starts.begin() + static_cast<std::ptrdiff_t>(half), block.starts.end())};
            block.starts.resize(half);
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
            firstLine_.insert(firstLine_.begin() + static_cast<std::ptrdiff_t>(b + 1), 0);
        }
        recountFrom(b);
    }
    // The lines after them move: in their block one by one, the later blocks by their bases.
    const int64_t moved = first + 1 + static_cast<int64_t>(starts.size());
    if (shift == 0 || moved >= size_)
        return;
    const std::size_t b = blockOf(moved);
    std::vector<int64_t>& block = blocks_[b].starts;
    for (auto k = static_cast<std::size_t>(moved - firstLine_[b]); k < block.size(); ++k)
        block[k] += shift;
    for (std::size_t later = b + 1; later < blocks_.size(); ++later)
        blocks_[later].base += shift;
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
        bytes += block.starts.capacity() * sizeof(int64_t);
    return bytes;
}

} // namespace norvia

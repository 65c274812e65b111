/*
 * Translates between character positions and unit positions through a string of start bits, held
 * in blocks with running totals. While every character has one unit only the counts are kept; the
 * first longer one makes materialize build real blocks, and splicing back to single units does not
 * undo that. Lookups pick a block from the totals, then count or select bits inside it. Splicing
 * can leave inner blocks partly full, so a position can't be turned into a block by division.
 * Const lookups write lastBlock_, so threads sharing one map need a lock.
 */
#include "view/unit_map.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "document/bit_select.h"

namespace norvia {

UnitMap::UnitMap() = default;
UnitMap::UnitMap(UnitMap&&) noexcept = default;
UnitMap& UnitMap::operator=(UnitMap&&) noexcept = default;
UnitMap::~UnitMap() = default;

void UnitMap::clear() { setIdentity(0); }

// Leaves the running totals without even their leading 0; materialize puts it back before they are
// read.
void UnitMap::setIdentity(int64_t count)
{
    identity_ = true;
    units_ = count;
    chars_ = count;
    blocks_.clear();
    unitsBefore_.clear();
    charsBefore_.clear();
    lastBlock_ = 0;
}

void UnitMap::pushUnit(Blocks& blocks, bool start)
{
    // Block::push sets bits but never clears them, so a new block has to start out zeroed.
    if (blocks.empty() || blocks.back()->units == kBlockUnits)
        blocks.push_back(std::make_unique<Block>());
    blocks.back()->push(start);
}

void UnitMap::append(int units)
{
    assert(units >= 1 && units <= 64);
    appendStarts(1, units);
}

void UnitMap::appendStarts(uint64_t starts, int count)
{
    assert(count >= 1 && count <= 64);
    // Shifting by 64 is undefined, hence the case of a full word. Stray bits above count would
    // spoil the comparison with `all` and the popcount added to chars_.
    const uint64_t all = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    starts &= all;
    if (identity_) {
        if (starts == all) {
            units_ += count;
            chars_ += count;
            return;
        }
        // Even for an empty map this leaves a 0 in each list of totals, which the back() calls
        // below need.
        materialize();
    }
    for (int done = 0; done < count;) {
        if (blocks_.empty() || blocks_.back()->units == kBlockUnits) {
            blocks_.push_back(std::make_unique<Block>());
            // The last entry is the running total. Repeating it leaves the old one as the count
            // before the new block, while the copy grows with the block.
            unitsBefore_.push_back(unitsBefore_.back());
            charsBefore_.push_back(charsBefore_.back());
        }
        Block& block = *blocks_.back();
        // As many bits as fit in the block's current word.
        const int offset = block.units & 63;
        // With 60 units in the block and count 10, the first pass puts 4 bits at offset 60 and the
        // second puts 6 in the next word. kBlockUnits is a multiple of 64, so a piece within one
        // word never crosses a block.
        const int n = std::min(64 - offset, count - done);
        const uint64_t part = (starts >> done) & (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
        block.bits[static_cast<std::size_t>(block.units >> 6)] |= part << offset;
        block.units += n;
        block.chars += std::popcount(part);
        unitsBefore_.back() += n;
        charsBefore_.back() += std::popcount(part);
        done += n;
    }
    units_ += count;
    chars_ += std::popcount(starts);
}

// Writes units_ set bits: 2100 units give a block of 2048 and one of 52, whose first word has its
// low 52 bits set.
void UnitMap::materialize()
{
    blocks_.clear();
    blocks_.reserve(static_cast<std::size_t>(units_ / kBlockUnits + 2));
    for (int64_t left = units_; left > 0;) {
        auto block = std::make_unique<Block>();
        const auto n = static_cast<int>(std::min<int64_t>(left, kBlockUnits));
        block->units = n;
        block->chars = n;
        for (int w = 0; w * 64 < n; ++w)
            block->bits[static_cast<std::size_t>(w)] = n - w * 64 >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - w * 64)) - 1;
        blocks_.push_back(std::move(block));
        left -= n;
    }
    identity_ = false;
    recountFrom(0);
}

// Unless `from` is 0, its entry must already be right, since each total builds on the one before.
void UnitMap::recountFrom(std::size_t from)
{
    const std::size_t n = blocks_.size();
    unitsBefore_.resize(n + 1);
    charsBefore_.resize(n + 1);
    if (from == 0) {
        unitsBefore_[0] = 0;
        charsBefore_[0] = 0;
    }
    for (std::size_t b = from; b < n; ++b) {
        unitsBefore_[b + 1] = unitsBefore_[b] + blocks_[b]->units;
        charsBefore_[b + 1] = charsBefore_[b] + blocks_[b]->chars;
    }
    lastBlock_ = std::min(lastBlock_, n == 0 ? 0 : n - 1);
}

std::size_t UnitMap::blockWith(const std::vector<int64_t>& before, int64_t value) const
{
    // lastBlock_ is only a hint: it is tested against the current totals, so a stale one costs a
    // search, not a wrong answer.
    if (lastBlock_ < blocks_.size() && before[lastBlock_] <= value && value < before[lastBlock_ + 1])
        return lastBlock_;
    // The last block with at most `value` before it: a block without characters has as many
    // before it as the block after it.
    const auto it = std::upper_bound(before.begin(), before.end(), value);
    // `value` must lie below the last total, or the index falls past the blocks. With totals 0, 5,
    // 5, 9 and value 5, upper_bound stops at index 3 and gives block 2, not the characterless
    // block 1.
    lastBlock_ = static_cast<std::size_t>(it - before.begin()) - 1;
    return lastBlock_;
}

std::size_t UnitMap::blockOfUnit(int64_t u) const { return blockWith(unitsBefore_, u); }

std::size_t UnitMap::blockOfChar(int64_t c) const { return blockWith(charsBefore_, c); }

int64_t UnitMap::charOfUnit(int64_t u) const
{
    if (identity_)
        return u;
    const std::size_t b = blockOfUnit(u);
    const Block& block = *blocks_[b];
    // Within the block: fewer than kBlockUnits.
    const auto k = static_cast<int>(u - unitsBefore_[b]);
    // The starts among units [0, k] of the block, the last of them unit u's character's.
    const int word = k >> 6;
    int count = 0;
    for (int w = 0; w < word; ++w)
        count += std::popcount(block.bits[static_cast<std::size_t>(w)]);
    count += countThrough(block.bits[static_cast<std::size_t>(word)], k & 63);
    // When unit u's character began in an earlier block, count can be 0, and the result is the
    // last character begun before this block.
    return charsBefore_[b] + count - 1;
}

int64_t UnitMap::firstUnitOf(int64_t c) const
{
    if (identity_ || c >= chars_)
        return c >= chars_ ? units_ : c;
    const std::size_t b = blockOfChar(c);
    const Block& block = *blocks_[b];
    // The number of starts to skip in the block. With k = 70 and 64 starts in word 0, word 1 is
    // asked for its start 6, counting from 0.
    auto k = static_cast<int>(c - charsBefore_[b]);
    for (int w = 0;; ++w) {
        const uint64_t word = block.bits[static_cast<std::size_t>(w)];
        const int count = std::popcount(word);
        if (k < count)
            return unitsBefore_[b] + w * 64 + selectBit(word, k);
        k -= count;
    }
}

// Needs real blocks when u is below units_; unitsOf answers for the identity before calling it.
int64_t UnitMap::nextStartFrom(int64_t u) const
{
    if (u >= units_)
        return units_;
    for (std::size_t b = blockOfUnit(u); b < blocks_.size(); ++b) {
        const Block& block = *blocks_[b];
        const auto from = static_cast<int>(std::max<int64_t>(0, u - unitsBefore_[b]));
        for (int w = from >> 6; w * 64 < block.units; ++w) {
            uint64_t word = block.bits[static_cast<std::size_t>(w)];
            // Starts before `from` must not be found: 70 clears bits 0 to 5 of word 1.
            if (w == from >> 6)
                word &= ~uint64_t{0} << (from & 63);
            if (word != 0)
                return unitsBefore_[b] + w * 64 + std::countr_zero(word);
        }
    }
    return units_;
}

std::pair<int64_t, int64_t> UnitMap::unitsOf(int64_t c) const
{
    if (identity_)
        return {c, 1};
    const int64_t first = firstUnitOf(c);
    return {first, nextStartFrom(first + 1) - first};
}

void UnitMap::splice(int64_t first, int64_t oldChars, const uint8_t* lengths, int64_t newChars)
{
    if (identity_) {
        // Also true when newChars is 0, so a plain deletion keeps the identity.
        if (std::all_of(lengths, lengths + newChars, [](uint8_t n) { return n == 1; })) {
            chars_ += newChars - oldChars;
            units_ = chars_;
            return;
        }
        materialize();
    }
    const int64_t u0 = firstUnitOf(first);
    const int64_t u1 = firstUnitOf(first + oldChars);
    // Blocks [b0, b1) hold units [u0, u1); their units outside it are kept.
    std::size_t b0 = 0;
    std::size_t b1 = 0;
    if (!blocks_.empty()) {
        // At the very end there is no unit u0 to look up, so the last block is reopened. A pure
        // insertion has u1 equal to u0 and rewrites block b0 alone.
        b0 = u0 < units_ ? blockOfUnit(u0) : blocks_.size() - 1;
        b1 = (u1 > u0 ? blockOfUnit(u1 - 1) : b0) + 1;
    }
    Blocks made;
    if (b0 < b1) {
        const Block& head = *blocks_[b0];
        // Offsets within a block: fewer than kBlockUnits.
        for (int k = 0, end = static_cast<int>(u0 - unitsBefore_[b0]); k < end; ++k)
            pushUnit(made, head.bit(k));
    }
    int64_t newUnits = 0;
    for (int64_t i = 0; i < newChars; ++i) {
        assert(lengths[i] >= 1);
        for (int k = 0; k < lengths[i]; ++k)
            pushUnit(made, k == 0);
        newUnits += lengths[i];
    }
    // Head and tail are read from the old blocks, so `made` has to be complete before any of them
    // is replaced.
    if (b0 < b1) {
        const Block& tail = *blocks_[b1 - 1];
        for (auto k = static_cast<int>(u1 - unitsBefore_[b1 - 1]); k < tail.units; ++k)
            pushUnit(made, tail.bit(k));
    }
    const auto at = blocks_.begin() + static_cast<std::ptrdiff_t>(b0);
    // Inserting 10 units into a full block of 2048 makes two blocks: one replaces the old block,
    // the other is inserted after it.
    const std::size_t common = std::min(b1 - b0, made.size());
    std::move(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(common), at);
    if (made.size() > common)
        blocks_.insert(at + static_cast<std::ptrdiff_t>(common), std::make_move_iterator(made.begin() + static_cast<std::ptrdiff_t>(common)),
                       std::make_move_iterator(made.end()));
    else
        blocks_.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(b1 - b0));
    const int64_t unitsAdded = newUnits - (u1 - u0);
    const int64_t charsAdded = newChars - oldChars;
    units_ += unitsAdded;
    chars_ += charsAdded;
    recountAfterSplice(b0, b1 - b0, made.size(), unitsAdded, charsAdded);
}

// Expects blocks_ to hold the new blocks already, and the totals still to be the old ones.
void UnitMap::recountAfterSplice(std::size_t b0, std::size_t oldCount, std::size_t newCount, int64_t unitsAdded, int64_t charsAdded)
{
    // The counts before the blocks after the change only move by what it added: they are
    // moved in place, without reading those blocks again.
    const auto regroup = [&](std::vector<int64_t>& before, int64_t added) {
        // Entry b0 stays. Say block 1 becomes two with 10 units more, and the totals were 0, 2048,
        // 4096, 5000: a slot goes in at index 3, 5000 becomes 5010, and the last loop fills in
        // 4096 and 4106.
        const auto later = before.begin() + static_cast<std::ptrdiff_t>(b0 + 1);
        if (newCount > oldCount)
            before.insert(later + static_cast<std::ptrdiff_t>(oldCount), newCount - oldCount, 0);
        else
            before.erase(later + static_cast<std::ptrdiff_t>(newCount), later + static_cast<std::ptrdiff_t>(oldCount));
        for (std::size_t b = b0 + 1 + newCount; b < before.size(); ++b)
            before[b] += added;
    };
    regroup(unitsBefore_, unitsAdded);
    regroup(charsBefore_, charsAdded);
    for (std::size_t b = b0; b < b0 + newCount; ++b) {
        unitsBefore_[b + 1] = unitsBefore_[b] + blocks_[b]->units;
        charsBefore_[b + 1] = charsBefore_[b] + blocks_[b]->chars;
    }
    lastBlock_ = std::min(lastBlock_, blocks_.empty() ? 0 : blocks_.size() - 1);
}

// Counts the vectors' reserved room, so a map back in the identity state can still report memory.
std::size_t UnitMap::memoryBytes() const
{
    return blocks_.capacity() * sizeof(Blocks::value_type) + blocks_.size() * sizeof(Block) +
           (unitsBefore_.capacity() + charsBefore_.capacity()) * sizeof(int64_t);
}

} // namespace norvia

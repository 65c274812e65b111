#pragma once

// The units where the lines of a text start, in order, kept in blocks of a few thousand lines
// that each hold their starts relative to a base of their own: a change of length moves the
// later lines by moving the bases of the later blocks (a few thousand additions in a text of
// any size, not one per line), and a line break typed or deleted inserts or removes a start in
// one block only. A start takes 4 bytes: lines farther apart than 32 bits of units begin a
// block of their own.
//
// invariant: no block is empty; firstLine_[b] is the number of lines before block b; the
// starts are ascending across all blocks; a block's starts lie within 2^32 - 1 units after its
// base.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norvia {

class LineTable {
public:
    int64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// The start of line `line` (0 <= line < size()).
    int64_t operator[](int64_t line) const
    {
        const std::size_t b = blockOf(line);
        return blocks_[b].base + blocks_[b].starts[static_cast<std::size_t>(line - firstLine_[b])];
    }
    /// The first line whose start is greater than `unit` (size() when there is none).
    int64_t upperBound(int64_t unit) const;

    /// The table becomes `starts` (ascending).
    void assign(const std::vector<int64_t>& starts);
    void clear();
    void shrink_to_fit();
    void push_back(int64_t start);
    /// Lines first + 1 .. first + count are replaced by lines that start at `starts`
    /// (ascending, after line `first`), and every line after them moves by `shift` units.
    void replace(int64_t first, int64_t count, const std::vector<int64_t>& starts, int64_t shift);

    /// Calls fn(line, start) for every line in order.
    template <typename Fn>
    void forEach(Fn fn) const
    {
        int64_t line = 0;
        for (const Block& block : blocks_)
            for (const uint32_t start : block.starts)
                fn(line++, block.base + start);
    }
    /// Every start in order (for tests).
    std::vector<int64_t> values() const;
    std::size_t memoryBytes() const;

    /// Lines a block holds when it is made; a block that grows to twice as many is split.
    static constexpr std::size_t kBlockLines = 4096;

private:
    struct Block {
        int64_t base = 0;
        std::vector<uint32_t> starts;
    };
    /// The block that holds line `line` (0 <= line < size()).
    std::size_t blockOf(int64_t line) const;
    /// Block b becomes the blocks that hold `starts` (ascending, not empty): itself, halves of
    /// it when it holds twice kBlockLines, and a block more wherever a start lies too far
    /// from its block's base. firstLine_ is left to recountFrom(b).
    void setBlock(std::size_t b, const std::vector<int64_t>& starts);
    /// Recomputes firstLine_ from block `from` on and drops empty blocks there.
    void recountFrom(std::size_t from);

    std::vector<Block> blocks_;
    std::vector<int64_t> firstLine_;
    int64_t size_ = 0;
};

} // namespace norvia

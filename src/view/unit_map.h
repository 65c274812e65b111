#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace norvia {

/// How a view's units are cut into characters: every character has at least one unit, and the
/// characters' units follow each other.
class UnitCut {
public:
    virtual ~UnitCut() = default;
    virtual int64_t chars() const = 0;
    virtual int64_t units() const = 0;
    /// The character that unit u (0 <= u < units()) belongs to.
    virtual int64_t charOfUnit(int64_t u) const = 0;
    /// The first unit of character c (0 <= c <= chars(); chars() gives units()).
    virtual int64_t firstUnitOf(int64_t c) const = 0;
};

/// The map between the characters of a view and the units they are written with (UTF-16
/// units, UTF-8 bytes), where every character has at least one unit and the characters' units
/// follow each other. It keeps one bit per unit, set where a character starts, in blocks that
/// carry their counts: the first unit of a character and the character of a unit are found by
/// a search over the blocks and a count of bits within one, and a change rewrites only the
/// blocks it touches. While every character is one unit, nothing is kept at all.
///
/// invariant: identity_ implies blocks_ is empty and units_ == chars_; otherwise the blocks
/// hold units_ bits of which chars_ are set, bit 0 among them when there is a unit, and
/// unitsBefore_/charsBefore_ hold the counts before each block and, last, the totals.
class UnitMap final : public UnitCut {
public:
    UnitMap();
    UnitMap(UnitMap&&) noexcept;
    UnitMap& operator=(UnitMap&&) noexcept;
    ~UnitMap() override;

    /// No characters.
    void clear();
    /// `count` characters of one unit each.
    void setIdentity(int64_t count);
    /// Appends a character of `units` units (1..64).
    void append(int units);
    /// Appends `count` units (1..64), bit k of `starts` telling whether unit k starts a
    /// character (the first unit of the map always does).
    void appendStarts(uint64_t starts, int count);
    /// Characters [first, first + oldChars) become `newChars` characters, of lengths[k] units
    /// each (at least 1).
    void splice(int64_t first, int64_t oldChars, const uint8_t* lengths, int64_t newChars);

    int64_t chars() const override { return chars_; }
    int64_t units() const override { return units_; }
    bool isIdentity() const { return identity_; }
    int64_t charOfUnit(int64_t u) const override;
    int64_t firstUnitOf(int64_t c) const override;
    /// (first unit, unit count) of character c (0 <= c < chars()).
    std::pair<int64_t, int64_t> unitsOf(int64_t c) const;
    std::size_t memoryBytes() const;

private:
    static constexpr int kBlockWords = 32;
    static constexpr int kBlockUnits = 64 * kBlockWords;
    struct Block {
        int units = 0;
        int chars = 0;
        std::array<uint64_t, kBlockWords> bits{};
        bool bit(int k) const { return (bits[static_cast<std::size_t>(k >> 6)] >> (k & 63)) & 1; }
        /// Appends a unit, a character's first when `start`; the block has room for it.
        void push(bool start)
        {
            if (start) {
                bits[static_cast<std::size_t>(units >> 6)] |= uint64_t{1} << (units & 63);
                ++chars;
            }
            ++units;
        }
    };
    using Blocks = std::vector<std::unique_ptr<Block>>;

    /// Turns the implicit identity into blocks of set bits.
    void materialize();
    /// Appends a unit to the last block of `blocks`, starting a new block when it is full.
    static void pushUnit(Blocks& blocks, bool start);
    /// The counts before every block from block `from` on.
    void recountFrom(std::size_t from);
    /// The counts before the blocks after `oldCount` blocks from b0 on became `newCount`
    /// blocks that added `unitsAdded` units and `charsAdded` characters.
    void recountAfterSplice(std::size_t b0, std::size_t oldCount, std::size_t newCount, int64_t unitsAdded, int64_t charsAdded);
    /// The block that holds unit u (u < units_), or character c's first unit (c < chars_).
    std::size_t blockOfUnit(int64_t u) const;
    std::size_t blockOfChar(int64_t c) const;
    /// The block whose entry in `before` (unitsBefore_ or charsBefore_) is the last at most
    /// `value`.
    std::size_t blockWith(const std::vector<int64_t>& before, int64_t value) const;
    /// The first unit at or after unit u that starts a character, or units_.
    int64_t nextStartFrom(int64_t u) const;

    bool identity_ = true;
    int64_t units_ = 0;
    int64_t chars_ = 0;
    Blocks blocks_;
    std::vector<int64_t> unitsBefore_;
    std::vector<int64_t> charsBefore_;
    /// The block the last lookup found: lookups tend to stay near each other.
    mutable std::size_t lastBlock_ = 0;
};

/// Gathers the start bits of the units of a map being built from its start and hands them to
/// it 64 at a time (`appendStarts`).
template <typename Map>
class BasicUnitStarts {
public:
    /// Empties `map` for the units to come.
    explicit BasicUnitStarts(Map& map) : map_(map) { map_.clear(); }
    BasicUnitStarts(const BasicUnitStarts&) = delete;
    BasicUnitStarts& operator=(const BasicUnitStarts&) = delete;
    ~BasicUnitStarts() { flush(); }

    /// One unit, the first of a character when `start`.
    void push(bool start)
    {
        word_ |= uint64_t{start} << count_;
        if (++count_ == 64)
            flush();
    }
    /// A character of `units` units (1..64).
    void pushCharacter(int units)
    {
        if (count_ + units > 64)
            flush();
        word_ |= uint64_t{1} << count_;
        count_ += units;
        if (count_ == 64)
            flush();
    }
    /// `units` units (1..64), bit k of `startBits` telling whether unit k starts a character.
    void pushStarts(uint64_t startBits, int units)
    {
        if (count_ + units > 64) {
            // The units that fit complete the word; the rest begin the next one.
            const int fits = 64 - count_;
            word_ |= startBits << count_;
            count_ = 64;
            flush();
            word_ = startBits >> fits;
            count_ = units - fits;
            return;
        }
        word_ |= startBits << count_;
        count_ += units;
        if (count_ == 64)
            flush();
    }
    /// Hands the units gathered so far to the map.
    void flush()
    {
        if (count_ > 0)
            map_.appendStarts(word_, count_);
        word_ = 0;
        count_ = 0;
    }

private:
    Map& map_;
    uint64_t word_ = 0;
    int count_ = 0;
};

using UnitStarts = BasicUnitStarts<UnitMap>;

/// Start bits of units gathered 64 at a time, to be handed to a UnitStarts later.
struct StartWords {
    std::vector<uint64_t> words;
    std::vector<uint8_t> counts;

    void clear()
    {
        words.clear();
        counts.clear();
    }
    void appendStarts(uint64_t starts, int count)
    {
        words.push_back(starts);
        counts.push_back(static_cast<uint8_t>(count));
    }
};

/// The start bits of a part of a map made on a thread of its own, gathered as a UnitStarts
/// gathers them and handed to the map's once the parts before it are in.
class PartStarts {
public:
    void push(bool start) { starts_.push(start); }
    void pushCharacter(int units) { starts_.pushCharacter(units); }
    void pushStarts(uint64_t startBits, int units) { starts_.pushStarts(startBits, units); }
    /// Hands every unit gathered to `to`.
    void handTo(UnitStarts& to)
    {
        starts_.flush();
        for (std::size_t k = 0; k < words_.words.size(); ++k)
            to.pushStarts(words_.words[k], words_.counts[k]);
    }

private:
    StartWords words_;
    BasicUnitStarts<StartWords> starts_{words_};
};

} // namespace norvia

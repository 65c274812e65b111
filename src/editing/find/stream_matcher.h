#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace norvia {

/// Finds a fixed pattern in a stream of values fed one at a time, in time linear in the
/// stream (Knuth-Morris-Pratt). Overlapping occurrences are all reported.
/// invariant: 0 <= state_ < pattern size; the last state_ values fed equal the pattern's first.
class StreamMatcher {
public:
    /// `pattern` must not be empty.
    explicit StreamMatcher(std::vector<uint32_t> pattern) : pattern_(std::move(pattern)), next_(pattern_.size(), 0)
    {
        for (std::size_t i = 1, k = 0; i < pattern_.size(); ++i) {
            while (k > 0 && pattern_[i] != pattern_[k])
                k = next_[k - 1];
            if (pattern_[i] == pattern_[k])
                ++k;
            next_[i] = k;
        }
    }

    /// Takes the next value; true when an occurrence of the pattern ends with it.
    bool feed(uint32_t value)
    {
        while (state_ > 0 && pattern_[state_] != value)
            state_ = next_[state_ - 1];
        if (pattern_[state_] == value && ++state_ == pattern_.size()) {
            state_ = next_[state_ - 1];
            return true;
        }
        return false;
    }
    /// Whether nothing of the pattern is pending (the next occurrence starts with its first value).
    bool idle() const { return state_ == 0; }
    uint32_t first() const { return pattern_[0]; }
    /// Whether an occurrence starts with the value first() alone.
    bool firstExact() const { return true; }
    std::size_t size() const { return pattern_.size(); }
    void reset() { state_ = 0; }

private:
    std::vector<uint32_t> pattern_;
    std::vector<std::size_t> next_;
    std::size_t state_ = 0;
};

/// StreamMatcher for a pattern of values with wildcard bits: value v matches word k when
/// (v & masks[k]) == words[k]. Shift-And: bit k of the state tells whether the last k + 1
/// values fed match the first k + 1 words; time linear in the stream times the pattern's
/// length in 64-bit blocks (and in words, for values above FF).
class MaskedStreamMatcher {
public:
    /// `words` must not be empty; masks has the same size.
    MaskedStreamMatcher(std::vector<uint32_t> words, std::vector<uint32_t> masks)
        : words_(std::move(words)), masks_(std::move(masks)), blocks_((words_.size() + 63) / 64), state_(blocks_, 0)
    {
        byteBits_.assign(256 * blocks_, 0);
        for (uint32_t v = 0; v < 256; ++v)
            for (std::size_t k = 0; k < words_.size(); ++k)
                if ((v & masks_[k]) == words_[k])
                    byteBits_[v * blocks_ + k / 64] |= uint64_t{1} << (k % 64);
    }

    bool feed(uint32_t value)
    {
        uint64_t carry = 1;
        for (std::size_t b = 0; b < blocks_; ++b) {
            const uint64_t out = state_[b] >> 63;
            state_[b] = (state_[b] << 1 | carry) & bitsOf(value, b);
            carry = out;
        }
        const std::size_t last = words_.size() - 1;
        return (state_[last / 64] >> (last % 64) & 1) != 0;
    }
    bool idle() const
    {
        for (const uint64_t s : state_)
            if (s != 0)
                return false;
        return true;
    }
    uint32_t first() const { return words_[0]; }
    bool firstExact() const { return masks_[0] == 0xFFFFFFFFu; }
    std::size_t size() const { return words_.size(); }
    void reset() { std::fill(state_.begin(), state_.end(), 0); }

private:
    uint64_t bitsOf(uint32_t value, std::size_t block) const
    {
        if (value < 256)
            return byteBits_[value * blocks_ + block];
        uint64_t bits = 0;
        const std::size_t end = std::min(words_.size(), 64 * (block + 1));
        for (std::size_t k = 64 * block; k < end; ++k)
            if ((value & masks_[k]) == words_[k])
                bits |= uint64_t{1} << (k % 64);
        return bits;
    }

    std::vector<uint32_t> words_;
    std::vector<uint32_t> masks_;
    std::size_t blocks_;
    std::vector<uint64_t> state_;
    /// For the values below 100: the bits of the words each matches, blocks_ per value.
    std::vector<uint64_t> byteBits_;
};

} // namespace norvia

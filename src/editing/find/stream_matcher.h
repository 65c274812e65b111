#pragma once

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
    std::size_t size() const { return pattern_.size(); }
    void reset() { state_ = 0; }

private:
    std::vector<uint32_t> pattern_;
    std::vector<std::size_t> next_;
    std::size_t state_ = 0;
};

} // namespace norvia

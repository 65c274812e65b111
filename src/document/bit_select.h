#pragma once

#include <bit>
#include <cstdint>

namespace norvia {

/// Position of the k-th (from 0) set bit of `word`, which has more than k set bits.
inline int selectBit(uint64_t word, int k)
{
    // Halves, then single bits: at most six counts and a few steps.
    int base = 0;
    for (int width = 32; width >= 8; width /= 2) {
        const uint64_t low = word & ((uint64_t{1} << width) - 1);
        const int count = std::popcount(low);
        if (k >= count) {
            k -= count;
            word >>= width;
            base += width;
        } else {
            word = low;
        }
    }
    for (; k > 0; --k)
        word &= word - 1;
    return base + std::countr_zero(word);
}

/// Set bits of `word` at positions 0..bit.
inline int countThrough(uint64_t word, int bit)
{
    return std::popcount(bit == 63 ? word : word & ((uint64_t{2} << bit) - 1));
}

} // namespace norvia

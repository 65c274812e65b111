#pragma once

// What every fuzz target shares: the entry point libFuzzer calls, the invariant check, and a
// reader that takes numbers from the front of an input and leaves the rest as data.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

/// A broken invariant prints what broke and aborts, which the fuzzer reports with the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace norvia::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    /// The next byte, or 0 once the input is used up.
    uint8_t byte()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    /// The next `count` bytes as a little-endian number.
    uint32_t number(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(byte()) << (8 * i);
        return value;
    }
    /// Everything not taken yet.
    std::string rest()
    {
        std::string out(reinterpret_cast<const char*>(data_), size_);
        data_ += size_;
        size_ = 0;
        return out;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
};

} // namespace norvia::fuzz

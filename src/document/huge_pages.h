#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace norvia {

/// Asks the system to back the whole pages inside a large block with huge pages, where it
/// keeps them. A block that is filled at once (a file read, the units of a layout) then costs
/// one page fault per two megabytes instead of one per four kilobytes, and far fewer misses
/// of the address cache while it is read: on a virtual machine, where each fault is a trip to
/// the host, this makes reading a cached file many times faster. Smaller blocks are left as
/// they are (they seldom hold a huge page, and their faults are few).
inline void adviseHugePages(void* data, std::size_t bytes)
{
    constexpr std::size_t kLargeBlock = std::size_t(8) << 20;
    constexpr std::uintptr_t kPage = 4096;
    if (bytes < kLargeBlock)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (address + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (address + bytes) & ~(kPage - 1);
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

/// The size of a huge page, and of the blocks mapHugeBlock maps.
inline constexpr std::size_t kHugeBlockBytes = std::size_t(2) << 20;

/// A block of kHugeBlockBytes of fresh memory that starts on a huge page's boundary, advised
/// as adviseHugePages does; null when none can be had. Give it back with unmapHugeBlock.
inline void* mapHugeBlock()
{
    // Twice the size, so that an aligned block lies inside; the rest goes back at once.
    const std::size_t mapped = 2 * kHugeBlockBytes;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (address + kHugeBlockBytes - 1) & ~std::uintptr_t(kHugeBlockBytes - 1);
    if (first > address)
        ::munmap(p, first - address);
    if (const std::uintptr_t tail = address + mapped - (first + kHugeBlockBytes); tail > 0)
        ::munmap(reinterpret_cast<void*>(first + kHugeBlockBytes), tail);
    ::madvise(reinterpret_cast<void*>(first), kHugeBlockBytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(first);
}

inline void unmapHugeBlock(void* block) { ::munmap(block, kHugeBlockBytes); }

} // namespace norvia

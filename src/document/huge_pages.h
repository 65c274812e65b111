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

} // namespace norvia

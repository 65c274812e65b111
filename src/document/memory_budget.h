#pragma once

// How much memory the program may still take before the system runs out of it or the
// control group it runs in kills it: a read or copy that would not fit is refused, or a file
// mapped instead of read, before it is begun.

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string>

namespace norvia {

/// The text of the file at a path; nothing when there is none (or it cannot be read).
using ReadSystemFile = std::function<std::optional<std::string>(const std::string& path)>;

/// The bytes the process may still take, from the system's files as `read` gives them: the
/// system's MemAvailable (/proc/meminfo), and for the memory control group of the process
/// (/proc/self/cgroup, mounted as /proc/self/mountinfo tells) and each group above it, its
/// limit less what it uses (cgroup v2: memory.max less memory.current; v1:
/// memory.limit_in_bytes less memory.usage_in_bytes), less the inactive file pages that the
/// kernel takes back before it kills (memory.stat). The least of these; SIZE_MAX when none
/// is told.
std::size_t availableMemoryFrom(const ReadSystemFile& read);

/// availableMemoryFrom() the files of this system (or what overrideAvailableMemory() set).
std::size_t availableMemory();

/// Makes availableMemory() answer `bytes` (nothing: the system's figure again), for tests.
void overrideAvailableMemory(std::optional<std::size_t> bytes);

/// Whether `bytes` more fit in the memory available, with room to spare for the rest of the
/// program. Requests below a megabyte are taken as fitting without a look at the system.
bool memoryFits(std::size_t bytes);

/// Thrown in place of a large allocation that would not fit, before it is begun.
struct MemoryRefused : std::bad_alloc {
    const char* what() const noexcept override { return "not enough memory available"; }
};

/// Throws MemoryRefused when `bytes` more do not fit (memoryFits()).
void requireMemory(std::size_t bytes);

} // namespace norvia

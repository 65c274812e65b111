#pragma once

// Small helpers shared by the benchmark programs.

#include <cstdio>
#include <cstring>
#include <string>

namespace norvia::bench {

/// Resident set size now, in bytes (from /proc/self/status VmRSS), or 0.
inline long long residentBytes(const char* field = "VmRSS:")
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long long kib = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kib = std::atoll(line + n);
    std::fclose(f);
    return kib * 1024;
}

/// Peak resident set size since the last resetPeak(), in bytes.
inline long long peakResidentBytes() { return residentBytes("VmHWM:"); }

/// Starts a new peak measurement (Linux: writing 5 to clear_refs resets VmHWM).
inline void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

/// Text of about `size` bytes made by repeating `pattern`.
inline std::string repeatTo(const std::string& pattern, std::size_t size)
{
    std::string out;
    out.reserve(size + pattern.size());
    while (out.size() < size)
        out += pattern;
    out.resize(size);
    return out;
}

/// A line of mostly ASCII prose with some accented and a few Asian letters, as real text
/// tends to be (UTF-8).
inline const std::string kUtf8TextLine =
    "The quick brown fox jumps over the lazy dog; caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xE2\x82\xAC"
    "42 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.\n";

} // namespace norvia::bench

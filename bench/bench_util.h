#pragma once

// Small helpers shared by the benchmark programs.

#include <cstdio>
#include <cstring>
#include <random>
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
    "The quick brown fox jumps over the lazy dog; caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e \xE2\x82\xAC"
    "42 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.\n";

/// Mixed-script UTF-8 text of `size` bytes as users have it: about half ASCII letters and
/// spaces, a fifth 2-byte letters (Latin, Greek, Cyrillic), a fifth CJK ideographs (3 bytes)
/// and a tenth emoji (4 bytes), in lines of 60 to 100 characters. The last character may be
/// cut short at the end.
inline std::string mixedScriptText(std::size_t size, unsigned seed = 42)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> lineLength(60, 100);
    std::uniform_int_distribution<int> ascii(0, 26);
    std::uniform_int_distribution<uint32_t> twoByte(0xC0, 0x4FF);
    std::uniform_int_distribution<uint32_t> cjk(0x4E00, 0x9FCB);
    std::uniform_int_distribution<uint32_t> emoji(0x1F300, 0x1F64F);
    std::string out;
    out.reserve(size + 8);
    const auto append = [&out](uint32_t c) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    };
    while (out.size() < size) {
        for (int n = lineLength(rng); n > 0; --n) {
            const int k = kind(rng);
            if (k < 5) {
                const int a = ascii(rng);
                append(a == 26 ? ' ' : static_cast<uint32_t>('a' + a));
            } else if (k < 7) {
                append(twoByte(rng));
            } else if (k < 9) {
                append(cjk(rng));
            } else {
                append(emoji(rng));
            }
        }
        out.push_back('\n');
    }
    out.resize(size);
    return out;
}

} // namespace norvia::bench

#include "document/memory_budget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace norvia {

namespace {

/// Memory kept for the rest of the program (its layouts, undo records, the windows) beside
/// what one read or copy takes.
constexpr std::size_t kSpareBytes = std::size_t(64) << 20;
/// Requests smaller than this are not checked: a look at the system costs more than they do.
constexpr std::size_t kCheckFrom = std::size_t(1) << 20;

/// What overrideAvailableMemory() set; SIZE_MAX: nothing.
std::atomic<std::size_t> overridden{SIZE_MAX};
std::atomic<bool> isOverridden{false};

std::optional<uint64_t> numberIn(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(separator, at);
        if (end != at || separator != ' ')
            fields.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            return fields;
        at = end + 1;
    }
}

/// The value of `key` in a file of "key value" lines (memory.stat), or "key: value" ones
/// (/proc/meminfo).
std::optional<uint64_t> valueOf(const std::string& text, std::string_view key)
{
    for (std::string_view line : splitLines(text)) {
        if (!line.starts_with(key) || line.size() == key.size() || (line[key.size()] != ' ' && line[key.size()] != ':'))
            continue;
        line.remove_prefix(key.size() + (line[key.size()] == ':' ? 1 : 0));
        return numberIn(line);
    }
    return std::nullopt;
}

/// A path of /proc/self/mountinfo, where a space, tab, newline or backslash is \ and three
/// octal digits.
std::string unescapeMountPath(std::string_view field)
{
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                path += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        path += field[i];
    }
    return path;
}

/// One memory control group hierarchy: where it is mounted and the names of its files.
struct Hierarchy {
    bool version2 = false;
    std::string mountRoot;
    std::string mountPoint;
    std::string limitFile() const { return version2 ? "memory.max" : "memory.limit_in_bytes"; }
    std::string usageFile() const { return version2 ? "memory.current" : "memory.usage_in_bytes"; }
    std::string_view inactiveFileKey() const { return version2 ? "inactive_file" : "total_inactive_file"; }
};

/// The memory hierarchies that /proc/self/mountinfo tells: cgroup v2, and cgroup v1 with the
/// memory controller.
std::vector<Hierarchy> memoryHierarchies(const std::string& mountInfo)
{
    std::vector<Hierarchy> found;
    for (const std::string_view line : splitLines(mountInfo)) {
        const std::vector<std::string_view> fields = splitFields(line, ' ');
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (dash - fields.begin() < 5 || fields.end() - dash < 4)
            continue;
        const std::string_view type = dash[1];
        const std::vector<std::string_view> options = splitFields(dash[3], ',');
        const bool memoryV1 = type == "cgroup" && std::find(options.begin(), options.end(), "memory") != options.end();
        if (type == "cgroup2" || memoryV1)
            found.push_back({type == "cgroup2", unescapeMountPath(fields[3]), unescapeMountPath(fields[4])});
    }
    return found;
}

/// The group of the process in the hierarchy, from /proc/self/cgroup; nothing when it has none.
std::optional<std::string> groupIn(const std::string& groups, bool version2)
{
    for (const std::string_view line : splitLines(groups)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos)
            continue;
        const std::string_view id = line.substr(0, first);
        const std::vector<std::string_view> controllers = splitFields(line.substr(first + 1, second - first - 1), ',');
        const bool matches = version2 ? id == "0" && line.substr(first + 1, second - first - 1).empty()
                                      : std::find(controllers.begin(), controllers.end(), "memory") != controllers.end();
        if (matches)
            return std::string(line.substr(second + 1));
    }
    return std::nullopt;
}

/// A folder of a memory control group that holds the process: its own group's, and every
/// group's above it, whose limits hold it too.
struct GroupFolder {
    const Hierarchy* hierarchy;
    std::string folder;
};

/// The folders of the groups that hold the process, in every memory hierarchy.
std::vector<GroupFolder> groupFolders(const std::vector<Hierarchy>& hierarchies, const ReadSystemFile& read)
{
    std::vector<GroupFolder> folders;
    const std::optional<std::string> groups = read("/proc/self/cgroup");
    if (!groups)
        return folders;
    for (const Hierarchy& hierarchy : hierarchies) {
        const std::optional<std::string> group = groupIn(*groups, hierarchy.version2);
        if (!group)
            continue;
        // The group as a folder under the mount, which shows the hierarchy from its root on.
        const std::string& root = hierarchy.mountRoot;
        std::string relative = *group;
        if (root != "/") {
            if (!relative.starts_with(root) || (relative.size() > root.size() && relative[root.size()] != '/'))
                continue;
            relative.erase(0, root.size());
        }
        while (!relative.empty() && relative.back() == '/')
            relative.pop_back();
        for (;;) {
            folders.push_back({&hierarchy, hierarchy.mountPoint + relative});
            if (relative.empty())
                break;
            relative.erase(relative.find_last_of('/'));
        }
    }
    return folders;
}

/// The least of `available` and the room left in the group at `folder`.
std::size_t leastWithGroup(std::size_t available, const GroupFolder& group, const ReadSystemFile& read)
{
    const Hierarchy& hierarchy = *group.hierarchy;
    const std::optional<std::string> limitText = read(group.folder + "/" + hierarchy.limitFile());
    const std::optional<uint64_t> limit = limitText ? numberIn(*limitText) : std::nullopt;
    if (!limit || *limit >= available)
        return available;
    const std::optional<std::string> usageText = read(group.folder + "/" + hierarchy.usageFile());
    uint64_t used = usageText ? numberIn(*usageText).value_or(0) : 0;
    // The statistics, which take longest to read, only where they can change the answer.
    if (*limit > used && *limit - used >= available)
        return available;
    if (const std::optional<std::string> stat = read(group.folder + "/memory.stat"))
        used -= std::min(used, valueOf(*stat, hierarchy.inactiveFileKey()).value_or(0));
    const uint64_t room = *limit > used ? *limit - used : 0;
    return static_cast<std::size_t>(std::min<uint64_t>(room, available));
}

/// The least of MemAvailable and the room of each group in `groups`.
std::size_t availableIn(const std::vector<GroupFolder>& groups, const ReadSystemFile& read)
{
    std::size_t available = SIZE_MAX;
    if (const std::optional<std::string> info = read("/proc/meminfo"))
        if (const std::optional<uint64_t> kilobytes = valueOf(*info, "MemAvailable"))
            available = *kilobytes > SIZE_MAX / 1024 ? SIZE_MAX : static_cast<std::size_t>(*kilobytes * 1024);
    for (const GroupFolder& group : groups)
        available = leastWithGroup(available, group, read);
    return available;
}

std::vector<Hierarchy> hierarchiesFrom(const ReadSystemFile& read)
{
    const std::optional<std::string> mounts = read("/proc/self/mountinfo");
    return mounts ? memoryHierarchies(*mounts) : std::vector<Hierarchy>();
}

/// The text of a small file of the system; files of /proc and /sys tell no length.
std::optional<std::string> readSystemFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

} // namespace

std::size_t availableMemoryFrom(const ReadSystemFile& read)
{
    const std::vector<Hierarchy> hierarchies = hierarchiesFrom(read);
    return availableIn(groupFolders(hierarchies, read), read);
}

std::size_t availableMemory()
{
    if (isOverridden)
        return overridden;
    // Where the groups of the process lie is found once: a process stays in its groups.
    static const std::vector<Hierarchy> hierarchies = hierarchiesFrom(readSystemFile);
    static const std::vector<GroupFolder> groups = groupFolders(hierarchies, readSystemFile);
    return availableIn(groups, readSystemFile);
}

void overrideAvailableMemory(std::optional<std::size_t> bytes)
{
    overridden = bytes.value_or(SIZE_MAX);
    isOverridden = bytes.has_value();
}

bool memoryFits(std::size_t bytes)
{
    if (bytes < kCheckFrom)
        return true;
    const std::size_t available = availableMemory();
    return available >= kSpareBytes && bytes <= available - kSpareBytes;
}

void requireMemory(std::size_t bytes)
{
    if (!memoryFits(bytes))
        throw MemoryRefused();
}

} // namespace norvia

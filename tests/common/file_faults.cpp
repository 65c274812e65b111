#include "common/file_faults.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace norvia::test {
namespace {

struct Faults {
    std::string folder;
    FileFaultRule rule;
};

Faults& faults()
{
    static Faults all;
    return all;
}

bool inside(const std::string& path)
{
    const std::string& folder = faults().folder;
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

/// The fault for a call on descriptor `fd`: Pass unless it names a file inside the folder.
FileFault faultOn(FileCall call, int fd)
{
    if (!faults().rule || fd < 0)
        return {};
    char link[64];
    char target[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, PATH_MAX);
    if (length <= 0)
        return {};
    const std::string path(target, static_cast<std::size_t>(length));
    return inside(path) ? faults().rule(call, path) : FileFault{};
}

FileFault faultAt(FileCall call, const char* path)
{
    if (!faults().rule || !path || !inside(path))
        return {};
    return faults().rule(call, path);
}

/// The byte count a call moves under `fault`, or -1 with errno set when it fails.
long long countUnder(const FileFault& fault, std::size_t count)
{
    switch (fault.kind) {
    case FileFault::Pass: return static_cast<long long>(count);
    case FileFault::Short: return static_cast<long long>(std::max<std::size_t>(1, count / 2));
    case FileFault::Fail: errno = fault.error; return -1;
    }
    return static_cast<long long>(count);
}

/// -1 with errno set when `fault` fails the call, else 0.
int failUnder(const FileFault& fault)
{
    if (fault.kind != FileFault::Fail)
        return 0;
    errno = fault.error;
    return -1;
}

} // namespace

void setFileFaults(const std::string& folder, FileFaultRule rule)
{
    faults() = {folder, std::move(rule)};
}

void clearFileFaults()
{
    faults() = {};
}

} // namespace norvia::test

using norvia::test::countUnder;
using norvia::test::failUnder;
using norvia::test::faultAt;
using norvia::test::faultOn;
using norvia::test::FileCall;

// The calls of the C library that this program's code and its libraries make; each goes to
// the kernel unless the rule fails it.
extern "C" {

ssize_t read(int fd, void* buffer, size_t count)
{
    const long long n = count == 0 ? 0 : countUnder(faultOn(FileCall::Read, fd), count);
    return n < 0 ? -1 : syscall(SYS_read, fd, buffer, static_cast<size_t>(n));
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    const long long n = count == 0 ? 0 : countUnder(faultOn(FileCall::Write, fd), count);
    return n < 0 ? -1 : syscall(SYS_write, fd, buffer, static_cast<size_t>(n));
}

ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t count, unsigned flags)
{
    const long long n = countUnder(faultOn(FileCall::CopyRange, out), count);
    return n < 0 ? -1 : syscall(SYS_copy_file_range, in, inOffset, out, outOffset, static_cast<size_t>(n), flags);
}

int fsync(int fd)
{
    return failUnder(faultOn(FileCall::Sync, fd)) < 0 ? -1 : static_cast<int>(syscall(SYS_fsync, fd));
}

int fdatasync(int fd)
{
    return failUnder(faultOn(FileCall::Sync, fd)) < 0 ? -1 : static_cast<int>(syscall(SYS_fdatasync, fd));
}

int ftruncate(int fd, off_t length) noexcept
{
    return failUnder(faultOn(FileCall::Truncate, fd)) < 0 ? -1 : static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

int close(int fd)
{
    const norvia::test::FileFault fault = faultOn(FileCall::Close, fd);
    const auto result = static_cast<int>(syscall(SYS_close, fd));
    return failUnder(fault) < 0 ? -1 : result;
}

int rename(const char* from, const char* to) noexcept
{
    return failUnder(faultAt(FileCall::Replace, to)) < 0 ? -1 : static_cast<int>(syscall(SYS_rename, from, to));
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    // A name relative to a folder's descriptor is judged by the folder.
    const bool relative = to[0] != '/';
    const norvia::test::FileFault fault =
        relative ? faultOn(FileCall::Replace, toFolder) : faultAt(FileCall::Replace, to);
    return failUnder(fault) < 0 ? -1 : static_cast<int>(syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

} // extern "C"

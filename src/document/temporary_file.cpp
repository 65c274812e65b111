#include "document/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvia {

namespace {

/// The temporary files of saves: the prefix, then the id of the process that writes it, a
/// dash and eight letters of its own.
constexpr std::string_view kPrefix = ".norvia-save-";
constexpr std::size_t kLetterCount = 8;

std::atomic<bool> unnamedFiles{true};

/// A new name of a temporary file in `folder`, telling this process's id.
std::string temporaryName(const std::string& folder)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = folder + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-";
    for (std::size_t i = 0; i < kLetterCount; ++i)
        name += kLetters[pick(random)];
    return name;
}

/// The id of the process that wrote the temporary file of the name `name`; 0 when it is not
/// the name of one.
pid_t writerOf(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return 0;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash > 9 || dash == std::string_view::npos || name.size() != dash + 1 + kLetterCount)
        return 0;
    pid_t pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

/// Tries `make(name)` with new names in `folder` until one is free; the name made goes to
/// `made`. False with errno set when it failed otherwise.
template <typename Make>
bool withNewName(const std::string& folder, std::string& made, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(folder);
        if (make(name)) {
            made = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

TemporaryFile::~TemporaryFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!name_.empty())
        ::unlink(name_.c_str());
}

bool TemporaryFile::create(const std::string& folder, mode_t mode)
{
    folder_ = folder;
    if (unnamedFiles && openUnnamed(folder, mode))
        return true;
    if (!withNewName(folder, name_, [&](const std::string& name) {
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return fd_ >= 0;
        }))
        return false;
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return true;
}

bool TemporaryFile::openUnnamed(const std::string& folder, mode_t mode)
{
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ < 0)
        return false;
    // The file is named through its descriptor's entry in /proc, which must be there.
    struct stat st {};
    if (::lstat(procPath().c_str(), &st) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return true;
}

std::string TemporaryFile::procPath() const
{
    return "/proc/self/fd/" + std::to_string(fd_);
}

bool TemporaryFile::link()
{
    return withNewName(folder_, name_, [&](const std::string& name) {
        return ::linkat(AT_FDCWD, procPath().c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

bool TemporaryFile::replace(const std::string& target)
{
    // A link cannot take the place of a name: the file gets one of its own first, and the
    // rename then puts it in the target's place at once.
    if (name_.empty() && !link())
        return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(name_.c_str(), target.c_str()) != 0)
        return false;
    name_.clear();
    return true;
}

void removeLeftoversOfSaves(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = writerOf(entry->d_name);
        if (writer <= 0 || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void allowUnnamedTemporaryFiles(bool allowed)
{
    unnamedFiles = allowed;
}

} // namespace norvia

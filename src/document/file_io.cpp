#include "document/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvia {

namespace {

FileError errorFromErrno(int err, FileError fallback)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::AccessDenied;
    case EISDIR:
        return FileError::IsFolder;
    case EFBIG:
    case EOVERFLOW:
        return FileError::TooLarge;
    default:
        return fallback;
    }
}

/// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { closeNow(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int closeNow()
    {
        int result = 0;
        if (fd_ >= 0)
            result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t written = ::write(fd, p, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

const char* fileErrorKey(FileError error)
{
    switch (error) {
    case FileError::None: return "";
    case FileError::NotFound: return "FILEERR_NOT_FOUND";
    case FileError::IsFolder: return "FILEERR_IS_FOLDER";
    case FileError::AccessDenied: return "FILEERR_ACCESS_DENIED";
    case FileError::TooLarge: return "FILEERR_TOO_LARGE";
    case FileError::ReadFailed: return "FILEERR_READ_FAILED";
    case FileError::WriteFailed: return "FILEERR_WRITE_FAILED";
    }
    return "FILEERR_READ_FAILED";
}

FileError readWholeFile(const std::string& path, std::string& out)
{
    // Non-blocking, so that opening a pipe or device by mistake cannot hang; anything but a
    // regular file is refused right after.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return errorFromErrno(errno, FileError::ReadFailed);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errorFromErrno(errno, FileError::ReadFailed);
    if (S_ISDIR(st.st_mode))
        return FileError::IsFolder;
    if (!S_ISREG(st.st_mode))
        return FileError::ReadFailed;
    if (st.st_size > kMaxFileSize)
        return FileError::TooLarge;

    std::string buffer(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::read(fd.get(), buffer.data() + done, buffer.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno, FileError::ReadFailed);
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    buffer.resize(done);
    // The file may have grown since fstat: read on to its real end.
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno, FileError::ReadFailed);
        }
        if (got == 0)
            break;
        if (buffer.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(kMaxFileSize))
            return FileError::TooLarge;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
    out.swap(buffer);
    return FileError::None;
}

FileError writeFileAtomically(const std::string& path, std::string_view data)
{
    if (path.empty())
        return FileError::NotFound;

    // Replace the target of a link, not the link itself.
    std::string target = path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        target = resolved;

    struct stat original {};
    const bool exists = ::stat(target.c_str(), &original) == 0;
    if (exists && S_ISDIR(original.st_mode))
        return FileError::IsFolder;
    if (exists && !S_ISREG(original.st_mode))
        return FileError::WriteFailed;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return errorFromErrno(errno, FileError::WriteFailed);

    std::string temp = folderOf(target) + "/.norvia-save-XXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0)
        return errorFromErrno(errno, FileError::WriteFailed);

    auto fail = [&](FileError error) {
        ::unlink(temp.c_str());
        return error;
    };

    if (exists) {
        ::fchmod(fd.get(), original.st_mode & 07777);
        if (::fchown(fd.get(), original.st_uid, original.st_gid) != 0) {
            // Only the owner's group may be out of reach; the bytes matter more.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.get(), 0666 & ~mask);
    }

    if (!writeAll(fd.get(), data.data(), data.size()))
        return fail(errorFromErrno(errno, FileError::WriteFailed));
    if (::fsync(fd.get()) != 0)
        return fail(errorFromErrno(errno, FileError::WriteFailed));
    if (fd.closeNow() != 0)
        return fail(errorFromErrno(errno, FileError::WriteFailed));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errorFromErrno(errno, FileError::WriteFailed));
    return FileError::None;
}

} // namespace norvia

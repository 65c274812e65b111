#include "document/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "document/huge_pages.h"
#include "document/memory_budget.h"
#include "document/temporary_file.h"

namespace norvia {

namespace {

/// Links followed at most in a chain, as the kernel does.
constexpr int kMaxLinkHops = 40;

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
    case ELOOP:
        return FileError::LinkLoop;
    case ENAMETOOLONG:
        return FileError::NameTooLong;
    case ENOSPC:
    case EDQUOT:
        return FileError::NoRoom;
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

/// Writes the n bytes at p (null: n zeros) to the file at `offset` (where the file's position
/// stands), leaving a hole in place of every aligned block of 64 KB that holds only zero bytes:
/// the file reads the same, a sparse file stays sparse, and zeros cost no disk. `holeAtEnd`
/// tells whether the last block was left as a hole (the file's length must then be set).
/// False with errno set when a write failed.
bool writeSparse(int fd, const char* p, std::size_t n, std::size_t offset, bool& holeAtEnd)
{
    constexpr std::size_t kHole = 64 * 1024;
    static const char zeros[kHole] = {};
    while (n > 0) {
        // Up to the next boundary of a block, so that holes fall on block boundaries.
        const std::size_t block = std::min(n, kHole - offset % kHole);
        if (block == kHole && (!p || std::memcmp(p, zeros, kHole) == 0)) {
            if (::lseek(fd, static_cast<off_t>(kHole), SEEK_CUR) < 0)
                return false;
            holeAtEnd = true;
        } else {
            if (!writeAll(fd, p ? p : zeros, block))
                return false;
            holeAtEnd = false;
        }
        if (p)
            p += block;
        n -= block;
        offset += block;
    }
    return true;
}

/// Copies n bytes of the file `from` at `offset` to where the file `to` stands, in the kernel.
/// False when it cannot (a file system that does not, an error): nothing was written then,
/// or what was is written again by the caller from where `to` stood.
bool copyFromFile(int from, int64_t offset, int to, std::size_t n)
{
    const off_t start = ::lseek(to, 0, SEEK_CUR);
    auto in = static_cast<off_t>(offset);
    std::size_t left = n;
    while (left > 0) {
        const ssize_t copied = ::copy_file_range(from, &in, to, nullptr, left, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0) {
            ::lseek(to, start, SEEK_SET);
            return false;
        }
        left -= static_cast<std::size_t>(copied);
    }
    return true;
}

/// Writes `data` in blocks, showing on `progress` how far it has come. The disk writes each
/// block as soon as it is written, and the one before it is waited for, so that the steps
/// follow the disk and the flush at the end has little left to do. False with errno set when
/// a write failed; `cancelled` when the progress answered false.
bool writeInBlocks(int fd, const std::vector<ByteRun>& runs, Progress* progress, bool& cancelled)
{
    constexpr std::size_t kBlock = std::size_t(16) << 20;
    int64_t total = 0;
    for (const ByteRun& run : runs)
        total += static_cast<int64_t>(run.size);
    // done: the bytes written; flushed: the bytes handed to the disk to write.
    std::size_t done = 0;
    std::size_t flushed = 0;
    bool holeAtEnd = false;
    for (const ByteRun& run : runs) {
        for (std::size_t at = 0; at < run.size;) {
            if (done == flushed && progress && !progress->step(static_cast<int64_t>(done), total)) {
                cancelled = true;
                return true;
            }
            const std::size_t n = std::min(kBlock - (done - flushed), run.size - at);
            const bool copied = run.fromFd >= 0 && copyFromFile(run.fromFd, run.fromOffset + static_cast<int64_t>(at), fd, n);
            if (copied)
                holeAtEnd = false;
            else if (!writeSparse(fd, run.data ? run.data + at : nullptr, n, done, holeAtEnd))
                return false;
            at += n;
            done += n;
            if (done - flushed < kBlock && done < static_cast<std::size_t>(total))
                continue;
            // Only a hint to the disk: where the file system cannot, the flush at the end does it.
            ::sync_file_range(fd, static_cast<off_t>(flushed), static_cast<off_t>(done - flushed), SYNC_FILE_RANGE_WRITE);
            if (flushed >= kBlock)
                ::sync_file_range(fd, static_cast<off_t>(flushed - kBlock), static_cast<off_t>(kBlock),
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            flushed = done;
        }
    }
    // A hole at the end is only room until the file is that long.
    return !holeAtEnd || ::ftruncate(fd, static_cast<off_t>(done)) == 0;
}

/// The bytes the folder's file system has room for, for this user; unknown: as many as can be.
/// A file system of no blocks at all (/proc, /sys) tells nothing of its room: a write there
/// says for itself what it makes of a new file.
std::size_t freeSpaceOf(const std::string& folder)
{
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0 || fs.f_blocks == 0)
        return SIZE_MAX;
    // The blocks kept back for the administrator are there for root.
    const auto blocks = static_cast<std::size_t>(::geteuid() == 0 ? fs.f_bfree : fs.f_bavail);
    return blocks > SIZE_MAX / fs.f_frsize ? SIZE_MAX : blocks * fs.f_frsize;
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

/// The path a save writes to: `path`, or the end of the chain when `path` is a symbolic link.
/// That end need not exist (a dangling link names the file to create). A chain of more than
/// kMaxLinkHops links is taken for a loop.
FileError resolveLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? FileError::None : errorFromErrno(errno, FileError::WriteFailed);
        if (!S_ISLNK(st.st_mode))
            return FileError::None;
        if (hops == kMaxLinkHops)
            return FileError::LinkLoop;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return errorFromErrno(errno, FileError::WriteFailed);
        link.resize(static_cast<std::size_t>(length));
        target = link.starts_with('/') ? link : folderOf(target) + "/" + link;
    }
}

/// Flushes the folder's entries, so that the rename survives a crash. A folder that cannot
/// be opened for reading, or a file system that cannot flush folders or fails to, is left as
/// it is: the file is replaced by then, and the save has happened.
void syncFolder(const std::string& folder)
{
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

/// writeFileAtomically() of `runs` to `target`, the end of the chain of links; `exists`
/// whether there is a file there, with its status in `original`.
FileError replaceFile(const std::string& target, bool exists, const struct stat& original, const std::vector<ByteRun>& runs,
                      Progress* progress)
{
    // The new file is written beside the old one before it replaces it: the folder must hold
    // all of its bytes (runs of zeros may take less), besides what dead saves left there.
    const std::string folder = folderOf(target);
    removeLeftoversOfSaves(folder);
    std::size_t needed = 0;
    for (const ByteRun& run : runs)
        needed += run.data ? run.size : 0;
    if (needed > freeSpaceOf(folder))
        return FileError::NoRoom;
    // A new file gets the mode the process's umask gives it, from the kernel; a replacement
    // starts private and then takes the original's owner, group and mode (in that order:
    // changing the owner clears the set-user-ID and set-group-ID bits).
    TemporaryFile temp;
    if (!temp.create(folder, exists ? 0600 : 0666))
        return errorFromErrno(errno, FileError::WriteFailed);

    if (exists) {
        // A file of another owner, or of a group this user is not in, cannot be replaced
        // without changing who may read it.
        if (::fchown(temp.fd(), original.st_uid, original.st_gid) != 0)
            return errorFromErrno(errno, FileError::WriteFailed);
        if (::fchmod(temp.fd(), original.st_mode & 07777) != 0)
            return errorFromErrno(errno, FileError::WriteFailed);
    }

    bool cancelled = false;
    if (!writeInBlocks(temp.fd(), runs, progress, cancelled))
        return errorFromErrno(errno, FileError::WriteFailed);
    if (cancelled)
        return FileError::Cancelled;
    if (::fsync(temp.fd()) != 0)
        return errorFromErrno(errno, FileError::WriteFailed);
    // A last word before the file is replaced: what the bytes were copied from may have changed
    // while the last block was written.
    if (progress && !progress->mayFinish())
        return FileError::Cancelled;
    if (!temp.replace(target))
        return errorFromErrno(errno, FileError::WriteFailed);
    syncFolder(folder);
    return FileError::None;
}

/// writeFileAtomically() of `runs` to `path`: `target` is the file at the end of its chain of
/// links, and `exists` whether there was one.
FileError writeThroughLinks(const std::string& path, const std::vector<ByteRun>& runs, Progress* progress,
                            std::string& target, bool& exists)
{
    if (const FileError error = resolveLinks(path, target); error != FileError::None)
        return error;
    struct stat original {};
    exists = ::stat(target.c_str(), &original) == 0;
    if (exists && S_ISDIR(original.st_mode))
        return FileError::IsFolder;
    if (exists && !S_ISREG(original.st_mode))
        return FileError::WriteFailed;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return errorFromErrno(errno, FileError::WriteFailed);
    return replaceFile(target, exists, original, runs, progress);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::optional<DiskStamp> diskStampOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return DiskStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

const char* fileErrorKey(FileError error)
{
    switch (error) {
    case FileError::None:
    case FileError::Cancelled: return "";
    case FileError::NotFound: return "FILEERR_NOT_FOUND";
    case FileError::FolderNotFound: return "FILEERR_FOLDER_NOT_FOUND";
    case FileError::IsFolder: return "FILEERR_IS_FOLDER";
    case FileError::AccessDenied: return "FILEERR_ACCESS_DENIED";
    case FileError::TooLarge: return "FILEERR_TOO_LARGE";
    case FileError::ReadFailed: return "FILEERR_READ_FAILED";
    case FileError::WriteFailed: return "FILEERR_WRITE_FAILED";
    case FileError::LinkLoop: return "FILEERR_LINK_LOOP";
    case FileError::NameTooLong: return "FILEERR_LONG_NAME";
    case FileError::NoRoom: return "FILEERR_NO_ROOM";
    case FileError::NoRoomForNewFile: return "FILEERR_NO_ROOM_NEW";
    case FileError::WriteFailedNewFile: return "FILEERR_WRITE_FAILED_NEW";
    }
    return "FILEERR_READ_FAILED";
}

FileError readWholeFile(const std::string& path, std::string& out, Progress* progress)
{
    std::shared_ptr<const MappedFile> none;
    return loadWholeFile(path, out, none, SIZE_MAX, progress);
}

FileError loadWholeFile(const std::string& path, std::string& out, std::shared_ptr<const MappedFile>& mapped,
                        std::size_t mapFrom, Progress* progress)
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

    // Read in blocks, so that a large file shows how far its reading has come. The buffer grows
    // a block at a time inside the room reserved: its memory is first touched (which is slow
    // for a large file) block by block, between the steps, and not all before the first.
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    // With room for the bytes of later changes, so that joining the stream into one block
    // again moves them in place: reserved memory costs nothing until it is written.
    const std::size_t room = size + std::max<std::size_t>(size / 64, 64 * 1024);
    // A file that memory cannot hold is mapped instead where the caller takes a mapping, and
    // refused before its reading begins where it cannot be.
    const bool fits = memoryFits(room);
    if (size > 0 && (size >= mapFrom || (!fits && mapFrom != SIZE_MAX))) {
        // A private clone, where the file system makes one, never changes under the document.
        std::shared_ptr<const MappedFile> file = MappedFile::mapPrivateCopy(fd.get(), folderOf(path));
        if (!file)
            file = MappedFile::map(fd.get(), size);
        if (file) {
            mapped = std::move(file);
            return FileError::None;
        }
    }
    if (!fits)
        return FileError::TooLarge;
    constexpr std::size_t kBlock = std::size_t(16) << 20;
    std::string buffer;
    buffer.reserve(room);
    adviseHugePages(buffer.data(), buffer.capacity());
    while (buffer.size() < size) {
        const std::size_t done = buffer.size();
        if (progress && !progress->step(static_cast<int64_t>(done), static_cast<int64_t>(size)))
            return FileError::Cancelled;
        buffer.resize(done + std::min(size - done, kBlock));
        const ssize_t got = ::read(fd.get(), buffer.data() + done, buffer.size() - done);
        buffer.resize(done + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno, FileError::ReadFailed);
        }
        if (got == 0)
            break;
    }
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

FileError writeFileAtomically(const std::string& path, std::string_view data, Progress* progress)
{
    return writeFileAtomically(path, std::vector<ByteRun>{{data.data(), data.size()}}, progress);
}

FileError writeFileAtomically(const std::string& path, const std::vector<ByteRun>& runs, Progress* progress)
{
    if (path.empty())
        return FileError::NotFound;
    std::string target;
    bool exists = false;
    const FileError error = writeThroughLinks(path, runs, progress, target, exists);
    // What is missing may be the folder, not the file; and where there was no file, none is
    // left unchanged.
    if (error == FileError::NotFound && !isFolder(folderOf(target)))
        return FileError::FolderNotFound;
    if (error == FileError::NoRoom && !exists)
        return FileError::NoRoomForNewFile;
    if (error == FileError::WriteFailed && !exists)
        return FileError::WriteFailedNewFile;
    return error;
}

} // namespace norvia

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/mapped_file.h"
#include "framework/progress.h"

namespace norvia {

enum class FileError {
    None,
    NotFound,
    /// The folder the file is to be saved in does not exist (or is not a folder).
    FolderNotFound,
    IsFolder,
    AccessDenied,
    TooLarge,
    ReadFailed,
    WriteFailed,
    LinkLoop,
    /// A name, or the whole path, is longer than the system allows.
    NameTooLong,
    /// The folder has no room for the file (found before anything was written, or when a
    /// write ran out of it); the file there is unchanged.
    NoRoom,
    /// NoRoom when there was no file under the name: nothing was written.
    NoRoomForNewFile,
    /// A new file could not be written; nothing was left under its name.
    WriteFailedNewFile,
    /// The user stopped the work; nothing changed. No message is shown for it.
    Cancelled,
};

/// What tells whether a file changed on disk: which file a path names, its length and the
/// time it was last written.
struct DiskStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const DiskStamp&) const = default;
};
/// The stamp of the file at `path` (links followed); nothing when there is no such file.
std::optional<DiskStamp> diskStampOf(const std::string& path);

/// The language key of the message that describes `error` ("" for None and Cancelled).
const char* fileErrorKey(FileError error);

/// Largest stream the document takes: beyond what memory or a file system holds, so that
/// lengths and their sums never overflow; a file too large for memory fails to map or read.
constexpr long long kMaxFileSize = 1LL << 60;

/// Reads a whole regular file into `out`, showing on `progress` (when given) how far it has
/// come; a cancel there stops it (Cancelled). A file that would not fit in the memory
/// available (memoryFits()) fails with TooLarge before it is read. On failure `out` is left
/// as it was.
FileError readWholeFile(const std::string& path, std::string& out, Progress* progress = nullptr);
/// readWholeFile(), but a file of at least `mapFrom` bytes, or one that would not fit in
/// memory, is mapped into `mapped` instead of read (read when it cannot be mapped); `mapped`
/// is left null when the file was read. With `mapFrom` SIZE_MAX nothing is mapped.
FileError loadWholeFile(const std::string& path, std::string& out, std::shared_ptr<const MappedFile>& mapped,
                        std::size_t mapFrom, Progress* progress = nullptr);

/// Writes `data` to `path` so that a failure never damages the file that is there: the bytes
/// go to a temporary file in the same folder, are flushed to disk, and the temporary file
/// then replaces the original (whose owner, group and permissions it takes), and the folder
/// is flushed too. A symbolic link is followed to the end of its chain and the file there
/// replaced, or created when the link dangles; a chain that loops is refused (LinkLoop).
/// `progress` (when given) is shown how far the writing has come; a cancel there before the
/// temporary file replaces the original leaves the original untouched (Cancelled).
FileError writeFileAtomically(const std::string& path, std::string_view data, Progress* progress = nullptr);
/// A run of the bytes of a file: `size` bytes at `data`, or, without data, that many zeros.
/// Bytes that an open file holds as they are at `data` name it, so that they are copied from
/// file to file without passing through memory.
struct ByteRun {
    const char* data = nullptr;
    std::size_t size = 0;
    int fromFd = -1;
    int64_t fromOffset = 0;
};
/// writeFileAtomically() of the runs one after another.
FileError writeFileAtomically(const std::string& path, const std::vector<ByteRun>& runs, Progress* progress = nullptr);

} // namespace norvia

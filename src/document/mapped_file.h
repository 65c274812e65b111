#pragma once

// A file mapped read-only into memory, so that a large file is opened without reading it and
// its pages are read as they are first looked at.
//
// Another program may cut the file short while it is mapped; reading a page past its new end
// would then end the program with SIGBUS. A mapped file is guarded instead: such a page reads
// as zeros from then on, and the mapping remembers that it lost bytes (wasCut), so that the
// document can say so and never write what it did not read as if it were the file.
//
// Another program may also write into the file in place: the mapping then shows its bytes.
// Where the file system can clone a file, the bytes are mapped from a private clone that
// no other program can reach (mapPrivateCopy); elsewhere state() tells from the file's length
// and time of writing whether its bytes are still those that were mapped.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace norvia {

/// What became of a mapped file's bytes since they were mapped.
enum class MappedChange {
    None,
    /// The file was cut short: the bytes from `exactBytes` on are lost.
    Cut,
    /// The file was written to in place: any of its bytes may be another program's.
    Changed,
};

struct MappedState {
    MappedChange change = MappedChange::None;
    /// The bytes from the start that are still the file's as it was mapped (all of them
    /// when nothing changed, none when it was written to).
    std::size_t exactBytes = 0;
};

class MappedFile {
public:
    /// Maps `size` bytes of the open file `fd` (size > 0). Null, with errno set, when the file
    /// cannot be mapped.
    static std::shared_ptr<MappedFile> map(int fd, std::size_t size);
    /// Maps a private clone of the open file `fd`, made in `folder` (which must be on the
    /// file's file system) without a name: the mapping never changes, whatever another program
    /// does to the file. Null when the file system cannot clone (most cannot) or the clone
    /// cannot be made there.
    static std::shared_ptr<MappedFile> mapPrivateCopy(int fd, const std::string& folder);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    /// The file, open for reading (-1: it could not be kept open).
    int fd() const { return fd_; }
    /// Whether `p` points into the mapped bytes.
    bool holds(const char* p) const { return p >= data_ && p < data_ + size_; }
    /// The length of the run of bytes from `offset` on, up to `end` at most, that the file
    /// holds all as data or all as a hole (which reads as zeros and takes no disk); `hole`
    /// tells which. Where the file system cannot tell, the whole run is data.
    std::size_t runAt(std::size_t offset, std::size_t end, bool& hole) const;
    /// Whether a page of the file was gone when it was read: the file was cut behind the
    /// mapping, and the bytes from that page on read as zeros.
    bool wasCut() const { return cut_.load(std::memory_order_acquire); }
    /// Whether the bytes are mapped from a private clone of the file (mapPrivateCopy).
    bool isPrivateCopy() const { return privateCopy_; }
    /// What became of the bytes: the file's length and time of writing, asked now, and the
    /// pages found gone. A change once seen stays seen, even when the file's time is set back.
    MappedState state() const;

private:
    MappedFile(char* data, std::size_t size, int fd);
    friend struct MappedFileGuard;

    char* data_;
    std::size_t size_;
    /// The file, open for asking where its holes are (-1: not open).
    int fd_;
    std::atomic<bool> cut_ = false;
    /// The offset of the first page found gone (size_ when none was).
    std::atomic<std::size_t> cutFrom_;
    bool privateCopy_ = false;
    /// The file's length and time of writing when it was mapped.
    int64_t mappedLength_ = 0;
    int64_t mappedTimeNs_ = 0;
    /// The shortest length seen since, and whether a write was seen.
    mutable std::atomic<std::size_t> shortestSeen_;
    mutable std::atomic<bool> changeSeen_ = false;
};

} // namespace norvia

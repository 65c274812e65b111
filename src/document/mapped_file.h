#pragma once

// A file mapped read-only into memory, so that a large file is opened without reading it and
// its pages are read as they are first looked at.
//
// Another program may cut the file short while it is mapped; reading a page past its new end
// would then end the program with SIGBUS. A mapped file is guarded instead: such a page reads
// as zeros from then on, and the mapping remembers that it lost bytes (wasCut), so that the
// document can say so and never write what it did not read as if it were the file.

#include <atomic>
#include <cstddef>
#include <memory>

namespace norvia {

class MappedFile {
public:
    /// Maps `size` bytes of the open file `fd` (size > 0). Null, with errno set, when the file
    /// cannot be mapped.
    static std::shared_ptr<MappedFile> map(int fd, std::size_t size);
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

private:
    MappedFile(char* data, std::size_t size, int fd) : data_(data), size_(size), fd_(fd) {}
    friend struct MappedFileGuard;

    char* data_;
    std::size_t size_;
    /// The file, open for asking where its holes are (-1: not open).
    int fd_;
    std::atomic<bool> cut_ = false;
};

} // namespace norvia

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
    /// Whether a page of the file was gone when it was read: the file was cut behind the
    /// mapping, and the bytes from that page on read as zeros.
    bool wasCut() const { return cut_.load(std::memory_order_acquire); }

private:
    MappedFile(char* data, std::size_t size) : data_(data), size_(size) {}
    friend struct MappedFileGuard;

    char* data_;
    std::size_t size_;
    std::atomic<bool> cut_ = false;
};

} // namespace norvia

#include "document/mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvia {

/// The guard of every mapped file against SIGBUS: a table of the mapped ranges that the
/// handler searches without a lock.
struct MappedFileGuard {
    struct Slot {
        std::atomic<bool> taken = false;
        std::atomic<MappedFile*> file = nullptr;
        std::atomic<uintptr_t> begin = 0;
        std::atomic<uintptr_t> end = 0;
    };
    static constexpr std::size_t kSlots = 4096;
    static Slot slots[kSlots];
    static struct sigaction previous;
    static uintptr_t pageSize;

    static void install()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
            struct sigaction action {};
            action.sa_sigaction = onBusError;
            action.sa_flags = SA_SIGINFO | SA_NODEFER;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGBUS, &action, &previous);
        });
    }

    /// Returns the slot taken for `file`, or -1 when every slot is taken (the file is then read
    /// instead of mapped).
    static int enter(MappedFile& file)
    {
        install();
        const auto begin = reinterpret_cast<uintptr_t>(file.data_);
        const uintptr_t end = begin + (file.size_ + pageSize - 1) / pageSize * pageSize;
        for (std::size_t k = 0; k < kSlots; ++k) {
            bool free = false;
            if (!slots[k].taken.compare_exchange_strong(free, true, std::memory_order_acquire))
                continue;
            slots[k].begin.store(begin, std::memory_order_relaxed);
            slots[k].end.store(end, std::memory_order_relaxed);
            slots[k].file.store(&file, std::memory_order_release);
            return static_cast<int>(k);
        }
        return -1;
    }

    static void leave(const MappedFile& file)
    {
        for (Slot& slot : slots) {
            MappedFile* mine = const_cast<MappedFile*>(&file);
            if (slot.file.compare_exchange_strong(mine, nullptr, std::memory_order_acq_rel)) {
                slot.taken.store(false, std::memory_order_release);
                return;
            }
        }
    }

    static void markCut(MappedFile& file, std::size_t offset)
    {
        std::size_t from = file.cutFrom_.load(std::memory_order_relaxed);
        while (offset < from && !file.cutFrom_.compare_exchange_weak(from, offset, std::memory_order_relaxed)) {
        }
        file.cut_.store(true, std::memory_order_release);
    }

    static void onBusError(int signal, siginfo_t* info, void* context)
    {
        const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
        for (Slot& slot : slots) {
            MappedFile* file = slot.file.load(std::memory_order_acquire);
            const uintptr_t begin = slot.begin.load(std::memory_order_relaxed);
            const uintptr_t end = slot.end.load(std::memory_order_relaxed);
            if (file == nullptr || at < begin || at >= end)
                continue;
            // The pages from the one that is gone to the end of the mapping read as zeros; the
            // read that faulted runs again on them.
            const uintptr_t page = at / pageSize * pageSize;
            const int saved = errno;
            void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            errno = saved;
            if (zeros == MAP_FAILED)
                break;
            markCut(*file, static_cast<std::size_t>(page - begin));
            return;
        }
        // Not a mapped file's page: what would have happened without the guard.
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        } else {
            // The fault comes again on return and ends the program as it would have.
            ::signal(SIGBUS, SIG_DFL);
        }
    }
};

MappedFileGuard::Slot MappedFileGuard::slots[MappedFileGuard::kSlots];
struct sigaction MappedFileGuard::previous {};
uintptr_t MappedFileGuard::pageSize = 4096;

namespace {

int64_t modifiedNs(const struct stat& st)
{
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

MappedFile::MappedFile(char* data, std::size_t size, int fd)
    : data_(data), size_(size), fd_(fd), cutFrom_(size), shortestSeen_(size)
{
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
        mappedLength_ = static_cast<int64_t>(st.st_size);
        mappedTimeNs_ = modifiedNs(st);
    }
}

std::shared_ptr<MappedFile> MappedFile::mapPrivateCopy(int fd, const std::string& folder)
{
    const int copy = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (copy < 0)
        return nullptr;
    std::shared_ptr<MappedFile> file;
    struct stat st {};
    // The clone is taken whole at once: its length is that of the file at that moment.
    if (::ioctl(copy, FICLONE, fd) == 0 && ::fstat(copy, &st) == 0 && st.st_size > 0)
        file = map(copy, static_cast<std::size_t>(st.st_size));
    ::close(copy);
    if (file)
        file->privateCopy_ = true;
    return file;
}

MappedState MappedFile::state() const
{
    if (privateCopy_)
        return {MappedChange::None, size_};
    std::size_t exact = cutFrom_.load(std::memory_order_relaxed);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
        const auto length = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
        std::size_t shortest = shortestSeen_.load(std::memory_order_relaxed);
        while (length < shortest && !shortestSeen_.compare_exchange_weak(shortest, length, std::memory_order_relaxed)) {
        }
        if (static_cast<int64_t>(st.st_size) != mappedLength_ || modifiedNs(st) != mappedTimeNs_)
            changeSeen_.store(true, std::memory_order_relaxed);
    }
    const std::size_t shortest = shortestSeen_.load(std::memory_order_relaxed);
    // A page found gone while the file was never seen that short: it was cut and grown again
    // unseen, to where is not known.
    if (exact < size_ && shortest > exact)
        return {MappedChange::Changed, 0};
    exact = std::min(exact, shortest);
    if (exact < size_)
        return {MappedChange::Cut, exact};
    if (changeSeen_.load(std::memory_order_relaxed))
        return {MappedChange::Changed, 0};
    return {MappedChange::None, size_};
}

std::shared_ptr<MappedFile> MappedFile::map(int fd, std::size_t size)
{
    if (size == 0) {
        errno = EINVAL;
        return nullptr;
    }
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
        return nullptr;
    std::shared_ptr<MappedFile> file(new MappedFile(static_cast<char*>(data), size, ::fcntl(fd, F_DUPFD_CLOEXEC, 0)));
    if (MappedFileGuard::enter(*file) < 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return file;
}

MappedFile::~MappedFile()
{
    MappedFileGuard::leave(*this);
    ::munmap(data_, size_);
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t MappedFile::runAt(std::size_t offset, std::size_t end, bool& hole) const
{
    hole = false;
    end = std::min(end, size_);
    if (offset >= end)
        return 0;
    if (fd_ < 0)
        return end - offset;
    const off_t data = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0) {
        // No data after `offset` (ENXIO): a hole to the end; anything else: unknown.
        hole = errno == ENXIO;
        return end - offset;
    }
    if (static_cast<std::size_t>(data) > offset) {
        hole = true;
        return std::min(static_cast<std::size_t>(data), end) - offset;
    }
    const off_t next = ::lseek(fd_, static_cast<off_t>(offset), SEEK_HOLE);
    if (next < 0 || static_cast<std::size_t>(next) <= offset)
        return end - offset;
    return std::min(static_cast<std::size_t>(next), end) - offset;
}

} // namespace norvia

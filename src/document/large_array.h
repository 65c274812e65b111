#pragma once

// A fixed-size array of trivial values that is left uninitialised, for the big tables of the
// character index. Large arrays are mapped directly and asked to use huge pages, which makes
// the first touch of hundreds of megabytes several times cheaper; pages never written cost
// no memory.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

namespace norvia {

template <typename T>
class LargeArray {
    static_assert(std::is_trivial_v<T>);

public:
    LargeArray() = default;
    ~LargeArray() { reset(); }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray(LargeArray&& other) noexcept { swap(other); }
    LargeArray& operator=(LargeArray&& other) noexcept
    {
        LargeArray moved(std::move(other));
        swap(moved);
        return *this;
    }

    /// Drops the old contents and makes room for `count` values, not initialised.
    /// Throws std::bad_alloc when the memory cannot be had.
    void allocate(std::size_t count)
    {
        reset();
        if (count == 0)
            return;
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kMapThreshold) {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            ::madvise(p, bytes, MADV_HUGEPAGE);
            data_ = static_cast<T*>(p);
            mapped_ = true;
        } else {
            data_ = static_cast<T*>(std::malloc(bytes));
            if (!data_)
                throw std::bad_alloc();
        }
        size_ = count;
    }

    /// Makes room for at least `count` values, keeping the present block (and its contents)
    /// when it is large enough and not more than about twice as large: rebuilding a table of
    /// nearly the same size then writes to memory that is already there. A new block keeps a
    /// little room to grow.
    void reserveAtLeast(std::size_t count)
    {
        if (size_ >= count && size_ <= 2 * count + 4096)
            return;
        allocate(count + count / 64 + 64);
    }

    void reset()
    {
        if (data_) {
            if (mapped_)
                ::munmap(data_, size_ * sizeof(T));
            else
                std::free(data_);
        }
        data_ = nullptr;
        size_ = 0;
        mapped_ = false;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void swap(LargeArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(mapped_, other.mapped_);
    }

private:
    static constexpr std::size_t kMapThreshold = std::size_t(1) << 20;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

} // namespace norvia

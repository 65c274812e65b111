#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace norvia {

/// Units gathered in blocks of memory mapped for each, appended to a string a block at a time
/// and each unmapped once appended: the memory goes back to the system at once, so that the
/// joined text and the parts made apart are never held twice.
template <typename Unit>
class UnitBlocks {
public:
    static constexpr std::size_t kBlockUnits = std::size_t{1} << 20;

    UnitBlocks() = default;
    UnitBlocks(const UnitBlocks&) = delete;
    UnitBlocks& operator=(const UnitBlocks&) = delete;
    ~UnitBlocks() { release(); }

    void append(const Unit* units, std::size_t count)
    {
        while (count > 0) {
            if (blocks_.empty() || used_ == kBlockUnits) {
                void* block = ::mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (block == MAP_FAILED)
                    throw std::bad_alloc();
                blocks_.push_back(static_cast<Unit*>(block));
                used_ = 0;
            }
            const std::size_t take = std::min(count, kBlockUnits - used_);
            std::memcpy(blocks_.back() + used_, units, take * sizeof(Unit));
            used_ += take;
            units += take;
            count -= take;
        }
    }
    /// Appends every unit to `out`, emptying this.
    void moveTo(std::basic_string<Unit>& out)
    {
        for (std::size_t k = 0; k < blocks_.size(); ++k) {
            out.append(blocks_[k], k + 1 < blocks_.size() ? kBlockUnits : used_);
            ::munmap(blocks_[k], kBlockBytes);
            blocks_[k] = nullptr;
        }
        blocks_.clear();
    }

private:
    static constexpr std::size_t kBlockBytes = kBlockUnits * sizeof(Unit);

    void release()
    {
        for (Unit* block : blocks_)
            if (block)
                ::munmap(block, kBlockBytes);
        blocks_.clear();
    }

    std::vector<Unit*> blocks_;
    std::size_t used_ = 0;
};

} // namespace norvia

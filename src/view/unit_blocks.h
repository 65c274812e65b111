#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "document/huge_pages.h"

namespace norvia {

/// Units gathered in blocks of memory mapped for each, appended to a string a block at a time
/// and each unmapped once appended: the memory goes back to the system at once, so that the
/// joined text and the parts made apart are never held twice.
template <typename Unit>
class UnitBlocks {
public:
    static constexpr std::size_t kBlockUnits = kHugeBlockBytes / sizeof(Unit);

    UnitBlocks() = default;
    UnitBlocks(const UnitBlocks&) = delete;
    UnitBlocks& operator=(const UnitBlocks&) = delete;
    ~UnitBlocks() { release(); }

    void append(const Unit* units, std::size_t count)
    {
        while (count > 0) {
            if (blocks_.empty() || used_ == kBlockUnits) {
                void* block = mapHugeBlock();
                if (!block)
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
            unmapHugeBlock(blocks_[k]);
            blocks_[k] = nullptr;
        }
        blocks_.clear();
    }

private:
    void release()
    {
        for (Unit* block : blocks_)
            if (block)
                unmapHugeBlock(block);
        blocks_.clear();
    }

    std::vector<Unit*> blocks_;
    std::size_t used_ = 0;
};

} // namespace norvia

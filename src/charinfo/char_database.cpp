#include "charinfo/char_database.h"

#include <algorithm>

namespace norvia {

namespace {

/// Position of the range in [begin, end) (sorted by `first`, disjoint) that holds `codePoint`,
/// or -1 when none does.
template <typename Range>
int findRange(const Range* begin, const Range* end, int32_t codePoint)
{
    // The first range starting after the code point; the candidate is the one before it.
    const Range* after =
        std::upper_bound(begin, end, codePoint, [](int32_t value, const Range& range) { return value < range.first; });
    if (after == begin || codePoint > (after - 1)->last)
        return -1;
    return static_cast<int>(after - 1 - begin);
}

} // namespace

int FindCharRecord(int32_t codePoint)
{
    return findRange(CharRecords, CharRecords + CharRecordCount, codePoint); // -1 is kNoRecord
}

int FindBlock(int32_t codePoint)
{
    const int block = findRange(BlockRecords, BlockRecords + kBlockCount, codePoint);
    return block < 0 ? kNoBlock : block;
}

std::u16string latin1ToUtf16(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return out;
}

} // namespace norvia

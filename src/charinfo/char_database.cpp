#include "charinfo/char_database.h"

#include <algorithm>

namespace norvia {

int FindCharRecord(int32_t codePoint)
{
    const CharRecord* begin = CharRecords;
    const CharRecord* end = CharRecords + CharRecordCount;
    // The first record starting after the code point; the candidate is the one before it.
    const CharRecord* after = std::upper_bound(
        begin, end, codePoint, [](int32_t value, const CharRecord& record) { return value < record.first; });
    if (after == begin)
        return kNoRecord;
    const CharRecord* candidate = after - 1;
    return codePoint <= candidate->last ? static_cast<int>(candidate - begin) : kNoRecord;
}

int FindBlock(int32_t codePoint)
{
    const BlockRecord* begin = BlockRecords;
    const BlockRecord* end = BlockRecords + kBlockCount;
    const BlockRecord* after = std::upper_bound(
        begin, end, codePoint, [](int32_t value, const BlockRecord& block) { return value < block.first; });
    if (after == begin)
        return kNoBlock;
    const BlockRecord* candidate = after - 1;
    return codePoint <= candidate->last ? static_cast<int>(candidate - begin) : kNoBlock;
}

std::u16string latin1ToUtf16(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return out;
}

} // namespace norvia

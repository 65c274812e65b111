#include "view/combining_marks.h"

#include <bitset>
#include <memory>

#include "charinfo/unicode_tables.h"

namespace norvia {

namespace {

/// One bit per code point 0..10FFFF, filled once from the character database's records.
std::unique_ptr<std::bitset<0x110000>> buildMarkSet()
{
    auto set = std::make_unique<std::bitset<0x110000>>();
    for (int r = 0; r < CharRecordCount; ++r) {
        const CharRecord& record = CharRecords[r];
        if (record.combiningClass == 0)
            continue;
        for (int32_t c = record.first; c <= record.last && c < 0x110000; ++c)
            set->set(static_cast<std::size_t>(c));
    }
    return set;
}

} // namespace

bool isCombiningMark(uint32_t codePoint)
{
    static const std::unique_ptr<std::bitset<0x110000>> marks = buildMarkSet();
    return codePoint < 0x110000 && marks->test(codePoint);
}

} // namespace norvia

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/view_layout.h"

namespace norvia::test {

/// The right edges of every unit of a Text layout, line after line (empty in other formats).
inline std::vector<int32_t> edgesOf(const ViewLayout& layout)
{
    std::vector<int32_t> out;
    for (int line = 0; line < layout.lineCount(); ++line) {
        const std::vector<int32_t>& edges = layout.lineEdges(line);
        out.insert(out.end(), edges.begin(), edges.end());
    }
    return out;
}

/// Every table of a layout, the implicit maps and the measured edges written out.
struct Tables {
    int editFormat;
    std::string utf8Bytes;
    std::u16string utf16Text;
    std::vector<uint32_t> utf32Chars;
    std::vector<int> unitToChar;
    std::vector<int> charToUnit;
    std::vector<int32_t> lineStarts;
    std::vector<int32_t> unitRightEdges;
    int maxUtf8Length;
    int longestLine;
    bool operator==(const Tables&) const = default;

    static Tables of(const ViewLayout& layout)
    {
        const auto entries = [](const IndexTable& table) {
            std::vector<int> out;
            for (int i = 0; i < table.size(); ++i)
                out.push_back(table[i]);
            return out;
        };
        return {layout.editFormat, std::string(layout.utf8Bytes.whole()), std::u16string(layout.utf16Text.whole()),
                std::vector<uint32_t>(layout.utf32Chars.begin(), layout.utf32Chars.end()), entries(layout.unitToChar), entries(layout.charToUnit),
                layout.lineStarts, edgesOf(layout), layout.maxUtf8Length,
                layout.longestLine};
    }
};

} // namespace norvia::test

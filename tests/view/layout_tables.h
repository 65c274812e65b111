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
    for (int64_t line = 0; line < layout.lineCount(); ++line) {
        const std::vector<int32_t>& edges = layout.lineEdges(line);
        out.insert(out.end(), edges.begin(), edges.end());
    }
    return out;
}

/// The character of every unit of a unit map.
inline std::vector<int64_t> charsOfUnits(const UnitMap& map)
{
    std::vector<int64_t> out;
    for (int64_t u = 0; u < map.units(); ++u)
        out.push_back(map.charOfUnit(u));
    return out;
}

/// The first unit of every character of a layout's map between units and characters.
inline std::vector<int64_t> firstUnits(const ViewLayout& layout)
{
    std::vector<int64_t> out;
    for (int64_t c = 0; c < layout.mappedChars(); ++c)
        out.push_back(layout.charToUnits(c).first);
    return out;
}

/// The character of every unit of a layout's map between units and characters.
inline std::vector<int64_t> charsOfUnits(const ViewLayout& layout)
{
    std::vector<int64_t> out;
    for (int64_t u = 0; u < layout.mappedUnits(); ++u)
        out.push_back(layout.unitToCharIndex(u));
    return out;
}

/// The values of a UTF-32 text.
inline std::vector<uint32_t> valuesOf(const std::u32string& values) { return {values.begin(), values.end()}; }

/// Every table of a layout, the implicit maps and the measured edges written out.
struct Tables {
    EditFormat editFormat;
    std::string utf8Bytes;
    std::u16string utf16Text;
    std::vector<uint32_t> utf32Chars;
    std::vector<int64_t> unitToChar;
    std::vector<int64_t> charToUnit;
    std::vector<int64_t> lineStarts;
    std::vector<int32_t> unitRightEdges;
    int maxUtf8Length;
    int64_t longestLine;
    bool operator==(const Tables&) const = default;

    static Tables of(const ViewLayout& layout)
    {
        return {layout.editFormat, std::string(layout.utf8Bytes.whole()), std::u16string(layout.utf16Text.whole()),
                valuesOf(layout.utf32Chars.whole()), charsOfUnits(layout), firstUnits(layout),
                layout.lineStarts.values(), edgesOf(layout), layout.maxUtf8Length,
                layout.longestLine};
    }
};

} // namespace norvia::test

// Where Windows' published code page tables and ICU's converters disagree, Windows wins.
#include "document/codepage/codepage_corrections.h"

#include <array>

namespace norvia::codepage {

namespace {

using C = DecodeCorrection;

// The IBM PC tables with the micro sign at E6 (ICU gives Greek small mu there).
constexpr std::array<C, 1> kMicroAtE6 = {{{0xE6, 0x00B5}}};
constexpr std::array<C, 1> k852 = {{{0xAA, 0x00AC}}};
constexpr std::array<C, 5> k864 = {{{0x25, 0x066A}, {0x9F, 0x009F}, {0xD7, 0xFEC1}, {0xD8, 0xFEC5}, {0xF1, 0x0651}}};
constexpr std::array<C, 2> k869 = {{{0x88, 0x00B7}, {0xEF, 0x0384}}};
// Bytes the ANSI code pages leave undefined decode to private use characters (EUDC).
constexpr std::array<C, 2> k874 = {{{0xDB, 0xF8C1, 4}, {0xFC, 0xF8C5, 4}}};
constexpr std::array<C, 3> k932 = {{{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1, 3}}};
constexpr std::array<C, 1> k936 = {{{0xFF, 0xF8F5}}};
constexpr std::array<C, 1> k949 = {{{0xFF, 0xF8F7}}};
constexpr std::array<C, 1> k950 = {{{0xFF, 0xF8F8}}};
constexpr std::array<C, 3> k1253 = {{{0xAA, 0xF8F9}, {0xD2, 0xF8FA}, {0xFF, 0xF8FB}}};
constexpr std::array<C, 4> k1255 = {{{0xCA, 0x05BA}, {0xD9, 0xF88D, 7}, {0xFB, 0xF894, 2}, {0xFF, 0xF896}}};
constexpr std::array<C, 2> k1257 = {{{0xA1, 0xF8FC}, {0xA5, 0xF8FD}}};
// ICU's EUC-JP has IBM's currency and not signs after the half-width katakana.
constexpr std::array<C, 1> k51932 = {{{0x8EE0, 0xFFFD, 3}}};

struct CorrectionSet {
    uint32_t number;
    std::span<const C> corrections;
};

constexpr CorrectionSet kSets[] = {
    {437, kMicroAtE6},
    {852, k852},
    {860, kMicroAtE6},
    {861, kMicroAtE6},
    {862, kMicroAtE6},
    {863, kMicroAtE6},
    {864, k864},
    {865, kMicroAtE6},
    {869, k869},
    {874, k874},
    {932, k932},
    {936, k936},
    {949, k949},
    {950, k950},
    {1253, k1253},
    {1255, k1255},
    {1257, k1257},
    {51932, k51932},
};

} // namespace

std::span<const DecodeCorrection> decodeCorrections(uint32_t number)
{
    for (const CorrectionSet& set : kSets)
        if (set.number == number)
            return set.corrections;
    return {};
}

char16_t unassignedByteUnit(uint32_t number, uint8_t byte)
{
    if (number == 20127)
        return static_cast<char16_t>(byte & 0x7F);
    if (byte >= 0x80 && byte <= 0x9F)
        return byte;
    return 0xFFFD;
}

} // namespace norvia::codepage

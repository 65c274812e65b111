#include "document/codepage/codepage_corrections.h"

#include <array>

namespace norvia::codepage {

namespace {

// ICU's IBM PC tables move the controls 1A, 1C and 7F around (1A -> U+001C, 1C -> U+007F,
// 7F -> U+001A); Windows keeps every control byte as the control of the same value.
constexpr std::array<DecodeCorrection, 3> kIbmControls = {{{0x1A, 0x001A}, {0x1C, 0x001C}, {0x7F, 0x007F}}};

constexpr std::array<DecodeCorrection, 4> k437 = {{{0x1A, 0x001A}, {0x1C, 0x001C}, {0x7F, 0x007F},
                                                  {0xE6, 0x00B5}}};  // micro sign, not Greek mu

struct CorrectionSet {
    uint32_t number;
    std::span<const DecodeCorrection> corrections;
};

const std::array kSets = {
    CorrectionSet{437, k437},
};

bool usesIbmPcTable(uint32_t number)
{
    return (number >= 737 && number <= 869) || number == 437;
}

} // namespace

std::span<const DecodeCorrection> decodeCorrections(uint32_t number)
{
    for (const CorrectionSet& set : kSets)
        if (set.number == number)
            return set.corrections;
    if (usesIbmPcTable(number))
        return kIbmControls;
    return {};
}

char16_t unassignedByteUnit(uint32_t number, uint8_t byte)
{
    if (number == 20127)
        return static_cast<char16_t>(byte & 0x7F);
    return byte;
}

} // namespace norvia::codepage

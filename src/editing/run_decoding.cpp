#include "editing/run_decoding.h"

namespace norvia {

int utf8ByteRole(uint8_t b)
{
    if (b < 0x80 || b >= 0xFE)
        return 0;
    if (b < 0xC0)
        return 1;
    if (b < 0xE0)
        return 2;
    if (b < 0xF0)
        return 3;
    if (b < 0xF8)
        return 4;
    if (b < 0xFC)
        return 5;
    return 6;
}

int utf16SurrogateRole(uint16_t u)
{
    if (u >= 0xD800 && u <= 0xDBFF)
        return 1;
    if (u >= 0xDC00 && u <= 0xDFFF)
        return 2;
    return 0;
}

std::vector<uint32_t> decodeUtf8Run(std::string_view units)
{
    static constexpr uint8_t kLeadMask[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    std::vector<uint32_t> out;
    out.reserve(units.size());
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<uint8_t>(units[i++]);
        const int role = utf8ByteRole(b);
        if (role < 2) {
            out.push_back(b);
            continue;
        }
        const int allowed = role - 1;
        uint32_t value = uint32_t(b & kLeadMask[role]) << (6 * allowed);
        for (int k = 1; k <= allowed && i < n; ++k) {
            const auto c = static_cast<uint8_t>(units[i]);
            if ((c & 0xC0) != 0x80)
                break;
            value |= uint32_t(c & 0x3F) << (6 * (allowed - k));
            ++i;
        }
        out.push_back(value);
    }
    return out;
}

std::vector<uint32_t> decodeUtf16Run(std::u16string_view units)
{
    std::vector<uint32_t> out;
    out.reserve(units.size());
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t u = units[i];
        if (utf16SurrogateRole(static_cast<uint16_t>(u)) == 1 && i + 1 < n && utf16SurrogateRole(units[i + 1]) == 2) {
            out.push_back((((u & 0x3FF) << 10) | (units[i + 1] & 0x3FFu)) + 0x10000);
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

} // namespace norvia

// Hex text as Paste Hex Text and Fill Selection read it: any text, in each unit width, checked
// against where it may stop and against reading its units back once written out again.

#include <string>
#include <vector>

#include "document/hex_text.h"
#include "fuzz_input.h"

using namespace norvia;

namespace {

bool allowedBeforeFault(char16_t c)
{
    return hexDigitValue(c) >= 0 || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u'x' || c == u'X';
}

/// The units with 2 × width digits each, separated by a comma and a space.
std::u16string written(const std::vector<uint32_t>& units, int width)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string out;
    for (uint32_t unit : units) {
        out += u"0x";
        for (int shift = 8 * width - 4; shift >= 0; shift -= 4)
            out.push_back(kDigits[(unit >> shift) & 0xF]);
        out += u", ";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const int widths[] = {1, 2, 4};
    const int width = widths[input.byte() % 3];
    const bool wide = input.byte() & 1;
    const std::string bytes = input.rest();
    std::u16string text;
    if (wide) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    } else {
        text.assign(bytes.begin(), bytes.end());
    }

    const HexText read = parseHexText(text, width);
    switch (read.fault) {
    case HexText::Fault::None: {
        FUZZ_CHECK(!read.units.empty());
        for (uint32_t unit : read.units)
            FUZZ_CHECK(width == 4 || unit < (1u << (8 * width)));
        // Written out again, the units read back as they are, whole units of digits each.
        const HexText again = parseHexText(written(read.units, width), width);
        FUZZ_CHECK(again.ok() && again.units == read.units);
        break;
    }
    case HexText::Fault::NoDigits:
        FUZZ_CHECK(read.units.empty());
        for (char16_t c : text)
            FUZZ_CHECK(hexDigitValue(c) < 0);
        break;
    case HexText::Fault::BadCharacter:
        FUZZ_CHECK(read.units.empty());
        FUZZ_CHECK(read.position < text.size());
        for (std::size_t i = 0; i < read.position; ++i)
            FUZZ_CHECK(allowedBeforeFault(text[i]));
        FUZZ_CHECK(read.character == text[read.position] || (read.character >= 0x10000 && read.position + 1 < text.size()));
        break;
    }
    return 0;
}

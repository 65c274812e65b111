// Prints the decoding and encoding tables of every supported code page for the comparison
// with Python's codecs (compare_with_python.py):
//   D <code page> <bytes hex> <units hex, or - when nothing>
//   E <code page> <unit hex> <bytes hex>
// Single-byte code pages: every byte; double-byte ones: every byte that is not a lead byte
// and every lead/trail pair. Then the encoding of every unit that some bytes decode to.
#include "document/codepage/codepage.h"

#include <cstdio>
#include <set>
#include <string>

using norvia::codepage::CodePage;

namespace {

void dumpDecode(const CodePage& page, const uint8_t* bytes, std::size_t count, std::set<char16_t>& decoded)
{
    char16_t units[8];
    const int n = page.toUtf16(bytes, count, units, 8);
    std::printf("D %u ", page.number());
    for (std::size_t i = 0; i < count; ++i)
        std::printf("%02X", bytes[i]);
    std::printf(" ");
    if (n <= 0)
        std::printf("-");
    for (int i = 0; i < n; ++i)
        std::printf("%s%04X", i ? "," : "", static_cast<unsigned>(units[i]));
    std::printf("\n");
    if (n == 1 && units[0] != 0xFFFD)
        decoded.insert(units[0]);
}

} // namespace

int main()
{
    for (const auto& [number, name] : norvia::codepage::installedCodePages()) {
        const CodePage* page = CodePage::get(number);
        if (!page)
            return 1;
        std::set<char16_t> decoded;
        for (int b = 0; b < 256; ++b) {
            const uint8_t byte = static_cast<uint8_t>(b);
            if (!page->isLeadByte(byte)) {
                dumpDecode(*page, &byte, 1, decoded);
                continue;
            }
            for (int t = 0; t < 256; ++t) {
                const uint8_t pair[2] = {byte, static_cast<uint8_t>(t)};
                dumpDecode(*page, pair, 2, decoded);
            }
        }
        for (char16_t unit : decoded) {
            std::printf("E %u %04X ", number, static_cast<unsigned>(unit));
            for (unsigned char c : page->fromUtf16Unit(unit))
                std::printf("%02X", c);
            std::printf("\n");
        }
    }
    return 0;
}

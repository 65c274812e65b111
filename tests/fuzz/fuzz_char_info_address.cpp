// Addresses of the character information pages: any text read as an address gives a page
// that normalises to a shown page, whose address reads back as the same page.

#include <string>

#include "charinfo/char_database.h"
#include "charinfo/char_info_address.h"
#include "fuzz_input.h"

using namespace norvia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    const PageRef page = parseCharInfoAddress(text);
    FUZZ_CHECK(page.kind == PageKind::Home || page.kind == PageKind::Block || page.kind == PageKind::CodePoint);
    if (page.kind == PageKind::Home)
        FUZZ_CHECK(page.value == -1);

    // The page shown: a code point inside 0..10FFFF, a block's first code point, or home.
    const PageRef shown = normalizePageRef(page);
    FUZZ_CHECK(shown.kind == page.kind);
    if (shown.kind == PageKind::CodePoint)
        FUZZ_CHECK(shown.value >= 0 && shown.value <= 0x10FFFF);
    if (shown.kind == PageKind::Block) {
        const int block = FindBlock(shown.value);
        FUZZ_CHECK(shown.value == 0 || (block >= 0 && BlockRecords[block].first == shown.value));
    }
    FUZZ_CHECK(normalizePageRef(shown) == shown);

    // Its address starts with the scheme and reads back as the same page.
    const std::u16string address = charInfoAddress(shown);
    FUZZ_CHECK(address.compare(0, kCharInfoScheme.size(), kCharInfoScheme) == 0);
    const PageRef again = parseCharInfoAddress(std::u16string_view(address).substr(kCharInfoScheme.size()));
    FUZZ_CHECK(normalizePageRef(again) == shown);
    return 0;
}

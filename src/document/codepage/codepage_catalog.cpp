/*
 * Answers which code pages can be offered and how their bytes split into characters, from constant
 * data alone. The sorted table feeds both the full listing and the binary search by number, so its
 * order matters to every lookup. Lead byte ranges are kept apart from the table, in a switch on
 * the same numbers. The two must agree: a double-byte row without a case in the switch would be
 * cut and decoded one byte at a time.
 */
#include "document/codepage/codepage_catalog.h"

#include <algorithm>
#include <array>

namespace norvia::codepage {

namespace {

using K = CodePageKind;

// Rows must stay ascending by number with no duplicates, or findCodePageEntry can miss entries.
// The array takes its size from the rows, so adding one needs no count. A converter name that ICU
// cannot open removes the row from installedCodePages without an error. The kind matters for
// unmapped bytes from 0x80 up: only singleByte rows get the unassignedByteUnit substitute when the
// tables are built.
constexpr std::array kCatalog = {
    CodePageEntry{437, "ibm-437", "437  (OEM - United States)", K::singleByte},
    CodePageEntry{737, "cp737", "737  (OEM - Greek 437G)", K::singleByte},
    CodePageEntry{775, "cp775", "775  (OEM - Baltic)", K::singleByte},
    CodePageEntry{850, "cp850", "850  (OEM - Multilingual Latin I)", K::singleByte},
    CodePageEntry{852, "cp852", "852  (OEM - Latin II)", K::singleByte},
    CodePageEntry{855, "cp855", "855  (OEM - Cyrillic)", K::singleByte},
    CodePageEntry{857, "cp857", "857  (OEM - Turkish)", K::singleByte},
    CodePageEntry{858, "cp858", "858  (OEM - Multilingual Latin I + Euro)", K::singleByte},
    CodePageEntry{860, "cp860", "860  (OEM - Portuguese)", K::singleByte},
    CodePageEntry{861, "cp861", "861  (OEM - Icelandic)", K::singleByte},
    CodePageEntry{862, "cp862", "862  (OEM - Hebrew)", K::singleByte},
    CodePageEntry{863, "cp863", "863  (OEM - Canadian French)", K::singleByte},
    CodePageEntry{864, "cp864", "864  (OEM - Arabic)", K::singleByte},
    CodePageEntry{865, "cp865", "865  (OEM - Nordic)", K::singleByte},
    CodePageEntry{866, "cp866", "866  (OEM - Russian)", K::singleByte},
    CodePageEntry{869, "cp869", "869  (OEM - Modern Greek)", K::singleByte},
    CodePageEntry{874, "windows-874", "874  (ANSI/OEM - Thai)", K::singleByte},
    CodePageEntry{932, "windows-932", "932  (ANSI/OEM - Japanese Shift-JIS)", K::doubleByte},
    CodePageEntry{936, "windows-936", "936  (ANSI/OEM - Simplified Chinese GBK)", K::doubleByte},
    CodePageEntry{949, "windows-949", "949  (ANSI/OEM - Korean)", K::doubleByte},
    CodePageEntry{950, "windows-950", "950  (ANSI/OEM - Traditional Chinese Big5)", K::doubleByte},
    CodePageEntry{1250, "windows-1250", "1250  (ANSI - Central Europe)", K::singleByte},
    CodePageEntry{1251, "windows-1251", "1251  (ANSI - Cyrillic)", K::singleByte},
    CodePageEntry{1252, "windows-1252", "1252  (ANSI - Latin I)", K::singleByte},
    CodePageEntry{1253, "windows-1253", "1253  (ANSI - Greek)", K::singleByte},
    CodePageEntry{1254, "windows-1254", "1254  (ANSI - Turkish)", K::singleByte},
    CodePageEntry{1255, "windows-1255", "1255  (ANSI - Hebrew)", K::singleByte},
    CodePageEntry{1256, "windows-1256", "1256  (ANSI - Arabic)", K::singleByte},
    CodePageEntry{1257, "windows-1257", "1257  (ANSI - Baltic)", K::singleByte},
    CodePageEntry{1258, "windows-1258", "1258  (ANSI/OEM - Viet Nam)", K::singleByte},
    CodePageEntry{10000, "macintosh", "10000  (MAC - Roman)", K::singleByte},
    CodePageEntry{20127, "US-ASCII", "20127  (US-ASCII)", K::singleByte},
    CodePageEntry{20866, "KOI8-R", "20866  (Russian - KOI8)", K::singleByte},
    CodePageEntry{21866, "KOI8-U", "21866  (Ukrainian - KOI8-U)", K::singleByte},
    CodePageEntry{28591, "ISO-8859-1", "28591  (ISO 8859-1 Latin I)", K::singleByte},
    CodePageEntry{28592, "ISO-8859-2", "28592  (ISO 8859-2 Central Europe)", K::singleByte},
    CodePageEntry{28593, "ISO-8859-3", "28593  (ISO 8859-3 Latin 3)", K::singleByte},
    CodePageEntry{28594, "ISO-8859-4", "28594  (ISO 8859-4 Baltic)", K::singleByte},
    CodePageEntry{28595, "ISO-8859-5", "28595  (ISO 8859-5 Cyrillic)", K::singleByte},
    CodePageEntry{28596, "ISO-8859-6", "28596  (ISO 8859-6 Arabic)", K::singleByte},
    CodePageEntry{28597, "ISO-8859-7", "28597  (ISO 8859-7 Greek)", K::singleByte},
    CodePageEntry{28598, "ISO-8859-8", "28598  (ISO 8859-8 Hebrew: Visual Ordering)", K::singleByte},
    CodePageEntry{28599, "ISO-8859-9", "28599  (ISO 8859-9 Latin 5)", K::singleByte},
    CodePageEntry{28603, "ISO-8859-13", "28603  (ISO 8859-13 Latin 7)", K::singleByte},
    CodePageEntry{28605, "ISO-8859-15", "28605  (ISO 8859-15 Latin 9)", K::singleByte},
    CodePageEntry{51932, "EUC-JP", "51932  (EUC - Japanese)", K::doubleByte},
    CodePageEntry{54936, "GB18030", "54936  (GB18030 Simplified Chinese)", K::doubleByte},
    CodePageEntry{65001, "UTF-8", "65001  (UTF-8)", K::utf8},
};

} // namespace

// The span points at static data, so it and the entry pointers taken from it stay valid for the
// life of the process.
std::span<const CodePageEntry> codePageCatalog()
{
    return kCatalog;
}

const CodePageEntry* findCodePageEntry(uint32_t number)
{
    // The comparison sets an entry against a bare number, so no dummy entry is needed for the
    // search.
    const auto it = std::lower_bound(kCatalog.begin(), kCatalog.end(), number,
                                     [](const CodePageEntry& e, uint32_t n) { return e.number < n; });
    // lower_bound stops at the first number not below the one sought, so a hit must still be
    // compared: 1200 lands on 1250 and gives nullptr. 0 has no row either, so callers resolve it
    // to the ANSI code page first.
    return it != kCatalog.end() && it->number == number ? &*it : nullptr;
}

bool isCatalogLeadByte(uint32_t number, uint8_t byte)
{
    switch (number) {
    case 932:
        // The gap A1-DF holds the half-width katakana, which are single bytes in Shift-JIS. 80, A0
        // and FD-FF are outside as well and get their units from the corrections for 932.
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 54936:
        // 80 and FF stay single bytes in these four code pages.
        return byte >= 0x81 && byte <= 0xFE;
    case 51932:
        // 8E introduces a half-width katakana, and A1-FE start the JIS X 0208 pairs that
        // takeJisRowsFromShiftJis refills.
        return byte == 0x8E || (byte >= 0xA1 && byte <= 0xFE);
    default:
        // UTF-8 ends up here too, so charLength steps through it one byte at a time.
        return false;
    }
}

} // namespace norvia::codepage

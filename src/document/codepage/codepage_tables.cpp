#include "document/codepage/codepage_tables.h"

#include "document/codepage/codepage_corrections.h"

#include <unicode/ucnv_err.h>

namespace norvia::codepage {

namespace {

/// ICU's decoding of exactly one character's bytes, or U+FFFD when the bytes are not one
/// mapped character that gives a single UTF-16 unit.
char16_t icuDecodeOne(UConverter* converter, const uint8_t* bytes, std::size_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter);
    UChar out[4];
    UChar* target = out;
    const char* source = reinterpret_cast<const char*>(bytes);
    ucnv_toUnicode(converter, &target, out + 4, &source, source + count, nullptr, true, &status);
    if (U_FAILURE(status) || target - out != 1 || out[0] == kReplacement || U16_IS_SURROGATE(out[0]))
        return kReplacement;
    return out[0];
}

} // namespace

void CodePageTables::build(const CodePageEntry& entry)
{
    kind = entry.kind;
    converterName = entry.converterName;
    ConverterPtr converter = openConverter(entry.converterName);
    if (!converter) {
        // Decodes nothing and encodes everything as the default character.
        single.fill(kReplacement);
        encode.assign(0x10000, kNoBytes);
        return;
    }
    buildDecode(entry.number, converter.get());
    buildEncode(converter.get());
}

void CodePageTables::buildDecode(uint32_t number, UConverter* converter)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        if (kind == CodePageKind::utf8) {
            single[b] = b < 0x80 ? static_cast<char16_t>(b) : kReplacement;
        } else if (isCatalogLeadByte(number, byte)) {
            single[b] = kReplacement;
            auto table = std::make_unique<std::array<char16_t, 256>>();
            for (int t = 0; t < 256; ++t) {
                const uint8_t pair[2] = {byte, static_cast<uint8_t>(t)};
                (*table)[t] = icuDecodeOne(converter, pair, 2);
            }
            pairs[b] = std::move(table);
        } else {
            single[b] = icuDecodeOne(converter, &byte, 1);
            if (single[b] == kReplacement && b >= 0x80 && kind == CodePageKind::singleByte)
                single[b] = unassignedByteUnit(number, byte);
        }
    }
    // Every control byte is the control of the same value in every Windows code page.
    for (int b = 0; b < 0x20; ++b)
        single[b] = static_cast<char16_t>(b);
    single[0x7F] = 0x7F;
    if (number == 51932)
        takeJisRowsFromShiftJis();
    for (const DecodeCorrection& c : decodeCorrections(number)) {
        for (int i = 0; i < c.count; ++i) {
            const int bytes = c.bytes + i;
            const auto unit = static_cast<char16_t>(c.unit == kReplacement ? c.unit : c.unit + i);
            if (bytes < 0x100)
                single[bytes] = unit;
            else if (pairs[bytes >> 8])
                (*pairs[bytes >> 8])[bytes & 0xFF] = unit;
        }
    }
}

void CodePageTables::takeJisRowsFromShiftJis()
{
    // Windows derives 51932 from 932: each JIS X 0208 pair of EUC (A1-FE, A1-FE) decodes
    // like the same JIS position in Shift-JIS, including the NEC and user-defined rows.
    ConverterPtr converter = openConverter(findCodePageEntry(932)->converterName);
    if (!converter)
        return;
    CodePageTables shiftJis;
    shiftJis.kind = CodePageKind::doubleByte;
    shiftJis.buildDecode(932, converter.get());
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        if (!pairs[lead])
            continue;
        const int row = lead - 0x80; // 0x21..0x7E
        const int sjisLead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int cell = trail - 0x80;
            const int sjisTrail = (row & 1) ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
            const uint8_t sjis[2] = {static_cast<uint8_t>(sjisLead), static_cast<uint8_t>(sjisTrail)};
            (*pairs[lead])[trail] = shiftJis.decodeChar(sjis, 2);
        }
    }
}

void CodePageTables::buildEncode(UConverter* converter)
{
    if (kind == CodePageKind::utf8)
        return;
    encode.assign(0x10000, kNoBytes);

    // ICU's round-trip mapping of every BMP character, in one pass; offsets tell which input
    // unit each output byte belongs to. Characters without a round-trip mapping are skipped.
    std::vector<UChar> units;
    units.reserve(0x10000);
    for (uint32_t u = 0; u < 0x10000; ++u)
        if (!U16_IS_SURROGATE(u))
            units.push_back(static_cast<UChar>(u));
    std::vector<char> bytes(units.size() * 4 + 16);
    std::vector<int32_t> offsets(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter, false);
    ucnv_resetFromUnicode(converter);
    char* target = bytes.data();
    const UChar* source = units.data();
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, units.data() + units.size(),
                     offsets.data(), true, &status);
    if (U_SUCCESS(status)) {
        const std::size_t produced = static_cast<std::size_t>(target - bytes.data());
        std::size_t i = 0;
        while (i < produced) {
            const int32_t offset = offsets[i];
            std::size_t end = i;
            uint32_t packed = 0;
            while (end < produced && offsets[end] == offset)
                packed = (packed << 8) | static_cast<uint8_t>(bytes[end++]);
            const std::size_t length = end - i;
            const char16_t unit = units[static_cast<std::size_t>(offset)];
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + i);
            // Keep ICU's choice only where our decoding gives the unit back: a byte whose
            // decoding was corrected no longer encodes the unit ICU assigns to it.
            const bool cuttable = length == 1 || (length == 2 && pairs[p[0]]);
            if ((cuttable && decodeChar(p, static_cast<int>(length)) == unit) || length == 4)
                encode[unit] = packed;
            i = end;
        }
    }
    // Every remaining decoding encodes back, first bytes first.
    for (int b = 0; b < 256; ++b) {
        if (pairs[b]) {
            for (int t = 0; t < 256; ++t) {
                const char16_t unit = (*pairs[b])[t];
                if (unit != kReplacement && encode[unit] == kNoBytes)
                    encode[unit] = static_cast<uint32_t>((b << 8) | t);
            }
        } else if (single[b] != kReplacement && encode[single[b]] == kNoBytes) {
            encode[single[b]] = static_cast<uint32_t>(b);
        }
    }
}

} // namespace norvia::codepage

#pragma once

// The decoding and encoding tables of one code page, built once from its ICU converter and
// the corrections toward Windows. Private to the code page services.

#include "document/codepage/codepage_catalog.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norvia::codepage {

constexpr char16_t kReplacement = 0xFFFD;
/// The encoding of a unit the code page lacks.
constexpr uint32_t kNoBytes = 0xFFFFFFFF;

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

inline ConverterPtr openConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

struct CodePageTables {
    CodePageKind kind = CodePageKind::singleByte;
    const char* converterName = nullptr;
    /// Decoding of a one-byte character; U+FFFD for a lone lead byte and unmapped bytes.
    std::array<char16_t, 256> single{};
    /// Decoding of a two-byte character, one table of 256 trail bytes per lead byte.
    std::array<std::unique_ptr<std::array<char16_t, 256>>, 256> pairs;
    /// The bytes of each BMP unit packed big-endian (1, 2 or 4 bytes), kNoBytes when the code
    /// page lacks it. Empty for UTF-8, which is encoded by rule.
    std::vector<uint32_t> encode;

    /// Builds every table of the catalog entry.
    void build(const CodePageEntry& entry);

    char16_t decodeChar(const uint8_t* p, int length) const
    {
        if (length == 2 && pairs[p[0]])
            return (*pairs[p[0]])[p[1]];
        return single[p[0]];
    }

    bool canEncode(char16_t unit) const { return encode.empty() || encode[unit] != kNoBytes; }

private:
    void buildDecode(uint32_t number, UConverter* converter);
    void takeJisRowsFromShiftJis();
    void buildEncode(UConverter* converter);
};

} // namespace norvia::codepage

#pragma once

#include <cstdint>
#include <span>

namespace norvia::codepage {

/// How a code page cuts its bytes into characters.
enum class CodePageKind {
    singleByte, ///< one byte, one character
    doubleByte, ///< a lead byte and the byte after it form one character
    utf8,       ///< 65001: cut byte by byte like a single-byte code page, converted as UTF-8
};

/// One code page this program can offer, before checking that its converter opens.
struct CodePageEntry {
    uint32_t number;
    const char* converterName; ///< the ICU converter standing for the Windows code page
    const char* displayName;   ///< shown as it stands, number first
    CodePageKind kind;
};

/// Every candidate code page, ascending by number.
std::span<const CodePageEntry> codePageCatalog();

/// The catalog entry of `number`, or nullptr.
const CodePageEntry* findCodePageEntry(uint32_t number);

/// True for the lead bytes of a double-byte code page (false for every byte of the others).
bool isCatalogLeadByte(uint32_t number, uint8_t byte);

} // namespace norvia::codepage

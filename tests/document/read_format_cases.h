#pragma once

// The read formats the index tests run through: every effective format, and the code pages
// of the set that cut into characters of several bytes.

#include <cstdint>
#include <string>

#include "document/norvia_doc.h"

namespace norvia::test {

struct FormatUnderTest {
    ReadFormat format;
    uint32_t codePage;
};

inline const FormatUnderTest kFormatsUnderTest[] = {
    {ReadFormat::Codepage, 1252},
    {ReadFormat::Codepage, 932},
    {ReadFormat::Codepage, 936},
    {ReadFormat::Codepage, 949},
    {ReadFormat::Codepage, 950},
    {ReadFormat::Codepage, 54936},
    {ReadFormat::Codepage, 51932},
    {ReadFormat::Codepage, 65001},
    {ReadFormat::Utf8, 0},
    {ReadFormat::Utf16, 0},
    {ReadFormat::Utf16BE, 0},
    {ReadFormat::Utf32, 0},
    {ReadFormat::Utf32BE, 0},
    {ReadFormat::SourceCode, 0},
    {ReadFormat::Automatic, 0},
};

/// `doc` holds `bytes` read in format `f`, its index cut from scratch.
inline void openAs(CNorviaDoc& doc, std::string bytes, const FormatUnderTest& f)
{
    doc.swapBytes(bytes);
    doc.setReadFormat(f.format, f.codePage);
    doc.rebuildIndex();
}

inline std::string describe(const FormatUnderTest& f)
{
    return "format " + std::to_string(static_cast<int>(f.format)) + " code page " + std::to_string(f.codePage);
}

} // namespace norvia::test

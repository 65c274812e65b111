#pragma once

// The read formats the index tests run through: every effective format, and the code pages
// of the set that cut into characters of several bytes.

#include <cstdint>
#include <string>

#include "document/norvia_doc.h"

namespace norvia::test {

struct FormatUnderTest {
    int format;
    uint32_t codePage;
};

inline const FormatUnderTest kFormatsUnderTest[] = {
    {ID_FORMAT_READ_CODEPAGE, 1252},
    {ID_FORMAT_READ_CODEPAGE, 932},
    {ID_FORMAT_READ_CODEPAGE, 936},
    {ID_FORMAT_READ_CODEPAGE, 949},
    {ID_FORMAT_READ_CODEPAGE, 950},
    {ID_FORMAT_READ_CODEPAGE, 54936},
    {ID_FORMAT_READ_CODEPAGE, 51932},
    {ID_FORMAT_READ_CODEPAGE, 65001},
    {ID_FORMAT_READ_UTF8, 0},
    {ID_FORMAT_READ_UTF16, 0},
    {ID_FORMAT_READ_UTF16BE, 0},
    {ID_FORMAT_READ_UTF32, 0},
    {ID_FORMAT_READ_UTF32BE, 0},
    {ID_FORMAT_READ_SOURCECODE, 0},
    {ID_FORMAT_READ_AUTOMATIC, 0},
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
    return "format " + std::to_string(f.format) + " code page " + std::to_string(f.codePage);
}

} // namespace norvia::test

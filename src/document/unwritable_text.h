#pragma once

#include <cstddef>
#include <cstdint>

#include "document/formats.h"

namespace norvia {

class CNorviaDoc;

namespace codepage {
class CodePage;
}

/// The code points of a text that a read format cannot write as they are: typing writes the
/// code page's default character or U+FFFD in their place.
struct UnwritableText {
    int64_t count = 0;
    /// The first of them (0 when there is none).
    uint32_t first = 0;
};

/// Whether the Unicode format `format` writes `cp` as U+FFFD: values with the top bit set in
/// UTF-8, values above U+10FFFF in UTF-16; nothing in UTF-32.
bool writtenAsReplacement(ReadFormat format, uint32_t cp);

/// Which of `count` code points, written one after another as typing writes them in the
/// effective read format `format` (code page `codePage` for Codepage, nullptr when it is not
/// supported: nothing is written then), come out as something else. In Source Code,
/// `quoteState` is that of the place they go to: inside a literal escapes hold any value.
UnwritableText unwritableCodePoints(ReadFormat format, const codepage::CodePage* codePage, uint8_t quoteState,
                                    const uint32_t* cps, std::size_t count);
/// The same for code points written before character `at` of `doc`.
UnwritableText unwritableCodePoints(const CNorviaDoc& doc, int64_t at, const uint32_t* cps, std::size_t count);

} // namespace norvia

/*
 * Counts the code points that a read format would turn into something else and keeps the first of
 * them. The document overload looks up the format, code page and quote state once, at the
 * insertion position, and hands them to the general overload, which tests every code point against
 * that same state.
 */
#include "document/unwritable_text.h"

#include "document/codepage/codepage.h"
#include "document/norvia_doc.h"

namespace norvia {

bool writtenAsReplacement(ReadFormat format, uint32_t cp)
{
    switch (format) {
    case ReadFormat::Utf8: return cp >= 0x80000000u;
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE: return cp > 0x10FFFF;
    default: return false;
    }
}

namespace {

bool unwritable(ReadFormat format, const codepage::CodePage* codePage, uint8_t quoteState, uint32_t cp)
{
    switch (format) {
    case ReadFormat::Codepage:
        // A code page is written one UTF-16 unit at a time, a value above U+FFFF as U+FFFD.
        return !codePage || cp > 0xFFFF || !codePage->writesUnit(static_cast<char16_t>(cp));
    case ReadFormat::SourceCode: return quoteState == 0 && writtenAsReplacement(ReadFormat::Utf8, cp);
    default: return writtenAsReplacement(format, cp);
    }
}

} // namespace

UnwritableText unwritableCodePoints(ReadFormat format, const codepage::CodePage* codePage, uint8_t quoteState,
                                    const uint32_t* cps, std::size_t count)
{
    UnwritableText lost;
    for (std::size_t i = 0; i < count; ++i) {
        // The right side of && runs only for an unwritable code point, and the old count 0 marks
        // the first: 0x41, 0x110000, 0x110001 in UTF-16 give count 2, first 0x110000.
        if (unwritable(format, codePage, quoteState, cps[i]) && lost.count++ == 0)
            lost.first = cps[i];
    }
    return lost;
}

UnwritableText unwritableCodePoints(const CNorviaDoc& doc, int64_t at, const uint32_t* cps, std::size_t count)
{
    return unwritableCodePoints(doc.effectiveReadFormat(), doc.codePageTables(), doc.quoteStateAt(at), cps, count);
}

} // namespace norvia

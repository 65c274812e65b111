#include "document/first_line_break.h"

#include <algorithm>

#include "document/norvia_doc.h"

namespace norvia {

namespace {

/// Whether character `i` of `doc` is its code point written as it stands: in Source Code the
/// escape \n inside a literal decodes to U+000A as well, but breaks no line of the file.
bool writtenAsItself(const CNorviaDoc& doc, int64_t i)
{
    if (doc.effectiveReadFormat() != ReadFormat::SourceCode)
        return true;
    int64_t length = 0;
    int64_t offset = 0;
    doc.charSpan(i, length, offset);
    return length == 1;
}

} // namespace

int64_t FirstLineBreak::findLf(const CNorviaDoc& doc, int64_t from, int64_t to)
{
    // A window at a time, so that a search from the start stops soon after the first LF.
    constexpr int64_t kWindow = 16 * 1024;
    to = std::min(to, doc.charCount());
    for (int64_t at = std::max<int64_t>(from, 0); at < to; at += kWindow) {
        int64_t found = -1;
        doc.forEachCodePointIn(at, std::min(to, at + kWindow), [&doc, &found](int64_t i, uint32_t cp, uint8_t) {
            if (cp == 0x0A && found < 0 && writtenAsItself(doc, i))
                found = i;
        });
        if (found >= 0)
            return found;
    }
    return -1;
}

LineBreak FirstLineBreak::of(const CNorviaDoc& doc) const
{
    if (!known_ || serial_ != doc.changeSerial()) {
        lf_ = findLf(doc, 0, doc.charCount());
        known_ = true;
        serial_ = doc.changeSerial();
    }
    if (lf_ < 0)
        return LineBreak::None;
    const bool afterCr = lf_ > 0 && doc.codePointAt(lf_ - 1) == 0x0D && writtenAsItself(doc, lf_ - 1);
    return afterCr ? LineBreak::CrLf : LineBreak::Lf;
}

void FirstLineBreak::follow(const CNorviaDoc& doc, const ByteChange& change)
{
    if (!known_ || change.serial != serial_ + 1) {
        known_ = false;
        return;
    }
    serial_ = change.serial;
    const int64_t first = change.firstChar;
    // Characters before the change are as they were, the CR before the LF included.
    if (lf_ >= 0 && first > lf_)
        return;
    const int64_t written = findLf(doc, first, first + change.newChars);
    if (written >= 0)
        lf_ = written;
    else if (lf_ >= first + change.oldChars)
        lf_ += change.newChars - change.oldChars;
    else if (lf_ >= 0)
        known_ = false; // the first LF went: the next one is searched for when asked
}

} // namespace norvia

// The rules of each edit format, chosen by its id, and what the formats' rules share.

#include "view/format_geometry.h"

#include <algorithm>
#include <cstdio>

#include "document/norvia_doc.h"
#include "language/language_table.h"
#include "view/format_kinds.h"
#include "view/norvia_view.h"

namespace norvia {

const FormatGeometry& formatGeometry(EditFormat format)
{
    // Built on first use and shared by every caller; the returned reference stays good until the
    // program ends.
    static const TextFormat text;
    static const MarkupFormat markup;
    static const BinaryGrid binary;
    static const Utf8Grid utf8;
    static const Utf16Grid utf16;
    static const Utf32Grid utf32;
    switch (format) {
    case EditFormat::Text: return text;
    case EditFormat::TextMarkup: return markup;
    case EditFormat::Binary: return binary;
    case EditFormat::Utf8: return utf8;
    case EditFormat::Utf16: return utf16;
    // Automatic lands here too, so resolve it before asking.
    default: return utf32;
    }
}

std::u16string hexNumber(int64_t value, int digits)
{
    // Holds the 16 digits of any 64-bit value; `digits` must stay below 24, since snprintf returns
    // the untruncated length. 0x1F with 4 digits gives 001F.
    char buffer[24];
    const int n = std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
    return std::u16string(buffer, buffer + std::max(0, n));
}

std::u16string withTotal(const std::u16string& text, int64_t total, const char* unitsKey)
{
    return text + u" (" + CNorviaView::formatNumber(total) + u" " + languageText(unitsKey) + u")";
}

void stepLeftByChar(CaretPlace& m)
{
    // From an odd digit only the digit moves, 3 to 2; from an even one the caret moves and the
    // digit stays.
    if (m.digit % 2)
        --m.digit;
    else if (m.caret > 0)
        --m.caret;
}

void stepRightByChar(const FormatContext& c, CaretPlace& m)
{
    // Digit 3 becomes 2 even at the end, where the caret stops at charCount().
    m.digit &= ~1;
    if (m.caret < c.doc.charCount())
        ++m.caret;
}

} // namespace norvia

/*
 * Converts the UTF-16 text of readingNameText to a QString for the widgets.
 */
#include "frame/reading_name.h"

#include "language/reading_text.h"

namespace norvia {

QString readingName(ReadFormat readFormat, uint32_t codePage)
{
    return QString::fromStdU16String(readingNameText(readFormat, codePage));
}

} // namespace norvia

#pragma once

// A document of given bytes and read format with the unit tables of one edit format, for
// searching without a window.

#include <string>

#include "document/norvia_doc.h"
#include "view/view_layout.h"

namespace norvia::test {

class FixedMeasurer : public TextMeasurer {
public:
    int charWidth() const override { return 8; }
    int unitAdvance(char16_t) const override { return 8; }
    int pairAdvance(char16_t, char16_t) const override { return 16; }
};

struct SearchDocument {
    SearchDocument(const std::string& bytes, ReadFormat readFormat, EditFormat editFormat)
    {
        std::string copy = bytes;
        doc.swapBytes(copy);
        doc.setReadFormat(readFormat, 1252);
        doc.rebuildIndex();
        FixedMeasurer measurer;
        tables.build(doc, editFormat, &measurer);
        tables.flowGrid(800, measurer.charWidth());
    }
    CNorviaDoc doc;
    ViewLayout tables;
};

} // namespace norvia::test

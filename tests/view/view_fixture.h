#pragma once

// A document with given bytes and read format, shown by a view of a fixed size with the
// fixed test font.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../document/test_bytes.h"
#include "document/norvia_doc.h"
#include "view/norvia_view.h"

namespace norvia {

inline void PrintTo(const HitResult& hit, std::ostream* os)
{
    *os << "{char " << hit.charIndex << ", digit " << hit.digit << (hit.inCharColumn ? ", char column}" : "}");
}

inline void PrintTo(const DocPoint& point, std::ostream* os) { *os << "(" << point.x << ", " << point.y << ")"; }

} // namespace norvia

namespace norvia::test {

class ViewFixture : public testing::Test {
protected:
    void SetUp() override { env.overwriteMode = false; }

    /// Loads `bytes` read as `readFormat` and opens a view of `editFormat` of the given
    /// client size in pixels (0 width: 40 cells of the byte formats fit exactly).
    CNorviaView& open(const std::string& bytes, ReadFormat readFormat, EditFormat editFormat, QSize client = QSize(600, 200))
    {
        std::string copy = bytes;
        doc.swapBytes(copy);
        doc.setReadFormat(readFormat, 1252);
        doc.rebuildIndex();
        view = secondView(editFormat, client);
        return *view;
    }
    /// A view of the document as it is (a second one when open() made the first).
    std::unique_ptr<CNorviaView> secondView(EditFormat editFormat, QSize client = QSize(600, 200))
    {
        env.defaultEditFormat = editFormat;
        auto other = std::make_unique<CNorviaView>(doc, env);
        other->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        other->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        other->resize(client);
        other->show(); // a hidden widget keeps its default size until it is shown
        other->OnInitialUpdate();
        return other;
    }
    int cw() const { return env.metrics.charWidth(); }
    int lh() const { return env.metrics.lineHeight(); }
    /// Client point of the middle of text cell (column, row) of a text format.
    QPoint cell(int column, int row) const { return {2 + column * cw() + cw() / 2, 2 + row * lh() + lh() / 2}; }
    void setCaret(int caret, int anchor, int caretDigit = 0, int anchorDigit = 0)
    {
        doc.setCaretChar(caret);
        doc.setAnchorChar(anchor);
        view->setCaretDigit(caretDigit);
        view->setAnchorDigit(anchorDigit);
    }

    ViewEnvironment env;
    CNorviaDoc doc;
    std::unique_ptr<CNorviaView> view;
};

} // namespace norvia::test

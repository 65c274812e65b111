#pragma once

// Test doubles and helpers shared by the document tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/active_view.h"
#include "document/norvia_doc.h"

namespace norvia::test {

/// Answers every code page question with a fixed value and remembers what it was asked.
class FixedChooser : public CodePageChooser {
public:
    explicit FixedChooser(uint32_t answer) : answer(answer) {}
    uint32_t chooseCodePage(uint32_t preselected) override
    {
        asked.push_back(preselected);
        return answer;
    }
    uint32_t answer;
    std::vector<uint32_t> asked;
};

/// Counts the hints a view receives.
class RecordingView : public CView {
public:
    void OnUpdate(CView*, int hint, CObject*) override { hints.push_back(hint); }
    std::vector<int> hints;
};

/// An editor view as undo records see it, and the source that names it active.
class FakeEditorView : public ActiveEditorView, public ActiveViewSource {
public:
    EditFormat editFormat() const override { return format; }
    int caretDigit() const override { return digit; }
    int focusColumn() const override { return column; }
    void setCaretAndAnchorDigit(int d) override { digit = anchorDigit = d; }
    void setCaretDigit(int d) override { digit = d; }
    ActiveEditorView* activeEditorView() override { return this; }

    EditFormat format = EditFormat::Utf16;
    int digit = 0;
    int anchorDigit = 0;
    int column = 0;
};

/// A source of long operations whose every step answers that the user cancelled.
class CancellingSource final : public ProgressSource {
public:
    std::unique_ptr<Progress> beginProgress() override
    {
        struct Cancelling final : Progress {
            bool step(int64_t, int64_t) override { return false; }
        };
        return std::make_unique<Cancelling>();
    }
};

/// Every `step`-th character of `doc` has the span and literal state it has in `expected`,
/// which holds as many characters.
inline void expectSameCharacters(const CNorviaDoc& doc, const CNorviaDoc& expected, int64_t step = 1)
{
    ASSERT_EQ(doc.charCount(), expected.charCount());
    for (int64_t i = 0; i < expected.charCount(); i += step) {
        int64_t length = 0, offset = 0, expectedLength = 0, expectedOffset = 0;
        doc.charSpan(i, length, offset);
        expected.charSpan(i, expectedLength, expectedOffset);
        ASSERT_EQ(std::make_pair(offset, length), std::make_pair(expectedOffset, expectedLength)) << "character " << i;
        ASSERT_EQ(doc.quoteStateAt(i), expected.quoteStateAt(i)) << "character " << i;
    }
}

/// Puts `bytes` into `doc` read in `format` and builds the index.
inline void setContent(CNorviaDoc& doc, const std::string& bytes, ReadFormat format, uint32_t codePage = 1252)
{
    std::string copy = bytes;
    doc.swapBytes(copy);
    doc.setReadFormat(format, codePage);
    doc.rebuildIndex();
}

} // namespace norvia::test

// Edit As through the document's progress: the build of the new tables tells the progress how
// far it came while the view still shows the old ones, and a cancel leaves the view exactly
// as it was.

#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "document/read_formats.h"
#include "framework/command_target.h"
#include "framework/progress.h"
#include "layout_tables.h"
#include "view/edit_format.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

/// Records every step with the edit format the view shows meanwhile; answers false from the
/// first step on when `cancel` is set.
class FakeProgressSource final : public ProgressSource {
public:
    struct Step {
        int64_t done;
        int64_t total;
        EditFormat shownFormat;
        /// The step came from the views' layout of a command's result.
        bool fromLayout;
    };

    explicit FakeProgressSource(const std::unique_ptr<CNorviaView>& view) : view_(view) {}
    std::unique_ptr<Progress> beginProgress() override
    {
        ++begun;
        return std::make_unique<Operation>(*this);
    }

    bool cancel = false;
    int begun = 0;
    int ended = 0;
    std::vector<Step> steps;

private:
    class Operation final : public Progress {
    public:
        explicit Operation(FakeProgressSource& source) : source_(source) {}
        ~Operation() override { ++source_.ended; }
        bool step(int64_t done, int64_t total) override
        {
            source_.steps.push_back({done, total, source_.view_->tables().editFormat,
                                     source_.view_->document().progressInCourse() != nullptr});
            return !source_.cancel;
        }

    private:
        FakeProgressSource& source_;
    };

    const std::unique_ptr<CNorviaView>& view_;
};

struct Case {
    const char* name;
    ReadFormat readFormat;
    EditFormat fromFormat;
    EditFormat command;
    EditFormat expectedFormat;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

/// Each way the tables are built in a pass over the text: straight from the bytes of UTF-8 and
/// UTF-16, and character by character from a code page.
const Case kCases[] = {
    {"utf8 bytes as Text", ReadFormat::Utf8, EditFormat::Binary, EditFormat::Text, EditFormat::Text},
    {"utf8 bytes as Text with Markup", ReadFormat::Utf8, EditFormat::Text, EditFormat::TextMarkup,
     EditFormat::TextMarkup},
    {"utf16 words as Text", ReadFormat::Utf16, EditFormat::Utf16, EditFormat::Text, EditFormat::Text},
    {"code page as Text", ReadFormat::Codepage, EditFormat::Binary, EditFormat::Text, EditFormat::Text},
    {"code page as UTF-8", ReadFormat::Codepage, EditFormat::Text, EditFormat::Utf8, EditFormat::Utf8},
};

/// The UTF-32 grid reads its values from the document as they are shown, and the UTF-8 grid
/// of UTF-8 bytes and the UTF-16 grid of UTF-16 words show them as their units, cut by the
/// document's index: they make no pass.
const Case kCasesWithoutPass[] = {
    {"utf16 words as UTF-16", ReadFormat::Utf16, EditFormat::Text, EditFormat::Utf16, EditFormat::Utf16},
    {"utf8 bytes as UTF-8", ReadFormat::Utf8, EditFormat::Text, EditFormat::Utf8, EditFormat::Utf8},
    {"utf8 bytes as Automatic", ReadFormat::Utf8, EditFormat::Text, EditFormat::Automatic, EditFormat::Utf8},
    {"utf32 values as UTF-32", ReadFormat::Utf32, EditFormat::Text, EditFormat::Utf32, EditFormat::Utf32},
    {"code page as UTF-32", ReadFormat::Codepage, EditFormat::Text, EditFormat::Utf32, EditFormat::Utf32},
};

/// Everything of the view that a cancelled Edit As must leave as it was.
struct ViewState {
    EditFormat editFormat;
    EditFormat chosenEditFormat;
    std::vector<int> checkedFormats;
    Tables tables;
    int columns;
    int64_t rows;
    int64_t caret, anchor;
    int caretDigit, anchorDigit, focusColumn;
    int scrollX, scrollY;
    bool operator==(const ViewState&) const = default;
};

class EditFormatProgressTest : public ViewFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        doc.setProgressSource(&source);
    }
    /// Sixty lines of one-, two-, three- and four-byte characters and a tab, in the case's
    /// read format (a code page reads the UTF-8 bytes as single-byte characters).
    void openCase()
    {
        std::string utf8;
        for (int line = 0; line < 60; ++line)
            utf8 += "ab\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\tx" + std::to_string(line) + "\r\n";
        std::string bytes;
        const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
        for (std::size_t i = 0; i < utf8.size();) {
            const int n = utf8CharLength(p + i, utf8.size() - i);
            const uint32_t c = decodeUtf8(p + i, static_cast<std::size_t>(n));
            if (GetParam().readFormat == ReadFormat::Utf16)
                appendUtf16(c, false, bytes);
            else if (GetParam().readFormat == ReadFormat::Utf32)
                appendUtf32(c, false, bytes);
            i += static_cast<std::size_t>(n);
        }
        open(bytes.empty() ? utf8 : bytes, GetParam().readFormat, GetParam().fromFormat);
        ASSERT_EQ(view->editFormat(), GetParam().fromFormat);
        // A selection, hex digits, a focused column and a scroll position, all to be kept.
        setCaret(40, 37, 1, 1);
        view->setFocusColumn(1);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        ASSERT_GT(view->verticalScrollBar()->value(), 0);
        source.steps.clear();
    }
    std::vector<int> checkedFormats() const
    {
        std::vector<int> checked;
        for (int id = ID_FORMAT_EDIT_AUTOMATIC; id <= ID_FORMAT_EDIT_UTF32; ++id) {
            CCmdUI ui(id);
            view->OnUpdateCmdUI(ui);
            if (ui.checked)
                checked.push_back(id);
        }
        return checked;
    }
    ViewState state() const
    {
        const ViewLayout& tables = view->tables();
        return {view->editFormat(),
                view->chosenEditFormat(),
                checkedFormats(),
                Tables::of(tables),
                tables.columns,
                tables.rows,
                doc.caretChar(),
                doc.anchorChar(),
                view->caretDigit(),
                view->anchorDigit(),
                view->focusColumn(),
                view->horizontalScrollBar()->value(),
                view->verticalScrollBar()->value()};
    }

    FakeProgressSource source{view};
};

TEST_P(EditFormatProgressTest, BuildsWithProgressBeforeTheViewTakesTheTables)
{
    openCase();
    view->OnCmdMsg(editCommandOf(GetParam().command));

    ASSERT_FALSE(source.steps.empty());
    int64_t last = 0;
    for (const FakeProgressSource::Step& step : source.steps) {
        EXPECT_EQ(step.shownFormat, GetParam().fromFormat); // the old tables stay shown meanwhile
        EXPECT_GE(step.done, last);
        EXPECT_LE(step.done, step.total);
        last = step.done;
    }
    EXPECT_EQ(source.begun, 1);
    EXPECT_EQ(source.ended, 1);
    EXPECT_EQ(view->editFormat(), GetParam().expectedFormat);
    EXPECT_EQ(view->chosenEditFormat(), GetParam().command);
    ViewLayout unwatched;
    ASSERT_TRUE(unwatched.build(doc, GetParam().expectedFormat, &env.metrics));
    EXPECT_EQ(Tables::of(view->tables()), Tables::of(unwatched));
    EXPECT_GT(view->tables().rows, 0);
    EXPECT_EQ(doc.anchorChar(), doc.caretChar()); // the new layout collapsed the selection
}

TEST_P(EditFormatProgressTest, CancelLeavesTheViewAsItWas)
{
    openCase();
    source.cancel = true;
    const ViewState before = state();
    view->OnCmdMsg(editCommandOf(GetParam().command));

    EXPECT_EQ(source.steps.size(), 1u); // the build stopped at its first step
    EXPECT_EQ(source.ended, source.begun);
    EXPECT_EQ(state(), before);
}

class EditFormatWithoutPassTest : public EditFormatProgressTest {};

TEST_P(EditFormatWithoutPassTest, TakesTheFormatAtOnceWithNothingToCancel)
{
    openCase();
    source.cancel = true;
    view->OnCmdMsg(editCommandOf(GetParam().command));

    EXPECT_TRUE(source.steps.empty());
    EXPECT_EQ(view->editFormat(), GetParam().expectedFormat);
    ViewLayout unwatched;
    ASSERT_TRUE(unwatched.build(doc, GetParam().expectedFormat, &env.metrics));
    EXPECT_EQ(Tables::of(view->tables()), Tables::of(unwatched));
    EXPECT_GT(view->tables().rows, 0);
}

// Reading the bytes anew and converting them lay the views out again on the progress of the
// command; by then the document has changed, so the layout hears no cancel (a code page of
// single bytes needs no cut, which could be cancelled before it).
class RelayoutProgressTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        doc.setProgressSource(&source);
        std::string text;
        for (int line = 0; line < 2000; ++line)
            text += "caf\xC3\xA9 \xE6\x97\xA5 line " + std::to_string(line) + "\n";
        open(text, ReadFormat::Utf8, EditFormat::Text);
        source.steps.clear();
    }
    bool laidOutOnTheProgress() const
    {
        return std::any_of(source.steps.begin(), source.steps.end(),
                           [](const FakeProgressSource::Step& step) { return step.fromLayout; });
    }
    void expectFreshTables()
    {
        ViewLayout fresh;
        ASSERT_TRUE(fresh.build(doc, view->editFormat(), &env.metrics));
        EXPECT_EQ(Tables::of(view->tables()), Tables::of(fresh));
        EXPECT_EQ(doc.progressInCourse(), nullptr);
    }

    FakeProgressSource source{view};
};

TEST_F(RelayoutProgressTest, ReadBytesAsLaysOutOnItsProgress)
{
    source.cancel = true;
    doc.readBytesAs(ReadFormat::Codepage);
    EXPECT_EQ(source.begun, 1);
    EXPECT_EQ(source.ended, 1);
    EXPECT_TRUE(laidOutOnTheProgress());
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    expectFreshTables();
}

TEST_F(RelayoutProgressTest, ConvertBytesToLaysOutOnItsProgress)
{
    doc.convertBytesTo(ReadFormat::Utf16);
    EXPECT_EQ(source.begun, 1);
    EXPECT_EQ(source.ended, 1);
    EXPECT_TRUE(laidOutOnTheProgress());
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf16);
    expectFreshTables();
}

TEST_F(RelayoutProgressTest, UndoAndRedoOfReadBytesAsLayOutOnAProgress)
{
    doc.readBytesAs(ReadFormat::Codepage);
    for (void (UndoStack::*step)() : {&UndoStack::undo, &UndoStack::redo}) {
        source.steps.clear();
        const int begunBefore = source.begun;
        (doc.undoStack().*step)();
        EXPECT_EQ(source.begun, begunBefore + 1);
        EXPECT_EQ(source.ended, source.begun);
        EXPECT_TRUE(laidOutOnTheProgress());
        expectFreshTables();
    }
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EditAs, EditFormatProgressTest, testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(EditAs, EditFormatWithoutPassTest, testing::ValuesIn(kCasesWithoutPass), caseName);

} // namespace
} // namespace norvia::test

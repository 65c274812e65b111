// The status-bar position text, the edit format and split commands, update hints and
// font changes.

#include <QScrollBar>

#include "framework/command_target.h"
#include "language/language_table.h"
#include "layout_tables.h"
#include "view/child_frame.h"
#include "view/edit_format.h"
#include "view/view_command_ids.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

// Acts on a view from outside and reads back what it shows: its status text, the checks on its
// format commands, its layout tables and its caret state. A test gives the document bytes with a
// read format and an edit format, then acts through the scroll bar, OnCmdMsg, OnUpdateCmdUI,
// UpdateAllViews or a new font. Several tests use the selection as a probe: the anchor is set away
// from the caret, and a new layout pulls it onto the caret, so an anchor that stays put shows that
// no layout was made. The split test builds its own frame.
class StatusTest : public ViewFixture {
protected:
    std::string status() const { return QString::fromStdU16String(view->statusText()).toStdString(); }
    // The last line gets no newline, so 5 gives four times "line" and then "last", five lines in
    // all.
    std::string lines(int n) const
    {
        std::string text;
        for (int i = 1; i < n; ++i)
            text += "line\n";
        return text + "last";
    }
};

TEST_F(StatusTest, FormatNumberGroupsThousands)
{
    // The last case has groups that begin with zeros: 1000005 must keep them as 000 and 005.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {1000005, "1,000,005"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(CNorviaView::formatNumber(n), QString::fromLatin1(text).toStdU16String()) << n;
}

TEST_F(StatusTest, SeparatorComesFromTheLanguageTable)
{
    // The language table is shared, so the old separator is copied before it is overwritten and
    // put back at the end. The check in between is an EXPECT, which lets the test go on to the
    // restoring line when it fails.
    const std::string saved = *languageTable().findValue("UNITS_SEP");
    languageTable().setValue("UNITS_SEP", ".");
    EXPECT_EQ(CNorviaView::formatNumber(12345), u"12.345");
    languageTable().setValue("UNITS_SEP", saved);
}

struct StatusCase {
    const char* name;
    std::string bytes;
    ReadFormat read;
    EditFormat edit;
    QSize client;
    // Counted in rows, not pixels; the test turns it into a scroll bar value.
    int scrollRows;
    const char* expected;
};

TEST_F(StatusTest, PositionTexts)
{
    // With 4,660 bytes, 32 rows of 16 bytes are scrolled away, so the first address is 512 or
    // 00000200; the client shows 32 rows, so the last is 1023 or 000003FF. The highest address is
    // the length less one, 4659 or 00001233. In the case of three UTF-16 words, a surrogate pair
    // and an A, the pair counts as two.
    const StatusCase cases[] = {
        {"Text: visible lines", lines(100), ReadFormat::Utf8, EditFormat::Text, {600, 200}, 0, "1 - 13 (100 lines)"},
        {"Text scrolled", lines(100), ReadFormat::Utf8, EditFormat::TextMarkup, {600, 200}, 10, "11 - 23 (100 lines)"},
        {"Text ends at the number of lines", lines(5), ReadFormat::Utf8, EditFormat::Text, {600, 200}, 0, "1 - 5 (5 lines)"},
        {"less than one row high still shows a row", lines(5), ReadFormat::Utf8, EditFormat::Text, {600, 10}, 0, "1 - 1 (5 lines)"},
        {"Binary rows of 16 bytes", std::string(4660, 'x'), ReadFormat::Codepage, EditFormat::Binary, {600, 480}, 32, "00000200 - 000003FF / 00001233 (4,660 bytes)"},
        {"Binary ends at the highest byte", std::string(40, 'x'), ReadFormat::Codepage, EditFormat::Binary, {600, 200}, 0, "00000000 - 00000027 / 00000027 (40 bytes)"},
        {"one byte", "x", ReadFormat::Codepage, EditFormat::Binary, {600, 200}, 0, "00000000 - 00000000 / 00000000 (1 bytes)"},
        {"empty document: only the total", "", ReadFormat::Codepage, EditFormat::Binary, {600, 200}, 0, " (0 bytes)"},
        {"empty document in Text: no lines", "", ReadFormat::Utf8, EditFormat::Text, {600, 200}, 0, " (0 lines)"},
        {"empty document in Text with Markup: no lines", "", ReadFormat::Utf16, EditFormat::TextMarkup, {600, 200}, 0, " (0 lines)"},
        {"empty document in UTF-16: no words", "", ReadFormat::Utf16, EditFormat::Utf16, {600, 200}, 0, " (0 words)"},
        {"UTF-16 counts words", hexBytes("3DD8 00DE 4100"), ReadFormat::Utf16, EditFormat::Utf16, {600, 200}, 0, "00000000 - 00000002 / 00000002 (3 words)"},
        {"UTF-8 counts bytes of the UTF-8 form", "\xE2\x82\xAC"
                                                 "a",
         ReadFormat::Utf8,
         EditFormat::Utf8,
         {600, 200},
         0,
         "00000000 - 00000003 / 00000003 (4 bytes)"},
        {"UTF-32 counts words", hexBytes("41000000 42000000"), ReadFormat::Utf32, EditFormat::Utf32, {900, 200}, 0, "00000000 - 00000001 / 00000001 (2 words)"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bytes, c.read, c.edit, c.client);
        view->verticalScrollBar()->setValue(c.scrollRows * lh());
        // A scroll bar clamps a value beyond its range. This stops the test if the content is too
        // short for the scroll, before a text at the wrong position is compared.
        ASSERT_EQ(view->verticalScrollBar()->value(), c.scrollRows * lh());
        EXPECT_EQ(status(), c.expected);
    }
}

TEST_F(StatusTest, PaneTextThroughTheUpdateHandler)
{
    open("x", ReadFormat::Codepage, EditFormat::Binary);
    CCmdUI ui(ID_INDICATOR_POSITION);
    ASSERT_TRUE(view->OnUpdateCmdUI(ui));
    EXPECT_EQ(ui.text, view->statusText());
}

class CommandTest : public ViewFixture {
protected:
    // Asks the view about each format command in turn and returns the checked ids in ascending
    // order. The loop needs the ids from automatic to UTF-32 to be consecutive, and a fresh CCmdUI
    // per id keeps one answer from carrying over to the next.
    std::vector<int> checkedFormats() const
    {
        std::vector<int> checked;
        for (int id = ID_FORMAT_EDIT_AUTOMATIC; id <= ID_FORMAT_EDIT_UTF32; ++id) {
            CCmdUI ui(id);
            view->OnUpdateCmdUI(ui);
            EXPECT_TRUE(ui.enabled);
            if (ui.checked)
                checked.push_back(id);
        }
        return checked;
    }
};

TEST_F(CommandTest, AutomaticOnAUtf16DocumentChecksBoth)
{
    open(hexBytes("4100 4200 4300"), ReadFormat::Utf16, EditFormat::Text);
    EXPECT_EQ(checkedFormats(), std::vector<int>{ID_FORMAT_EDIT_TEXT});
    setCaret(2, 0);
    // Automatic takes its format from the read format, and both the choice and the format it led
    // to are checked. The layout changes from Text to UTF-16, so the anchor moves from 0 to the
    // caret at 2.
    ASSERT_TRUE(view->OnCmdMsg(ID_FORMAT_EDIT_AUTOMATIC));
    EXPECT_EQ(view->editFormat(), EditFormat::Utf16);
    EXPECT_EQ(checkedFormats(), (std::vector<int>{ID_FORMAT_EDIT_AUTOMATIC, ID_FORMAT_EDIT_UTF16}));
    EXPECT_EQ(doc.anchorChar(), 2); // the selection collapsed
}

TEST_F(CommandTest, ChoosingTheEffectiveFormatChangesOnlyTheChecks)
{
    open("abc", ReadFormat::Utf8, EditFormat::Automatic);
    // Automatic already leads to UTF-8 here, so choosing UTF-8 by name leaves the effective format
    // as it is.
    ASSERT_EQ(view->editFormat(), EditFormat::Utf8);
    setCaret(2, 0);
    view->OnCmdMsg(ID_FORMAT_EDIT_UTF8);
    EXPECT_EQ(doc.anchorChar(), 0); // no new layout
    EXPECT_EQ(checkedFormats(), std::vector<int>{ID_FORMAT_EDIT_UTF8});
}

TEST_F(CommandTest, SplitAddsAndRemovesTheLowerPane)
{
    env.defaultEditFormat = EditFormat::Automatic;
    // The document is filled by hand and not through open(), so that the views counted below are
    // the frame's panes alone.
    std::string bytes = "abc";
    doc.swapBytes(bytes);
    doc.setReadFormat(ReadFormat::Utf8, 0);
    doc.rebuildIndex();
    CChildFrame frame(doc, env);
    frame.resize(600, 401);
    frame.show();
    CNorviaView* top = frame.pane(0);
    // The top pane gets a format other than the default in env, so the lower pane's format shows
    // which of the two it was copied from.
    top->OnCmdMsg(ID_FORMAT_EDIT_TEXTMARKUP);
    ASSERT_TRUE(top->HandlesCommand(ID_WINDOW_SPLIT));
    EXPECT_TRUE(top->OnCmdMsg(ID_WINDOW_SPLIT));
    ASSERT_EQ(frame.paneCount(), 2);
    EXPECT_EQ(frame.pane(1)->chosenEditFormat(), EditFormat::TextMarkup);
    EXPECT_EQ(frame.pane(1)->editFormat(), EditFormat::TextMarkup);
    EXPECT_LE(std::abs(frame.pane(0)->height() - frame.pane(1)->height()), 10);
    EXPECT_EQ(doc.views().size(), 2u);
    // The command is a toggle: with two panes it removes the lower one, which must also leave the
    // document's list of views.
    EXPECT_TRUE(top->onWindowSplit());
    EXPECT_EQ(frame.paneCount(), 1);
    EXPECT_EQ(doc.views().size(), 1u);
}

TEST_F(CommandTest, SplitOutsideAFrameIsNotHandled)
{
    open("abc", ReadFormat::Utf8, EditFormat::Utf8);
    EXPECT_FALSE(view->HandlesCommand(ID_WINDOW_SPLIT));
    EXPECT_FALSE(view->onWindowSplit());
}

TEST_F(CommandTest, FontChangeReflowsTheByteFormats)
{
    open(std::string(100, 'x'), ReadFormat::Codepage, EditFormat::Binary);
    const int before = view->tables().columns;
    QFont big = env.metrics.editorFont();
    big.setPointSize(20);
    env.metrics.setEditorFont(big);
    view->updateScrollSizes();
    EXPECT_LT(view->tables().columns, before);
    // The 9 is the address column, 8 digits and a gap; the 4 is a byte's share of the row, 3 cells
    // of hex and 1 more. However wide the font, the layout keeps at least 8 columns.
    EXPECT_EQ(view->tables().columns, std::max(8, (600 - 4 - 9 * cw()) / (4 * cw())));
}

TEST_F(CommandTest, FontChangeMeasuresTextAgain)
{
    open("a\tbc", ReadFormat::Utf8, EditFormat::Text);
    QFont big = env.metrics.editorFont();
    big.setPointSize(20);
    env.metrics.setEditorFont(big);
    view->updateScrollSizes();
    // The tab runs to the stop at 8 cells, so b and c end at 9 and 10 in the new font too.
    EXPECT_EQ(test::edgesOf(view->tables()),
              (std::vector<int32_t>{cw(), 8 * cw(), 9 * cw(), 10 * cw()}));
    EXPECT_EQ(view->hitTest(cell(9, 0), false).charIndex, 3);
}

class HintTest : public ViewFixture {};

TEST_F(HintTest, ReadFormatChangeResolvesAutomaticOnly)
{
    open(hexBytes("4100 4200"), ReadFormat::Codepage, EditFormat::Automatic);
    auto text = secondView(EditFormat::Text);
    ASSERT_EQ(view->editFormat(), EditFormat::Binary);
    doc.setReadFormat(ReadFormat::Utf16, 0);
    doc.rebuildIndex();
    // The null sender leaves no view out. The view on Automatic picks its format again, from
    // Binary to UTF-16, while the one set to Text keeps its format but must still decode the bytes
    // again.
    doc.UpdateAllViews(nullptr, kHintReadFormatChanged);
    EXPECT_EQ(view->editFormat(), EditFormat::Utf16);
    EXPECT_EQ(text->editFormat(), EditFormat::Text);
    EXPECT_EQ(text->tables().utf16Text, u"AB");
}

TEST_F(HintTest, CharChangedPatchesOtherViewsAndUndoResetsDigits)
{
    open("a\xC3\xA9z", ReadFormat::Utf8, EditFormat::Utf8);
    auto other = secondView(EditFormat::Utf16);
    // Both accented letters take two bytes in UTF-8, so only character 1 changes and later offsets
    // stay. The bytes are swapped and indexed before any view is told, as the hint carries just
    // the character's index.
    std::string bytes = "a\xC3\xB6z";
    doc.swapBytes(bytes);
    doc.rebuildIndex();
    CUpdateCharChanged changed(1);
    doc.UpdateAllViews(view.get(), kHintCharChanged, &changed);
    EXPECT_EQ(other->tables().utf16Text, u"a\u00F6z");
    EXPECT_EQ(view->tables().utf8Bytes, "a\xC3\xA9z"); // the sender patches itself
    setCaret(1, 1, 3, 3);
    // With no sender, the undo also reaches the view that was skipped above.
    doc.UpdateAllViews(nullptr, kHintCharChangedUndo, &changed);
    EXPECT_EQ(view->tables().utf8Bytes, "a\xC3\xB6z");
    EXPECT_EQ(view->caretDigit(), 0);
    EXPECT_EQ(view->anchorDigit(), 0);
}

TEST_F(HintTest, BlockReplaceUndoKeepsTheCaretDigit)
{
    open("abcdef", ReadFormat::Utf8, EditFormat::Utf8);
    // The caret is at 2 on digit 1, the anchor at 4 on digit 0. The hint pulls the anchor onto the
    // caret, digit included, but leaves the caret's own digit, unlike the undo of a single
    // character.
    setCaret(2, 4, 1, 0);
    doc.UpdateAllViews(nullptr, kHintBlockReplaceUndo);
    EXPECT_EQ(doc.anchorChar(), 2);
    EXPECT_EQ(view->caretDigit(), 1);
    EXPECT_EQ(view->anchorDigit(), 1);
}

TEST_F(HintTest, RelayoutCollapsesTheSelection)
{
    for (EditFormat format : {EditFormat::Text, EditFormat::TextMarkup, EditFormat::Binary, EditFormat::Utf8,
                              EditFormat::Utf16, EditFormat::Utf32}) {
        open("abcdef", ReadFormat::Utf8, format);
        setCaret(4, 1, 1, 1);
        view->setFocusColumn(1);
        // OnUpdate is called directly because UpdateAllViews would skip the view given as sender.
        view->OnUpdate(view.get(), kHintRelayout, nullptr);
        EXPECT_EQ(doc.anchorChar(), 4) << static_cast<int>(format);
        EXPECT_EQ(view->caretDigit(), 0) << static_cast<int>(format);
        // Focus on column 1 survives in the byte formats; the text formats go back to 0.
        EXPECT_EQ(view->focusColumn(), isTextFormat(format) ? 0 : 1) << static_cast<int>(format);
    }
}

} // namespace
} // namespace norvia::test

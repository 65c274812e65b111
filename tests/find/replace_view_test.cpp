/*
 * Runs Replace and Replace All through the controller on small documents and compares the bytes,
 * the selection, the done message and the undo stack with what is expected. A test opens the
 * bytes, fills the controller's FindState and then calls the command, which takes its pattern and
 * replacement from that state. Replace All must leave one group on the undo stack, and the tests
 * play it back and forth to see that bytes, progress and views follow. The later tests use
 * replacements that read back as the very character searched for.
 */
#include <gtest/gtest.h>

#include "document/undo_records.h"
#include "find_view_fixture.h"

namespace norvia {
namespace {

using test::FindViewFixture;
using test::hexBytes;
using test::toHex;

// A document, a search and the outcome of one Replace All. The text fields serve a text search and
// the word fields a hex search, with findType choosing between them, so the other pair stays
// empty.
struct ReplaceAllCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    int findType;
    std::u16string findText;
    std::u16string replaceText;
    std::vector<uint32_t> findWords;
    std::vector<uint32_t> replaceWords;
    int caret;
    std::string result;
    // Number of matches replaced, which is also the number of records expected in the undo group;
    // with 0 there must be no group at all.
    std::size_t replacements;
};

class ReplaceAll : public FindViewFixture, public testing::WithParamInterface<ReplaceAllCase> {};

// Checks a case from several sides: the bytes, the number told in the message, a caret left
// without a selection, one notice to observers, and an undo and redo that give back exactly the
// old and the new bytes.
TEST_P(ReplaceAll, ReplacesEachMatchOnceAsOneUndoStep)
{
    const ReplaceAllCase& c = GetParam();
    openAt(c.bytes, c.readFormat, c.editFormat, c.caret);
    FindState& s = controller.state();
    s.findType = c.findType;
    s.findText = c.findText;
    s.replaceText = c.replaceText;
    s.findWords = c.findWords;
    s.replaceWords = c.replaceWords;
    QString message;
    // Takes the place of the fixture's handler, so it has to raise doneMessages itself for the
    // check further down.
    controller.showSearchDone = [&] {
        message = controller.searchDoneText();
        ++doneMessages;
    };
    // However many replacements, the document's observers hear of one change.
    struct : DocObserver {
        int heard = 0;
        void documentChanged(const DocChange&) override { ++heard; }
    } notices;
    // The observer is registered after the document is opened and removed right after the command,
    // so it hears neither the loading nor the later undo and redo. It is a local object and must
    // not stay registered beyond this scope.
    doc.addObserver(&notices);
    controller.replaceAllInActiveView();
    doc.removeObserver(&notices);
    EXPECT_EQ(notices.heard, c.replacements > 0 ? 1 : 0);
    EXPECT_EQ(toHex(doc.bytes()), toHex(c.result));
    EXPECT_EQ(doneMessages, 1);
    EXPECT_TRUE(message.endsWith(QStringLiteral("Replacements made: %1.").arg(c.replacements))) << message.toStdString();
    EXPECT_EQ(doc.anchorChar(), doc.caretChar());
    // The view's own selection start has to follow the caret, or the next search or selection
    // would begin from an old position.
    EXPECT_EQ(view->selStartChar(), doc.caretChar());
    // One step, whatever the number of replacements, that gives back the exact bytes.
    ASSERT_EQ(doc.undoStack().undoList().size(), c.replacements > 0 ? 1u : 0u);
    if (c.replacements > 0) {
        const auto& group = static_cast<const UndoOpGroup&>(*doc.undoStack().undoList().back());
        EXPECT_EQ(group.size(), c.replacements);
        // A copy, because the undo below changes the document's bytes and redo is compared with
        // them.
        const std::string replaced(doc.bytes());
        doc.undoStack().undo();
        EXPECT_EQ(toHex(doc.bytes()), toHex(c.bytes));
        EXPECT_FALSE(doc.undoStack().canUndo());
        doc.undoStack().redo();
        EXPECT_EQ(toHex(doc.bytes()), toHex(replaced));
    }
}

// Undo and redo of a group report progress through the document's source, but the answer of step()
// must not stop them: a group applied halfway would leave a text that is neither the old nor the
// new one.
TEST_F(FindViewFixture, UndoAndRedoOfReplaceAllShowTheirProgressAndCannotBeCancelled)
{
    struct Source final : ProgressSource {
        std::vector<int64_t> percents;
        std::unique_ptr<Progress> beginProgress() override
        {
            // Refers back to the source because the caller owns this object and destroys it when
            // the operation ends, while the percentages have to outlast it.
            struct Recorder final : Progress {
                Source& source;
                explicit Recorder(Source& s) : source(s) {}
                bool step(int64_t done, int64_t total) override
                {
                    source.percents.push_back(done * 100 / total);
                    return false; // not heard: the records are all applied
                }
            };
            return std::make_unique<Recorder>(*this);
        }
    } source;
    openAt("a-a-a-a", ReadFormat::Utf8, EditFormat::Text, 0);
    FindState& s = controller.state();
    s.findType = FindTextString;
    s.findText = u"a";
    s.replaceText = u"bb";
    controller.showSearchDone = [] {};
    controller.replaceAllInActiveView();
    ASSERT_EQ(doc.bytes(), "bb-bb-bb-bb");
    // Attached after Replace All, so that the recorded steps come from undo and redo alone.
    doc.setProgressSource(&source);
    for (const bool undo : {true, false}) {
        source.percents.clear();
        undo ? doc.undoStack().undo() : doc.undoStack().redo();
        // Each round must reach its full result although every step asked to stop.
        EXPECT_EQ(doc.bytes(), undo ? "a-a-a-a" : "bb-bb-bb-bb");
        // One step per record in the first half, then the view's layout (one pass over the
        // characters of Text) in the second.
        EXPECT_EQ(source.percents, (std::vector<int64_t>{0, 12, 25, 37, 50})) << undo;
    }
    // The source is a local object while the document belongs to the fixture and lives longer, so
    // it is detached before the test ends.
    doc.setProgressSource(nullptr);
}

// The cases where the text grows must not find their own output: "aaa" gives six letters from
// three replacements, not an endless run. With the caret at 2 in "aXa", the letter before it grows
// by one, so the starting point becomes 3. "Deleting" also matches the capital, as case is
// ignored. In the UTF-16 case 41 42 41 42 becomes 43 44 42 43 44 42, so the second match lies one
// unit further on than before. The UTF-32 case writes one unit as three UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAll,
    testing::Values(
        ReplaceAllCase{"GrowingFromTheStart", "aaa", ReadFormat::Utf8, EditFormat::Text, FindTextString, u"a", u"aa", {}, {}, 0, "aaaaaa", 3},
        ReplaceAllCase{"OriginMovesWithTextBeforeIt", "aXa", ReadFormat::Utf8, EditFormat::Text, FindTextString, u"a", u"aa", {}, {}, 2, "aaXaa", 2},
        ReplaceAllCase{"Deleting", "xAyaz", ReadFormat::Utf8, EditFormat::Utf8, FindTextString, u"a", u"", {}, {}, 0, "xyz", 2},
        ReplaceAllCase{"NothingToReplace", "abc", ReadFormat::Utf8, EditFormat::Text, FindTextString, u"x", u"y", {}, {}, 1, "abc", 0},
        ReplaceAllCase{"BinaryOriginMovesInBytes", "\x01X\x01", ReadFormat::Codepage, EditFormat::Binary, FindHexWords, u"", u"", {0x01}, {0x01, 0x01}, 1, "\x01\x01X\x01\x01", 2},
        ReplaceAllCase{"HexBinaryBytes", "a\x01"
                                         "b\x01",
                       ReadFormat::Codepage,
                       EditFormat::Binary,
                       FindHexWords,
                       u"",
                       u"",
                       {0x01},
                       {0x02, 0x03},
                       0,
                       "a\x02\x03"
                       "b\x02\x03",
                       2},
        // The view's UTF-16 units must follow every quiet replacement before the next search.
        ReplaceAllCase{"HexUtf16UnitsFollowTheReplacements", hexBytes("41 00 42 00 41 00 42 00"), ReadFormat::Utf16, EditFormat::Utf16, FindHexWords, u"", u"", {0x41}, {0x43, 0x44}, 0, hexBytes("43 00 44 00 42 00 43 00 44 00 42 00"), 2},
        ReplaceAllCase{"HexUtf32", "ab", ReadFormat::Utf8, EditFormat::Utf32, FindHexWords, u"", u"", {0x62}, {0x20AC}, 0, "a\xE2\x82\xAC", 1},
        ReplaceAllCase{"HexUtf8", "a\xC3\xA9", ReadFormat::Utf8, EditFormat::Utf8, FindHexWords, u"", u"", {0xC3, 0xA9}, {0x65}, 0, "ae", 1}),
    [](const auto& info) { return info.param.name; });

// Undoing and redoing a Replace All of many matches lays the views out once, as the last
// record tells them, not once per match (which took minutes for 100,000 matches).
TEST_F(FindViewFixture, UndoOfReplaceAllTellsTheViewsOnce)
{
    // A second view that records the hints it is sent, leaving out the caret hint that a laid out
    // view passes on to the others.
    struct Listener : CView {
        std::vector<int> hints;
        void OnUpdate(CView*, int hint, CObject*) override
        {
            if (hint != kHintScrollToCaret) // what the laid out view tells the others
                hints.push_back(hint);
        }
    } listener;
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "a needle\n";
    openAt(text, ReadFormat::Utf8, EditFormat::Text);
    FindState& s = controller.state();
    s.findType = FindTextString;
    s.findText = u"needle";
    s.replaceText = u"pin";
    controller.replaceAllInActiveView();
    // Kept as a copy to compare with after the redo.
    const std::string replaced(doc.bytes());
    // Added after the replacement, so the hints recorded are those of undo and redo.
    doc.AddView(&listener);
    doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), text);
    // Fifty records are undone but one hint arrives. A hint for each record would show up here as
    // a longer list.
    EXPECT_EQ(listener.hints, std::vector<int>{kHintBlockReplaceUndo});
    // One layout at the end has to be enough to bring the view's tables in line with the new text.
    EXPECT_TRUE(view->tablesInStep());
    doc.undoStack().redo();
    EXPECT_EQ(doc.bytes(), replaced);
    // Redo sends the same hint as undo, once more, so the list holds one for each direction.
    EXPECT_EQ(listener.hints, (std::vector<int>{kHintBlockReplaceUndo, kHintBlockReplaceUndo}));
    EXPECT_TRUE(view->tablesInStep());
    // The listener is a local object, so it must leave the document's list of views before it goes
    // out of scope.
    doc.RemoveView(&listener);
}

// In "xaxa" the first call selects 1 to 2 and changes nothing. The second replaces it and selects
// 3 to 4, and the third replaces that and, finding no more, ends with the message. Each
// replacement is an undo step of its own, so one undo restores the last letter alone.
TEST_F(FindViewFixture, ReplaceWithoutAMatchSelectedOnlyFindsTheNext)
{
    openAt("xaxa", ReadFormat::Utf8, EditFormat::Text);
    controller.state().findText = u"a";
    controller.state().replaceText = u"b";
    controller.replaceInActiveView();
    EXPECT_EQ(doc.bytes(), "xaxa");
    EXPECT_EQ(selection(), (std::pair<int, int>{1, 2}));
    controller.replaceInActiveView();
    EXPECT_EQ(doc.bytes(), "xbxa");
    EXPECT_EQ(selection(), (std::pair<int, int>{3, 4}));
    controller.replaceInActiveView();
    EXPECT_EQ(doc.bytes(), "xbxb");
    EXPECT_EQ(doneMessages, 1);
    doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), "xbxa");
}

// A code page that cuts byte by byte writes U+FEFF as three characters that read as U+FFFD:
// Replace All must go on after them, not find its own replacement again and again.
TEST_F(FindViewFixture, ReplaceAllGoesOnAfterAReplacementWrittenAsSeveralCharacters)
{
    // Neither 80 nor 81 can begin a UTF-8 sequence, so once the code page is changed each of them
    // reads as U+FFFD and both match.
    openAt(hexBytes("80 61 81"), ReadFormat::Codepage, EditFormat::Text, 0);
    // Code page 65001 is UTF-8, here read by way of the code page format and not as
    // ReadFormat::Utf8. The index depends on the code page and the view on the index, so the
    // rebuild comes next and the view is told last.
    doc.setReadFormat(ReadFormat::Codepage, 65001);
    doc.rebuildIndex();
    view->OnUpdate(nullptr, kHintReadFormatChanged, nullptr);
    FindState& s = controller.state();
    s.findType = FindTextString;
    s.findText = u"\uFFFD";
    s.replaceText = u"\uFEFF";
    controller.replaceAllInActiveView();
    // Each match becomes EF BB BF, whose three characters match the search again. The exact bytes
    // show that the search went on three characters later and not one.
    EXPECT_EQ(toHex(doc.bytes()), "EF BB BF 61 EF BB BF");
    EXPECT_EQ(doneMessages, 1);
    EXPECT_EQ(doc.undoStack().undoList().size(), 1u);
}

// The same from the UTF-16 and UTF-8 grids, where the replacement goes in as units decoded
// together with the characters beside it: the caret must still end after the new bytes.
class ReplaceAllInUnitGrid : public FindViewFixture, public testing::WithParamInterface<EditFormat> {};

// Runs the same replacement as a hex search in either grid, with the outcome expected to be the
// same bytes, one message and one undo step.
TEST_P(ReplaceAllInUnitGrid, GoesOnAfterAReplacementWrittenAsSeveralCharacters)
{
    openAt(hexBytes("80 61 81"), ReadFormat::Codepage, GetParam(), 0);
    doc.setReadFormat(ReadFormat::Codepage, 65001);
    doc.rebuildIndex();
    view->OnUpdate(nullptr, kHintReadFormatChanged, nullptr);
    FindState& s = controller.state();
    s.findType = FindHexWords;
    // The same character in the units of each grid: one 16-bit unit in UTF-16, three bytes in
    // UTF-8. The replacement below is written in the same way.
    s.findWords = GetParam() == EditFormat::Utf16 ? std::vector<uint32_t>{0xFFFD} : std::vector<uint32_t>{0xEF, 0xBF, 0xBD};
    s.replaceWords = GetParam() == EditFormat::Utf16 ? std::vector<uint32_t>{0xFEFF} : std::vector<uint32_t>{0xEF, 0xBB, 0xBF};
    controller.replaceAllInActiveView();
    EXPECT_EQ(toHex(doc.bytes()), "EF BB BF 61 EF BB BF");
    EXPECT_EQ(doneMessages, 1);
    EXPECT_EQ(doc.undoStack().undoList().size(), 1u);
    // The grid holds as many characters as the document after the change.
    if (GetParam() == EditFormat::Utf8) {
        // A difference here would mean that the grid was laid out for another number of characters
        // than the document now has.
        EXPECT_EQ(view->tables().mappedChars(), doc.charCount());
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, ReplaceAllInUnitGrid, testing::Values(EditFormat::Utf16, EditFormat::Utf8),
                         [](const testing::TestParamInfo<EditFormat>& info) {
                             // Names the test after its grid, since the enum value alone would
                             // give just a number.
                             return std::string(info.param == EditFormat::Utf16 ? "Utf16" : "Utf8");
                         });

} // namespace
} // namespace norvia

/*
 * Steps through documents with Find Next and compares the selection after every step, along with
 * the message that ends a pass. A pass starts at the caret, goes on to the end, wraps to the start
 * and stops when it is back at its origin; a further search begins a new pass. The remaining tests
 * look at matches inside characters, at testing the selection without moving on, at when the
 * commands are available and at a file that shrinks while it is mapped. They share the fixture's
 * controller, whose FindState must be filled before a search.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/temp_dir.h"
#include "editing/find/search_document.h"
#include "find_view_fixture.h"

namespace norvia {
namespace {

using test::FindViewFixture;
using test::hexBytes;

using Selection = std::pair<int, int>;
// Stands for the end of a pass in the lists of steps. No selection has negative positions, so it
// cannot be mistaken for a match.
const Selection kDone{-1, -1};

struct PassCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    int findType;
    std::u16string text;
    std::vector<uint32_t> words;
    int caret;
    /// The selection after each Find Next, kDone where the pass ends with the message.
    std::vector<Selection> steps;
};

class FindNextPass : public FindViewFixture, public testing::WithParamInterface<PassCase> {};

// The steps of a case run on one view without a reset, so each search starts from the selection
// left by the one before.
TEST_P(FindNextPass, VisitsTheMatchesOnceAroundTheOrigin)
{
    const PassCase& c = GetParam();
    openAt(c.bytes, c.readFormat, c.editFormat, c.caret);
    FindState& state = controller.state();
    state.findType = c.findType;
    state.findText = c.text;
    state.findWords = c.words;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared with the count before this step, so a message that comes one step early or late
        // fails at that step.
        const int messages = doneMessages;
        controller.findNextInActiveView();
        if (c.steps[i] == kDone) {
            EXPECT_EQ(doneMessages, messages + 1);
        } else {
            EXPECT_EQ(doneMessages, messages);
            EXPECT_EQ(selection(), c.steps[i]);
        }
    }
}

// Searching goes on one character after the start of the last match, so "aa" is found in "aaaa" at
// 0, 1 and 2. An origin at 4, inside the match at 3 to 5, still lets that match be found after the
// wrap. In the UTF-8 hex case E2 82 also begins the complete three-byte character, but a match
// must cover whole characters, so just the cut off one at the end counts. The step after kDone
// shows that a new pass starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNextPass,
    testing::Values(
        PassCase{"OverlappingFromStart", "aaaa", ReadFormat::Utf8, EditFormat::Text, FindTextString, u"aa", {}, 0, {{0, 2}, {1, 3}, {2, 4}, kDone, {0, 2}}},
        PassCase{"WrapsToTheOriginOnce", "ab-ab-ab", ReadFormat::Utf8, EditFormat::TextMarkup, FindTextString, u"AB", {}, 3, {{3, 5}, {6, 8}, {0, 2}, kDone, {3, 5}}},
        PassCase{"OriginInsideAMatch", "ab-ab", ReadFormat::Utf8, EditFormat::Utf8, FindTextString, u"ab", {}, 4, {{0, 2}, {3, 5}, kDone}},
        PassCase{"NoMatchAtAll", "abc", ReadFormat::Utf8, EditFormat::Text, FindTextString, u"x", {}, 1, {kDone, kDone}},
        PassCase{"HexUtf16", hexBytes("41 00 42 00 41 00 42 00"), ReadFormat::Utf16, EditFormat::Utf16, FindHexWords, u"", {0x41, 0x42}, 0, {{0, 2}, {2, 4}, kDone}},
        PassCase{"HexUtf8WholeCharactersOnly", "\xE2\x82\xAC\xE2\x82", ReadFormat::Utf8, EditFormat::Utf8, FindHexWords, u"", {0xE2, 0x82}, 0, {{1, 2}, kDone}}),
    [](const auto& info) { return info.param.name; });

TEST_F(FindViewFixture, BinaryMatchSelectsBytesByTheirDigits)
{
    // UTF-8 text shown in Binary: byte positions inside characters carry digits.
    openAt("\xC3\xA9\xC3\xA9", ReadFormat::Utf8, EditFormat::Binary);
    controller.state().findType = FindHexWords;
    // A9 C3 is the end of the first character and the beginning of the second. Each byte shows as
    // two digits, so the match starts at digit 2 of character 0 and ends at digit 2 of character
    // 1.
    controller.state().findWords = {0xA9, 0xC3};
    controller.findNextInActiveView();
    EXPECT_EQ(selection(), (Selection{0, 1}));
    EXPECT_EQ(view->anchorDigit(), 2);
    EXPECT_EQ(view->caretDigit(), 2);
    EXPECT_TRUE(searchDocument(*view, SearchMatchesSelection, controller.state(), nullptr));
}

// This mode answers whether the selection is a match, without searching further or showing a
// message. "AB" fits the selected "ab" until case matters.
TEST_F(FindViewFixture, TestingTheSelectionOrdersCaretAndAnchorOnly)
{
    openAt("xaby", ReadFormat::Utf8, EditFormat::Text);
    setCaret(1, 3);
    controller.state().findText = u"AB";
    EXPECT_TRUE(searchDocument(*view, SearchMatchesSelection, controller.state(), nullptr));
    EXPECT_EQ(selection(), (Selection{1, 3}));
    controller.state().matchCase = true;
    EXPECT_FALSE(searchDocument(*view, SearchMatchesSelection, controller.state(), nullptr));
    EXPECT_EQ(doneMessages, 0);
}

// A fresh state has no text to look for, so Find Next opens the dialog instead of running a pass
// that would end with the message.
TEST_F(FindViewFixture, FindNextWithoutPatternOpensTheDialog)
{
    openAt("abc", ReadFormat::Utf8, EditFormat::Text);
    EXPECT_EQ(controller.findDialog(), nullptr);
    controller.onEditFindNext();
    ASSERT_NE(controller.findDialog(), nullptr);
    EXPECT_EQ(doneMessages, 0);
}

TEST_F(FindViewFixture, CommandsNeedAViewWithCharacters)
{
    openAt("", ReadFormat::Utf8, EditFormat::Text);
    CCmdUI find(ID_EDIT_FINDNEXT);
    // The controller still claims the command when it disables it: the return value tells that it
    // was handled, not that it can be used.
    ASSERT_TRUE(controller.OnUpdateCmdUI(find));
    EXPECT_FALSE(find.enabled);
    openAt("a", ReadFormat::Utf8, EditFormat::Text);
    CCmdUI again(ID_EDIT_REPLACE);
    controller.OnUpdateCmdUI(again);
    EXPECT_TRUE(again.enabled);
}

} // namespace
} // namespace norvia

namespace norvia {
namespace {

// A pass over bytes that the document's mapped file lost cannot say that it searched the
// document: it says what it went over instead.
TEST_F(FindViewFixture, APassOverLostBytesSaysSoInsteadOfThatItFinished)
{
    test::TempDir temp;
    // Five blocks of 4096 bytes, so that cutting the file to 100 bytes takes whole pages away from
    // the mapping. The letter searched for does not occur, which makes a pass go over everything.
    const std::string path = temp.file("file", std::string(5 * 4096, 'a'));
    // Lowers the size from which files are mapped to one byte, so that this small file qualifies.
    doc.setMapFilesFrom(1);
    ASSERT_EQ(doc.loadFile(path, {ReadFormat::Codepage, 1252}), FileError::None);
    if (!doc.readsMappedFile())
        GTEST_SKIP() << "the file system cloned the file";
    view = secondView(EditFormat::Text);
    int lostMessages = 0;
    controller.showSearchOverLostBytes = [&] { ++lostMessages; };
    controller.state().findType = FindTextString;
    controller.state().findText = u"x";
    // With the file still whole, the pass ends with the ordinary message.
    controller.findNextInActiveView();
    EXPECT_EQ(doneMessages, 1);
    // Touching a mapped page that lies wholly beyond the new end of the file raises SIGBUS, so the
    // search has to cope with bytes that vanish under it.
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    controller.findNextInActiveView();
    EXPECT_EQ(doneMessages, 1);
    EXPECT_EQ(lostMessages, 1);
}

} // namespace
} // namespace norvia

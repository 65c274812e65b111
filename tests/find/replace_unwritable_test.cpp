// Replace and Replace All with a replacement the read format cannot write ask once, before
// anything changes, and each answer does what it says.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../editing/fixed_answer.h"
#include "find_view_fixture.h"

namespace norvia {
namespace {

using test::FindViewFixture;
using test::FixedAnswer;
using test::toHex;

// One answer to the question for one of the two commands, with what the document must be
// afterwards. The expected bytes are written as toHex prints them, and undoSteps counts the
// entries on the undo stack.
struct ReplaceAnswerCase {
    const char* name;
    bool all;
    UnwritableAnswer answer;
    const char* after;
    ReadFormat readFormatAfter;
    std::size_t undoSteps;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of a dump
// of the struct's bytes.
void PrintTo(const ReplaceAnswerCase& c, std::ostream* os) { *os << c.name; }

class ReplaceUnwritable : public FindViewFixture, public testing::WithParamInterface<ReplaceAnswerCase> {};

// "1" replaced by "Ж" in "é1x1" read as 1252; the first match is selected for Replace.
TEST_P(ReplaceUnwritable, AsksOnceBeforeAnythingChanges)
{
    const ReplaceAnswerCase& c = GetParam();
    FixedAnswer question(c.answer);
    env.unwritableTextQuestion = &question;
    // The literal is in two pieces because a hex escape takes every hex digit that follows, so the
    // "1" would otherwise be read as part of it.
    const std::string before = "\xE9"
                               "1x1";
    openAt(before, ReadFormat::Codepage, EditFormat::Text, 1);
    FindState& s = controller.state();
    s.findText = u"1";
    s.replaceText = u"\u0416";
    if (c.all) {
        controller.replaceAllInActiveView();
    } else {
        // Selects the "1" at 1 to 2, since Replace without a selected match would just look for
        // one.
        setCaret(2, 1);
        controller.replaceInActiveView();
    }
    EXPECT_EQ(toHex(doc.bytes()), c.after);
    EXPECT_EQ(doc.effectiveReadFormat(), c.readFormatAfter);
    EXPECT_EQ(doc.undoStack().undoList().size(), c.undoSteps);
    ASSERT_EQ(question.asked.size(), 1u);
    // The count is of characters in the replacement text that cannot be written, so it is 1 for
    // Replace All too, although that has two matches.
    EXPECT_EQ(question.asked[0].count, 1);
    EXPECT_EQ(question.asked[0].first, 0x416u);
    if (c.answer == UnwritableAnswer::Cancel) {
        // The selection is as the command found it.
        EXPECT_EQ(selection(), c.all ? (std::pair<int, int>{1, 1}) : (std::pair<int, int>{1, 2}));
        EXPECT_EQ(doneMessages, 0);
    }
    // Converting adds an undo step of its own, so the stack is emptied in a loop. The read format
    // must come back along with the bytes.
    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    EXPECT_EQ(doc.bytes(), before);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
}

constexpr auto kConvert = UnwritableAnswer::ConvertToUtf8;
constexpr auto kWrite = UnwritableAnswer::WriteAnyway;
constexpr auto kCancel = UnwritableAnswer::Cancel;
// Converting turns E9 into C3 A9 and writes the new letter as D0 96, in two undo steps. Writing
// anyway keeps the code page and puts 3F, a question mark, in place of the letter, in one step.
// Cancelling leaves bytes and stack untouched. Replace changes the selected match and leaves the
// later 31.
const ReplaceAnswerCase kReplaceCases[] = {
    {"ReplaceConvertFirst", false, kConvert, "C3 A9 D0 96 78 31", ReadFormat::Utf8, 2},
    {"ReplaceWriteAnyway", false, kWrite, "E9 3F 78 31", ReadFormat::Codepage, 1},
    {"ReplaceCancel", false, kCancel, "E9 31 78 31", ReadFormat::Codepage, 0},
    {"ReplaceAllConvertFirst", true, kConvert, "C3 A9 D0 96 78 D0 96", ReadFormat::Utf8, 2},
    {"ReplaceAllWriteAnyway", true, kWrite, "E9 3F 78 3F", ReadFormat::Codepage, 1},
    {"ReplaceAllCancel", true, kCancel, "E9 31 78 31", ReadFormat::Codepage, 0},
};
// The case name becomes the end of the test's name, so it must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ReplaceUnwritable, testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Replace All tells how many it made after converting, and a replacement the document can
// write asks nothing.
TEST_F(FindViewFixture, ReplaceAllAfterConvertingCountsEveryReplacement)
{
    FixedAnswer question(UnwritableAnswer::ConvertToUtf8);
    env.unwritableTextQuestion = &question;
    openAt("1x1", ReadFormat::Codepage, EditFormat::Text, 0);
    FindState& s = controller.state();
    s.findText = u"1";
    s.replaceText = u"\u0416";
    QString message;
    // The text is taken at the moment the command reports, which is after the conversion and both
    // replacements.
    controller.showSearchDone = [&] { message = controller.searchDoneText(); };
    controller.replaceAllInActiveView();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Replacements made: 2."))) << message.toStdString();

    // The document is UTF-8 by now and "y" can be written, so the number of questions stays at the
    // one from before.
    s.findText = u"x";
    s.replaceText = u"y";
    controller.replaceAllInActiveView();
    EXPECT_EQ(toHex(doc.bytes()), "D0 96 79 D0 96");
    EXPECT_EQ(question.asked.size(), 1u);
}

} // namespace
} // namespace norvia

// Edit > Paste Hex Text and Edit > Fill Selection through the view's command map: the units
// each edit format takes, one undo step each, and the refusals that change nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

#include "document/memory_budget.h"
#include "editing/fill_dlg.h"
#include "editing_fixture.h"
#include "framework/command_ids.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

/// "AB" as UTF-16 (little-endian).
const char* const kAb = "41 00 42 00";

// Drives both commands through the view. Each modal box or dialog runs its own event loop inside
// OnCmdMsg, so a helper must queue its answer on a timer before it sends the command. The box's
// text comes back through a shared string, which stays valid for a timer that fires late.
class PasteHexAndFill : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Runs even when a test stops at a failed assertion, so a memory limit cannot leak into
        // the next test.
        overrideAvailableMemory(std::nullopt);
        EditingFixture::TearDown();
    }
    /// Closes the message box that shows within `delayMs` and keeps its text in `shown`.
    static void catchMessage(const std::shared_ptr<QString>& shown, int delayMs)
    {
        QTimer::singleShot(delayMs, [shown] {
            // With no modal widget the cast gives null and `shown` stays empty, which the tests
            // read as "no message".
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *shown = box->text();
                box->accept();
            }
        });
    }
    /// Paste Hex Text of `clipboard`; the message it showed, empty when none.
    QString pasteHex(const QString& clipboard)
    {
        QGuiApplication::clipboard()->setText(clipboard);
        CCmdUI ui(ID_EDIT_PASTEHEX);
        EXPECT_TRUE(view->OnUpdateCmdUI(ui));
        EXPECT_TRUE(ui.enabled);
        auto shown = std::make_shared<QString>();
        // Must come before OnCmdMsg: a message box would block that call, and nothing queued after
        // it could close the box.
        catchMessage(shown, 0);
        EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_PASTEHEX));
        // When no box opened, the timer is still pending here. Waiting lets it run out now instead
        // of closing a box of a later command.
        QTest::qWait(20);
        return *shown;
    }
    // The defaults let a test name the pattern alone: `{"AA BB"}` is a hex pattern with a count of
    // 1.
    struct FillAnswer {
        QString pattern;
        bool hex = true;
        int count = 1;
    };
    /// Fill Selection with the dialog answered so; the message it showed, empty when none.
    QString fill(const FillAnswer& answer)
    {
        auto shown = std::make_shared<QString>();
        QTimer::singleShot(0, [this, answer, shown] {
            auto* dialog = dynamic_cast<CFillDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            // isHidden tells whether the dialog itself hid the count box, whatever the visibility
            // of its parents.
            countAsked = !dialog->countBox()->isHidden();
            dialog->patternEdit()->setText(answer.pattern);
            (answer.hex ? dialog->hexChoice() : dialog->textChoice())->setChecked(true);
            dialog->countBox()->setValue(answer.count);
            // Queued before accept, because a refusal may open its box once the dialog is
            // accepted. The 50 ms give the command time to get there.
            catchMessage(shown, 50);
            dialog->accept();
        });
        EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_FILL));
        // Longer than the 50 ms of the message timer, so that timer has fired before the result is
        // read.
        QTest::qWait(80);
        return *shown;
    }
    // Whether the last dialog offered the count; written anew by each fill() whose dialog opened.
    bool countAsked = false;
};

TEST_F(PasteHexAndFill, PasteHexTextPastesTheUnitsOfEachEditFormatAndUndoes)
{
    // A null `expected` marks a refusal. Units are read as values and stored in the document's
    // UTF-16: Utf8 "E2 82 AC" is U+20AC, stored as AC 20, and Utf32 0001F600 becomes the
    // surrogates D83D DE00, stored as 3D D8 00 DE.
    const struct {
        EditFormat format;
        int caret;
        int anchor;
        const char* clipboard;
        const char* expected;
    } cases[] = {
        {EditFormat::Binary, 1, 1, "0x61, 0x00", "41 00 61 00 42 00"},
        {EditFormat::Binary, 1, 1, "6\t1\n00", nullptr}, // a byte's digits stand together
        {EditFormat::Utf8, 1, 1, "E2 82 AC", "41 00 AC 20 42 00"},
        {EditFormat::Utf16, 1, 1, "20AC D83D\r\nDE00", "41 00 AC 20 3D D8 00 DE 42 00"},
        {EditFormat::Utf32, 1, 1, "0001F600", "41 00 3D D8 00 DE 42 00"},
        // The text formats take the document's bytes at the caret character.
        {EditFormat::Text, 1, 1, "63 00", "41 00 63 00 42 00"},
        {EditFormat::Text, 0, 1, "5A 00 5A 00", "5A 00 5A 00 42 00"},
    };
    for (const auto& c : cases) {
        // Opening afresh for each case gives the undo count a start of 0.
        open(hexBytes(kAb), ReadFormat::Utf16, c.format);
        setCaret(c.caret, c.anchor);
        const QString message = pasteHex(c.clipboard);
        SCOPED_TRACE(c.clipboard);
        if (!c.expected) {
            EXPECT_FALSE(message.isEmpty());
            EXPECT_EQ(bytes(), kAb);
            EXPECT_EQ(undoSteps(), 0);
            continue;
        }
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(bytes(), c.expected);
        // Holds for the case with a selection too: removing the old bytes and inserting the new
        // ones is a single step.
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(doc.caretChar(), doc.anchorChar());
        undoAll();
        EXPECT_EQ(bytes(), kAb);
    }
}

TEST_F(PasteHexAndFill, PasteHexTextPlacesTheCaretAfterTheNewBytes)
{
    open("abcd", ReadFormat::Codepage, EditFormat::Binary);
    // Anchor 1 and caret 3 select "bc". Three bytes replace it from offset 1, so the caret lands
    // on 1 + 3 = 4.
    setCaret(3, 1);
    EXPECT_TRUE(pasteHex("58 59 5A").isEmpty());
    EXPECT_EQ(doc.bytes(), "aXYZd");
    EXPECT_EQ(doc.caretChar(), 4);
    open("abcd", ReadFormat::Codepage, EditFormat::Text);
    setCaret(1, 1);
    EXPECT_TRUE(pasteHex("58 59").isEmpty());
    EXPECT_EQ(doc.bytes(), "aXYbcd");
    EXPECT_EQ(doc.caretChar(), 3);
    EXPECT_EQ(view->caretDigit(), 0);
    // A byte that ends inside a character leaves the caret on that character, not on a digit.
    open(hexBytes(kAb), ReadFormat::Utf16, EditFormat::Text);
    setCaret(1, 1);
    // The new byte goes in at offset 2 and ends at offset 3, which is the middle of the character
    // now made of 43 42. That is character 1, so the caret stays at 1.
    EXPECT_TRUE(pasteHex("43").isEmpty());
    EXPECT_EQ(bytes(), "41 00 43 42 00");
    EXPECT_EQ(doc.caretChar(), 1);
    EXPECT_EQ(view->caretDigit(), 0);
}

TEST_F(PasteHexAndFill, TextThatIsNotHexIsRefusedNamingItsFirstBadCharacter)
{
    // Positions count from 1 and include separators. An incomplete unit is reported at its first
    // digit: in "41 424" the 42 is whole and the 4 left over is character 6, while in Utf16 "0041
    // 42" the unit 42 lacks two digits and starts at 6.
    const struct {
        EditFormat format;
        const char* clipboard;
        const char* message;
    } cases[] = {
        {EditFormat::Binary, "41 4G",
         "This is not hex text: \"G\" (U+0047) at character 5 is neither a hex digit of a whole unit nor a space, "
         "comma or line break. Nothing was changed."},
        {EditFormat::Binary, "41 424", "This is not hex text: \"4\" (U+0034) at character 6"},
        {EditFormat::Utf16, "0041 42", "This is not hex text: \"4\" (U+0034) at character 6"},
        {EditFormat::Text, "41;42", "This is not hex text: \";\" (U+003B) at character 3"},
        {EditFormat::Binary, " \r\n", "The text holds no hex digits; nothing was changed."},
    };
    for (const auto& c : cases) {
        open(hexBytes(kAb), ReadFormat::Utf16, c.format);
        setCaret(2, 1);
        const QString message = pasteHex(c.clipboard);
        // A prefix match, since most cases give just the start of the message.
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_EQ(bytes(), kAb);
        EXPECT_EQ(undoSteps(), 0);
        // A refusal must leave the selection as well as the bytes, so caret and anchor are checked
        // apart.
        EXPECT_EQ(doc.caretChar(), 2);
        EXPECT_EQ(doc.anchorChar(), 1);
    }
}

TEST_F(PasteHexAndFill, FillRepeatsThePatternOverTheSelectionCutAtItsEnd)
{
    open(hexBytes("00 01 02 03 04 05 06"), ReadFormat::Codepage, EditFormat::Binary);
    // The caret stands before the anchor here. Bytes 1 to 5 are selected, so the two-byte pattern
    // fits twice and its third copy is cut after AA.
    setCaret(1, 6);
    EXPECT_TRUE(fill({"AA BB"}).isEmpty());
    EXPECT_FALSE(countAsked);
    EXPECT_EQ(bytes(), "00 AA BB AA BB AA 06");
    EXPECT_EQ(undoSteps(), 1);
    undoAll();
    EXPECT_EQ(bytes(), "00 01 02 03 04 05 06");

    // In a text format the selected characters' bytes, with the text in the read format.
    open(hexBytes("41 00 42 00 43 00"), ReadFormat::Utf16, EditFormat::Text);
    setCaret(0, 2);
    // In UTF-16 "xyz" takes six bytes but the two selected characters hold four, so the z is
    // dropped.
    EXPECT_TRUE(fill({"xyz", false}).isEmpty());
    EXPECT_EQ(bytes(), "78 00 79 00 43 00");
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(PasteHexAndFill, FillWithNothingSelectedInsertsThePatternCountTimesAtTheCaret)
{
    open(hexBytes("41 00 42 00"), ReadFormat::Utf16, EditFormat::Text);
    setCaret(1, 1);
    EXPECT_TRUE(fill({"ab", false, 3}).isEmpty());
    EXPECT_TRUE(countAsked);
    EXPECT_EQ(bytes(), "41 00 61 00 62 00 61 00 62 00 61 00 62 00 42 00");
    EXPECT_EQ(undoSteps(), 1);
    // Three copies of "ab" are six characters, put in at character 1: 1 + 6 = 7.
    EXPECT_EQ(doc.caretChar(), 7);
    undoAll();
    EXPECT_EQ(bytes(), "41 00 42 00");

    open("ab", ReadFormat::Codepage, EditFormat::Binary);
    setCaret(1, 1);
    EXPECT_TRUE(fill({"0x00,0xFF", true, 2}).isEmpty());
    EXPECT_EQ(bytes(), "61 00 FF 00 FF 62");
}

TEST_F(PasteHexAndFill, FillRefusesAnEmptyOrMalformedPatternAndWhatWouldNotFit)
{
    // `select` picks between filling "b" and inserting at the caret; a `memory` of 0 leaves the
    // available memory as it is. The last case asks for 2 × 1,000,000 bytes with 4096 available.
    const struct {
        FillAnswer answer;
        bool select;
        std::size_t memory;
        const char* message;
    } cases[] = {
        {{"", true, 4}, false, 0, "The pattern is empty; nothing was changed."},
        {{"", false, 4}, true, 0, "The pattern is empty; nothing was changed."},
        {{"AB C", true, 4}, false, 0, "This is not hex text: \"C\" (U+0043) at character 4"},
        {{"\xD0\x96", false, 1}, false, 0, "The pattern holds characters that the read format cannot write (the first is U+0416)"},
        {{"AB CD", true, 1000000}, false, 4096, "The filled bytes would not fit in the memory available; nothing was changed."},
    };
    for (const auto& c : cases) {
        open("abc", ReadFormat::Codepage, EditFormat::Binary);
        setCaret(c.select ? 2 : 1, 1);
        if (c.memory)
            overrideAvailableMemory(c.memory);
        const QString message = fill(c.answer);
        // Lifted before the checks, so that the next case opens its document without the limit.
        overrideAvailableMemory(std::nullopt);
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_EQ(doc.bytes(), "abc");
        EXPECT_EQ(undoSteps(), 0);
    }
}

} // namespace
} // namespace norvia::test

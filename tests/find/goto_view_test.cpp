/*
 * Checks where Go To puts the caret, which number it offers on opening and how its number field
 * filters input. goToNumber moves the caret of the open view, and gotoRequestFor goes the other
 * way, turning the caret into a unit and a number. The dialog tests run through
 * controller.onEditGoTo, with runGotoDialog set beforehand to a lambda that plays the user. Text
 * formats count lines from 1; the other formats count bytes, words or code points from 0.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "editing/find/edit_line_num.h"
#include "editing/find/goto_dlg.h"
#include "editing/find/goto_position.h"
#include "find_view_fixture.h"
#include "language/language_table.h"

#include <QLabel>

namespace norvia {
namespace {

using test::FindViewFixture;
using test::hexBytes;
using test::loseFocus;
using test::typeText;

struct GotoCase {
    const char* name;
    std::string bytes;
    ReadFormat readFormat;
    EditFormat editFormat;
    int number;
    int caretChar;
    // Hex digits into the character, two per byte: byte 1 of é (C3 A9) is digit 2 of character 0.
    int caretDigit;
};

class GoToNumber : public FindViewFixture, public testing::WithParamInterface<GotoCase> {};

TEST_P(GoToNumber, ClampsAndPlacesTheCaret)
{
    const GotoCase& c = GetParam();
    openAt(c.bytes, c.readFormat, c.editFormat, 1);
    setCaret(1, 0); // a selection, collapsed by Go To
    goToNumber(*view, c.number);
    EXPECT_EQ(doc.caretChar(), c.caretChar);
    EXPECT_EQ(view->caretDigit(), c.caretDigit);
    EXPECT_EQ(doc.anchorChar(), c.caretChar);
    EXPECT_EQ(view->anchorDigit(), c.caretDigit);
    EXPECT_EQ(view->selStartChar(), c.caretChar); // the search origin moves too
}

const std::string kLines = "ab\ncd\nef";
// The emoji takes bytes 1 to 4 in UTF-8 and words 1 and 2 in UTF-16. Byte 3 is its third byte,
// hence digit 4, and word 2 is its second word, also digit 4.
const std::string kPair = "x\xF0\x9F\x98\x80y"; // x, U+1F600, y

INSTANTIATE_TEST_SUITE_P(
    Cases, GoToNumber,
    testing::Values(GotoCase{"TextLineZeroIsFirst", kLines, ReadFormat::Utf8, EditFormat::Text, 0, 0, 0},
                    GotoCase{"TextNegativeIsFirst", kLines, ReadFormat::Utf8, EditFormat::Text, -5, 0, 0},
                    GotoCase{"TextSecondLine", kLines, ReadFormat::Utf8, EditFormat::Text, 2, 3, 0},
                    GotoCase{"TextBeyondIsLastLine", kLines, ReadFormat::Utf8, EditFormat::TextMarkup, 99, 6, 0},
                    GotoCase{"BinaryToTheEnd", "\xC3\xA9z", ReadFormat::Utf8, EditFormat::Binary, 0x7FFFFFFF, 2, 0},
                    GotoCase{"BinaryInsideACharacter", "\xC3\xA9z", ReadFormat::Utf8, EditFormat::Binary, 1, 0, 2},
                    GotoCase{"Utf8InsideACharacter", kPair, ReadFormat::Utf8, EditFormat::Utf8, 3, 1, 4},
                    GotoCase{"Utf8BeyondIsEnd", kPair, ReadFormat::Utf8, EditFormat::Utf8, 100, 3, 0},
                    GotoCase{"Utf16LowSurrogateIsSecondWord", kPair, ReadFormat::Utf8, EditFormat::Utf16, 2, 1, 4},
                    GotoCase{"Utf16AfterThePair", kPair, ReadFormat::Utf8, EditFormat::Utf16, 3, 2, 0},
                    GotoCase{"Utf32Entry", kPair, ReadFormat::Utf8, EditFormat::Utf32, 2, 2, 0},
                    GotoCase{"Utf32BeyondIsEnd", kPair, ReadFormat::Utf8, EditFormat::Utf32, 50, 3, 0}),
    [](const auto& info) { return info.param.name; });

struct OpeningCase {
    const char* name;
    EditFormat editFormat;
    int caretChar;
    int caretDigit;
    int unit;
    int number;
};

class GotoOpening : public FindViewFixture, public testing::WithParamInterface<OpeningCase> {};

TEST_P(GotoOpening, ShowsTheCaretsNumber)
{
    const OpeningCase& c = GetParam();
    // The literal is split because c is a hex digit and would otherwise join the \x80 escape. The
    // emoji is character 3 and c is character 4.
    open("ab\n\xF0\x9F\x98\x80"
         "c",
         ReadFormat::Utf8, c.editFormat);
    setCaret(c.caretChar, c.caretChar, c.caretDigit, c.caretDigit);
    const GotoRequest r = gotoRequestFor(*view);
    EXPECT_EQ(r.gotoUnit, c.unit);
    EXPECT_EQ(r.gotoNumber, c.number);
}

// The number is the unit where the character starts plus the whole units before the digit: binary
// 3 + 5/2 = 5, UTF-8 3 + 3/2 = 4, UTF-16 3 + 4/4 = 4. In UTF-32, digit 3 is still inside entry 4.
INSTANTIATE_TEST_SUITE_P(Cases, GotoOpening,
                         testing::Values(OpeningCase{"TextLinePlusOne", EditFormat::Text, 4, 0, GotoLine, 2},
                                         OpeningCase{"BinaryByte", EditFormat::Binary, 3, 5, GotoByte, 5},
                                         OpeningCase{"Utf8Byte", EditFormat::Utf8, 3, 3, GotoByte, 4},
                                         OpeningCase{"Utf16Word", EditFormat::Utf16, 3, 4, GotoWord, 4},
                                         OpeningCase{"Utf32Entry", EditFormat::Utf32, 4, 3, GotoWord, 4}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FindViewFixture, GotoOnTheOpeningNumberGoesToTheStartOfItsLine)
{
    openAt("ab\ncd", ReadFormat::Utf8, EditFormat::Text, 4);
    int shown = -1;
    controller.runGotoDialog = [&](CGotoDlg& dialog) {
        shown = dialog.numberEdit()->number();
        dialog.accept();
        return true;
    };
    controller.onEditGoTo();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(doc.caretChar(), 3);
}

TEST_F(FindViewFixture, GotoDialogFiltersByBaseAndNamesTheUnit)
{
    openAt("abcdef", ReadFormat::Codepage, EditFormat::Binary, 0);
    controller.runGotoDialog = [&](CGotoDlg& dialog) {
        EXPECT_EQ(dialog.label()->text().toStdU16String(), languageText("DLGGOTO_LINENUM_BYTES"));
        CEditLineNum* edit = dialog.numberEdit();
        // Without this the typed digits would join the number the dialog opened with.
        edit->clear();
        typeText(edit, QStringLiteral("G4x"));
        EXPECT_EQ(edit->text(), QStringLiteral("4"));
        dialog.accept();
        return true;
    };
    controller.onEditGoTo();
    EXPECT_EQ(doc.caretChar(), 4);

    // A field on its own starts out decimal, so the A is dropped as it is typed.
    CEditLineNum decimal;
    typeText(&decimal, QStringLiteral("1A2"));
    EXPECT_EQ(decimal.text(), QStringLiteral("12"));
    // Text set from code involves no key press, so it is checked after the focus is lost: text
    // without a digit becomes 0, and in hex the 0x prefix and the ! go and the digits become
    // capitals.
    decimal.setText(QStringLiteral("junk"));
    loseFocus(&decimal);
    EXPECT_EQ(decimal.text(), QStringLiteral("0"));
    decimal.hexInput = true;
    decimal.setText(QStringLiteral("0x1f!"));
    loseFocus(&decimal);
    EXPECT_EQ(decimal.text(), QStringLiteral("1F"));
}

TEST_F(FindViewFixture, CancelledGotoLeavesTheCaret)
{
    openAt("ab\ncd", ReadFormat::Utf8, EditFormat::Text, 4);
    // Returning false reports a cancel, so the number the dialog opened with is not gone to.
    controller.runGotoDialog = [](CGotoDlg&) { return false; };
    controller.onEditGoTo();
    EXPECT_EQ(doc.caretChar(), 4);
}

TEST_F(FindViewFixture, TheGutterNumbersTheCaretRowWithTheLineGoneTo)
{
    env.lineNumbers = true;
    std::string text;
    for (int line = 1; line <= 200; ++line)
        text += "line " + std::to_string(line) + (line % 3 ? "\n" : "\r\n");
    for (const EditFormat format : {EditFormat::Text, EditFormat::TextMarkup}) {
        openAt(text, ReadFormat::Utf8, format);
        for (const int number : {1, 2, 57, 150, 200, 201}) {
            goToNumber(*view, number);
            const auto caretY = static_cast<int>(view->caretPoint().y - view->scrollPosition().y);
            // No line has the number 0, so the check fails if no shown row lies at the caret's
            // height.
            int64_t shown = 0;
            for (const CNorviaView::NumberedRow& row : view->shownLineNumbers())
                if (row.y == caretY)
                    shown = row.number;
            EXPECT_EQ(shown, number) << "Go To " << number;
            EXPECT_EQ(gotoRequestFor(*view).gotoNumber, number); // and the dialog offers it back
        }
    }
}

} // namespace
} // namespace norvia

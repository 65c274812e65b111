// Keys typed into a view, table by table: the resulting bytes, the undo steps they make and
// that undoing them all gives back the bytes exactly.

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "../view/layout_tables.h"
#include "editing_fixture.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

constexpr ReadFormat kCp = ReadFormat::Codepage;
constexpr ReadFormat kR8 = ReadFormat::Utf8;
constexpr ReadFormat kR16 = ReadFormat::Utf16;
constexpr ReadFormat kR32 = ReadFormat::Utf32;
constexpr EditFormat kText = EditFormat::Text;
constexpr EditFormat kMarkup = EditFormat::TextMarkup;
constexpr EditFormat kBin = EditFormat::Binary;
constexpr EditFormat kE8 = EditFormat::Utf8;
constexpr EditFormat kE16 = EditFormat::Utf16;
constexpr EditFormat kE32 = EditFormat::Utf32;

struct KeyCase {
    const char* name;
    ReadFormat readFormat;
    EditFormat editFormat;
    const char* before;
    bool overwrite;
    int caret;
    int digit;
    int column;
    const char* keys;
    const char* after;
    int undoSteps;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public EditingFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, TypesAndUndoesExactly)
{
    const KeyCase& c = GetParam();
    open(hexBytes(c.before), c.readFormat, c.editFormat);
    env.overwriteMode = c.overwrite;
    view->setFocusColumn(c.column);
    setCaret(c.caret, c.caret, c.digit, c.digit);
    press(c.keys);
    EXPECT_EQ(bytes(), c.after);
    EXPECT_EQ(undoSteps(), c.undoSteps);
    undoAll();
    EXPECT_EQ(bytes(), toHex(hexBytes(c.before)));
}

/// Keeps every change notice of the document.
struct NoticeLog : DocObserver {
    void documentChanged(const DocChange& change) override { heard.push_back(change); }
    std::vector<DocChange> heard;
};

// Whatever the format, a key that changes the document is one change, told once, over the
// bytes it changed.
TEST_F(EditingFixture, EachKeyIsOneChangeToldOnce)
{
    struct Case {
        const char* name;
        ReadFormat readFormat;
        EditFormat editFormat;
        bool overwrite;
        int caret;
        const char* key;
        ChangedRange changedBytes;
    };
    const Case cases[] = {
        {"TextInsert", ReadFormat::Utf8, EditFormat::Text, false, 1, "x", {1, 0, 1}},
        {"TextOverwriteInPlace", ReadFormat::Utf8, EditFormat::Text, true, 1, "x", {1, 1, 1}},
        {"TextBackspace", ReadFormat::Utf8, EditFormat::Text, false, 2, "<BS>", {1, 1, 0}},
        {"BinaryDigit", ReadFormat::Codepage, EditFormat::Binary, true, 1, "7", {1, 1, 1}},
        {"Utf16Digit", ReadFormat::Utf16, EditFormat::Utf16, true, 1, "7", {2, 2, 2}},
        {"Utf8Digit", ReadFormat::Utf8, EditFormat::Utf8, true, 1, "4", {1, 1, 1}},
        {"Utf32InsertedWord", ReadFormat::Utf32, EditFormat::Utf32, false, 0, "0", {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.readFormat == ReadFormat::Utf16   ? std::string("a\0b\0c\0", 6)
             : c.readFormat == ReadFormat::Utf32 ? std::string("a\0\0\0", 4)
                                                 : std::string("abc"),
             c.readFormat, c.editFormat);
        env.overwriteMode = c.overwrite;
        setCaret(c.caret, c.caret);
        NoticeLog log;
        doc.addObserver(&log);
        press(c.key);
        doc.removeObserver(&log);
        ASSERT_EQ(log.heard.size(), 1u);
        EXPECT_EQ(log.heard[0].kind, ChangeKind::Edit);
        EXPECT_EQ(log.heard[0].bytes, c.changedBytes);
        EXPECT_EQ(undoSteps(), 1);
        doc.undoStack().clear();
    }
}

const KeyCase kHexCases[] = {
    // name, read, edit, before, overwrite, caret, digit, column, keys, after, undo steps
    {"Utf16InsertFirstDigitMakesUnitRestOverwrite", kR16, kE16, "", false, 0, 0, 0, "0041", "41 00", 2},
    {"Utf16OverwriteFourDigitsMergeIntoOneStep", kR16, kE16, "41 00 42 00", true, 1, 0, 0, "0043", "41 00 43 00", 1},
    {"Utf8ViewOfUtf16LeadByteAlone", kR16, kE8, "", false, 0, 0, 0, "E2", "00 20", 2},
    {"Utf8ViewOfUtf16ContinuationJoins", kR16, kE8, "", false, 0, 0, 0, "E282", "80 20", 4},
    {"Utf8ViewOfUtf16SecondContinuation", kR16, kE8, "", false, 0, 0, 0, "E282A1", "A1 20", 6},
    {"Utf8OverUtf8DigitMakesLeadByte", kR8, kE8, "41 42", true, 0, 0, 0, "D", "D1 42", 1},
    {"Utf32InsertWordDigitByDigit", kR32, kE32, "", false, 0, 0, 0, "0001F600", "00 F6 01 00", 2},
    {"BinaryOverwriteByte", kCp, kBin, "00 00", true, 0, 0, 0, "AB", "AB 00", 2},
    {"BinaryOverwritePastTheEndInserts", kCp, kBin, "12", true, 0, 1, 0, "34", "13 40", 2},
    {"BinaryInsertNewByte", kCp, kBin, "55", false, 0, 0, 0, "41", "41 55", 2},
    {"Utf16DigitMakesHighSurrogateJoiningNextUnit", kR16, kE16, "41 00 00 DC", true, 0, 0, 0, "D8", "41 D8 00 DC", 2},
    // U+2041 and U+2011 have no byte in the code page: the view keeps the unit as typed for
    // the digits that make it U+2014, which has.
    {"Utf16ViewOfCodePageKeepsTheUnitAsTyped", kCp, kE16, "41", true, 0, 0, 0, "2014", "97", 1},
};
INSTANTIATE_TEST_SUITE_P(HexDigits, KeyTable, testing::ValuesIn(kHexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As the editor opens a file (overwrite on, the caret at the start): Insert, then a unit
// selected with Shift+Right and two digits typed over it. The first digit makes a new unit
// that may join the character before or after it; the second digit goes into that same unit.
const KeyCase kDigitsOverSelectionCases[] = {
    {"Utf8ByteJoinsLeadByteBefore", kR8, kE8, "EF BB BF E2 41 42", true, 0, 0, 0, "<INS><RIGHT><RIGHT><S-RIGHT>85",
     "EF BB BF E2 85 42", 2},
    {"Utf8ByteJoinsLeadByteBeforeAsSecondContinuation", kR8, kE8, "EF BB BF E2 41 42", true, 0, 0, 0,
     "<INS><RIGHT><RIGHT><S-RIGHT>82", "EF BB BF E2 82 42", 2},
    {"Utf8LeadByteTakesContinuationAfter", kR8, kE8, "EF BB BF 41 80 42", true, 0, 0, 0, "<INS><RIGHT><S-RIGHT>C3",
     "EF BB BF C3 80 42", 2},
    {"Utf8LastByteJoinsLeadByteBefore", kR8, kE8, "EF BB BF E2 41", true, 0, 0, 0, "<INS><RIGHT><RIGHT><S-RIGHT>85",
     "EF BB BF E2 85", 2},
    {"Utf8FirstByteTakesContinuationAfter", kR8, kE8, "41 80 42", true, 0, 0, 0, "<INS><S-RIGHT>C3", "C3 80 42", 2},
    {"Utf8ByteStandsAlone", kR8, kE8, "EF BB BF 41 42", true, 0, 0, 0, "<INS><RIGHT><S-RIGHT>7A", "EF BB BF 7A 42", 2},
    // E2 typed alone before the A is U+2000 in the document and E2 in the grid.
    {"Utf8GridOfUtf16ByteJoinsLeadByteBefore", kR16, kE8, "FF FE 41 00", true, 0, 0, 0, "<INS><RIGHT>E2<S-RIGHT>85",
     "FF FE 40 21", 4},
    {"Utf16UnitStandsAlone", kR16, kE16, "FF FE 00 D8 41 00 42 00", true, 0, 0, 0, "<INS><RIGHT><RIGHT><S-RIGHT>85",
     "FF FE 00 D8 00 85 42 00", 2},
    {"Utf16UnitBecomesHighSurrogateOfLowAfter", kR16, kE16, "FF FE 41 00 00 DC", true, 0, 0, 0,
     "<INS><RIGHT><S-RIGHT>DB", "FF FE 00 DB 00 DC", 2},
    {"Utf32Word", kR32, kE32, "FF FE 00 00 41 00 00 00 42 00 00 00", true, 0, 0, 0, "<INS><RIGHT><S-RIGHT>12",
     "FF FE 00 00 00 00 00 12 42 00 00 00", 2},
    {"BinaryByte", kR8, kBin, "EF BB BF 41 80 42", true, 0, 0, 0, "<INS><RIGHT><RIGHT><RIGHT><S-RIGHT>C3",
     "EF BB BF C3 80 42", 2},
};
INSTANTIATE_TEST_SUITE_P(DigitsOverSelection, KeyTable, testing::ValuesIn(kDigitsOverSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

const KeyCase kDeleteCases[] = {
    {"Utf8BackspaceTakesLastByteOfPrevious", kR8, kE8, "41 E2 82 AC 42", true, 2, 0, 0, "<BS>", "41 E2 82 42", 1},
    {"Utf8DeleteTakesOneByteOfMany", kR8, kE8, "E2 82 AC", true, 0, 2, 0, "<DEL>", "E2 AC", 1},
    {"Utf32BackspaceInsideWordDeletesThatWord", kR32, kE32, "41 00 00 00 42 00 00 00", true, 1, 3, 0, "<BS>",
     "41 00 00 00", 1},
    {"BinaryBackspaceAtDigit0TakesPreviousLastByte", kR16, kBin, "41 00 42 00", true, 1, 0, 0, "<BS>", "41 42 00", 1},
    {"BinaryBackspaceAtDigit2TakesFirstByte", kR16, kBin, "41 00 42 00", true, 1, 2, 0, "<BS>", "41 00 00", 1},
    {"BinaryDeleteInCharacterColumnTakesOneByte", kR16, kBin, "41 00 42 00", true, 0, 0, 1, "<DEL>", "00 42 00", 1},
    {"TextDeleteTakesWholeCharacter", kR8, kText, "41 C3 A9 42", true, 1, 0, 0, "<DEL>", "41 42", 1},
    {"Utf16DeleteOneUnitOfPair", kR16, kE16, "3D D8 00 DE", true, 0, 0, 0, "<DEL>", "00 DE", 1},
    {"Utf8CharacterColumnBackspaceTakesWholeCharacter", kR8, kE8, "41 C3 A9", true, 2, 0, 1, "<BS>", "41", 1},
    {"BackspaceAtStartDoesNothing", kR8, kText, "41", true, 0, 0, 0, "<BS>", "41", 0},
    {"DeleteAtEndDoesNothing", kR8, kE8, "41", true, 1, 0, 0, "<DEL>", "41", 0},
};
INSTANTIATE_TEST_SUITE_P(BackspaceDelete, KeyTable, testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

const KeyCase kTypingCases[] = {
    {"TextInsertsCharacters", kR8, kText, "41", false, 1, 0, 0, "hi", "41 68 69", 2},
    {"TextOverwritesCharacter", kR8, kText, "41 42", true, 0, 0, 0, "x", "78 42", 1},
    {"TextOverwriteReplacesCrLfPairAsOne", kCp, kText, "0D 0A 41", true, 0, 0, 0, "x", "78 41", 1},
    {"TextEnterInsertsCrLf", kR8, kText, "41", false, 1, 0, 0, "<CR>", "41 0D 0A", 2},
    {"TextTabInsertsTab", kR8, kText, "", false, 0, 0, 0, "<TAB>", "09", 1},
    {"Utf8TabSwitchesColumnThenTypes", kR8, kE8, "41", false, 0, 0, 0, "<TAB>z", "7A 41", 1},
    {"Utf8HexColumnIgnoresLetters", kR8, kE8, "41", false, 0, 0, 0, "xyz", "41", 0},
    {"BinaryCharacterColumnEnterInsertsTwoBytes", kCp, kBin, "41", false, 1, 0, 1, "<CR>", "41 0D 0A", 2},
    {"BinaryCharacterColumnOverwritesByte", kCp, kBin, "41 42", true, 0, 0, 1, "Q", "51 42", 1},
    {"MarkupUtf16TypesIntoUtf16Document", kR16, kMarkup, "41 00", false, 1, 0, 0, "b", "41 00 62 00", 1},
    {"Utf32CharacterColumnOverwrites", kR32, kE32, "41 00 00 00", true, 0, 0, 1, "z", "7A 00 00 00", 1},
};
INSTANTIATE_TEST_SUITE_P(Typing, KeyTable, testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

class KeyboardEditing : public EditingFixture {};

struct InStepCase {
    const char* name;
    ReadFormat readFormat;
    EditFormat editFormat;
    const char* before;
    const char* keys;
    const char* after;
    /// Whether the view's tables are the document's after the keys.
    bool inStep;
};

void PrintTo(const InStepCase& c, std::ostream* os) { *os << c.name; }

class HexDigitsInStep : public EditingFixture, public testing::WithParamInterface<InStepCase> {};

// Hex digits overwritten where the document takes the character as the view shows it leave
// the view's tables the document's, so that the next change is patched onto them; where the
// document takes it otherwise, the view shows the digits as typed and is laid out anew at the
// next change. Either way the next change leaves the tables as a fresh layout makes them.
TEST_P(HexDigitsInStep, TablesStayTheDocumentsWhereItTookTheDigits)
{
    const InStepCase& c = GetParam();
    open(hexBytes(c.before), c.readFormat, c.editFormat);
    env.overwriteMode = true;
    setCaret(0, 0, 0, 0);
    press(c.keys);
    EXPECT_EQ(bytes(), c.after);
    EXPECT_EQ(view->tablesInStep(), c.inStep);
    press("<DEL>");
    ViewLayout fresh;
    ASSERT_TRUE(fresh.build(doc, c.editFormat, &env.metrics));
    EXPECT_EQ(Tables::of(view->tables()), Tables::of(fresh));
}

const InStepCase kInStepCases[] = {
    // name, read, edit, before, keys, after, in step
    {"Utf16GridOfUtf8LongerCharacter", kR8, kE16, "41 42 43", "00E9", "C3 A9 42 43", true},
    {"Utf32GridOfUtf8LongerCharacter", kR8, kE32, "41 42 43", "000000E9", "C3 A9 42 43", true},
    {"Utf16GridOfCodePageSameLength", kCp, kE16, "41 42 43", "0044", "44 42 43", true},
    {"Utf8GridOfCodePage", kCp, kE8, "41 42 43", "44", "44 42 43", true},
    {"Utf16GridOfUtf16", kR16, kE16, "41 00 42 00", "5", "41 50 42 00", true},
    {"Utf16GridOfCodePageTakenOtherwise", kCp, kE16, "41 42 43", "4E00", "3F 42 43", false},
};
INSTANTIATE_TEST_SUITE_P(Overwrite, HexDigitsInStep, testing::ValuesIn(kInStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hex digits typed, inserted and deleted at random in every grid over every read format:
// whenever the view takes its tables for the document's, they are what a fresh layout makes
// (a later change is patched onto them, and the units it edits must be the document's).
TEST_F(KeyboardEditing, GridTablesTakenForTheDocumentsAreWhatALayoutMakes)
{
    std::mt19937 rng(2026);
    const char* const kKeys[] = {"0", "4", "7", "9", "A", "C", "D", "E", "F", "<DEL>", "<BS>", "<RIGHT>", "<LEFT>"};
    for (const ReadFormat read : {kCp, kR8, kR16, kR32}) {
        for (const EditFormat grid : {kE8, kE16, kE32}) {
            open(hexBytes("41 C3 A9 E4 B8 80 F0 9F 98 80 42 0A 43 00 DC 3D D8 44"), read, grid);
            for (int step = 0; step < 80; ++step) {
                env.overwriteMode = rng() % 3 != 0;
                const char* key = kKeys[rng() % std::size(kKeys)];
                press(key);
                if (!view->tablesInStep())
                    continue;
                ViewLayout fresh;
                ASSERT_TRUE(fresh.build(doc, grid, &env.metrics));
                ASSERT_EQ(Tables::of(view->tables()), Tables::of(fresh))
                    << "read " << static_cast<int>(read) << " grid " << static_cast<int>(grid) << " step " << step << " key " << key;
            }
        }
    }
}

// A digit typed over a last odd byte makes it a whole word, here one that joins the word
// before it into a pair: the grid shows the unit as typed with the characters it had until it
// is laid out again.
TEST_F(KeyboardEditing, DigitOverALastOddByteKeepsTheGridsCharacters)
{
    open(hexBytes("D8 3D DC"), ReadFormat::Utf16BE, kE16);
    env.overwriteMode = true;
    setCaret(1, 1, 3, 3);
    press("7");
    EXPECT_EQ(bytes(), "D8 3D DC 07");
    const ViewLayout& t = view->tables();
    EXPECT_TRUE(t.utf16Text == u"\xD83D\xDC07");
    EXPECT_EQ(test::firstUnits(t), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(test::charsOfUnits(t), (std::vector<int64_t>{0, 1}));
    view->layout();
    EXPECT_EQ(test::firstUnits(view->tables()), (std::vector<int64_t>{0}));
}

TEST_F(KeyboardEditing, DigitOverByteSelectionLeavesCaretOnSecondDigit)
{
    open(hexBytes("11 22 33"), kCp, kBin);
    setCaret(2, 0);
    press("7");
    EXPECT_EQ(bytes(), "70 33");
    EXPECT_EQ(doc.caretChar(), 0);
    EXPECT_EQ(view->caretDigit(), 1);
    EXPECT_TRUE(view->selectionEmpty());
    press("8");
    EXPECT_EQ(bytes(), "78 33");
    EXPECT_EQ(doc.caretChar(), 1);
}

TEST_F(KeyboardEditing, KeypadDigitsAreNotHexDigits)
{
    open(hexBytes("00"), kCp, kBin);
    env.overwriteMode = true;
    QTest::keyClick(view.get(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(bytes(), "00");
    QTest::keyClick(view.get(), Qt::Key_5, Qt::ShiftModifier);
    EXPECT_EQ(bytes(), "50");
}

TEST_F(KeyboardEditing, DigitRowKeysAreDigitsWhateverTheLayoutMakesOfThem)
{
    open(hexBytes("00 00"), kCp, kBin);
    env.overwriteMode = true;
    // Shift+4 on a US layout: the key reports "$", its key code (13) is the digit row's "4".
    QKeyEvent dollar(QEvent::KeyPress, Qt::Key_Dollar, Qt::ShiftModifier, 13, 0x24, 0, QStringLiteral("$"));
    QCoreApplication::sendEvent(view.get(), &dollar);
    EXPECT_EQ(bytes(), "40 00");
    // "0" of an AZERTY row without Shift reports a symbol; key code 19 is the row's "0".
    QKeyEvent agrave(QEvent::KeyPress, Qt::Key_Agrave, Qt::NoModifier, 19, 0xE0, 0, QStringLiteral("\u00E0"));
    QCoreApplication::sendEvent(view.get(), &agrave);
    EXPECT_EQ(bytes(), "40 00");
    EXPECT_EQ(doc.caretChar(), 1);
    // A symbol key beside the digit row ("-", key code 20; Shift gives "_") stays a symbol.
    QKeyEvent underscore(QEvent::KeyPress, Qt::Key_Underscore, Qt::ShiftModifier, 20, 0x5F, 0, QStringLiteral("_"));
    QCoreApplication::sendEvent(view.get(), &underscore);
    EXPECT_EQ(bytes(), "40 00");
    // Shift+3 ("#", key code 12) is the digit 3.
    QKeyEvent hash(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier, 12, 0x23, 0, QStringLiteral("#"));
    QCoreApplication::sendEvent(view.get(), &hash);
    EXPECT_EQ(bytes(), "40 30");
}

TEST_F(KeyboardEditing, LetterOverTextSelectionReplacesItWithOrWithoutShift)
{
    open("abcd", kR8, kText);
    setCaret(3, 1);
    press("X", Qt::ShiftModifier);
    EXPECT_EQ(doc.bytes(), "aXd");
    setCaret(0, 2);
    press("y");
    EXPECT_EQ(doc.bytes(), "yd");
    EXPECT_EQ(doc.caretChar(), 1);
}

TEST_F(KeyboardEditing, SameLengthOverwriteRecordsOverwriteOtherLengthRecordsBlock)
{
    open("ee", kR8, kMarkup);
    env.overwriteMode = true;
    QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString::fromUtf8("\xC3\xA9"), Qt::NoModifier);
    EXPECT_EQ(doc.bytes(), "\xC3\xA9"
                           "e");
    EXPECT_EQ(lastRecordType(), UndoOpBlockReplace::kTypeCode);
    QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString("f"), Qt::NoModifier);
    EXPECT_EQ(doc.bytes(), "\xC3\xA9"
                           "f");
    EXPECT_EQ(lastRecordType(), UndoOpOverwrite::kTypeCode);
}

TEST_F(KeyboardEditing, Utf8OverUtf8DocumentBytesBecomeTheViewsBytes)
{
    open(hexBytes("41 42 43"), kR8, kE8);
    env.overwriteMode = true;
    setCaret(1, 1);
    press("D");
    EXPECT_EQ(doc.bytes(), view->tables().utf8Bytes);
    EXPECT_EQ(bytes(), "41 D2 43");
}

TEST_F(KeyboardEditing, InputMethodTextIsTypedCharacterByCharacter)
{
    struct Case {
        ReadFormat readFormat;
        const char* before;
        const char* after;
    };
    // A supplementary character arrives as two units in one text and goes in whole, so
    // that a UTF-8 document gets its four-byte sequence, not two broken halves.
    const Case cases[] = {
        {ReadFormat::Utf16, "41 00", "41 00 E9 00 3D D8 00 DE"},
        {ReadFormat::Utf8, "41", "41 C3 A9 F0 9F 98 80"},
    };
    for (const Case& c : cases) {
        open(hexBytes(c.before), c.readFormat, kText);
        setCaret(1, 1);
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf16(u"\u00E9\U0001F600"));
        QApplication::sendEvent(view.get(), &event);
        EXPECT_EQ(bytes(), c.after);
        EXPECT_EQ(doc.charCount(), 3);
        EXPECT_EQ(doc.caretChar(), 3);
        EXPECT_EQ(undoSteps(), 2);
        undoAll();
        EXPECT_EQ(bytes(), c.before);
        doc.undoStack().clear();
    }
}

TEST_F(KeyboardEditing, EditsReachEveryViewOfTheDocument)
{
    open(hexBytes("41 42"), kR8, kText);
    auto other = secondView(kE16);
    setCaret(2, 2);
    press("c");
    EXPECT_EQ(other->tables().utf16Text, u"ABc");
    setCaret(0, 0);
    env.overwriteMode = true;
    press("z");
    EXPECT_EQ(other->tables().utf16Text, u"zBc");
}

} // namespace
} // namespace norvia::test

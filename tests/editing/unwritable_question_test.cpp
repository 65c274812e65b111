// Typing or pasting characters the read format cannot write asks once per command, and each
// answer does what it says: convert to UTF-8 first (two undo steps), write the stand-in as
// before, or change nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include <ostream>
#include <string>

#include "editing_fixture.h"
#include "fixed_answer.h"
#include "framework/command_ids.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

/// Types `text` as one key press that produces it.
void typeText(QWidget* w, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

struct AnswerCase {
    const char* name;
    UnwritableAnswer answer;
    const char* after;
    ReadFormat readFormatAfter;
    int undoSteps;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

/// A view whose question gives the case's answer.
class Answered : public EditingFixture, public testing::WithParamInterface<AnswerCase> {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        env.unwritableTextQuestion = &question;
    }
    /// The bytes, reading and undo steps of the case, after one question about `count`
    /// characters starting with `first`; then undoing every step gives back `before`.
    void expectAnswered(int64_t count, uint32_t first, const std::string& before)
    {
        const AnswerCase& c = GetParam();
        EXPECT_EQ(bytes(), c.after);
        EXPECT_EQ(doc.effectiveReadFormat(), c.readFormatAfter);
        EXPECT_EQ(undoSteps(), c.undoSteps);
        ASSERT_EQ(question.asked.size(), 1u);
        EXPECT_EQ(question.asked[0].count, count);
        EXPECT_EQ(question.asked[0].first, first);
        undoAll();
        EXPECT_EQ(bytes(), toHex(before));
        EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    }
    FixedAnswer question{GetParam().answer};
};

class UnwritableTyping : public Answered {};
class UnwritablePaste : public Answered {};

// Ж typed after é in a 1252 document.
TEST_P(UnwritableTyping, TypedCharacter)
{
    const std::string before = "\xE9"
                               "b";
    open(before, ReadFormat::Codepage, EditFormat::Text);
    setCaret(1, 1);
    typeText(view.get(), QString::fromUtf8("Ж"));
    EXPECT_EQ(doc.caretChar(), GetParam().answer == UnwritableAnswer::Cancel ? 1 : 2);
    expectAnswered(1, 0x416, before);
}

const AnswerCase kTypingAnswers[] = {
    {"ConvertFirst", UnwritableAnswer::ConvertToUtf8, "C3 A9 D0 96 62", ReadFormat::Utf8, 2},
    {"WriteAnyway", UnwritableAnswer::WriteAnyway, "E9 3F 62", ReadFormat::Codepage, 1},
    {"Cancel", UnwritableAnswer::Cancel, "E9 62", ReadFormat::Codepage, 0},
};
INSTANTIATE_TEST_SUITE_P(Answers, UnwritableTyping, testing::ValuesIn(kTypingAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// Overwrite mode in Text replaces the character at the caret: converting first keeps it
// selected, so the typed character still takes its place.
class UnwritableOverwrite : public EditingFixture {};

TEST_F(UnwritableOverwrite, ConvertingKeepsTheCharacterToOverwrite)
{
    FixedAnswer question(UnwritableAnswer::ConvertToUtf8);
    env.unwritableTextQuestion = &question;
    open("abc", ReadFormat::Codepage, EditFormat::Text);
    env.overwriteMode = true;
    setCaret(1, 1);
    typeText(view.get(), QString::fromUtf8("Ж"));
    EXPECT_EQ(doc.bytes(), "a\xD0\x96"
                           "c");
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(question.asked.size(), 1u);
}

// Several characters of one key press (an input method's text) ask once for all of them.
TEST_F(UnwritableOverwrite, OneKeyPressOfSeveralCharactersAsksOnce)
{
    FixedAnswer question(UnwritableAnswer::WriteAnyway);
    env.unwritableTextQuestion = &question;
    open("", ReadFormat::Codepage, EditFormat::Text);
    typeText(view.get(), QString::fromUtf8("a日本語"));
    EXPECT_EQ(bytes(), "61 3F 3F 3F");
    ASSERT_EQ(question.asked.size(), 1u);
    EXPECT_EQ(question.asked[0].count, 3);
    EXPECT_EQ(question.asked[0].first, 0x65E5u);
}

// What the read format writes asks nothing, and without a question the stand-in is written
// as it always was.
TEST_F(UnwritableOverwrite, WritableTextAndNoQuestionAskNothing)
{
    FixedAnswer question(UnwritableAnswer::Cancel);
    env.unwritableTextQuestion = &question;
    open("", ReadFormat::Codepage, EditFormat::Text);
    typeText(view.get(), QString::fromUtf8("é"));
    typeText(view.get(), QString::fromUtf8("€"));
    EXPECT_EQ(bytes(), "E9 80");
    EXPECT_TRUE(question.asked.empty());
    env.unwritableTextQuestion = nullptr;
    typeText(view.get(), QString::fromUtf8("Ж"));
    EXPECT_EQ(bytes(), "E9 80 3F");
}

// The text pasted into a 1251 document, over a selected "x": four characters 1251 lacks.
TEST_P(UnwritablePaste, PastedTextAsksOnceForAllItsCharacters)
{
    const std::string before = "\xC0x";
    open(before, ReadFormat::Codepage, EditFormat::Text);
    doc.setReadFormat(ReadFormat::Codepage, 1251);
    doc.rebuildIndex();
    view->OnUpdate(nullptr, kHintReadFormatChanged, nullptr);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Привет, мир — 日本語 😀"));
    setCaret(2, 1);
    EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_PASTE));
    expectAnswered(4, 0x65E5, before);
    EXPECT_EQ(doc.codePage(), 1251u);
}

const AnswerCase kPasteAnswers[] = {
    {"ConvertFirst", UnwritableAnswer::ConvertToUtf8,
     "D0 90 D0 9F D1 80 D0 B8 D0 B2 D0 B5 D1 82 2C 20 D0 BC D0 B8 D1 80 20 E2 80 94 20 E6 97 A5 E6 9C AC E8 AA 9E 20 F0 9F 98 80",
     ReadFormat::Utf8, 2},
    {"WriteAnyway", UnwritableAnswer::WriteAnyway, "C0 CF F0 E8 E2 E5 F2 2C 20 EC E8 F0 20 97 20 3F 3F 3F 20 3F",
     ReadFormat::Codepage, 1},
    {"Cancel", UnwritableAnswer::Cancel, "C0 78", ReadFormat::Codepage, 0},
};
INSTANTIATE_TEST_SUITE_P(Answers, UnwritablePaste, testing::ValuesIn(kPasteAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// The grids ask about what they paste as characters; a UTF-8 document takes the UTF-8 grid's
// bytes as they are and asks nothing.
TEST_F(UnwritableOverwrite, GridsAskAboutThePastedCharacters)
{
    FixedAnswer question(UnwritableAnswer::WriteAnyway);
    env.unwritableTextQuestion = &question;
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Жx"));
    open("", ReadFormat::Codepage, EditFormat::Utf8);
    EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_PASTE));
    EXPECT_EQ(bytes(), "3F 78");
    EXPECT_EQ(question.asked.size(), 1u);

    open("", ReadFormat::Utf8, EditFormat::Utf8);
    EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_PASTE));
    EXPECT_EQ(bytes(), "D0 96 78");
    EXPECT_EQ(question.asked.size(), 1u);

    auto* data = new QMimeData;
    data->setData(kBinaryDataFormat, QByteArray("\x16\x04\x00\x00", 4));
    QGuiApplication::clipboard()->setMimeData(data);
    open("", ReadFormat::Codepage, EditFormat::Utf32);
    EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_PASTE));
    EXPECT_EQ(bytes(), "3F");
    EXPECT_EQ(question.asked.size(), 2u);
}

// A conversion that cannot be made (its result would not fit in the memory for it) says so
// and leaves the document and the edit undone.
TEST_F(UnwritableOverwrite, AConversionThatFailsChangesNothing)
{
    FixedAnswer question(UnwritableAnswer::ConvertToUtf8);
    env.unwritableTextQuestion = &question;
    open("ab", ReadFormat::Codepage, EditFormat::Text);
    doc.setConversionMemory(1);
    setCaret(1, 1);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text();
        box->accept();
    });
    typeText(view.get(), QString::fromUtf8("Ж"));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The converted text would not fit"))) << shown.toStdString();
    EXPECT_EQ(bytes(), "61 62");
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(undoSteps(), 0);
}

// The editor's own question: its words, its three buttons, and the one clicked is the answer.
TEST_F(UnwritableOverwrite, TheMessageBoxNamesTheCountTheReadingAndTheFirst)
{
    env.unwritableTextQuestion = &unwritableTextMessageBox();
    open("ab", ReadFormat::Codepage, EditFormat::Text);
    setCaret(2, 0);
    QString shown;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("&Write ? instead"))
                button->click();
    });
    typeText(view.get(), QString::fromUtf8("Ж"));
    EXPECT_EQ(shown.toStdString(), "1 characters cannot be written in 1252  (ANSI - Latin I); the first is U+0416");
    buttons.sort();
    EXPECT_EQ(buttons.join(u'|').toStdString(), "&Cancel|&Write ? instead|Con&vert the document to UTF-8 first");
    EXPECT_EQ(bytes(), "3F");
}

} // namespace
} // namespace norvia::test

/*
 * Drives the Find, Replace and Go To dialogs through FindController and checks that widgets and
 * find state stay in step. A test usually sets controller.state(), opens a dialog with onEditFind
 * or onEditReplace, acts on the widgets as a user would, and then reads back the state, the
 * widgets or the selection in the view. The state belongs to the controller and outlives the
 * dialog, so patterns set before opening appear in it and survive closing. State that decides what
 * the dialog shows has to be set before it opens.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "../common/accessible_names.h"
#include "editing/find/edit_hex.h"
#include "editing/find/find_dlg.h"
#include "editing/find/goto_dlg.h"
#include "find_view_fixture.h"
#include "framework/command_ids.h"
#include "language/language_table.h"

namespace norvia {
namespace {

using test::FindViewFixture;
using test::loseFocus;
using test::typeText;

// What is typed into the hex field, the words the state must hold, and the text shown once the
// field loses the focus.
struct HexTypingCase {
    const char* name;
    QString typed;
    std::vector<uint32_t> words;
    QString shown;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of FindViewFixture.
class HexTyping : public FindViewFixture, public testing::WithParamInterface<HexTypingCase> {};

// Words reach the state while typing, but the text is rewritten only on leaving, so the digits do
// not shift under the caret of someone still typing.
TEST_P(HexTyping, KeepsWordsAndNormalisesOnLeaving)
{
    controller.state().findType = FindHexWords;
    controller.onEditFind();
    CEditHex* edit = controller.findDialog()->findEdit();
    typeText(edit, GetParam().typed);
    EXPECT_EQ(controller.state().findWords, GetParam().words); // kept while typing
    loseFocus(edit);
    EXPECT_EQ(edit->text(), GetParam().shown);
    // Padding changes the text alone: 4 becomes 04 and is still the word 0x4.
    EXPECT_EQ(controller.state().findWords, GetParam().words);
}

// All words are shown at the width of the widest, in whole bytes: 100 needs three digits, so it
// takes four and 1 becomes 0001. In the last case g, the comma, x and z are dropped as they are
// typed, so 4 and 1 join into the one word 41.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexTyping,
    testing::Values(HexTypingCase{"PadsShortWords", QStringLiteral("41 42 4"), {0x41, 0x42, 0x4}, QStringLiteral("41 42 04")},
                    HexTypingCase{"WidestWordSetsDigits", QStringLiteral("1 100"), {0x1, 0x100}, QStringLiteral("0001 0100")},
                    HexTypingCase{"DropsOtherCharacters", QStringLiteral("4g1,x z"), {0x41}, QStringLiteral("41")}),
    [](const auto& info) { return info.param.name; });

TEST_F(FindViewFixture, ScreenReadersFindEveryControlOfFindReplaceAndGoToByName)
{
    openAt("abc", ReadFormat::Utf8, EditFormat::Text);
    controller.onEditReplace();
    ASSERT_NE(controller.findDialog(), nullptr);
    EXPECT_EQ(test::unnamedControls(controller.findDialog()), std::vector<std::string>{});
    controller.state().findType = FindCharClass;
    controller.onEditFind();
    EXPECT_EQ(test::unnamedControls(controller.findDialog()), std::vector<std::string>{});
    // Starts with a placeholder so that the final comparison fails if the Go To dialog is never
    // run.
    std::vector<std::string> gotoUnnamed{"not shown"};
    // Takes the place of running the dialog, so the test can inspect it without anyone there to
    // close it.
    controller.runGotoDialog = [&](CGotoDlg& dialog) {
        gotoUnnamed = test::unnamedControls(&dialog);
        return false;
    };
    controller.onEditGoTo();
    EXPECT_EQ(gotoUnnamed, std::vector<std::string>{});
}

TEST_F(FindViewFixture, PastedJunkIsReadAsWords)
{
    controller.state().findType = FindHexWords;
    controller.onEditFind();
    CEditHex* edit = controller.findDialog()->findEdit();
    edit->insert(QStringLiteral("0x41, zz")); // a paste: the filter applies to typing only
    emit edit->textEdited(edit->text());
    // Unlike typed letters, pasted ones are not dropped: 0x41 loses its prefix and comma, and zz,
    // which has no hex digit, still counts as a word with the value 0.
    EXPECT_EQ(controller.state().findWords, (std::vector<uint32_t>{0x41, 0x0}));
    loseFocus(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("41 00"));
}

// Text and words are separate fields of the state, shown in turn by one edit field. Switching must
// load the field from the state without storing the other kind's text in it.
TEST_F(FindViewFixture, SwitchingTypeShowsEachKindsOwnPattern)
{
    controller.state().findText = u"hello";
    controller.state().findWords = {0x1234};
    controller.onEditReplace();
    CFindDlg* dialog = controller.findDialog();
    EXPECT_EQ(dialog->findEdit()->text(), QStringLiteral("hello"));
    EXPECT_TRUE(dialog->matchCaseBox()->isEnabled());
    dialog->hexRadio()->click();
    EXPECT_EQ(controller.state().findType, FindHexWords);
    EXPECT_EQ(dialog->findEdit()->text(), QStringLiteral("1234"));
    // Letter case means nothing for hex words, so the box is disabled for that kind.
    EXPECT_FALSE(dialog->matchCaseBox()->isEnabled());
    dialog->textRadio()->click();
    EXPECT_EQ(dialog->findEdit()->text(), QStringLiteral("hello"));
    // Showing hello in the field again must not be parsed as hex and overwrite the words.
    EXPECT_EQ(controller.state().findWords, (std::vector<uint32_t>{0x1234}));
}

/// The class kind: a class from the list, found by the dialog's Find Next one member after
/// the other around the origin, then the message, then the first again.
TEST_F(FindViewFixture, ClassKindFindsEachMemberInOrderAndWraps)
{
    // a U+200B b U+FEFF c U+00AD: three format characters; the caret on b.
    openAt("a\xE2\x80\x8B"
           "b\xEF\xBB\xBF"
           "c\xC2\xAD",
           ReadFormat::Utf8, EditFormat::Text, 2);
    // A text pattern the class kind must leave alone; it is looked for again after switching back.
    controller.state().findText = u"kept";
    controller.onEditReplace();
    CFindDlg* dialog = controller.findDialog();
    // The position in the list is the numeric value of the CharClass, so the list needs exactly
    // one entry per class, in the order of the enum.
    ASSERT_EQ(dialog->classList()->count(), kCharClassCount);
    EXPECT_EQ(dialog->classList()->itemText(static_cast<int>(CharClass::Bidi)).toStdU16String(),
              languageText("DLGFIND_CLASS_BIDI"));
    // isHidden reports an explicit hide, so it also works while the dialog itself is not on
    // screen, where isVisible would be false for every child.
    EXPECT_TRUE(dialog->classList()->isHidden());
    dialog->classRadio()->click();
    EXPECT_EQ(controller.state().findType, FindCharClass);
    EXPECT_FALSE(dialog->classList()->isHidden());
    EXPECT_TRUE(dialog->findEdit()->isHidden());
    // The label has to follow the visible field, since its mnemonic and its name for screen
    // readers go to the buddy.
    EXPECT_EQ(dialog->findChild<QLabel*>()->buddy(), dialog->classList());
    EXPECT_FALSE(dialog->matchCaseBox()->isEnabled());
    // Only found: Replace needs a text or words.
    EXPECT_TRUE(dialog->findNextButton()->isEnabled());
    EXPECT_FALSE(dialog->replaceButton()->isEnabled());
    EXPECT_FALSE(dialog->replaceAllButton()->isEnabled());
    dialog->classList()->setCurrentIndex(static_cast<int>(CharClass::Format));
    EXPECT_EQ(controller.state().charClass, CharClass::Format);

    // A finished pass is told from a hit by the message count, because the selection alone cannot
    // show that nothing more was found.
    const auto next = [&] {
        const int messages = doneMessages;
        dialog->findNextButton()->click();
        return doneMessages == messages ? selection() : std::pair{-1, -1};
    };
    // The characters are a 0, U+200B 1, b 2, U+FEFF 3, c 4 and U+00AD 5. From the caret at 2 the
    // hits are 3 and 5, then 1 after the wrap. U+FEFF counts here because it is not at the start,
    // where it would be a byte order mark.
    EXPECT_EQ(next(), std::pair(3, 4));
    EXPECT_EQ(next(), std::pair(5, 6));
    EXPECT_EQ(next(), std::pair(1, 2));
    EXPECT_EQ(next(), std::pair(-1, -1));
    EXPECT_EQ(next(), std::pair(3, 4));

    // Back to text: the text kind's own pattern is there again.
    dialog->textRadio()->click();
    EXPECT_EQ(dialog->findEdit()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(dialog->classList()->isHidden());
    EXPECT_TRUE(dialog->replaceButton()->isEnabled());
}

/// The dialog shows the class of the find state when it opens with the class kind.
TEST_F(FindViewFixture, ClassKindOpensWithTheChosenClass)
{
    controller.state().findType = FindCharClass;
    controller.state().charClass = CharClass::Surrogate;
    controller.onEditFind();
    CFindDlg* dialog = controller.findDialog();
    EXPECT_TRUE(dialog->classRadio()->isChecked());
    EXPECT_EQ(dialog->classList()->currentIndex(), static_cast<int>(CharClass::Surrogate));
    // Filling an empty combo box makes its first entry current. That must not be written back over
    // the class chosen before the dialog opened.
    EXPECT_EQ(controller.state().charClass, CharClass::Surrogate);
}

// With an empty pattern there is nothing to search for, so all three buttons wait for the first
// character.
TEST_F(FindViewFixture, ButtonsNeedAFindText)
{
    controller.onEditReplace();
    CFindDlg* dialog = controller.findDialog();
    for (QPushButton* b : {dialog->findNextButton(), dialog->replaceButton(), dialog->replaceAllButton()})
        EXPECT_FALSE(b->isEnabled());
    typeText(dialog->findEdit(), QStringLiteral("a"));
    for (QPushButton* b : {dialog->findNextButton(), dialog->replaceButton(), dialog->replaceAllButton()})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(controller.state().findText, u"a");
    dialog->matchCaseBox()->click();
    EXPECT_TRUE(controller.state().matchCase);
}

TEST_F(FindViewFixture, FindVariantHidesTheReplacementButKeepsIt)
{
    controller.state().replaceText = u"kept";
    controller.onEditFind();
    CFindDlg* dialog = controller.findDialog();
    EXPECT_EQ(dialog->windowTitle().toStdU16String(), languageText("DLGFIND"));
    EXPECT_EQ(dialog->findNextButton()->text().toStdU16String(), languageText("DLGFIND_FINDNEXT"));
    // The find variant hides the replacement widgets, and the stored text must not be cleared
    // because its field is out of sight.
    EXPECT_TRUE(dialog->replaceEdit()->isHidden());
    EXPECT_TRUE(dialog->replaceAllButton()->isHidden());
    EXPECT_EQ(controller.state().replaceText, u"kept");
    // While a dialog is open, Replace only focuses it, whichever variant it is.
    controller.onEditReplace();
    EXPECT_EQ(controller.findDialog(), dialog);
    // The open dialog keeps its variant; another one takes a new dialog, after this one is closed.
    EXPECT_EQ(dialog->variant(), CFindDlg::FindVariant);
}

// Needs no document: the view source returns null, and the test counts triggers of the action
// instead of looking at a selection.
TEST(FindDialogKeys, TheMainWindowsFindNextKeyWorksInTheDialog)
{
    QWidget mainWindow;
    auto* findNext = new QAction(&mainWindow);
    findNext->setData(ID_EDIT_FINDNEXT);
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    mainWindow.addAction(findNext);
    int triggered = 0;
    QObject::connect(findNext, &QAction::triggered, [&triggered] { ++triggered; });
    FindController controller(&mainWindow, [] { return static_cast<CNorviaView*>(nullptr); });
    controller.onEditFind();
    CFindDlg* dialog = controller.findDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog holds the same QAction as the main window, not a copy, so its shortcut and its
    // handlers stay in one place.
    EXPECT_TRUE(dialog->actions().contains(findNext));
    dialog->show();
    dialog->activateWindow();
    // A shortcut with the default context fires only in the active window, so the dialog has to be
    // active before the key is sent.
    QApplication::setActiveWindow(dialog);
    QTest::keyClick(dialog->findEdit(), Qt::Key_F3);
    // Exactly once, although the action now belongs to two windows.
    EXPECT_EQ(triggered, 1);
}

TEST_F(FindViewFixture, TheFindDialogHasTheFocusAgainWhenTheFinishedMessageCloses)
{
    QWidget mainWindow;
    mainWindow.show();
    openAt("abc", ReadFormat::Utf8, EditFormat::Text, 0);
    // A controller of its own, which puts up a real message box over mainWindow; the focus can
    // only be tested with a real one.
    FindController withMessages(&mainWindow, [this] { return view.get(); });
    withMessages.state().findText = u"x";
    withMessages.onEditFind();
    CFindDlg* dialog = withMessages.findDialog();
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    dialog->findEdit()->setFocus();
    // Without the focus here at the start, the check at the end would say nothing about it coming
    // back.
    ASSERT_EQ(QApplication::focusWidget(), dialog->findEdit());

    // The message of a pass without a match: closed with Enter as soon as it is up.
    bool messageShown = false;
    // The message is modal, so the key click below does not return until it closes. The timer
    // fires inside the message's own event loop and closes it; without it the test would hang.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messageShown = true;
            message->accept();
        }
    });
    // The timer repeats, so a tick before the message is up finds no modal widget and does
    // nothing.
    closer.start(10);
    // Enter in the find field presses Find Next, the default button.
    QTest::keyClick(dialog->findEdit(), Qt::Key_Return);
    closer.stop();
    // Lets pending activation and focus events arrive before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(QApplication::activeWindow(), dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog->findEdit());
}

TEST_F(FindViewFixture, ClosingForgetsTheDialogButNotTheState)
{
    controller.state().findText = u"abc";
    controller.state().matchCase = true;
    controller.onEditFind();
    controller.findDialog()->close();
    // Deferred deletion normally waits for the event loop, which does not run here, so the posted
    // delete events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer must be cleared with the dialog. Otherwise the next command would take the
    // dialog for open and only focus it.
    EXPECT_EQ(controller.findDialog(), nullptr);
    controller.onEditReplace();
    CFindDlg* dialog = controller.findDialog();
    ASSERT_NE(dialog, nullptr);
    // The title of the replace variant shows that this is a new dialog, filled from the state that
    // the closed one left behind.
    EXPECT_EQ(dialog->windowTitle().toStdU16String(), languageText("DLGFIND_FINDREPLACE"));
    EXPECT_EQ(dialog->findEdit()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(dialog->matchCaseBox()->isChecked());
}

} // namespace
} // namespace norvia

// The Customize dialog: toolbar contents, shortcuts and options, applied to the bars at once.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <vector>

#include "frame/command_bars.h"
#include "frame/customize_dlg.h"
#include "frame/main_frame_fixture.h"

namespace norvia {
namespace {

// Drives the Customize dialog on the command bars of a real main frame, which the base fixture
// supplies. A test picks rows through the dialog's widgets, calls the dialog's own methods for the
// buttons, and then reads the outcome from the bars. No test accepts the dialog first, because
// changes have to reach the bars at once. The methods work on what is currently selected, so the
// order of selecting and calling matters throughout.
class Customize : public testing_support::MainFrameTest {
protected:
    // Asks the frame anew on each call, so it gives the bars of the current frame even after a
    // test has called makeFrame again.
    CommandBars& bars() { return frame->commandBars(); }

    QStringList texts(const QListWidget* list) const
    {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }
    // Selects a command the way a user would: first the category, then the command in the list
    // that belongs to it. The category is found by its key and the command by its visible caption.
    void chooseCommand(CCustomizeDlg& dialog, const char* categoryKey, const QString& caption)
    {
        QComboBox* categories = dialog.toolbarCategoryBox();
        // findData searches the stored key and not the translated text. An unknown key gives -1,
        // which leaves the box without a selection.
        categories->setCurrentIndex(categories->findData(QString::fromLatin1(categoryKey)));
        // An exact match keeps "Save" from also finding "Save As". The check below wants one hit;
        // on failure it leaves this helper, but the calling test carries on.
        const auto found = dialog.toolbarCommandList()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        dialog.toolbarCommandList()->setCurrentItem(found.front());
    }
};

TEST_F(Customize, IsOpenedByTheCommandAndTranslated)
{
    QString title;
    QStringList pages;
    // Runs while the dialog is open and copies out what the checks need, so these don't depend on
    // the dialog still existing after executeCommand.
    dialogAction = [&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* tabs = dialog.findChild<QTabWidget*>();
        // Without a tab widget the loop doesn't run and `pages` stays empty, so the comparison
        // below fails in place of a null access.
        for (int i = 0; tabs && i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        return true;
    };
    EXPECT_TRUE(frame->executeCommand(XTP_ID_CUSTOMIZE));
    EXPECT_EQ(title, QStringLiteral("Customize"));
    EXPECT_EQ(pages, QStringList({"Toolbars", "Keyboard", "Options"}));
}

TEST_F(Customize, LabelsShowMnemonicsThatMoveTheFocusToTheirField)
{
    CCustomizeDlg dialog(bars());
    struct Case {
        QString text;
        QWidget* field;
    };
    // "C&ategories:" and "Comman&ds:" occur twice with different fields, so a text alone doesn't
    // identify a case; text and field have to match together.
    const std::vector<Case> cases = {
        {"Tool&bars:", dialog.toolbarList()},
        {"C&ategories:", dialog.toolbarCategoryBox()},
        {"Comman&ds:", dialog.toolbarCommandList()},
        {"Buttons on the &toolbar:", dialog.toolbarItemList()},
        {"C&ategories:", dialog.keyCategoryBox()},
        {"Comman&ds:", dialog.keyCommandList()},
        {"C&urrent keys:", dialog.currentKeyList()},
        {"Press &new shortcut key:", dialog.newKeyEdit()},
    };
    std::vector<QWidget*> buddies;
    // findChildren goes through the whole widget tree, so labels on pages that aren't in front are
    // found too.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Labels without a mnemonic need no buddy and are passed over.
        if (!label->text().contains(QLatin1Char('&')))
            continue;
        // Without a buddy a label shows its "&" as it stands.
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        const auto expected = std::find_if(cases.begin(), cases.end(), [&](const Case& c) {
            return c.text == label->text() && c.field == label->buddy();
        });
        EXPECT_NE(expected, cases.end()) << label->text().toStdString();
        buddies.push_back(label->buddy());
    }
    // The loop would also pass with no labels at all. Eight cases against the number of labels
    // found shows when one is gone or has lost its "&".
    EXPECT_EQ(buddies.size(), cases.size());
}

TEST_F(Customize, ToolbarButtonsAreAddedMovedRemovedAndReset)
{
    CCustomizeDlg dialog(bars());
    EXPECT_EQ(texts(dialog.toolbarItemList()).first(3), QStringList({"New", "Open", "Save"}));

    // New items go in after the current row. With row 1 chosen, New, Open, Save becomes New, Open,
    // Close, Save.
    dialog.toolbarItemList()->setCurrentRow(1); // after Open
    chooseCommand(dialog, "CAT_FILE", QStringLiteral("Close"));
    dialog.addToToolbar();
    EXPECT_EQ(bars().toolBarItems().mid(0, 4), QStringList({"ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_CLOSE", "ID_FILE_SAVE"}));
    EXPECT_TRUE(bars().standardToolBar()->actions().contains(bars().action(ID_FILE_CLOSE)));

    dialog.addSeparatorToToolbar(); // after Close, which is chosen now
    // The toolbar is now New, Open, Close, "|", Save, so the separator stands at index 3. In the
    // list of items it is written as "|".
    EXPECT_EQ(bars().toolBarItems()[3], QStringLiteral("|"));
    // Row 2 is Close. Moving by -1 swaps it with Open and gives New, Close, Open.
    dialog.toolbarItemList()->setCurrentRow(2);
    dialog.moveToolbarItem(-1);
    EXPECT_EQ(bars().toolBarItems().mid(0, 3), QStringList({"ID_FILE_NEW", "ID_FILE_CLOSE", "ID_FILE_OPEN"}));
    // Close is moved again without being selected again, so the selection has to follow the item.
    // This step takes it from row 1 to row 0.
    dialog.moveToolbarItem(-1);
    dialog.moveToolbarItem(-1); // already first: nothing happens
    EXPECT_EQ(bars().toolBarItems().first(), QStringLiteral("ID_FILE_CLOSE"));
    // Takes out the selected item, which is still Close at row 0.
    dialog.removeFromToolbar();
    EXPECT_FALSE(bars().toolBarItems().contains(QStringLiteral("ID_FILE_CLOSE")));

    chooseCommand(dialog, "CAT_MENUS", QStringLiteral("Edit As"));
    dialog.addToToolbar();
    // The default toolbar already has this submenu once, so 2 shows that the same entry may be
    // added again. Submenus are stored by their key, commands by their ID name.
    EXPECT_EQ(bars().toolBarItems().count(QStringLiteral("FORMAT_EDIT")), 2);

    dialog.resetToolbar();
    EXPECT_EQ(bars().toolBarItems(), CommandBars::defaultToolBarItems());
}

TEST_F(Customize, ToolbarListShowsAndHidesTheToolbar)
{
    CCustomizeDlg dialog(bars());
    ASSERT_EQ(texts(dialog.toolbarList()), QStringList({"Standard"}));
    // Changing the check mark is enough to hide the toolbar; no button has to be pressed.
    dialog.toolbarList()->item(0)->setCheckState(Qt::Unchecked);
    // isHidden tells whether the toolbar itself was hidden. isVisible would also be false while
    // the window around it isn't shown.
    EXPECT_TRUE(bars().standardToolBar()->isHidden());
    dialog.toolbarList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(bars().standardToolBar()->isHidden());
}

TEST_F(Customize, AKeyAnotherCommandHasMovesOnlyWhenTheUserSaysSo)
{
    CCustomizeDlg dialog(bars());
    QStringList questions;
    // Takes the place of the question to the user: it keeps the text and answers no.
    dialog.askMoveKey = [&](const QString& question) {
        questions << question;
        return false;
    };
    ASSERT_TRUE(dialog.selectKeyCommand(ID_FILE_SAVEAS));
    // Ctrl+F belongs to Find, so assigning it to Save As has to raise the question.
    dialog.newKeyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F));
    dialog.assignKey();
    EXPECT_EQ(questions, QStringList({"Ctrl+F is assigned to Find. Assign it to Save As instead? Find will no longer "
                                      "have it."}));
    // No: both keep what they had, and the typed key stays for another try.
    EXPECT_EQ(bars().commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_F)), ID_EDIT_FIND);
    EXPECT_EQ(bars().shortcuts(ID_EDIT_FIND), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_F)}));
    EXPECT_TRUE(bars().shortcuts(ID_FILE_SAVEAS).isEmpty());
    EXPECT_EQ(dialog.currentKeyList()->count(), 0);
    EXPECT_EQ(dialog.newKeyEdit()->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_F));

    // A key nobody has, or one the command has already, is given without a question.
    questions.clear();
    dialog.newKeyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    dialog.assignKey();
    // Set again so that the second assignKey has a key whatever the first one left in the field.
    // The command has this key already, and the list must still hold it once.
    dialog.newKeyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    dialog.assignKey();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(bars().shortcuts(ID_FILE_SAVEAS), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)}));
}

TEST_F(Customize, KeyGoesToTheChosenCommandAndLeavesItsFormerOwner)
{
    CCustomizeDlg dialog(bars());
    int asked = 0;
    // Counts the question and answers yes in one expression: `asked` starts at 0, so after the
    // increment it is above 0.
    dialog.askMoveKey = [&](const QString&) { return ++asked > 0; };
    ASSERT_TRUE(dialog.selectKeyCommand(ID_FILE_SAVEAS));
    EXPECT_EQ(dialog.currentKeyList()->count(), 0);
    dialog.newKeyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The label names the present owner as soon as the key is typed, before anything is assigned.
    EXPECT_EQ(dialog.assignedToLabel()->text(), QStringLiteral("Currently assigned to: New"));
    dialog.assignKey();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bars().commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_N)), ID_FILE_SAVEAS);
    // A key has one owner: once Save As gets Ctrl+N, New is left with no key.
    EXPECT_TRUE(bars().shortcuts(ID_FILE_NEW).isEmpty());
    EXPECT_EQ(dialog.currentKeyList()->count(), 1);

    ASSERT_TRUE(dialog.selectKeyCommand(ID_EDIT_COPY));
    EXPECT_EQ(dialog.currentKeyList()->count(), 2);
    // Copy starts with Ctrl+C in row 0 and Ctrl+Insert in row 1. Removing row 1 leaves Ctrl+C.
    dialog.currentKeyList()->setCurrentRow(1);
    dialog.removeKey();
    EXPECT_EQ(bars().shortcuts(ID_EDIT_COPY), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_C)}));

    // Goes back to the defaults for all commands, not just the selected one: New has Ctrl+N again,
    // Copy has two keys, and Save As, which has no default key, has none.
    dialog.resetAllKeys();
    EXPECT_EQ(bars().commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_N)), ID_FILE_NEW);
    EXPECT_EQ(bars().shortcuts(ID_EDIT_COPY).size(), 2);
    EXPECT_TRUE(bars().shortcuts(ID_FILE_SAVEAS).isEmpty());
}

TEST_F(Customize, OptionsChangeIconsAndToolTipsAndAreRemembered)
{
    {
        // The block ends the dialog before the checks, so what they see is held by the bars and
        // not by the dialog.
        CCustomizeDlg dialog(bars());
        EXPECT_TRUE(dialog.toolTipsBox()->isChecked());
        dialog.largeIconsBox()->setChecked(true);
        dialog.shortcutsInToolTipsBox()->setChecked(true);
    }
    EXPECT_EQ(bars().standardToolBar()->iconSize(), QSize(24, 24));
    EXPECT_EQ(bars().action(ID_FILE_NEW)->toolTip(), QStringLiteral("New (Ctrl+N)"));
    // A command without a shortcut shows its bare name, with no empty brackets after it.
    EXPECT_EQ(bars().action(ID_FILE_SAVEAS)->toolTip(), QStringLiteral("Save As"));
    // The old frame is closed before the new one is made. The new frame has to come up with the
    // two options, which shows that they outlast the frame they were set in.
    frame->close();
    makeFrame();
    EXPECT_TRUE(bars().options().largeIcons);
    EXPECT_TRUE(bars().options().shortcutsInToolTips);
    EXPECT_EQ(bars().action(ID_FILE_NEW)->toolTip(), QStringLiteral("New (Ctrl+N)"));
}

} // namespace
} // namespace norvia

// Translating a dialog and a combo box through the language table.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "language/language_table.h"
#include "language/qt/translate_window.h"

namespace norvia {
namespace {

// The functions under test are not handed a table; they read the one behind languageTable(), which
// outlives each test. SetUp therefore loads a small text of its own there, and TearDown loads
// another over it.
class TranslateWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A QApplication must exist before the first widget. It keeps a reference to argc and uses
        // argv for its whole life, so both are static. Only one may exist, hence the check, and it
        // is left alive until the process ends.
        static int argc = 1;
        static char name[] = "translate_window_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override
    {
        // The literal is split after \x9C because a hex escape takes in every hex digit that
        // follows, and the b and e of "bersicht" are such digits.
        languageTable().loadLanguageText("APP_TITLE=Norvia\n"
                                         "DLGFIND=Find in \\#APP_TITLE#\n"
                                         "DLGFIND_FINDWHAT=Fi&nd what:\n"
                                         "DLGFIND_MATCHCASE=Match &case\n"
                                         "DLG_OK=&OK\n"
                                         "GROUP=\xC3\x9C"
                                         "bersicht\n"
                                         "READFORMAT_UTF8=UTF-8\n"
                                         "READFORMAT_UTF16=UTF-16\n");
    }
    void TearDown() override { languageTable().loadLanguageText(""); }
};

TEST_F(TranslateWindow, TranslatesTheDialogAndAllItsDescendants)
{
    QDialog dialog;
    dialog.setWindowTitle("DLGFIND");
    // The label and the check box sit inside the group box, one level deeper than the rest, so
    // translating only the direct children of the dialog would fail. Each widget has a parent that
    // deletes it.
    auto* group = new QGroupBox("GROUP", &dialog);
    auto* label = new QLabel("DLGFIND_FINDWHAT", group);
    auto* check = new QCheckBox("DLGFIND_MATCHCASE", group);
    auto* ok = new QPushButton("DLG_OK", &dialog);
    auto* plain = new QLabel("Not a key: 42", &dialog);
    // A line edit has no caption of its own, so here the key is in its accessible name.
    auto* unlabelled = new QLineEdit(&dialog);
    unlabelled->setAccessibleName("DLGFIND_FINDWHAT");

    translateWindow(&dialog);

    EXPECT_EQ(dialog.windowTitle(), QString("Find in Norvia"));
    EXPECT_EQ(group->title(), QString::fromUtf8("\xC3\x9C"
                                                "bersicht"));
    EXPECT_EQ(label->text(), QString("Fi&nd what:"));
    EXPECT_EQ(check->text(), QString("Match &case"));
    EXPECT_EQ(ok->text(), QString("&OK"));
    // Text that is no key must come through unchanged.
    EXPECT_EQ(plain->text(), QString("Not a key: 42"));
    EXPECT_EQ(unlabelled->accessibleName(), QString("Fi&nd what:")) << "the name a screen reader tells";
}

TEST_F(TranslateWindow, TranslatesComboBoxItemsInPlaceKeepingTheirData)
{
    QComboBox combo;
    combo.addItem("READFORMAT_UTF8", 1063);
    combo.addItem("not a key", 7);
    combo.addItem("READFORMAT_UTF16", 1064);
    // Selects the last item, so that clearing and refilling the box would show up as a changed
    // current index.
    combo.setCurrentIndex(2);

    translateComboBox(&combo);

    // Stops here if items were added or lost, since the checks below go by position.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QString("UTF-8"));
    EXPECT_EQ(combo.itemText(1), QString("not a key"));
    EXPECT_EQ(combo.itemText(2), QString("UTF-16"));
    EXPECT_EQ(combo.itemData(0).toInt(), 1063);
    EXPECT_EQ(combo.itemData(1).toInt(), 7);
    EXPECT_EQ(combo.itemData(2).toInt(), 1064);
    EXPECT_EQ(combo.currentIndex(), 2);
}

} // namespace
} // namespace norvia

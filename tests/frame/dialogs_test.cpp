// The code page dialog and the Preferences dialog.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "../common/accessible_names.h"
#include "document/codepage/codepage.h"
#include "frame/code_page_dlg.h"
#include "frame/preferences_dlg.h"
#include "frame/qt_test_app.h"

#include <optional>

namespace norvia {
namespace {

class Dialogs : public testing::Test {
protected:
    // Widgets can't be created before a Qt application exists. The derived fixture inherits this
    // function and forms a suite of its own, so it runs once for each suite and
    // ensureQtApplication has to bear repeated calls.
    static void SetUpTestSuite() { testing_support::ensureQtApplication(); }
};

uint32_t selectedCodePage(const CCodePageDlg& dialog)
{
    // Reads the number stored with the row, not its text. 0 means that nothing is selected.
    const auto selected = dialog.list()->selectedItems();
    return selected.isEmpty() ? 0 : selected.front()->data(Qt::UserRole).toUInt();
}

TEST_F(Dialogs, CodePageListIsAscendingWithEveryInstalledCodePage)
{
    CCodePageDlg dialog;
    dialog.OnInitDialog();
    const auto& installed = codepage::installedCodePages();
    // An equal count, strictly rising numbers and a lookup of each number together mean that every
    // installed code page is listed exactly once.
    ASSERT_EQ(dialog.list()->count(), static_cast<int>(installed.size()));
    // Starting at 0 also catches a first row without a stored number, since toUInt gives 0 for it
    // and 0 isn't greater than 0.
    uint32_t previous = 0;
    for (int i = 0; i < dialog.list()->count(); ++i) {
        const uint32_t number = dialog.list()->item(i)->data(Qt::UserRole).toUInt();
        EXPECT_GT(number, previous);
        // at() throws for a number that isn't installed, which the test framework reports as a
        // failure.
        EXPECT_EQ(dialog.list()->item(i)->text().toStdString(), installed.at(number));
        previous = number;
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Codepage"));
    EXPECT_EQ(dialog.defaultButton()->text(), QStringLiteral("&Default"));
}

TEST_F(Dialogs, CodePageZeroPreselectsTheAnsiCodePage)
{
    CCodePageDlg dialog;
    // 0 asks for the ANSI code page. OnInitDialog replaces it with the real number, so codePage
    // has changed before OK is pressed.
    dialog.codePage = 0;
    dialog.OnInitDialog();
    EXPECT_EQ(static_cast<uint32_t>(dialog.codePage), codepage::ansiCodePage());
    EXPECT_EQ(selectedCodePage(dialog), codepage::ansiCodePage());
    EXPECT_GE(dialog.defaultIndex, 0);
}

TEST_F(Dialogs, InstalledCodePageIsPreselectedAndDefaultMovesToAnsiWithoutClosing)
{
    // The preselection needs this code page in the list, so the test stops here where it isn't
    // installed.
    ASSERT_TRUE(codepage::installedCodePages().count(932));
    CCodePageDlg dialog;
    dialog.codePage = 932;
    dialog.OnInitDialog();
    EXPECT_EQ(selectedCodePage(dialog), 932u);
    // The button moves the selection from 932 to the ANSI code page; storing the choice is left to
    // accept.
    dialog.defaultButton()->click();
    EXPECT_EQ(selectedCodePage(dialog), codepage::ansiCodePage());
    EXPECT_EQ(dialog.result(), 0); // still open
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(static_cast<uint32_t>(dialog.codePage), codepage::ansiCodePage());
}

TEST_F(Dialogs, OkWithoutSelectionIsCancelAndKeepsTheCodePage)
{
    // The number must not be installed, or it would be preselected and accept would have something
    // to take.
    ASSERT_FALSE(codepage::installedCodePages().count(12345));
    CCodePageDlg dialog;
    dialog.codePage = 12345;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.list()->selectedItems().isEmpty());
    dialog.accept();
    // With no row selected, accept ends as Rejected. codePage keeps 12345 and isn't replaced by
    // the ANSI code page, as 0 would be.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.codePage, 12345);
}

TEST_F(Dialogs, CancelLeavesTheCodePage)
{
    CCodePageDlg dialog;
    dialog.codePage = 932;
    dialog.OnInitDialog();
    // Moves the selection to the lowest number in the list, so cancelling has a changed choice to
    // discard.
    dialog.list()->setCurrentRow(0);
    dialog.reject();
    EXPECT_EQ(dialog.codePage, 932);
}

// Adds a replacement for the code page question and records how it was called. The framework makes
// a new fixture object for each test, so the counters start afresh.
class Preferences : public Dialogs {
protected:
    /// A code page dialog stand-in that answers `answer` (nothing: Cancel) and counts calls.
    void answerCodePage(CPreferencesDlg& dialog, std::optional<int32_t> answer)
    {
        // `answer` is captured by value because the function is called after answerCodePage has
        // returned. The fixture is captured by pointer and outlives the dialog, which is local to
        // the test.
        dialog.askCodePage = [this, answer](int32_t& codePage) {
            ++asked_;
            // The parameter works both ways: it comes in with the code page to preselect and goes
            // out with the choice. On Cancel it is left as it was.
            lastPreselected_ = codePage;
            if (!answer)
                return false;
            codePage = *answer;
            return true;
        };
    }
    int asked_ = 0;
    // -1 tells "not asked" apart from 0, the code page of untouched settings.
    int32_t lastPreselected_ = -1;
};

TEST_F(Preferences, OpensWithTheSettingsAndTranslatedItems)
{
    FrameSettings settings;
    settings.defaultReadFormat = ReadFormat::Codepage;
    settings.defaultReadFormatCodePage = 1251;
    settings.defaultEditFormat = EditFormat::Binary;
    CPreferencesDlg dialog(settings);
    // Installed before OnInitDialog, so a question raised while the controls are being filled
    // would be counted. Opening with "Codepage..." already chosen must not ask; only a choice made
    // afterwards does.
    answerCodePage(dialog, std::nullopt);
    dialog.OnInitDialog();
    EXPECT_EQ(asked_, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(dialog.readFormatBox()->currentText(), QStringLiteral("Codepage..."));
    EXPECT_EQ(dialog.editFormatBox()->currentText(), QStringLiteral("Binary"));
    EXPECT_EQ(dialog.codePageBox()->text(), QStringLiteral("1251"));
    // The tests below choose entries by index, so they rest on the number and order of entries in
    // both boxes.
    EXPECT_EQ(dialog.readFormatBox()->count(), 8);
    EXPECT_EQ(dialog.editFormatBox()->count(), 7);
}

TEST_F(Preferences, CodePageBoxIsEmptyForOtherFormats)
{
    FrameSettings settings;
    // A code page is stored, but the read format stays at its default, Automatic. The box shows a
    // number only while "Codepage..." is the chosen format.
    settings.defaultReadFormatCodePage = 1251;
    CPreferencesDlg dialog(settings);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.codePageBox()->text().isEmpty());
}

TEST_F(Preferences, CancelledCodePageShowsThePreviousOneAndOtherFormatEmptiesTheBox)
{
    FrameSettings settings;
    settings.defaultReadFormatCodePage = 1251;
    CPreferencesDlg dialog(settings);
    answerCodePage(dialog, std::nullopt);
    dialog.OnInitDialog();
    // Entry 1 is "Codepage...", and choosing it asks at once, with the stored 1251 as the
    // preselection. After Cancel the entry stays chosen and the box shows 1251 again.
    dialog.readFormatBox()->setCurrentIndex(1);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(lastPreselected_, 1251);
    EXPECT_EQ(dialog.codePageBox()->text(), QStringLiteral("1251"));
    // Entry 2 is Utf8, as the check after accept shows. The box goes empty, yet 1251 stays in the
    // settings for the next time.
    dialog.readFormatBox()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.codePageBox()->text().isEmpty());
    dialog.accept();
    EXPECT_EQ(settings.defaultReadFormat, ReadFormat::Utf8);
    EXPECT_EQ(settings.defaultReadFormatCodePage, 1251u);
}

TEST_F(Preferences, NeverChosenCodePageShowsZeroAfterCancel)
{
    FrameSettings settings;
    CPreferencesDlg dialog(settings);
    answerCodePage(dialog, std::nullopt);
    dialog.OnInitDialog();
    dialog.readFormatBox()->setCurrentIndex(1);
    // "Codepage..." is still the chosen format after Cancel, so the box shows the stored 0 and
    // isn't empty as it is for other formats.
    EXPECT_EQ(dialog.codePageBox()->text(), QStringLiteral("0"));
}

TEST_F(Preferences, OkStoresTheChosenFormatsAndCodePage)
{
    FrameSettings settings;
    CPreferencesDlg dialog(settings);
    answerCodePage(dialog, 866);
    dialog.OnInitDialog();
    dialog.readFormatBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.codePageBox()->text(), QStringLiteral("866"));
    // Entry 6 is the last of the seven and stands for Utf32.
    dialog.editFormatBox()->setCurrentIndex(6);
    dialog.accept();
    EXPECT_EQ(settings.defaultReadFormat, ReadFormat::Codepage);
    EXPECT_EQ(settings.defaultReadFormatCodePage, 866u);
    EXPECT_EQ(settings.defaultEditFormat, EditFormat::Utf32);
}

TEST_F(Preferences, FilesWithoutASignatureAreReadAsCodePage1252OrAsDetected)
{
    FrameSettings settings;
    {
        // The first dialog is cancelled, so the changed box must not reach the settings. The
        // second makes the same change and accepts it.
        CPreferencesDlg dialog(settings);
        dialog.OnInitDialog();
        ASSERT_EQ(dialog.unmarkedBox()->count(), 2);
        EXPECT_EQ(dialog.unmarkedBox()->currentText(), QStringLiteral("code page 1252"));
        dialog.unmarkedBox()->setCurrentIndex(1);
        EXPECT_EQ(dialog.unmarkedBox()->currentText(), QStringLiteral("the detected encoding"));
        dialog.reject();
        EXPECT_FALSE(settings.readUnmarkedAsDetected);
    }
    CPreferencesDlg dialog(settings);
    dialog.OnInitDialog();
    dialog.unmarkedBox()->setCurrentIndex(1);
    dialog.accept();
    EXPECT_TRUE(settings.readUnmarkedAsDetected);
    // A third dialog on the same settings shows that the stored value is also read back: true
    // selects entry 1.
    CPreferencesDlg again(settings);
    again.OnInitDialog();
    EXPECT_EQ(again.unmarkedBox()->currentIndex(), 1);
}

TEST_F(Preferences, CancelChangesNothing)
{
    FrameSettings settings;
    CPreferencesDlg dialog(settings);
    answerCodePage(dialog, 866);
    dialog.OnInitDialog();
    dialog.readFormatBox()->setCurrentIndex(1);
    dialog.editFormatBox()->setCurrentIndex(3);
    // The dialog held the answer 866 and both new formats. Cancelling drops them, so the settings
    // still have their defaults.
    dialog.reject();
    EXPECT_EQ(settings.defaultReadFormat, ReadFormat::Automatic);
    EXPECT_EQ(settings.defaultReadFormatCodePage, 0u);
    EXPECT_EQ(settings.defaultEditFormat, EditFormat::Automatic);
}

TEST_F(Preferences, ColoursOpenWithTheChoiceAndOkStoresTheNewOne)
{
    FrameSettings settings;
    // The last of the three entries, so a box that ignored the settings and stayed at its first
    // entry would be noticed.
    settings.colours = ColourChoice::FollowDesktop;
    CPreferencesDlg dialog(settings);
    dialog.OnInitDialog();
    const QComboBox* box = dialog.coloursBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Standard"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Dark"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Follow the desktop"));
    dialog.coloursBox()->setCurrentIndex(1);
    // Cancel leaves the settings alone but doesn't reset the box, so accept on the same dialog
    // afterwards still finds Dark and stores it.
    dialog.reject();
    EXPECT_EQ(settings.colours, ColourChoice::FollowDesktop);
    dialog.accept();
    EXPECT_EQ(settings.colours, ColourChoice::Dark);
}

TEST_F(Preferences, ScreenReadersFindEveryControlByName)
{
    FrameSettings settings;
    CPreferencesDlg preferences(settings);
    preferences.OnInitDialog();
    // Compares with an empty list and not just its size, so a failure prints the controls that
    // have no name. OnInitDialog comes first, so the controls are checked as they are once filled.
    EXPECT_EQ(test::unnamedControls(&preferences), std::vector<std::string>{});
    CCodePageDlg codePages;
    codePages.OnInitDialog();
    EXPECT_EQ(test::unnamedControls(&codePages), std::vector<std::string>{});
}

} // namespace
} // namespace norvia

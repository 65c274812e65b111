// Edit > Checksum: the values the dialog shows for the selection or the whole document, its
// copies, and Escape while it computes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>

#include "common/temp_dir.h"
#include "document/checksums.h"
#include "editing/checksum_dlg.h"
#include "editing_fixture.h"
#include "framework/command_ids.h"

namespace norvia::test {
namespace {

/// The checksums of "bcd" in the dialog's order, from Python's zlib and hashlib.
const QStringList kBcd = {
    "b01d5b79", "0253012a", "d4b7c284882ca9e208bb65e8abd5f4c8", "924f61661a3472da74307a35f2c8d22e07e84a4d",
    "a6b0f90d2ac2b8d1f250c687301aef132049e9016df936680e81fa7bc7d81d70",
    "431e1850fd6ac6a9bf4ab6669256564d949cb52fc1b7b3e351d23141fc69a6b2d981411192b1800c21fbfeda5605581bb1ffeb83b3a2d05c65276f97da546beb",
    "a5b2cdf3d05d16510387628a3d1119471448dc00c334975d66a93a96abaacb23",
    "2418bf14c80b4f3db00619216d4c7dd0943b8dd7fc75d71e5f8057e1f017f87fbe0a737c5d38109630c4743916e5c13400d9624c77e5e77f9c93a74539d5cad1"};

class ChecksumDialog : public EditingFixture {
protected:
    /// Edit > Checksum on the view, and the dialog it opened once its values are there.
    CChecksumDlg* runChecksum()
    {
        EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_CHECKSUM));
        CChecksumDlg* found = nullptr;
        // Hidden dialogs are skipped, and if several are visible the last one found wins. Tests
        // that open a second dialog therefore delete the first. The result is null when none is
        // open, which callers have to check.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CChecksumDlg*>(top); dialog && dialog->isVisible())
                found = dialog;
        if (!found)
            return nullptr;
        // Remembered before the waiting starts, so that TearDown() deletes the dialog even if the
        // test ends early.
        opened = found;
        EXPECT_TRUE(QTest::qWaitFor([found] { return found->ended(); }, 5000));
        QTest::qWait(100); // the dialog looks at the work on a timer
        return found;
    }
    QStringList values(const CChecksumDlg& dialog) const
    {
        QStringList all;
        // Row numbers follow the order of kAllChecksums, which the expected lists have to share.
        for (int row = 0; row < static_cast<int>(kAllChecksums.size()); ++row)
            all.append(dialog.value(row));
        return all;
    }
    void TearDown() override
    {
        // Runs before the fixture's own teardown, so the dialog is gone before what the base class
        // cleans up. Deleting null does nothing.
        delete opened.data();
        EditingFixture::TearDown();
    }
    // A QPointer turns null when its dialog is deleted, so a test may delete the dialog itself
    // without a second deletion in TearDown().
    QPointer<CChecksumDlg> opened;
};

TEST_F(ChecksumDialog, ShowsTheValuesOfTheBinarySelectionAndCopiesThem)
{
    open("abcdef", ReadFormat::Codepage, EditFormat::Binary);
    // Caret 4 and anchor 1 select bytes 1 to 3 of "abcdef", which are "bcd". The heading gives the
    // start as a hexadecimal offset.
    setCaret(4, 1);
    CChecksumDlg* dialog = runChecksum();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(values(*dialog), kBcd);
    EXPECT_EQ(dialog->findChildren<QLabel*>().first()->text(), "The 3 selected bytes from offset 00000001:");

    dialog->copyButton(4)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kBcd[4]);
    dialog->copyAllButton()->click();
    const QString all = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(all.startsWith("CRC-32: b01d5b79\nAdler-32: 0253012a\nMD5: d4b7c284882ca9e208bb65e8abd5f4c8\n")) << all.toStdString();
    EXPECT_TRUE(all.endsWith("BLAKE2b-512: " + kBcd[7] + "\n"));
    // One line for each checksum, the last one ended by a newline too.
    EXPECT_EQ(all.count('\n'), 8);
}

TEST_F(ChecksumDialog, InATextFormatTakesTheSelectedCharactersBytesAndWithoutASelectionAll)
{
    // The bytes of the selected characters é and €, as the document holds them.
    open("a\xC3\xA9\xE2\x82\xAC"
         "z",
         ReadFormat::Utf8, EditFormat::Text);
    // Selects characters 1 and 2, which are the five bytes C3 A9 E2 82 AC. The value expected is
    // that of these bytes, not of some other encoding of the two characters.
    setCaret(1, 3);
    CChecksumDlg* dialog = runChecksum();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->value(4), "f0165711145fd4315008feb1f589eb75f63fb382417be0782a1c1cab418bc0c4");
    delete dialog;

    open("bcd", ReadFormat::Utf8, EditFormat::Text);
    // Caret and anchor coincide, so there is no selection and the whole document is taken. It
    // holds the same three bytes as the selection in the Binary test, hence the same values.
    setCaret(2, 2);
    dialog = runChecksum();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(values(*dialog), kBcd);
    EXPECT_EQ(dialog->findChildren<QLabel*>().first()->text(), "All 3 bytes of the document:");
}

TEST_F(ChecksumDialog, EscapeStopsTheWorkAndThenCloses)
{
    // About a second of work: Escape comes long before the end.
    doc.changeBytes(0, 0, std::string(std::size_t(64) << 20, 'x'));
    // Made directly instead of through the command, since runChecksum() would wait for the work to
    // end.
    CChecksumDlg dialog(doc, 0, doc.byteLength(), false);
    dialog.show();
    ASSERT_FALSE(dialog.ended());
    EXPECT_FALSE(dialog.copyAllButton()->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.ended(); }, 5000));
    // The work has ended, but the dialog notices that on a timer. Without this wait the note below
    // might not be there yet.
    QTest::qWait(100);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.value(0), "");
    EXPECT_FALSE(dialog.copyAllButton()->isEnabled());
    EXPECT_EQ(dialog.note()->text(), "Stopped before the end: there are no values.");
    // With no work left to stop, the same key now closes the dialog.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ChecksumDialog, IsOffWhileOnlyTheFirstScreenOfAFileIsThere)
{
    TempDir temp;
    // Lowers the size from which the first screen is loaded alone. The file is ten bytes longer
    // than a first screen, so a rest is left to load.
    doc.setFirstScreenFrom(std::size_t(1));
    ASSERT_EQ(doc.loadFirstScreen(temp.file("large", std::string(CNorviaDoc::kFirstScreenBytes + 10, 'x')), {ReadFormat::Codepage, 1252}),
              FileError::None);
    ASSERT_TRUE(doc.holdsFirstScreenOnly());
    view = secondView(EditFormat::Binary);
    // The view handles the update in both states and returns true; the difference lies in the
    // enabled flag.
    const auto enabled = [this] {
        CCmdUI ui(ID_EDIT_CHECKSUM);
        EXPECT_TRUE(view->OnUpdateCmdUI(ui));
        return ui.enabled;
    };
    EXPECT_FALSE(enabled());
    // Once the whole file has been cut, its bytes are all there to be summed and the command comes
    // back.
    ASSERT_TRUE(doc.cutWholeFile(nullptr));
    EXPECT_TRUE(enabled());
}

} // namespace
} // namespace norvia::test

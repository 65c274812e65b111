// The bookmarks pane in the running application: its rows, names and colours typed in place,
// a double-click that selects the bookmark, the pane's place in the layout, and the bookmarks
// of a file kept across a close and a new start.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include "app/app_fixture.h"
#include "bookmarks/bookmarks_pane.h"
#include "document/norvia_doc.h"
#include "frame/main_frame.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

class BookmarksPane : public testing_support::AppFixture {
protected:
    QString path() const { return dir.filePath(QStringLiteral("data.txt")); }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    /// The file open in the shown main frame with the bookmarks pane.
    void start()
    {
        ASSERT_TRUE(app->InitInstance({path()}));
        frame = app->mainFrame();
        ASSERT_TRUE(frame->executeCommand(ID_VIEW_BOOKMARKS));
        frame->show();
        QCoreApplication::processEvents();
        ASSERT_NE(frame->bookmarksPane(), nullptr);
        pane = qobject_cast<CBookmarksPane*>(frame->bookmarksPane()->widget());
        ASSERT_NE(pane, nullptr);
        doc = frame->activeDocument();
        view = app->documentWindows().viewOf(frame->activeDocumentWindow());
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
        view->activate();
        pane->refresh();
    }
    void restart()
    {
        app.reset();
        app = std::make_unique<CNorviaApp>();
        start();
    }
    QString cell(int row, int column) const { return pane->table()->item(row, column)->text(); }
    void typeInto(int row, int column, const QString& typed)
    {
        QTableWidget* table = pane->table();
        table->setCurrentCell(row, column);
        table->editItem(table->item(row, column));
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    CMainFrame* frame = nullptr;
    CBookmarksPane* pane = nullptr;
    CNorviaDoc* doc = nullptr;
    CNorviaView* view = nullptr;
};

TEST_F(BookmarksPane, ListsTheBookmarksEditsThemInPlaceAndGoesThereOnADoubleClick)
{
    writeFile("first line\nsecond \xC3\xA9t\xC3\xA9 line\n");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(frame->executeCommand(ID_FORMAT_READ_UTF8));
    doc->bookmarks().toggle(18, 8);
    doc->bookmarks().toggle(0, 5);
    pane->refresh();
    QTableWidget* table = pane->table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(cell(0, CBookmarksPane::kOffset), QStringLiteral("00000000"));
    EXPECT_EQ(cell(0, CBookmarksPane::kLength), QStringLiteral("5"));
    EXPECT_EQ(cell(0, CBookmarksPane::kText), QStringLiteral("first"));
    EXPECT_EQ(cell(1, CBookmarksPane::kOffset), QStringLiteral("00000012"));
    EXPECT_EQ(cell(1, CBookmarksPane::kText), QString::fromUtf8("\xC3\xA9t\xC3\xA9 li")); // read as UTF-8
    EXPECT_EQ(cell(1, CBookmarksPane::kColour), QStringLiteral("(default)"));

    ASSERT_NO_FATAL_FAILURE(typeInto(1, CBookmarksPane::kName, QStringLiteral("summer")));
    ASSERT_NO_FATAL_FAILURE(typeInto(1, CBookmarksPane::kColour, QStringLiteral("#3366cc")));
    EXPECT_EQ(doc->bookmarks().all()[1].name, "summer");
    EXPECT_EQ(doc->bookmarks().all()[1].colour, 0x3366CCu);
    EXPECT_EQ(cell(1, CBookmarksPane::kColour), QStringLiteral("#3366CC"));
    // What is no colour leaves the colour as it was.
    ASSERT_NO_FATAL_FAILURE(typeInto(1, CBookmarksPane::kColour, QStringLiteral("not a colour")));
    EXPECT_EQ(doc->bookmarks().all()[1].colour, 0x3366CCu);
    EXPECT_EQ(cell(1, CBookmarksPane::kColour), QStringLiteral("#3366CC"));

    // A double-click selects its characters in the view.
    const QRect row = table->visualRect(table->model()->index(1, CBookmarksPane::kOffset));
    // The view takes a double-click on the item it was pressed on.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(std::min(doc->anchorChar(), doc->caretChar()), 18);
    EXPECT_EQ(std::max(doc->anchorChar(), doc->caretChar()), 24); // "été li": six characters

    // A bookmark taken away leaves its row.
    doc->bookmarks().toggle(0, 1);
    pane->refresh();
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(BookmarksPane, AFilesBookmarksComeBackWhenItOpensAgainLessThoseItNoLongerHolds)
{
    writeFile("0123456789abcdef");
    ASSERT_NO_FATAL_FAILURE(start());
    doc->bookmarks().toggle(2, 3);
    doc->bookmarks().toggle(10, 6);
    doc->bookmarks().setName(1, "tail");
    doc->bookmarks().setColour(1, 0xAA5500);
    ASSERT_TRUE(frame->closeDocument(doc));
    // The pane is part of the layout that the next start restores.
    frame->writeSettings();

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(doc->bookmarks().size(), 2u);
    EXPECT_EQ(doc->bookmarks().all()[1], (Bookmark{10, 6, "tail", 0xAA5500}));
    EXPECT_EQ(pane->table()->rowCount(), 2);
    ASSERT_TRUE(frame->closeDocument(doc));

    // The file became shorter: the bookmark past its end is gone.
    writeFile("0123456789");
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(doc->bookmarks().size(), 1u);
    EXPECT_EQ(doc->bookmarks().all()[0].offset, 2);
}

} // namespace
} // namespace norvia

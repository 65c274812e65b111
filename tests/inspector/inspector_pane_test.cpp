// The data inspector pane in the running application: it follows the caret in every edit
// format, writes typed values as one undo step, refuses bad ones, and keeps its byte order
// and its place in the settings.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include "app/app_fixture.h"
#include "document/norvia_doc.h"
#include "document/undo_records.h"
#include "frame/main_frame.h"
#include "inspector/pane/data_inspector_pane.h"
#include "language/language_table.h"
#include "view/norvia_view.h"

namespace norvia {
namespace {

int rowOf(InspectorField field)
{
    return static_cast<int>(field);
}

QString text(const char* key)
{
    return QString::fromStdU16String(languageText(key));
}

class InspectorPane : public testing_support::AppFixture {
protected:
    /// `bytes` open in the shown main frame with the character information and the data
    /// inspector panes.
    void open(const QByteArray& bytes)
    {
        QFile file(dir.filePath(QStringLiteral("data.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(app->InitInstance({file.fileName()}));
        frame = app->mainFrame();
        frame->executeCommand(ID_VIEW_CHARINFO);
        ASSERT_TRUE(frame->executeCommand(ID_VIEW_INSPECTOR));
        frame->show();
        QCoreApplication::processEvents();
        ASSERT_NE(frame->inspectorPane(), nullptr);
        pane = qobject_cast<CDataInspector*>(frame->inspectorPane()->widget());
        ASSERT_NE(pane, nullptr);
        pane->showMessage = [this](const QString& message) { messages << message; };
        doc = frame->activeDocument();
        view = app->documentWindows().viewOf(frame->activeDocumentWindow());
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
        view->activate();
        // One character per byte.
        doc->setReadFormat(ReadFormat::Codepage, 1252);
        doc->rebuildIndex();
        doc->UpdateAllViews(nullptr, kHintReadFormatChanged);
    }
    QString value(InspectorField field) const { return pane->table()->item(rowOf(field), 1)->text(); }
    /// Types `text` into the value of `field` and presses Enter, as the user does.
    void typeValue(InspectorField field, const QString& text)
    {
        QTableWidget* table = pane->table();
        table->setCurrentCell(rowOf(field), 1);
        table->editItem(table->item(rowOf(field), 1));
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::size_t undoSteps() const { return doc->undoStack().undoList().size(); }

    CMainFrame* frame = nullptr;
    CDataInspector* pane = nullptr;
    CNorviaDoc* doc = nullptr;
    CNorviaView* view = nullptr;
    QStringList messages;
};

TEST_F(InspectorPane, SitsBesideTheCharacterInformationAndFollowsTheCaretInEveryEditFormat)
{
    ASSERT_NO_FATAL_FAILURE(open(QByteArray("AB\xFF\xFF\x00\x00\x80\x3F", 8)));
    EXPECT_TRUE(frame->tabifiedDockWidgets(frame->charInfoPane()).contains(frame->inspectorPane()));

    frame->executeCommand(ID_FORMAT_EDIT_BINARY);
    doc->setCaretAndAnchor(4);
    view->setCaretAndAnchorDigit(0);
    pane->refresh();
    EXPECT_EQ(value(InspectorField::Float32), QStringLiteral("1"));
    EXPECT_EQ(pane->offsetLabel()->text(), QStringLiteral("Offset 00000004"));
    // The second byte of a character in Binary: its digit tells the byte.
    view->setCaretAndAnchorDigit(3);
    doc->setCaretAndAnchor(0);
    pane->refresh();
    EXPECT_EQ(value(InspectorField::UInt8), QStringLiteral("66"));

    // The first bytes of a selection, whichever end the caret is at.
    doc->setCaretChar(5);
    doc->setAnchorChar(2);
    view->setCaretDigit(0);
    view->setAnchorDigit(0);
    pane->refresh();
    EXPECT_EQ(value(InspectorField::Int16), QStringLiteral("-1"));

    // Text: the caret character's first byte; the pane looks again once the loop is idle.
    frame->executeCommand(ID_FORMAT_EDIT_TEXT);
    doc->setCaretAndAnchor(7);
    QTest::qWait(250);
    EXPECT_EQ(value(InspectorField::UInt8), QStringLiteral("63"));
    EXPECT_EQ(value(InspectorField::Int16), text(kInspectorTooFewBytes));
    // At the end of the stream nothing can be read.
    doc->setCaretAndAnchor(8);
    pane->refresh();
    EXPECT_EQ(value(InspectorField::Int8), text(kInspectorTooFewBytes));
}

TEST_F(InspectorPane, ATypedValueIsWrittenAtTheCaretAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(open(QByteArray("AB\xFF\xFF\x00\x00\x80\x3F", 8)));
    for (const int format : {ID_FORMAT_EDIT_BINARY, ID_FORMAT_EDIT_TEXT}) {
        frame->executeCommand(format);
        doc->setCaretAndAnchor(4);
        view->setCaretAndAnchorDigit(0);
        pane->refresh();
        const std::size_t steps = undoSteps();
        ASSERT_NO_FATAL_FAILURE(typeValue(InspectorField::Float32, QStringLiteral("-2.5")));
        EXPECT_EQ(doc->bytes(), std::string("AB\xFF\xFF\x00\x00\x20\xC0", 8)) << format;
        ASSERT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(doc->undoStack().undoList().back()->typeCode(), UndoOpBlockReplaceBytes::kTypeCode);
        EXPECT_EQ(value(InspectorField::Float32), QStringLiteral("-2.5"));
        EXPECT_EQ(doc->caretChar(), 4);
        EXPECT_TRUE(messages.isEmpty());

        EXPECT_TRUE(frame->executeCommand(ID_EDIT_UNDO));
        EXPECT_EQ(doc->bytes(), std::string("AB\xFF\xFF\x00\x00\x80\x3F", 8));
        pane->refresh();
        EXPECT_EQ(value(InspectorField::Float32), QStringLiteral("1"));
    }
    // Big endian: the same number, the other way round.
    pane->findChild<QComboBox*>()->setCurrentIndex(1);
    doc->setCaretAndAnchor(0);
    pane->refresh();
    ASSERT_NO_FATAL_FAILURE(typeValue(InspectorField::UInt16, QStringLiteral("0x1234")));
    EXPECT_EQ(doc->bytes().substr(0, 2), "\x12\x34");

    // A key typed on a row starts its edit in place of the value shown.
    QTableWidget* table = pane->table();
    table->setFocus();
    table->setCurrentCell(rowOf(InspectorField::Int8), 1);
    QTest::keyClick(table, Qt::Key_7);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->bytes().substr(0, 2), "\x07\x34");
}

TEST_F(InspectorPane, AValueTheRowRefusesIsToldOfAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(open(QByteArray("AB\xFF\xFF", 4)));
    frame->executeCommand(ID_FORMAT_EDIT_BINARY);
    doc->setCaretAndAnchor(2);
    pane->refresh();
    const std::string before(doc->bytes());
    const std::size_t steps = undoSteps();

    ASSERT_NO_FATAL_FAILURE(typeValue(InspectorField::Int8, QStringLiteral("300")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("The value must lie between -128 and 127.")});
    EXPECT_FALSE(pane->writeValue(rowOf(InspectorField::DosTime), QStringLiteral("12:00:01")));
    EXPECT_EQ(messages.back(), text("INSPECTOR_ERROR_DOS_SECONDS"));
    // Four bytes from offset 2 would run past the end of the document.
    EXPECT_FALSE(pane->writeValue(rowOf(InspectorField::Int32), QStringLiteral("1")));
    EXPECT_EQ(messages.back(), QStringLiteral("The value's 4 bytes would run past the end of the document."));
    EXPECT_EQ(doc->bytes(), before);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(doc->IsModified());

    // A value left without Enter is not written.
    QTableWidget* table = pane->table();
    table->editItem(table->item(rowOf(InspectorField::Int8), 1));
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("5"));
    table->setCurrentCell(rowOf(InspectorField::UInt8), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->bytes(), before);
}

TEST_F(InspectorPane, ByteOrderAndTheOpenPaneAreKeptInTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(open(QByteArray("\x01\x02", 2)));
    frame->executeCommand(ID_FORMAT_EDIT_BINARY);
    doc->setCaretAndAnchor(0);
    pane->findChild<QComboBox*>()->setCurrentIndex(1);
    EXPECT_EQ(pane->byteOrder(), ByteOrder::Big);
    EXPECT_EQ(value(InspectorField::Int16), QStringLiteral("258"));
    frame->writeSettings();
    QSettings store(QStringLiteral("Ombrel Software"), QStringLiteral("Norvia"));
    EXPECT_EQ(store.value(QStringLiteral("inspectorbigendian")).toInt(), 1);
    EXPECT_TRUE(store.value(QStringLiteral("NormalLayout/panes")).toString().split(QLatin1Char(',')).contains(QStringLiteral("1161")));

    // The next start shows the pane again, reading big-endian numbers.
    app.reset();
    app = std::make_unique<CNorviaApp>();
    ASSERT_TRUE(app->InitInstance({}));
    app->mainFrame()->show();
    QCoreApplication::processEvents();
    ASSERT_NE(app->mainFrame()->inspectorPane(), nullptr);
    auto* again = qobject_cast<CDataInspector*>(app->mainFrame()->inspectorPane()->widget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->byteOrder(), ByteOrder::Big);
    EXPECT_EQ(again->offsetLabel()->text(), QStringLiteral("No document"));
}

} // namespace
} // namespace norvia

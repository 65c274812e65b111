// Long operations: once they run longer than the delay they show the busy cursor and their
// progress, Escape cancels them and leaves the document exactly as it was, and input that
// arrives while they run is dropped. Short ones show nothing and drop nothing. The delay is
// made zero so that small documents make "long" operations.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>

#include <string>
#include <tuple>
#include <vector>

#include "document/document_snapshot.h"
#include "editing/edit_commands.h"
#include "find_view_fixture.h"
#include "frame/long_operation.h"

namespace norvia {
namespace {

/// Everything a cancelled command must leave as it was.
struct DocState {
    std::string bytes;
    ReadFormat readFormat;
    uint32_t codePage;
    UndoShape undo;
    int64_t version;
    bool modified;
    int64_t caret, anchor;
    int caretDigit, anchorDigit;
    int64_t selStartChar;
    int selStartDigit;
    bool operator==(const DocState&) const = default;
};

class LongOperationTest : public test::FindViewFixture, public ActiveViewSource {
protected:
    void SetUp() override
    {
        FindViewFixture::SetUp();
        env.keyHandler = &editingKeyHandler();
        doc.setActiveViewSource(this);
        LongOperation::setDelay(0);
        QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [this](const QString& message) {
            if (message.isEmpty())
                return;
            messages.push_back(message);
            const QCursor* cursor = QApplication::overrideCursor();
            cursors.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
        });
    }
    ActiveEditorView* activeEditorView() override { return view.get(); }
    void TearDown() override
    {
        LongOperation::setDelay(500);
        if (view)
            view->setParent(nullptr); // the fixture owns the view, not the window
        FindViewFixture::TearDown();
    }
    /// Opens the view inside the main window, whose status bar shows the progress.
    CNorviaView& openInWindow(const std::string& bytes, ReadFormat readFormat, EditFormat editFormat)
    {
        CNorviaView& v = openAt(bytes, readFormat, editFormat);
        window.setCentralWidget(&v);
        return v;
    }
    DocState state() const
    {
        return {std::string(doc.bytes()), doc.readFormat(), doc.codePage(), UndoShape::of(doc.undoStack()), doc.contentVersion(),
                doc.IsModified(), doc.caretChar(), doc.anchorChar(), view->caretDigit(), view->anchorDigit(),
                view->selStartChar(), view->selStartDigit()};
    }
    /// One undo step and one redo step, so that a cancel can be seen to keep both lists.
    void makeUndoAndRedo()
    {
        setCaret(0, 0);
        test::typeText(view.get(), QStringLiteral("a"));
        setCaret(0, 0);
        test::typeText(view.get(), QStringLiteral("a"));
        doc.undoStack().undo();
        ASSERT_TRUE(doc.undoStack().canUndo());
        ASSERT_TRUE(doc.undoStack().canRedo());
    }
    void pressLater(int key, const QString& text = {})
    {
        QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    }
    /// A click on the first character, then the key Z, queued as the user would make them.
    void clickAndTypeLater()
    {
        const QPoint at = cell(0, 0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(view->viewport(), new QMouseEvent(type, at, view->viewport()->mapToGlobal(at),
                                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        pressLater(Qt::Key_Z, QStringLiteral("z"));
    }
    void expectShownAndEnded() const
    {
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.front().contains(QStringLiteral("%"))) << messages.front().toStdString();
        for (Qt::CursorShape shape : cursors)
            EXPECT_EQ(shape, Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    }

    QMainWindow window;
    std::vector<QString> messages;
    std::vector<Qt::CursorShape> cursors;
};

TEST_F(LongOperationTest, FindNextShowsProgressAndFinds)
{
    openInWindow("xxxxxxxxab", ReadFormat::Utf8, EditFormat::Text);
    controller.state().findText = u"ab";
    controller.findNextInActiveView();
    expectShownAndEnded();
    EXPECT_EQ(selection(), (std::pair<int, int>{8, 10}));
}

TEST_F(LongOperationTest, EscapeStopsFindNextAndChangesNothing)
{
    openInWindow("xxxxxxxxab", ReadFormat::Utf8, EditFormat::Binary);
    setCaret(1, 3, 1, 0); // caret before anchor: not even the order changes
    controller.state().findText = u"ab";
    const DocState before = state();
    pressLater(Qt::Key_Escape);
    controller.findNextInActiveView();
    expectShownAndEnded();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(doneMessages, 0);
}

TEST_F(LongOperationTest, EscapeTakesReplaceAllBackWhole)
{
    openInWindow("xaxaxa", ReadFormat::Utf8, EditFormat::Text);
    makeUndoAndRedo();
    // The selection is a match: the first replacement is made before the search that is
    // cancelled.
    setCaret(3, 2);
    view->setSelStart(2, 0);
    controller.state().findText = u"a";
    controller.state().replaceText = u"bcd";
    const DocState before = state();
    pressLater(Qt::Key_Escape);
    controller.replaceAllInActiveView();
    expectShownAndEnded();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(doneMessages, 0);
    // The steps before it still undo and redo as they did.
    doc.undoStack().redo();
    EXPECT_EQ(doc.bytes(), "aaxaxaxa");
}

TEST_F(LongOperationTest, ReplaceAllDropsInputThatCameWhileItRan)
{
    openInWindow("xaxaxa", ReadFormat::Utf8, EditFormat::Text);
    controller.state().findText = u"a";
    controller.state().replaceText = u"b";
    clickAndTypeLater();
    controller.replaceAllInActiveView();
    QCoreApplication::processEvents();
    expectShownAndEnded();
    EXPECT_EQ(doc.bytes(), "xbxbxb");
    EXPECT_EQ(selection(), (std::pair<int, int>{6, 6}));
    EXPECT_EQ(doneMessages, 1);
    EXPECT_EQ(doc.undoStack().undoList().size(), 1u);
}

TEST_F(LongOperationTest, ShortOperationShowsNothingAndKeepsInput)
{
    LongOperation::setDelay(60 * 60 * 1000);
    openInWindow("xaxaxa", ReadFormat::Utf8, EditFormat::Text);
    controller.state().findText = u"a";
    controller.state().replaceText = u"b";
    clickAndTypeLater();
    controller.replaceAllInActiveView();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.bytes(), "zxbxbxb"); // clicked and typed after the pass
}

TEST_F(LongOperationTest, PaintedAtOnceItDropsInputAndShowsItselfOnlyAfterItsDelay)
{
    // A window painted while its file is still read takes no input, yet a short read shows
    // no busy cursor and no progress.
    for (const bool pastDelay : {false, true}) {
        SCOPED_TRACE(pastDelay ? "past its delay" : "short");
        LongOperation::setDelay(pastDelay ? 0 : 60 * 60 * 1000);
        messages.clear();
        cursors.clear();
        openInWindow("xaxaxa", ReadFormat::Utf8, EditFormat::Text);
        {
            LongOperation operation(&window);
            operation.setHolding(false);
            clickAndTypeLater();
            operation.paintWhileInputWaits();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(operation.step(1, 2));
            EXPECT_EQ(messages.empty(), !pastDelay);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.bytes(), "xaxaxa"); // the click and the key came while input waited
        if (pastDelay)
            expectShownAndEnded();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

/// Convert Bytes To and Edit As through the document's progress source, as the main window
/// gives it.
class LongConversionTest : public LongOperationTest {
protected:
    void SetUp() override
    {
        LongOperationTest::SetUp();
        doc.setProgressSource(&source);
        // Enough characters for the conversion to take several steps.
        std::string text;
        for (int i = 0; i < 40000; ++i)
            text += "\xC3\xA9";
        openInWindow(text, ReadFormat::Utf8, EditFormat::Text);
        makeUndoAndRedo();
        setCaret(5, 2);
    }
    LongOperationSource source{&window};
};

TEST_F(LongConversionTest, ShowsProgressAndConverts)
{
    EXPECT_EQ(doc.convertBytesTo(ReadFormat::Utf16), ConversionOutcome::Converted);
    expectShownAndEnded();
    EXPECT_EQ(doc.readFormat(), ReadFormat::Utf16);
    EXPECT_EQ(doc.byteLength(), 2 * 40001);
    EXPECT_FALSE(doc.undoStack().canRedo());
    // Once the bytes are exchanged the layout cannot stop, and Escape is no longer offered.
    EXPECT_TRUE(messages.front().contains(QStringLiteral("Esc")));
    EXPECT_FALSE(messages.back().contains(QStringLiteral("Esc"))) << messages.back().toStdString();
}

TEST_F(LongConversionTest, UndoAndRedoShowProgressAndCannotBeCancelled)
{
    const std::string original(doc.bytes());
    doc.convertBytesTo(ReadFormat::Utf16);
    const std::string converted(doc.bytes());
    for (const auto& [step, bytes, format] :
         {std::tuple{&UndoStack::undo, original, ReadFormat::Utf8},
          std::tuple{&UndoStack::redo, converted, ReadFormat::Utf16}}) {
        messages.clear();
        cursors.clear();
        pressLater(Qt::Key_Escape);
        (doc.undoStack().*step)();
        expectShownAndEnded();
        for (const QString& message : messages)
            EXPECT_FALSE(message.contains(QStringLiteral("Esc"))) << message.toStdString();
        EXPECT_EQ(doc.bytes(), bytes);
        EXPECT_EQ(doc.readFormat(), format);
        EXPECT_EQ(view->editFormat(), EditFormat::Text);
    }
}

TEST_F(LongConversionTest, EscapeLeavesTheDocumentAsItWas)
{
    const DocState before = state();
    pressLater(Qt::Key_Escape);
    EXPECT_EQ(doc.convertBytesTo(ReadFormat::Utf16), ConversionOutcome::Cancelled);
    expectShownAndEnded();
    EXPECT_EQ(state(), before);
}

TEST_F(LongConversionTest, EscapeLeavesEditAsAsItWas)
{
    const DocState before = state();
    pressLater(Qt::Key_Escape);
    view->OnCmdMsg(ID_FORMAT_EDIT_UTF16);
    expectShownAndEnded();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(view->editFormat(), EditFormat::Text);

    messages.clear();
    view->OnCmdMsg(ID_FORMAT_EDIT_UTF16);
    expectShownAndEnded();
    EXPECT_EQ(view->editFormat(), EditFormat::Utf16);
}

} // namespace
} // namespace norvia

// The status bar panes of the active document: its reading, which opens the Read Bytes As menu,
// and its line breaks, which follow the edits.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "frame/command_bars.h"
#include "frame/document_panes.h"
#include "frame/main_frame_fixture.h"

namespace norvia {
namespace {

class DocumentPanesTest : public testing_support::MainFrameTest {
protected:
    CNorviaDoc& open(const QByteArray& bytes)
    {
        CNorviaDoc* doc = frame->openDocumentFile(writeFile(QStringLiteral("shown.txt"), bytes));
        EXPECT_NE(doc, nullptr);
        frame->updateCommandUI();
        return *doc;
    }
    QToolButton* reading() const { return frame->documentPanes().readingPane(); }
    QLabel* lineBreaks() const { return frame->documentPanes().lineBreaksPane(); }
    /// What the panes show: the text of each visible one.
    QStringList shown() const
    {
        QStringList texts;
        if (!reading()->isHidden())
            texts << reading()->text();
        if (!lineBreaks()->isHidden())
            texts << lineBreaks()->text();
        return texts;
    }
};

TEST_F(DocumentPanesTest, NameTheReadingOfTheActiveDocument)
{
    struct Case {
        ReadFormat format;
        uint32_t codePage;
        const char* shown;
    };
    const Case cases[] = {
        {ReadFormat::Codepage, 1252, "1252"},
        {ReadFormat::Codepage, 1251, "1251"},
        {ReadFormat::Utf8, 1252, "UTF-8"},
        {ReadFormat::Utf16, 1252, "UTF-16 LE"},
        {ReadFormat::Utf16BE, 1252, "UTF-16 BE"},
        {ReadFormat::Utf32, 1252, "UTF-32 LE"},
        {ReadFormat::Utf32BE, 1252, "UTF-32 BE"},
        {ReadFormat::SourceCode, 1252, "Source Code"},
    };
    CNorviaDoc& doc = open("abcd");
    for (const Case& c : cases) {
        doc.restoreReadFormat(c.format, c.codePage);
        doc.rebuildIndex();
        frame->updateCommandUI();
        EXPECT_EQ(shown(), QStringList({QString::fromLatin1(c.shown)})) << c.shown;
    }
    // The panes go with the last document.
    frame->closeDocument(&doc);
    frame->updateCommandUI();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(DocumentPanesTest, NameTheLineBreaksAndFollowAnEdit)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"lf", "one\ntwo\n", "LF"},
        {"cr lf", "one\r\ntwo\r\n", "CR LF"},
        {"mixed", "one\r\ntwo\nthree", "Mixed"},
        {"none", "one line", nullptr},
        {"lone cr", "one\rtwo", nullptr},
    };
    for (const Case& c : cases) {
        CNorviaDoc& doc = open(c.bytes);
        doc.restoreReadFormat(ReadFormat::Utf8, 0);
        doc.rebuildIndex();
        frame->updateCommandUI();
        EXPECT_EQ(lineBreaks()->isHidden() ? QString() : lineBreaks()->text(), QString::fromLatin1(c.shown)) << c.name;
        frame->closeDocument(&doc);
    }

    // A CR LF typed into an LF file mixes them; taking it out again leaves LF.
    CNorviaDoc& doc = open("one\ntwo\n");
    EXPECT_EQ(lineBreaks()->text(), QStringLiteral("LF"));
    doc.changeBytes(3, 0, "\r\n");
    frame->updateCommandUI();
    EXPECT_EQ(lineBreaks()->text(), QStringLiteral("Mixed"));
    EXPECT_EQ(lineBreaks()->toolTip(), QStringLiteral("Line breaks: 2 LF, 1 CR LF"));
    doc.changeBytes(3, 2, "");
    frame->updateCommandUI();
    EXPECT_EQ(lineBreaks()->text(), QStringLiteral("LF"));
    // Every line break deleted: the pane goes.
    doc.changeBytes(0, doc.byteLength(), "one");
    frame->updateCommandUI();
    EXPECT_TRUE(lineBreaks()->isHidden());
}

TEST_F(DocumentPanesTest, AClickOnTheReadingOpensTheReadBytesAsMenu)
{
    CNorviaDoc& doc = open("caf\xC3\xA9\n");
    QMenu* readMenu = frame->commandBars().submenu(QStringLiteral("FORMAT_READ"));
    ASSERT_NE(readMenu, nullptr);
    EXPECT_TRUE(readMenu->actions().contains(frame->commandBars().action(ID_FORMAT_READ_UTF8)));
    EXPECT_FALSE(readMenu->isVisible());
    reading()->click();
    EXPECT_TRUE(readMenu->isVisible());
    // The menu's choice reads the document so, and the pane says it.
    frame->commandBars().action(ID_FORMAT_READ_UTF8)->trigger();
    readMenu->hide();
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf8);
    EXPECT_EQ(reading()->text(), QStringLiteral("UTF-8"));
}

} // namespace
} // namespace norvia

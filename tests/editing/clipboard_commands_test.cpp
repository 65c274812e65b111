// Cut, Copy, Paste and the other Edit commands, reached through the view's command map.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

#include <memory>

#include "editing_fixture.h"
#include "framework/progress.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

// Sends Edit commands by id to a view and compares what lands on the clipboard and in the
// document's bytes. A test opens bytes under a read format, which decides how they decode into
// characters, and an edit format, which decides the units the view selects and copies. Copy can
// leave two forms, raw units under a private format and decoded plain text, and paste is tried
// with both. The clipboard is shared by the whole process, so it is emptied before each test.
class ClipboardCommands : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    const QMimeData* clip() const { return QGuiApplication::clipboard()->mimeData(); }
    std::string binaryData() const
    {
        const QByteArray block = clip()->data(kBinaryDataFormat);
        // The size goes along because copied units may hold zero bytes: 00 DE would otherwise end
        // before its first byte. A clipboard without the private format gives an empty block.
        return toHex(std::string(block.constData(), static_cast<std::size_t>(block.size())));
    }
    bool enabled(int id)
    {
        CCmdUI ui(id);
        // The return value says that the command has a handler, not that it is available: it is
        // expected true for disabled commands too.
        EXPECT_TRUE(view->OnUpdateCmdUI(ui));
        return ui.enabled;
    }
    // True means handled, which a cancelled copy or a paste that changes nothing also is.
    void command(int id) { EXPECT_TRUE(view->OnCmdMsg(id)); }
};

TEST_F(ClipboardCommands, Utf8UnitsPastedIntoBinaryArriveAsTheSameBytes)
{
    // A UTF-16 document: the UTF-8 view shows the euro sign as E2 82 AC.
    open(hexBytes("41 00 AC 20"), ReadFormat::Utf16, EditFormat::Utf8);
    setCaret(2, 1);
    command(ID_EDIT_COPY);
    EXPECT_EQ(binaryData(), "E2 82 AC");
    EXPECT_EQ(clip()->data("text/plain"), QByteArray("\xE2\x82\xAC"));
    view->onEditFormat(EditFormat::Binary);
    setCaret(2, 2);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(bytes(), "41 00 AC 20 E2 82 AC");
    undoAll();
    EXPECT_EQ(bytes(), "41 00 AC 20");
}

TEST_F(ClipboardCommands, Utf16UnitsKeepLoneSurrogatesAndPastedLowJoinsHigh)
{
    // The A keeps the high surrogate D83D and the low surrogate DE00 apart, so each counts as a
    // character of its own.
    open(hexBytes("3D D8 41 00 00 DE"), ReadFormat::Utf16, EditFormat::Utf16);
    ASSERT_EQ(doc.charCount(), 3);
    setCaret(3, 2);
    command(ID_EDIT_COPY);
    EXPECT_EQ(binaryData(), "00 DE");
    setCaret(1, 1);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(bytes(), "3D D8 00 DE 41 00 00 DE");
    // D83D and the pasted DE00 now form one pair, so the count stays at 3: the pair, A and the old
    // lone DE00.
    EXPECT_EQ(doc.charCount(), 3);
    EXPECT_EQ(undoSteps(), 1);
    undoAll();
    EXPECT_EQ(bytes(), "3D D8 41 00 00 DE");
}

TEST_F(ClipboardCommands, BinaryCutTakesExactlyTheSelectedBytesInsideCharacters)
{
    open(hexBytes("41 00 42 00"), ReadFormat::Utf16, EditFormat::Binary);
    // The last two arguments are hex digits within the characters, two to a byte. Digit 2 of
    // character 0 is byte 1 and digit 2 of character 1 is byte 3, so bytes 1 and 2 are selected.
    setCaret(1, 0, 2, 2);
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    command(ID_EDIT_CUT);
    EXPECT_EQ(binaryData(), "00 42");
    EXPECT_EQ(clip()->text(), QString(2, QChar::ReplacementCharacter)); // both characters are cut
    // The halves left over, 41 from the first character and 00 from the second, meet and make one
    // whole character again.
    EXPECT_EQ(bytes(), "41 00");
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    undoAll();
    EXPECT_EQ(bytes(), "41 00 42 00");
}

TEST_F(ClipboardCommands, PlainTextIsTheDecodedCharactersWithMalformedOnesReplaced)
{
    struct Case {
        const char* name;
        std::string bytes;
        ReadFormat read;
        EditFormat edit;
        std::u16string text; // of the whole document selected
    };
    // One replacement character stands for a whole malformed sequence, not for each of its bytes.
    // In the long UTF-8 case C0 80 and E0 82 give one each, 41 is A, and 80, F4 90 80 80, ED A0 80
    // and FF give four more. In the UTF-32 case the second word is 110000, just past the last code
    // point.
    const Case cases[] = {
        {"UTF-8 lone lead byte, Binary", hexBytes("D0 61"), ReadFormat::Utf8, EditFormat::Binary, u"\uFFFDa"},
        {"UTF-8 lone lead byte, UTF-8", hexBytes("D0 61"), ReadFormat::Utf8, EditFormat::Utf8, u"\uFFFDa"},
        {"UTF-8 lone lead byte, Text", hexBytes("D0 61"), ReadFormat::Utf8, EditFormat::Text, u"\uFFFDa"},
        {"UTF-8 overlong, cut short, stray, above 10FFFF, surrogate, FF",
         hexBytes("C0 80 E0 82 41 80 F4 90 80 80 ED A0 80 FF"), ReadFormat::Utf8, EditFormat::Binary,
         u"\uFFFD\uFFFDA\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"UTF-8 byte order mark stays", hexBytes("EF BB BF 61"), ReadFormat::Utf8, EditFormat::Binary,
         u"\uFEFFa"},
        {"UTF-8 well formed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ReadFormat::Utf8, EditFormat::Utf8,
         u"a\u00E9\u20AC\U0001F600"},
        {"UTF-16 pair, lone surrogate, odd last byte", hexBytes("3D D8 00 DE 00 DC 41 00 42"), ReadFormat::Utf16,
         EditFormat::Binary, u"\U0001F600\uFFFDA\uFFFD"},
        {"UTF-16 lone surrogate, UTF-16", hexBytes("3D D8 41 00"), ReadFormat::Utf16, EditFormat::Utf16,
         u"\uFFFDA"},
        {"UTF-32 above 10FFFF and short last", hexBytes("41 00 00 00 00 00 11 00 42"), ReadFormat::Utf32,
         EditFormat::Binary, u"A\uFFFD\uFFFD"},
        {"code page 1252", "\xE9\x80", ReadFormat::Codepage, EditFormat::Binary, u"\u00E9\u20AC"},
        {"Source Code: an escape, a lone lead byte in a literal", "\"\\x41\xC3\"", ReadFormat::SourceCode,
         EditFormat::Binary, u"\"A\uFFFD\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bytes, c.read, c.edit);
        command(ID_EDIT_SELECTALL);
        command(ID_EDIT_COPY);
        const QString text = QString::fromStdU16String(c.text);
        EXPECT_EQ(clip()->text(), text);
        EXPECT_EQ(clip()->data("text/plain"), text.toUtf8()); // what other programs receive
    }
}

// Copy decodes the selection on the document's progress; a cancel leaves the clipboard as it
// was.
TEST_F(ClipboardCommands, CopyShowsProgressAndACancelCopiesNothing)
{
    struct Source : ProgressSource, Progress {
        bool cancel = false;
        int steps = 0;
        bool step(int64_t, int64_t) override
        {
            ++steps;
            return !cancel;
        }
        std::unique_ptr<Progress> beginProgress() override
        {
            // The caller owns and destroys what beginProgress returns, so it gets a small
            // forwarder, while the step count and cancel flag stay in Source across both copies.
            struct Forward : Progress {
                Source& source;
                explicit Forward(Source& s) : source(s) {}
                bool step(int64_t done, int64_t total) override { return source.step(done, total); }
            };
            return std::make_unique<Forward>(*this);
        }
    } source;
    open("\xE9 caf\xE9", ReadFormat::Codepage, EditFormat::Text);
    doc.setProgressSource(&source);
    command(ID_EDIT_SELECTALL);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    source.cancel = true;
    command(ID_EDIT_COPY);
    EXPECT_EQ(source.steps, 1);
    EXPECT_EQ(clip()->text(), QStringLiteral("before"));
    source.cancel = false;
    command(ID_EDIT_COPY);
    EXPECT_EQ(source.steps, 2);
    EXPECT_EQ(clip()->text(), QString::fromStdU16String(u"\u00E9 caf\u00E9"));
    // The source is a local of this test and the fixture's document outlives it, so the pointer
    // must not stay behind.
    doc.setProgressSource(nullptr);
}

TEST_F(ClipboardCommands, BinaryCopyKeepsTheRawBytesForThePasteInside)
{
    open(hexBytes("D0 61"), ReadFormat::Utf8, EditFormat::Binary);
    command(ID_EDIT_SELECTALL);
    command(ID_EDIT_COPY);
    EXPECT_EQ(binaryData(), "D0 61");
    setCaret(2, 2);
    command(ID_EDIT_PASTE);
    // Pasting the text form instead would have turned D0 into the replacement character, EF BF BD.
    EXPECT_EQ(bytes(), "D0 61 D0 61");
}

TEST_F(ClipboardCommands, Utf32CopiesOnlyPrivateUnitsAndPastesWholeWords)
{
    open(hexBytes("00 F6 01 00 41 00 00 00"), ReadFormat::Utf32, EditFormat::Utf32);
    setCaret(0, 1);
    command(ID_EDIT_COPY);
    EXPECT_EQ(binaryData(), "00 F6 01 00");
    EXPECT_FALSE(clip()->hasText());
    EXPECT_FALSE(clip()->hasFormat("text/plain"));

    auto* data = new QMimeData;
    // The explicit length keeps the zero bytes, at the first of which the constructor would
    // otherwise stop. Five bytes are one whole word and a stray 43, which the paste drops.
    data->setData(kBinaryDataFormat, QByteArray("\x42\x00\x00\x00\x43", 5));
    QGuiApplication::clipboard()->setMimeData(data);
    setCaret(2, 2);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(bytes(), "00 F6 01 00 41 00 00 00 42 00 00 00");
}

TEST_F(ClipboardCommands, PasteOfPlainTextIsOfferedWhereAFormatTakesIt)
{
    QGuiApplication::clipboard()->setText("xy");
    struct Case {
        EditFormat editFormat;
        bool enabled;
    };
    for (const Case c : {Case{EditFormat::Utf32, false}, Case{EditFormat::Text, true},
                         Case{EditFormat::Utf16, true}, Case{EditFormat::Binary, true}}) {
        open("ab", ReadFormat::Utf8, c.editFormat);
        EXPECT_EQ(enabled(ID_EDIT_PASTE), c.enabled) << static_cast<int>(c.editFormat);
    }
    open("ab", ReadFormat::Utf8, EditFormat::Utf32);
    setCaret(1, 1);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(doc.bytes(), "ab");
    open("ab", ReadFormat::Utf8, EditFormat::Text);
    setCaret(1, 1);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(doc.bytes(), "axyb");
    EXPECT_EQ(doc.caretChar(), 3);
}

TEST_F(ClipboardCommands, SelectAllDeleteAndSelectNone)
{
    open("abc", ReadFormat::Utf8, EditFormat::Text);
    auto other = secondView(EditFormat::Utf8);
    setCaret(1, 1);
    command(ID_EDIT_SELECTALL);
    EXPECT_EQ(doc.anchorChar(), 0);
    EXPECT_EQ(doc.caretChar(), 3);
    command(ID_EDIT_SELECTNONE);
    EXPECT_TRUE(view->selectionEmpty());
    // The selection collapses onto the caret at the end, not onto the anchor at 0.
    EXPECT_EQ(doc.caretChar(), 3);
    command(ID_EDIT_SELECTALL);
    command(ID_EDIT_DELETE);
    EXPECT_EQ(doc.bytes(), "");
    EXPECT_EQ(other->tables().utf8Bytes, "");
    undoAll();
    EXPECT_EQ(doc.bytes(), "abc");
    EXPECT_EQ(other->tables().utf8Bytes, "abc");
}

} // namespace
} // namespace norvia::test

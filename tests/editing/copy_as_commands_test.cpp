// Edit > Copy As through the view's command map: the selection's bytes or grid units on the
// clipboard as text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

#include "editing_fixture.h"
#include "framework/command_ids.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

// The tests open a document, select part of it and run a Copy As command through the view, then
// compare the clipboard's text with a literal. enabled() asks the view for the command's state,
// and copied() makes that check before it runs the command. The clipboard outlives a test, so
// set-up empties it.
class CopyAsCommands : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    bool enabled(int id)
    {
        CCmdUI ui(id);
        // The view must answer for the id even when it reports the command as off.
        EXPECT_TRUE(view->OnUpdateCmdUI(ui));
        return ui.enabled;
    }
    /// The clipboard's text after command `id`.
    std::string copied(int id)
    {
        EXPECT_TRUE(enabled(id));
        EXPECT_TRUE(view->OnCmdMsg(id));
        return QGuiApplication::clipboard()->text().toStdString();
    }
};

TEST_F(CopyAsCommands, BinaryCopiesTheSelectedBytesAsTextInEachFormat)
{
    open(hexBytes("41 42 43 C3 A9"), ReadFormat::Codepage, EditFormat::Binary);
    // Characters 1 to 3 are one byte each here, so the selection is 42 43 C3 and leaves A9 out.
    setCaret(4, 1);
    // Java's byte is signed, so only 0xc3, above 0x7f, takes a cast. Three bytes fill one Base64
    // group, hence no padding.
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {ID_EDIT_COPYAS_HEX, "42 43 C3"},
        {ID_EDIT_COPYAS_C, "unsigned char data[3] = { 0x42, 0x43, 0xc3 };"},
        {ID_EDIT_COPYAS_PYTHON, "b'\\x42\\x43\\xc3'"},
        {ID_EDIT_COPYAS_BASE64, "QkPD"},
        {ID_EDIT_COPYAS_GO, "[]byte{0x42, 0x43, 0xc3}"},
        {ID_EDIT_COPYAS_RUST, "let data: [u8; 3] = [0x42, 0x43, 0xc3];"},
        {ID_EDIT_COPYAS_JAVA, "byte[] data = { 0x42, 0x43, (byte) 0xc3 };"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copied(c.id), c.text) << c.id;
    // Other programs get the text alone: no raw units to paste back as bytes.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kBinaryDataFormat));
    EXPECT_EQ(bytes(), "41 42 43 C3 A9");
}

TEST_F(CopyAsCommands, UnitGridsCopyTheirUnitsAndTextFormatsTheBytes)
{
    // A UTF-16 document of "A€" and an emoji's surrogate pair.
    const struct {
        EditFormat format;
        // Positions count characters, not units: 0 to 3 covers the emoji as one character, yet
        // copies four UTF-16 units.
        int caret;
        int anchor;
        int id;
        const char* text;
    } cases[] = {
        {EditFormat::Utf16, 3, 0, ID_EDIT_COPYAS_HEX, "0041 20AC D83D DE00"},
        {EditFormat::Utf8, 2, 1, ID_EDIT_COPYAS_C, "unsigned char data[3] = { 0xe2, 0x82, 0xac };"},
        {EditFormat::Utf32, 3, 1, ID_EDIT_COPYAS_RUST, "let data: [u32; 2] = [0x000020ac, 0x0001f600];"},
        {EditFormat::Text, 2, 1, ID_EDIT_COPYAS_HEX, "AC 20"},
    };
    for (const auto& c : cases) {
        open(hexBytes("41 00 AC 20 3D D8 00 DE"), ReadFormat::Utf16, c.format);
        setCaret(c.caret, c.anchor);
        EXPECT_EQ(copied(c.id), c.text) << static_cast<int>(c.format);
    }
}

TEST_F(CopyAsCommands, AreOffWithoutASelection)
{
    open("abc", ReadFormat::Codepage, EditFormat::Binary);
    setCaret(1, 1);
    // The ids are walked as a range, so a command numbered outside it goes untested.
    for (int id = ID_EDIT_COPYAS_HEX; id <= ID_EDIT_COPYAS_JAVA; ++id)
        EXPECT_FALSE(enabled(id)) << id;
}

} // namespace
} // namespace norvia::test

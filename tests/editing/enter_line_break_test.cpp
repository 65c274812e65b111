// Enter writes the line break of the document's own text: LF in a file of LF lines, CR LF in
// one of CR LF lines and in one without any line break, in every edit format that types
// characters and in every read format.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

struct EnterCase {
    const char* name;
    std::u32string before;
    bool overwrite;
    int caret;
    int anchor;
    std::u32string after;
};

const EnterCase kEnterCases[] = {
    {"LfFileInsert", U"a\nb", false, 1, 1, U"a\n\nb"},
    {"CrLfFileInsert", U"a\r\nb", false, 1, 1, U"a\r\n\r\nb"},
    {"EmptyDocument", U"", false, 0, 0, U"\r\n"},
    {"NoBreakYet", U"ab", false, 1, 1, U"a\r\nb"},
    {"LoneCrIsNoBreak", U"a\rb", false, 3, 3, U"a\rb\r\n"},
    {"FirstBreakDecides", U"a\nb\r\n", false, 5, 5, U"a\nb\r\n\n"},
    {"LfFileSelection", U"ab\n", false, 0, 2, U"\n\n"},
    {"CrLfFileSelection", U"ab\r\n", false, 2, 0, U"\r\n\r\n"},
};

struct FormatCase {
    const char* name;
    ReadFormat readFormat;
    EditFormat editFormat;
};

const FormatCase kFormats[] = {
    {"Utf8Text", ReadFormat::Utf8, EditFormat::Text},
    {"Utf8Markup", ReadFormat::Utf8, EditFormat::TextMarkup},
    {"Utf8Grid", ReadFormat::Utf8, EditFormat::Utf8},
    {"CodePageText", ReadFormat::Codepage, EditFormat::Text},
    {"CodePageBinary", ReadFormat::Codepage, EditFormat::Binary},
    {"Utf16Text", ReadFormat::Utf16, EditFormat::Text},
    {"Utf16Grid", ReadFormat::Utf16, EditFormat::Utf16},
    {"Utf16BeMarkup", ReadFormat::Utf16BE, EditFormat::TextMarkup},
    {"Utf16BeUtf8Grid", ReadFormat::Utf16BE, EditFormat::Utf8},
    {"Utf32Grid", ReadFormat::Utf32, EditFormat::Utf32},
    {"Utf32Text", ReadFormat::Utf32, EditFormat::Text},
    {"Utf32BeUtf16Grid", ReadFormat::Utf32BE, EditFormat::Utf16},
};

class EnterKey : public EditingFixture, public testing::WithParamInterface<std::tuple<EnterCase, FormatCase>> {
protected:
    std::string encoded(const std::u32string& text, ReadFormat readFormat)
    {
        CNorviaDoc writer;
        writer.setReadFormat(readFormat, 1252);
        writer.rebuildIndex();
        const std::vector<uint32_t> cps(text.begin(), text.end());
        std::string out;
        writer.appendEncodedAt(cps.data(), cps.size(), 0, out);
        return out;
    }
};

TEST_P(EnterKey, WritesTheDocumentsOwnLineBreak)
{
    const auto& [c, f] = GetParam();
    const std::string before = encoded(c.before, f.readFormat);
    open(before, f.readFormat, f.editFormat);
    env.overwriteMode = c.overwrite;
    if (!isTextFormat(f.editFormat))
        view->setFocusColumn(1);
    setCaret(c.caret, c.anchor);
    press("<CR>");
    EXPECT_EQ(bytes(), toHex(encoded(c.after, f.readFormat)));
    undoAll();
    EXPECT_EQ(bytes(), toHex(before));
}

INSTANTIATE_TEST_SUITE_P(Documents, EnterKey, testing::Combine(testing::ValuesIn(kEnterCases), testing::ValuesIn(kFormats)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// In overwrite mode each character of the break writes over one character, as a typed one
// does; Text first takes the character at the caret (a CR LF pair as one) and puts the break
// in its place.
struct OverwriteCase {
    const char* name;
    EditFormat editFormat;
    const char* before;
    int caret;
    const char* after;
};

const OverwriteCase kOverwriteCases[] = {
    {"TextLfOverCharacter", EditFormat::Text, "a\nbc", 2, "a\n\nc"},
    {"TextCrLfOverCharacter", EditFormat::Text, "a\r\nbc", 3, "a\r\n\r\nc"},
    {"TextLfOverCrLfPair", EditFormat::Text, "a\nb\r\nc", 3, "a\nb\nc"},
    {"MarkupLfOverOneCharacter", EditFormat::TextMarkup, "a\nbc", 2, "a\n\nc"},
    {"MarkupCrLfOverTwoCharacters", EditFormat::TextMarkup, "a\r\nbcd", 3, "a\r\n\r\nd"},
    {"Utf8GridLfOverOneCharacter", EditFormat::Utf8, "a\nbc", 2, "a\n\nc"},
    {"BinaryLfOverOneByte", EditFormat::Binary, "a\nbc", 2, "a\n\nc"},
    {"BinaryEmptyCrLfAppended", EditFormat::Binary, "", 0, "\r\n"},
};

class EnterOverwrites : public EditingFixture, public testing::WithParamInterface<OverwriteCase> {};

TEST_P(EnterOverwrites, AsTypedCharactersDo)
{
    const OverwriteCase& c = GetParam();
    open(c.before, ReadFormat::Utf8, c.editFormat);
    env.overwriteMode = true;
    if (!isTextFormat(c.editFormat))
        view->setFocusColumn(1);
    setCaret(c.caret, c.caret);
    press("<CR>");
    EXPECT_EQ(bytes(), toHex(c.after));
    undoAll();
    EXPECT_EQ(bytes(), toHex(c.before));
}

INSTANTIATE_TEST_SUITE_P(Overwrite, EnterOverwrites, testing::ValuesIn(kOverwriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EnterSteps : public EditingFixture {};

// An LF is one character typed: one undo step; CR LF stays two keystrokes' worth.
TEST_F(EnterSteps, AnLfIsOneUndoStep)
{
    open("a\nb", ReadFormat::Utf8, EditFormat::Text);
    setCaret(3, 3);
    press("<CR>");
    EXPECT_EQ(doc.bytes(), "a\nb\n");
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(doc.caretChar(), 4);
}

} // namespace
} // namespace norvia::test

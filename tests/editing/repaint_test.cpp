// What a keystroke leaves on the screen: after each key, the pixels the view flushed are
// those a paint of the whole view gives, whatever part of it the key repainted.

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>

#include "editing_fixture.h"
#include "view/edit_format.h"

namespace norvia::test {
namespace {

// Sends keys to a view one at a time and, after each, compares the pixels flushed to its window
// with a fresh paint of the whole widget, so an area the key should have repainted but did not
// shows up as a differing pixel. Each test first repaints everything, lets the events settle and,
// in most tests, checks that the two images agree before typing. The table of cases at the end
// feeds the parameterized test; the other tests set up what a table row cannot express, such as a
// second view, line numbers or a caret on a digit.
struct RepaintCase {
    const char* name;
    ReadFormat readFormat;
    EditFormat editFormat;
    const char* text;
    bool overwrite;
    int caret;
    int anchor;
    const char* keys;
    int hover = -1;
};

// GoogleTest finds this by argument lookup and prints the case name in failures in place of the
// struct's raw bytes.
void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

// Both images are converted to RGB32, so that pixels compare by colour whatever format the screen
// or the pixmap uses.
class KeystrokeRepaint : public EditingFixture, public testing::WithParamInterface<RepaintCase> {
protected:
    /// A view as the screen shows it: what was flushed to its window.
    static QImage onScreen(QWidget& w) { return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32); }
    /// A view painted whole now.
    static QImage paintedWhole(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static void settle()
    {
        // Handling one event can post another, such as an update that leads to a paint, so one
        // pass may not be enough.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    /// The first pixel where the screen and a whole paint of `w` differ, as "x,y" (empty: none).
    static std::string firstStalePixel(QWidget& w)
    {
        // The screen is read before the whole paint is made, so it shows what the key left.
        const QImage shown = onScreen(w);
        const QImage whole = paintedWhole(w);
        // Keeps the loops below inside both images. The word is not empty, so the callers'
        // comparison with "" fails on it.
        if (shown.size() != whole.size())
            return "size";
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y))
                    return std::to_string(x) + "," + std::to_string(y);
        return {};
    }
};

TEST_P(KeystrokeRepaint, LeavesTheScreenAsAWholePaint)
{
    const RepaintCase& c = GetParam();
    open(c.text, c.readFormat, c.editFormat, QSize(400, 160));
    env.overwriteMode = c.overwrite;
    view->activateWindow();
    view->setFocus();
    // Activation and focus arrive as events, so they must be handled before hasFocus can be relied
    // on.
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->hasFocus()); // the caret is drawn
    setCaret(c.caret, c.anchor);
    doc.setHoverChar(c.hover);
    // The hover character was set on the document directly, so the whole viewport is repainted to
    // give the keys a correct starting image.
    view->viewport()->update();
    settle();
    // A difference already present here would otherwise be blamed on the first key.
    ASSERT_EQ(firstStalePixel(*view), "") << "before the keys";
    const std::string keys = c.keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::size_t end = i + 1;
        // A name in angle brackets is one key: in "<CR>x" the first pass takes positions 0 to 3
        // and the next takes x. A '<' needs its '>', as a failed find plus one gives 0 and the
        // loop would start over.
        if (keys[i] == '<')
            end = keys.find('>', i) + 1;
        press(keys.substr(i, end - i));
        // The loop's own increment then moves to the first character after this key.
        i = end - 1;
        settle();
        ASSERT_EQ(firstStalePixel(*view), "") << "after key " << keys.substr(0, end);
    }
}

// Uses the fixture through TEST_F, which supplies no parameter, so GetParam must not be called
// here.
TEST_F(KeystrokeRepaint, LeavesASecondViewOfTheDocumentAsAWholePaint)
{
    open("first line\nsecond line\nthird line\n", ReadFormat::Utf8, EditFormat::Text, QSize(400, 160));
    const std::unique_ptr<CNorviaView> other = secondView(EditFormat::Binary, QSize(400, 160));
    view->activateWindow();
    view->setFocus();
    setCaret(13, 13);
    view->viewport()->update();
    other->viewport()->update();
    settle();
    for (const char* key : {"a", "b", "<CR>", "<BS>"}) {
        press(key);
        settle();
        ASSERT_EQ(firstStalePixel(*view), "") << "after " << key;
        // The keys go to the first view, so this one has to be repainted through the change of the
        // shared document, in another edit format with its own layout.
        ASSERT_EQ(firstStalePixel(*other), "") << "after " << key;
    }
}

TEST_F(KeystrokeRepaint, TheLineNumbersFollowEveryKeyAndAZoom)
{
    // Set before open, so that the view is laid out with the gutter from the start.
    env.lineNumbers = true;
    std::string nine;
    for (int line = 1; line <= 9; ++line)
        nine += "line " + std::to_string(line) + "\n";
    open(nine, ReadFormat::Utf8, EditFormat::Text, QSize(400, 160));
    view->activateWindow();
    view->setFocus();
    setCaret(12, 12);
    view->viewport()->update();
    settle();
    ASSERT_EQ(firstStalePixel(*view), "") << "before the keys";
    // The tenth line widens the gutter, and Backspace narrows it again.
    for (const char* key : {"a", "<CR>", "b", "<BS>", "<BS>", "<CR>", "<CR>"}) {
        // The first <BS> deletes the b and the second the line break, so the number of lines goes
        // up, down and up again with a repaint checked at each step.
        press(key);
        settle();
        ASSERT_EQ(firstStalePixel(*view), "") << "after " << key;
    }
    QFont larger = env.metrics.editorFont();
    larger.setPointSizeF(larger.pointSizeF() + 3);
    env.metrics.setEditorFont(larger);
    // The font was changed in the shared metrics, not through the view, so the view is told to
    // work out its sizes again.
    view->updateScrollSizes();
    settle();
    for (const char* key : {"c", "<CR>", "<BS>"}) {
        press(key);
        settle();
        ASSERT_EQ(firstStalePixel(*view), "") << "zoomed, after " << key;
    }
}

TEST_F(KeystrokeRepaint, ALongerCharacterWidensEveryCellOfTheUtf8Grid)
{
    open(std::string(60, 'a') + std::string(60, 'b'), ReadFormat::Utf8, EditFormat::Utf8, QSize(400, 160));
    view->activateWindow();
    view->setFocus();
    // With this focus column the key's text goes in as a character; the UTF-16 grid test uses
    // column 0 to type hex digits.
    view->setFocusColumn(1);
    setCaret(110, 110);
    view->viewport()->update();
    settle();
    QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xE2\x82\xAC"));
    QCoreApplication::sendEvent(view.get(), &euro);
    settle();
    // 120 one-byte characters plus the three bytes of U+20AC. This shows that the character was
    // really inserted, without which equal pixels would prove nothing.
    ASSERT_EQ(doc.byteLength(), 123);
    EXPECT_EQ(firstStalePixel(*view), "");
}

TEST_F(KeystrokeRepaint, AUnitOfTheUtf16GridRepaintsTheSurrogateItEndsAPairWithOnTheRowBefore)
{
    // A UTF-8 text holding the surrogates D800 and DC00 as characters of their own: the grid
    // underlines them as a pair across the end of a row until the low one is overwritten.
    const auto text = [](int columns) {
        // The high surrogate gets index columns - 1, the last cell of the first row, and the low
        // one index columns, the first cell of the second row.
        return std::string(static_cast<std::size_t>(columns - 1), 'a') + "\xED\xA0\x80\xED\xB0\x80" + std::string(20, 'b');
    };
    // This first opening just finds out how many columns the window size gives; the text is then
    // built again to put the pair across the row end.
    open(text(8), ReadFormat::Utf8, EditFormat::Utf16, QSize(400, 160));
    const int columns = view->tables().columns;
    ASSERT_GT(columns, 1);
    // The last digit keeps the low surrogate (the pair's glyph changes in the cell before);
    // the first one makes it a letter.
    const struct {
        int digit;
        const char* keys;
        uint32_t result;
    } steps[] = {{3, "1", 0xDC01}, {0, "0041", 0x41}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        open(text(columns), ReadFormat::Utf8, EditFormat::Utf16, QSize(400, 160));
        // The pair straddles the row end only while the column count is the one measured above.
        ASSERT_EQ(view->tables().columns, columns);
        env.overwriteMode = true;
        view->activateWindow();
        view->setFocus();
        view->setFocusColumn(0);
        setCaret(columns, columns, step.digit, step.digit);
        view->viewport()->update();
        settle();
        ASSERT_EQ(firstStalePixel(*view), "");
        for (const char key : std::string(step.keys)) {
            press(std::string(1, key));
            settle();
            ASSERT_EQ(firstStalePixel(*view), "") << "after " << key;
        }
        EXPECT_EQ(doc.codePointAt(columns), step.result);
    }
}

constexpr ReadFormat kR8 = ReadFormat::Utf8;
constexpr ReadFormat kCp = ReadFormat::Codepage;
// The second line is the longest with 26 characters. The fourth starts at 44 with 11, so a run
// typed at 47 makes it overtake the second and widens the content.
const char* const kLines = "first line\nsecond line is the longest\nthird\nfourth line\nfifth\nsixth\n";

// Each caret is chosen for its place in the text: 20 with anchor 3 selects across the first line
// break, and from 9 two <RIGHT> cross that break and three <LEFT> come back over it. Grid cases
// type hex digits, so "4142" is two bytes in Binary and "00E9" one unit in Utf16. The literal
// after "\xE9" is split off because the letters a to f would otherwise be read as part of the
// escape. Names must be unique and alphanumeric, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeystrokeRepaint,
    testing::Values(RepaintCase{"TextInsertInALine", kR8, EditFormat::Text, kLines, false, 14, 14, "abc"},
                    RepaintCase{"TextInsertMakesTheLongestLine", kR8, EditFormat::Text, kLines, false, 47, 47, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                    RepaintCase{"TextNewLineAndJoin", kR8, EditFormat::Text, kLines, false, 14, 14, "<CR>x<BS><BS><BS>"},
                    RepaintCase{"TextDeleteAtTheEnd", kR8, EditFormat::Text, kLines, false, 70, 70, "<BS><BS><BS>"},
                    RepaintCase{"TextTypingOverASelection", kR8, EditFormat::Text, kLines, false, 20, 3, "z"},
                    RepaintCase{"TextOverwrite", kR8, EditFormat::Text, kLines, true, 2, 2, "XYZ"},
                    RepaintCase{"TextMovingTheCaretAcrossLines", kR8, EditFormat::Text, kLines, false, 9, 9, "<RIGHT><RIGHT><LEFT><LEFT><LEFT>"},
                    RepaintCase{"TextInsertBeforeTheHoveredCharacter", kR8, EditFormat::Text, kLines, false, 3, 3, "ab<BS>", 60},
                    RepaintCase{"MarkupInsert", kR8, EditFormat::TextMarkup, "a <b>bold</b> line\nnext\n", false, 3, 3, "xb"},
                    RepaintCase{"MarkupInsertInALine", kR8, EditFormat::TextMarkup, kLines, false, 14, 14, "a<TAB>c"},
                    RepaintCase{"MarkupInsertMakesTheLongestLine", kR8, EditFormat::TextMarkup, kLines, false, 47, 47, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                    RepaintCase{"MarkupNewLineAndJoin", kR8, EditFormat::TextMarkup, kLines, false, 14, 14, "<CR>x<BS><BS><BS>"},
                    RepaintCase{"MarkupTypingOverASelection", kR8, EditFormat::TextMarkup, kLines, false, 20, 3, "z"},
                    RepaintCase{"MarkupOverwrite", kR8, EditFormat::TextMarkup, kLines, true, 2, 2, "X<TAB>Z"},
                    RepaintCase{"MarkupInsertBeforeTheHoveredCharacter", kR8, EditFormat::TextMarkup, kLines, false, 3, 3, "ab<BS>", 60},
                    RepaintCase{"BinaryInsertHex", kCp, EditFormat::Binary, kLines, false, 5, 5, "4142"},
                    RepaintCase{"BinaryOverwriteHex", kCp, EditFormat::Binary, kLines, true, 5, 5, "4142"},
                    RepaintCase{"Utf8GridInsertHex", kR8, EditFormat::Utf8, "a\xC3\xA9z\xE2\x82\xAC", false, 1, 1, "E282AC"},
                    RepaintCase{"Utf8GridOverwriteHex", kR8, EditFormat::Utf8, kLines, true, 3, 3, "41"},
                    RepaintCase{"Utf8GridOfACodePageOverwriteHexWithALongerCharacter", kCp, EditFormat::Utf8,
                                "\xE9"
                                "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                true, 2, 2, "E9"},
                    RepaintCase{"Utf32GridOverwriteHex", kR8, EditFormat::Utf32, kLines, true, 3, 3, "000020AC"},
                    RepaintCase{"Utf16GridInsertHex", kR8, EditFormat::Utf16, kLines, false, 3, 3, "00E9"}),
    [](const testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace norvia::test

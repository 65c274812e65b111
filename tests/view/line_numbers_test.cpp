// The gutter of line numbers of the text formats: the number on each row against the lines
// of the layout, its width, and that the views without it are as they were.

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <random>

#include "view/edit_format.h"
#include "view/line_number_gutter.h"
#include "view/view_colours.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

/// A text of `lines` lines of random lengths, ended by LF, CR LF or CR at random (the last
/// one unended or ended).
std::string randomLines(std::mt19937& rng, int lines)
{
    static const char* const kBreaks[] = {"\n", "\r\n", "\r"};
    std::string text;
    for (int line = 0; line < lines; ++line) {
        const int length = std::uniform_int_distribution(0, 40)(rng);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(std::uniform_int_distribution(0x20, 0x7E)(rng));
        if (line + 1 < lines || rng() % 2)
            text += kBreaks[rng() % 3];
    }
    return text;
}

class LineNumbers : public ViewFixture {
protected:
    /// Checks every row the gutter numbers: its number is the line of the layout that a point
    /// of that row hits, plus one; the rows follow each other, a row apart, and cover the client.
    void expectNumbersOfTheLayout() const
    {
        const std::vector<CNorviaView::NumberedRow> rows = view->shownLineNumbers();
        ASSERT_FALSE(rows.empty());
        const int64_t lines = view->tables().lineCount();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const HitResult hit = view->hitTest(QPoint(3, rows[i].y + lh() / 2), true);
            ASSERT_GE(hit.charIndex, 0);
            EXPECT_EQ(rows[i].number, view->tables().lineOfChar(hit.charIndex).first + 1) << "row " << i;
            EXPECT_LE(rows[i].number, lines);
            if (i > 0) {
                EXPECT_EQ(rows[i].number, rows[i - 1].number + 1);
                EXPECT_EQ(rows[i].y, rows[i - 1].y + lh());
            }
        }
        EXPECT_LE(rows.front().y, 2);
        EXPECT_GT(rows.front().y + lh(), 0);
        const int height = view->viewport()->height();
        EXPECT_TRUE(rows.back().number == lines || rows.back().y + lh() >= height);
    }
    const LineNumberGutter* gutter() const { return view->findChild<LineNumberGutter*>(); }
};

TEST_F(LineNumbers, AreOffByDefaultAndTheViewHasNoGutter)
{
    EXPECT_FALSE(ViewEnvironment{}.lineNumbers);
    open("ab\ncd\n", ReadFormat::Utf8, EditFormat::Text);
    EXPECT_FALSE(view->showsLineNumbers());
    EXPECT_TRUE(view->shownLineNumbers().empty());
    EXPECT_EQ(gutter(), nullptr);
    EXPECT_EQ(view->viewport()->geometry(), view->rect());
}

TEST_F(LineNumbers, EveryRowOfARandomTextShowsItsLineOfTheLayout)
{
    std::mt19937 rng(42);
    env.lineNumbers = true;
    for (const EditFormat format : {EditFormat::Text, EditFormat::TextMarkup}) {
        SCOPED_TRACE(static_cast<int>(format));
        doc.setCaretChar(0); // from the top, whatever the format before left
        doc.setAnchorChar(0);
        open(randomLines(rng, 300 + static_cast<int>(rng() % 200)), ReadFormat::Utf8, format);
        ASSERT_TRUE(view->showsLineNumbers());
        expectNumbersOfTheLayout();
        EXPECT_EQ(view->shownLineNumbers().front().number, 1);
        // Page by page to the end, then one line back up.
        for (int page = 0; page < 60; ++page) {
            view->moveCaret(kNavPageDown, false, false, false);
            expectNumbersOfTheLayout();
        }
        view->moveCaret(kNavEnd, false, false, true);
        expectNumbersOfTheLayout();
        EXPECT_EQ(view->shownLineNumbers().back().number, view->tables().lineCount());
        view->moveCaret(kNavUp, false, false, false);
        expectNumbersOfTheLayout();
    }
}

TEST_F(LineNumbers, TheGutterIsPaintedLeftOfTheTextAsWideAsTheLargestNumber)
{
    env.lineNumbers = true;
    struct Case {
        int lines;
        int cells;
    };
    for (const Case c : {Case{1, 2}, Case{9, 2}, Case{10, 3}, Case{99, 3}, Case{100, 4}}) {
        std::string text;
        for (int line = 1; line < c.lines; ++line)
            text += "x\n";
        open(text + "x", ReadFormat::Utf8, EditFormat::Text);
        ASSERT_EQ(view->tables().lineCount(), c.lines);
        const int width = c.cells * cw();
        EXPECT_EQ(LineNumberGutter::widthFor(c.lines, cw()), width);
        EXPECT_EQ(view->viewport()->geometry().left(), width) << c.lines << " lines";
        ASSERT_NE(gutter(), nullptr);
        EXPECT_EQ(gutter()->geometry(), QRect(0, 0, width, view->viewport()->height()));
    }
    // One grab: the gutter in the address column's fill, with a number in the text colour in
    // its first row, and the text beside it.
    const QImage image = view->grab().toImage();
    const int width = view->viewport()->geometry().left();
    EXPECT_EQ(image.pixelColor(1, 1).rgb(), colours::kAddressFill.rgb());
    bool numberInk = false;
    for (int y = 2; y < 2 + lh(); ++y)
        for (int x = 0; x < width - 1; ++x)
            numberInk = numberInk || image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(numberInk);
    bool textInk = false;
    for (int y = 2; y < 2 + lh(); ++y)
        for (int x = width; x < width + 2 + cw(); ++x)
            textInk = textInk || image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(textInk);
}

TEST_F(LineNumbers, TheGridsHaveNoneAndTurningThemOffRestoresTheClient)
{
    env.lineNumbers = true;
    for (const EditFormat format : {EditFormat::Binary, EditFormat::Utf8, EditFormat::Utf16, EditFormat::Utf32}) {
        open("ab\ncd\n", ReadFormat::Utf8, format);
        EXPECT_FALSE(view->showsLineNumbers());
        EXPECT_EQ(view->viewport()->geometry(), view->rect());
    }
    open("ab\ncd\n", ReadFormat::Utf8, EditFormat::Text);
    ASSERT_GT(view->viewport()->geometry().left(), 0);
    view->onEditFormat(EditFormat::Binary);
    EXPECT_EQ(view->viewport()->geometry(), view->rect());
    EXPECT_TRUE(gutter()->isHidden());
    view->onEditFormat(EditFormat::Text);
    EXPECT_GT(view->viewport()->geometry().left(), 0);
    env.lineNumbers = false;
    view->updateScrollSizes();
    EXPECT_EQ(view->viewport()->geometry(), view->rect());
    EXPECT_TRUE(view->shownLineNumbers().empty());
}

TEST_F(LineNumbers, AClickInTheGutterLeavesTheCaretWhereItIs)
{
    env.lineNumbers = true;
    open("ab\ncd\nef\n", ReadFormat::Utf8, EditFormat::Text);
    setCaret(4, 4);
    QWidget* strip = view->findChild<LineNumberGutter*>();
    ASSERT_NE(strip, nullptr);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent click(type, QPointF(2, 2 + lh() / 2), strip->mapToGlobal(QPointF(2, 2 + lh() / 2)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &click);
    }
    EXPECT_EQ(doc.caretChar(), 4);
    EXPECT_EQ(doc.anchorChar(), 4);
}

} // namespace
} // namespace norvia::test

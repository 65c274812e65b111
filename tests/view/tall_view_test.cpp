// Views of documents whose content is taller than a scroll bar counts, and whose addresses
// pass 4 GiB: sparse files that take no disk space and are mapped, never read whole.

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "view/edit_format.h"
#include "view/view_colours.h"
#include "view/view_painter.h"
#include "view_fixture.h"

namespace norvia::test {
namespace {

constexpr int64_t kFiveGibibytes = int64_t{5} << 30;

class TallView : public ViewFixture {
protected:
    /// Opens a sparse file of `size` bytes, read as code page 1252 (no pass over its bytes),
    /// in a view of `editFormat`.
    void openSparse(int64_t size, EditFormat editFormat = EditFormat::Binary)
    {
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.filePath(QStringLiteral("sparse")).toStdString();
        const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        ASSERT_EQ(doc.loadFile(path, {ReadFormat::Codepage, 1252}), FileError::None);
        ASSERT_EQ(doc.byteLength(), size);
        view = secondView(editFormat);
    }
    int64_t top() const { return view->scrollPosition().y; }
    int pageHeight() const { return view->pageSize().height(); }
    /// The client point in the middle of the first hex digit of byte `byte` of the Binary
    /// grid, on the row of client y `rowY`.
    QPoint bytePoint(int64_t byte, int rowY) const
    {
        const int k = view->tables().columns;
        const int x = 2 + view->tables().addressCells() * cw() + static_cast<int>(byte % k) * 3 * cw() + cw() / 2;
        return {x, rowY + lh() / 2};
    }
    /// The client y of the row of `byte` in the Binary grid.
    int rowY(int64_t byte) const
    {
        const int64_t k = view->tables().columns;
        return view->clientPoint(DocPoint(0, 2 + byte / k * lh())).y();
    }
    /// The status text's first and last shown address, as it begins: "first - last / ".
    static std::u16string shownAddresses(int64_t first, int64_t last)
    {
        const auto hex = [](int64_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper().toStdU16String(); };
        return hex(first) + u" - " + hex(last) + u" / ";
    }
    /// The addresses the status text shows for the client's rows, from its scroll position.
    std::u16string expectedAddresses() const
    {
        const int64_t k = view->tables().columns;
        const int64_t first = top() / lh();
        const int64_t end = first + view->viewport()->height() / lh();
        return shownAddresses(first * k, std::min(doc.byteLength() - 1, end * k - 1));
    }
    void ctrlEnd() { view->moveCaret(kNavEnd, false, false, true); }

    QTemporaryDir dir;
};

TEST_F(TallView, CtrlEndReachesTheLastRowOfContentTallerThanTheBarCounts)
{
    ASSERT_NO_FATAL_FAILURE(openSparse(kFiveGibibytes));
    const int64_t rows = view->tables().rows;
    ASSERT_GT(rows * lh(), INT32_MAX);
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), INT32_MAX);

    ctrlEnd();
    EXPECT_EQ(doc.caretChar(), kFiveGibibytes);
    // The scroll range ends where the row after the last one (the caret's, as the bytes fill
    // the last row) ends the page.
    const int64_t k = view->tables().columns;
    ASSERT_EQ(kFiveGibibytes % k, 0);
    EXPECT_EQ(top(), (rows + 1) * lh() - pageHeight());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(view->clientPoint(view->caretPoint()), QPoint(2 + view->tables().addressCells() * cw(), 2 + pageHeight() - lh()));
    EXPECT_EQ(view->statusText().substr(0, expectedAddresses().size()), expectedAddresses());
    EXPECT_EQ(expectedAddresses(), shownAddresses((rows + 1 - pageHeight() / lh()) * k, kFiveGibibytes - 1));

    // The bytes under points of the client, on the last row and the one above it.
    const int64_t last = kFiveGibibytes - 1;
    EXPECT_EQ(view->hitTest(bytePoint(last, rowY(last)), false), (HitResult{last, 0, false}));
    EXPECT_EQ(view->hitTest(bytePoint(last - k - 2, rowY(last - k)), false), (HitResult{last - k - 2, 0, false}));
    EXPECT_EQ(view->hitTest(bytePoint(0, rowY(last) + lh()), true), (HitResult{kFiveGibibytes, 0, false}));
}

TEST_F(TallView, TheLastRowIsPaintedWithItsWholeAddress)
{
    ASSERT_NO_FATAL_FAILURE(openSparse(kFiveGibibytes));
    view->activate();
    ctrlEnd();
    view->moveCaret(kNavLeft, false, false);
    const int64_t last = kFiveGibibytes - 1;
    ASSERT_EQ(doc.caretChar(), last);
    const QImage image = view->viewport()->grab().toImage();
    const int y = rowY(last);
    // The caret's byte is highlighted where the hit test finds it.
    const QPoint cell = bytePoint(last, y);
    EXPECT_EQ(image.pixelColor(cell.x() + cw() + cw() / 2 - 1, y).rgb(), colours::kCaretChar.rgb());
    // Its row's address has 9 digits, each with ink, and the gap after them has none.
    const int cells = view->tables().addressCells();
    ASSERT_EQ(cells, 10);
    const auto inked = [&](int column, int width) {
        for (int py = y; py < y + lh(); ++py)
            for (int px = 2 + column * cw(); px < 2 + column * cw() + width; ++px)
                if (image.pixelColor(px, py).rgb() != colours::kAddressFill.rgb())
                    return true;
        return false;
    };
    for (int column = 0; column < cells - 1; ++column)
        EXPECT_TRUE(inked(column, cw())) << column;
    // The gap up to the frame, which ends half a cell into it.
    EXPECT_FALSE(inked(cells - 1, cw() / 2 - 2));
    const int64_t k = view->tables().columns;
    EXPECT_EQ(hexText(static_cast<uint64_t>(last / k * k), cells - 1), QStringLiteral("13FFFFFF0"));
}

TEST_F(TallView, KeysBarStepsAndTheWheelMoveExactlyALineOrAPage)
{
    struct Case {
        const char* name;
        std::function<void()> scroll;
        int64_t distance;
        bool movesCaret = false;
    };
    ASSERT_NO_FATAL_FAILURE(openSparse(kFiveGibibytes));
    QScrollBar* bar = view->verticalScrollBar();
    const auto action = [bar](QAbstractSlider::SliderAction a) { return [bar, a] { bar->triggerAction(a); }; };
    const int64_t page = pageHeight();
    const Case cases[] = {
        {"Page Up", [this] { view->moveCaret(kNavPageUp, false, false); }, -page, true},
        {"bar page up", action(QAbstractSlider::SliderPageStepSub), -page},
        {"bar line up", action(QAbstractSlider::SliderSingleStepSub), -lh()},
        {"bar line down", action(QAbstractSlider::SliderSingleStepAdd), lh()},
        {"bar page down", action(QAbstractSlider::SliderPageStepAdd), lh()}, // as far as the end
        {"a wheel notch up",
         [this] {
             QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(view->viewport(), &wheel);
         },
         -int64_t{QApplication::wheelScrollLines()} * lh()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.setCaretChar(0);
        view->scrollCaretIntoView(false);
        ctrlEnd();
        const int64_t maximum = top();
        // The caret on the top row of the last page: Page Up takes it and the page up a page.
        view->moveCaret(kNavPageUp, false, false);
        const int64_t caret = doc.caretChar();
        const int64_t before = top();
        ASSERT_EQ(before % lh(), 0);
        c.scroll();
        EXPECT_EQ(top(), before + c.distance);
        EXPECT_EQ(bar->value(), VerticalScroll(maximum).barValue(top()));
        if (c.movesCaret) {
            EXPECT_EQ(doc.caretChar(), caret - pageHeight() / lh() * view->tables().columns);
        }
        EXPECT_EQ(view->statusText().substr(0, expectedAddresses().size()), expectedAddresses());
    }
}

TEST_F(TallView, TheThumbAndAValueSetOnTheBarMoveThePositionInProportion)
{
    ASSERT_NO_FATAL_FAILURE(openSparse(kFiveGibibytes));
    ctrlEnd();
    const VerticalScroll scale(top());
    QScrollBar* bar = view->verticalScrollBar();
    bar->setSliderPosition(INT32_MAX / 2);
    bar->triggerAction(QAbstractSlider::SliderMove);
    // The thumb stops on the whole line at or above where it points, and shows it.
    const int64_t pointed = scale.topOf(INT32_MAX / 2);
    EXPECT_EQ(top() % lh(), 0);
    EXPECT_LE(top(), pointed);
    EXPECT_GT(top(), pointed - lh());
    EXPECT_EQ(bar->value(), scale.barValue(top()));
    EXPECT_EQ(view->statusText().substr(0, expectedAddresses().size()), expectedAddresses());
    const int64_t k = view->tables().columns;
    const int64_t firstShown = (top() / lh() + 1) * k; // the first whole row
    EXPECT_EQ(view->hitTest(bytePoint(firstShown + 3, rowY(firstShown)), false), (HitResult{firstShown + 3, 0, false}));

    for (const int value : {1000, INT32_MAX, 0}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        const int64_t expected = scale.topOf(value) - scale.topOf(value) % lh();
        EXPECT_EQ(top(), expected);
        EXPECT_EQ(view->statusText().substr(0, expectedAddresses().size()), expectedAddresses());
    }
}

TEST_F(TallView, TheAddressColumnWidensForAddressesPastEightDigits)
{
    const struct {
        int64_t size;
        EditFormat format;
        int cells;
    } cases[] = {
        {int64_t{1} << 32, EditFormat::Binary, 9}, // the last address, FFFFFFFF, has 8 digits
        {(int64_t{1} << 32) + 1, EditFormat::Binary, 10},
        {(int64_t{1} << 36) + 1, EditFormat::Binary, 11},
        {(int64_t{1} << 32) + 1, EditFormat::Utf32, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_NO_FATAL_FAILURE(openSparse(c.size, c.format));
        ASSERT_EQ(view->editFormat(), c.format);
        EXPECT_EQ(view->tables().addressCells(), c.cells);
        const int h = view->tables().hexCellWidth();
        EXPECT_EQ(view->tables().columns, std::max(8, (600 - 4 - c.cells * cw()) / ((h + 1) * cw())));
        // The hex column starts after the address and its gap, for the caret and the mouse.
        doc.setCaretChar(0);
        EXPECT_EQ(view->caretPoint(), QPoint(2 + c.cells * cw(), 2));
        EXPECT_EQ(view->hitTest({2 + c.cells * cw() + cw() / 2, 2}, false), (HitResult{0, 0, false}));
        EXPECT_EQ(view->hitTest({2 + c.cells * cw() - cw(), 2}, false), HitResult{});
        const int64_t k = view->tables().columns;
        EXPECT_EQ(view->horizontalScrollBar()->maximum(),
                  std::max<int64_t>(0, ((h + 1) * k + c.cells) * cw() + 596 % cw() + 4 - 600));
    }
}

} // namespace
} // namespace norvia::test

// View > Zoom and View > Line Numbers of the main frame: the steps, the bounds of 6 and 72
// points, Reset, and the settings that bring them back at the next start.

#include <QFontDialog>

#include "frame/editor_zoom.h"
#include "frame/main_frame_fixture.h"

namespace norvia::testing_support {
namespace {

// Checks the zoom arithmetic of EditorZoom on its own, then the zoom and line number commands of a
// whole frame. A zoom is a number of points added to the chosen font's size, so the tests compare
// against fonts of an exact size. The frame tests run commands or zoomBy and read the outcome from
// the fixture's factory. Closing the frame stores the settings, and makeFrame starts another frame
// that reads them.
QFont monoFont(double points)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(points);
    return font;
}

TEST(EditorZoom, StepsAPointAndStopsOnTheBoundsItReaches)
{
    struct Case {
        double points;
        int zoom;
        bool in;
        int expected;
    };
    // At 10 pt the zoom runs from -4 to 62, since 10 - 4 = 6 and 10 + 62 = 72. A font outside the
    // bounds steps straight to the nearer one: 80 pt zoomed out gives -8, 4 pt zoomed in gives 2.
    // A step that would pass a bound is not taken: 10.5 pt at 61 shows 71.5, and 62 would show
    // 72.5.
    const Case cases[] = {
        {10, 0, true, 1},
        {10, 0, false, -1},
        {10, 61, true, 62},
        {10, 62, true, 62}, // 72 pt
        {10, -3, false, -4},
        {10, -4, false, -4},
        {10, 62, false, 61},
        {10, -4, true, -3}, // 6 pt
        {80, 0, true, 0},
        {80, 0, false, -8},
        {80, -8, true, -8},
        {80, -8, false, -9},
        {4, 0, false, 0},
        {4, 0, true, 2},
        {10.5, 61, true, 61},
        {10.5, -4, false, -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorZoom::stepped(monoFont(c.points), c.zoom, c.in), c.expected)
            << c.points << " pt, zoom " << c.zoom << (c.in ? " in" : " out");
}

TEST(EditorZoom, AZoomShowsWithinTheBoundsAndNoZoomShowsTheFontAsItIs)
{
    EXPECT_EQ(EditorZoom::held(monoFont(10), 500), 62);
    EXPECT_EQ(EditorZoom::held(monoFont(10), -500), -4);
    EXPECT_EQ(EditorZoom::held(monoFont(10), 3), 3);
    EXPECT_EQ(EditorZoom::zoomedFont(monoFont(10), 500).pointSizeF(), 72);
    EXPECT_EQ(EditorZoom::zoomedFont(monoFont(10), -500).pointSizeF(), 6);
    EXPECT_EQ(EditorZoom::zoomedFont(monoFont(10), 3), monoFont(13));
    // Zoom 0 is not held to the bounds, so a chosen 90 pt font stays at 90.
    EXPECT_EQ(EditorZoom::zoomedFont(monoFont(90), 0), monoFont(90));
    QFont pixels(QStringLiteral("DejaVu Sans Mono"));
    pixels.setPixelSize(14);
    // A font sized in pixels has a pointSizeF() of -1, so there is no point size to add to: its
    // zoom is held at 0.
    EXPECT_EQ(EditorZoom::held(pixels, 3), 0);
    EXPECT_EQ(EditorZoom::zoomedFont(pixels, 3), pixels);
    EXPECT_EQ(EditorZoom::stepped(pixels, 0, true), 0);
}

using MainFrameZoom = MainFrameTest;

TEST_F(MainFrameZoom, ZoomStepsAPointBetweenSixAndSeventyTwoPointsAndResetShowsTheFont)
{
    ASSERT_EQ(factory.font.pointSizeF(), 10);
    EXPECT_FALSE(frame->commandState(ID_VIEW_ZOOMRESET).enabled);
    EXPECT_TRUE(frame->executeCommand(ID_VIEW_ZOOMIN));
    EXPECT_EQ(factory.font, monoFont(11));
    EXPECT_TRUE(frame->commandState(ID_VIEW_ZOOMRESET).enabled);
    EXPECT_TRUE(frame->executeCommand(ID_VIEW_ZOOMOUT));
    EXPECT_EQ(factory.font.pointSizeF(), 10);

    int steps = 0;
    // The command returns false at the bound, which ends the loop: 4 steps from 10 to 6, then 66
    // from 6 to 72.
    while (frame->executeCommand(ID_VIEW_ZOOMOUT))
        ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(factory.font.pointSizeF(), 6);
    EXPECT_FALSE(frame->commandState(ID_VIEW_ZOOMOUT).enabled);
    steps = 0;
    while (frame->executeCommand(ID_VIEW_ZOOMIN))
        ++steps;
    EXPECT_EQ(steps, 66);
    EXPECT_EQ(factory.font.pointSizeF(), 72);
    EXPECT_FALSE(frame->commandState(ID_VIEW_ZOOMIN).enabled);
    EXPECT_TRUE(frame->commandState(ID_VIEW_ZOOMOUT).enabled);
    EXPECT_EQ(frame->chosenEditorFont(), monoFont(10));

    EXPECT_TRUE(frame->executeCommand(ID_VIEW_ZOOMRESET));
    EXPECT_EQ(factory.font, monoFont(10));
    EXPECT_FALSE(frame->commandState(ID_VIEW_ZOOMRESET).enabled);
    frame->zoomBy(-2); // two notches of the wheel
    EXPECT_EQ(factory.font.pointSizeF(), 8);
    // From -2 this asks for 98, which is held at 62.
    frame->zoomBy(100);
    EXPECT_EQ(factory.font.pointSizeF(), 72);
}

TEST_F(MainFrameZoom, ZoomAndLineNumbersComeBackAtTheNextStartAndTheFontValueKeepsTheChosenFont)
{
    frame->zoomBy(3);
    EXPECT_FALSE(frame->commandState(ID_VIEW_LINENUMBERS).checked);
    EXPECT_TRUE(frame->executeCommand(ID_VIEW_LINENUMBERS));
    EXPECT_TRUE(factory.lineNumbers);
    EXPECT_TRUE(frame->commandState(ID_VIEW_LINENUMBERS).checked);
    frame->close();
    {
        auto stored = readSettings();
        // The offset is stored, not the 13 points shown; the next start adds it to the stored
        // font.
        EXPECT_EQ(stored->value("zoom").toInt(), 3);
        EXPECT_EQ(stored->value("linenumbers").toInt(), 1);
        QFont font;
        ASSERT_TRUE(font.fromString(stored->value("font").toString()));
        EXPECT_EQ(font.pointSizeF(), 10); // the chosen font, not the one shown
    }

    factory.font = monoFont(10); // a new process starts from the default font
    // The factory outlives the closed frame, so a flag left true would hide a failure to restore
    // it.
    factory.lineNumbers = false;
    makeFrame();
    EXPECT_EQ(factory.font, monoFont(13));
    EXPECT_TRUE(factory.lineNumbers);
    EXPECT_TRUE(frame->commandState(ID_VIEW_LINENUMBERS).checked);
    EXPECT_TRUE(frame->executeCommand(ID_VIEW_ZOOMRESET));
    EXPECT_EQ(factory.font, monoFont(10));
    EXPECT_TRUE(frame->executeCommand(ID_VIEW_LINENUMBERS));
    EXPECT_FALSE(factory.lineNumbers);
    frame->close();
    auto stored = readSettings(); // the defaults again: no value of their own
    EXPECT_FALSE(stored->contains("zoom"));
    EXPECT_FALSE(stored->contains("linenumbers"));
}

TEST_F(MainFrameZoom, TheDefaultsChangeNoFontAndStoreNoValueOfTheirOwn)
{
    EXPECT_EQ(factory.fontChanges, 0);
    EXPECT_FALSE(factory.lineNumbers);
    frame->close();
    auto stored = readSettings();
    EXPECT_FALSE(stored->contains("zoom"));
    EXPECT_FALSE(stored->contains("linenumbers"));
}

TEST_F(MainFrameZoom, AStoredZoomBeyondTheBoundsShowsTheFontAtTheBound)
{
    frame.reset();
    readSettings()->setValue("zoom", 500);
    makeFrame();
    EXPECT_EQ(factory.font.pointSizeF(), 72);
    EXPECT_FALSE(frame->commandState(ID_VIEW_ZOOMIN).enabled);
    // The stored 500 must already be held at 62 here: a step from 500 to 499 would still show 72.
    EXPECT_TRUE(frame->executeCommand(ID_VIEW_ZOOMOUT));
    EXPECT_EQ(factory.font.pointSizeF(), 71);
}

TEST_F(MainFrameZoom, AFontChosenWhileZoomedIsShownAsChosen)
{
    frame->zoomBy(4);
    dialogAction = [](QDialog& dialog) {
        // The reference cast throws if some other dialog opens.
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        EXPECT_EQ(fonts.currentFont().pointSize(), 14); // the font as the views show it
        fonts.setCurrentFont(monoFont(12));
        fonts.accept();
        return true;
    };
    frame->executeCommand(ID_FORMAT_FONT);
    // Choosing a font drops the zoom; if the 4 points were kept, this would be 16.
    EXPECT_EQ(factory.font.pointSizeF(), 12);
    EXPECT_FALSE(frame->commandState(ID_VIEW_ZOOMRESET).enabled);
    EXPECT_EQ(frame->chosenEditorFont().pointSizeF(), 12);
    frame->executeCommand(ID_VIEW_ZOOMIN);
    EXPECT_EQ(factory.font.pointSizeF(), 13);
}

} // namespace
} // namespace norvia::testing_support

// The colour schemes in the frame: the choice of Preferences, what "Follow the desktop" makes
// of the desktop's palette, the skin's palettes and their application to every view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleFactory>

#include "frame/frame_colours.h"
#include "frame/main_frame_fixture.h"
#include "frame/preferences_dlg.h"

namespace norvia {
namespace {

// Sets the window colour and leaves the other roles at their defaults.
QPalette paletteWithWindow(QColor window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

TEST(ColourChoices, FollowTheDesktopIsDarkUnderADarkWindowColour)
{
    const QPalette light = paletteWithWindow(QColor(239, 239, 239));
    const QPalette dark = paletteWithWindow(QColor(49, 54, 59));
    const QPalette midGrey = paletteWithWindow(QColor(128, 128, 128));
    struct Case {
        ColourChoice choice;
        // A reference, so the palettes above must outlive the table of cases.
        const QPalette& desktop;
        ColourScheme expected;
    };
    const Case cases[] = {
        {ColourChoice::Standard, dark, ColourScheme::Standard},
        {ColourChoice::Dark, light, ColourScheme::Dark},
        {ColourChoice::FollowDesktop, light, ColourScheme::Standard},
        {ColourChoice::FollowDesktop, dark, ColourScheme::Dark},
        {ColourChoice::FollowDesktop, midGrey, ColourScheme::Standard}, // black text reads better on it
    };
    // The two fixed choices are each paired with the opposite palette, so they pass only if the
    // desktop is ignored. The grey of 128 is near the limit: by the usual WCAG formula black on it
    // has a contrast of about 5.3 and white about 3.9, so it counts as light.
    for (const Case& c : cases)
        EXPECT_EQ(colourSchemeOf(c.choice, c.desktop), c.expected) << static_cast<int>(c.choice);
}

class SkinPalettes : public testing::Test {
protected:
    // Qt needs its application object before a style can be made. This runs before the first
    // fixture object is constructed, and so before the style member below is initialised.
    static void SetUpTestSuite() { testing_support::ensureQtApplication(); }
    // The factory hands over ownership of the style, and a fresh one is made for each test.
    std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
};

TEST_F(SkinPalettes, StandardIsTheBlueSkinAndDarkKeepsItsTextReadable)
{
    const QPalette blue = skinPalette(*fusion, ColourScheme::Standard);
    EXPECT_EQ(blue.color(QPalette::Window), QColor(0xD6, 0xE4, 0xF5));
    EXPECT_EQ(blue.color(QPalette::Button), QColor(0xDD, 0xE9, 0xF7));
    EXPECT_EQ(blue.color(QPalette::Highlight), QColor(0x33, 0x66, 0xB2));
    EXPECT_EQ(blue.color(QPalette::Mid), QColor(0x9A, 0xB5, 0xDA));
    // The skin leaves the background of text fields as the style has it.
    EXPECT_EQ(blue.color(QPalette::Base), fusion->standardPalette().color(QPalette::Base));

    const QPalette dark = skinPalette(*fusion, ColourScheme::Dark);
    EXPECT_TRUE(isDarkColour(dark.color(QPalette::Window)));
    // Both schemes share the selection colour, so the dark text on it has to be readable against
    // the blue of the standard skin.
    EXPECT_EQ(dark.color(QPalette::Highlight), blue.color(QPalette::Highlight));
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::Link, QPalette::Base},
    };
    // 4.5 to 1 is the least contrast that WCAG level AA accepts for text of normal size.
    for (const auto& [text, background] : pairs)
        EXPECT_GE(contrastRatio(dark.color(text), dark.color(background)), 4.5) << text << " on " << background;
}

// Drives the real Preferences command in a main frame and reads the result from the view factory,
// the frame's settings and the application's palette.
class FrameColours : public testing_support::MainFrameTest {
protected:
    /// Runs Preferences, choosing `choice` and closing with OK (or Cancel).
    void choose(ColourChoice choice, bool ok = true)
    {
        // Set before the command runs, because the dialog is handled from within it. The choice
        // and the button are captured by value, and the cast to a reference throws if another
        // dialog turns up.
        dialogAction = [choice, ok](QDialog& dialog) {
            auto& preferences = dynamic_cast<CPreferencesDlg&>(dialog);
            // The enum's value is used as the index, so the entries of the box must stay in the
            // order of ColourChoice.
            preferences.coloursBox()->setCurrentIndex(static_cast<int>(choice));
            if (ok)
                preferences.accept();
            else
                preferences.reject();
            return ok;
        };
        frame->executeCommand(ID_EDIT_PREFERENCES);
    }
    // Reads the palette of the whole application, where the skin is applied, and not that of one
    // widget.
    static QColor windowColour() { return QApplication::palette().color(QPalette::Window); }
};

TEST_F(FrameColours, OkAppliesTheSchemeToTheViewsAndTheSkinAtOnce)
{
    EXPECT_EQ(factory.colourScheme, ColourScheme::Standard);
    EXPECT_EQ(windowColour(), QColor(0xD6, 0xE4, 0xF5));
    // Cancel comes first, while everything is still standard, to show that picking an entry has no
    // effect until OK.
    choose(ColourChoice::Dark, false);
    EXPECT_EQ(factory.colourScheme, ColourScheme::Standard);
    EXPECT_EQ(frame->settings().colours, ColourChoice::Standard);

    choose(ColourChoice::Dark);
    EXPECT_EQ(factory.colourScheme, ColourScheme::Dark);
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(windowColour(), skinPalette(*QApplication::style(), ColourScheme::Dark).color(QPalette::Window));
    EXPECT_FALSE(readSettings()->contains("colourscheme")); // written when the frame closes

    // Without the skin the frame takes the desktop's palette; the views stay dark.
    frame->executeCommand(ID_VIEW_USESKIN);
    // The skin and the scheme are separate: switching the skin off changes the application's
    // palette but not the colours given to the views.
    EXPECT_EQ(windowColour(), frame->desktopPalette.color(QPalette::Window));
    EXPECT_EQ(factory.colourScheme, ColourScheme::Dark);
    frame->executeCommand(ID_VIEW_USESKIN);
    // The dark palette returns with the skin, so the scheme was kept in the meantime.
    EXPECT_TRUE(isDarkColour(windowColour()));

    choose(ColourChoice::Standard);
    EXPECT_EQ(factory.colourScheme, ColourScheme::Standard);
    EXPECT_EQ(windowColour(), QColor(0xD6, 0xE4, 0xF5));
}

TEST_F(FrameColours, FollowTheDesktopPicksDarkUnderADarkPalette)
{
    // Replaced before the choice is made, since the scheme is worked out from this palette when
    // the choice is applied.
    frame->desktopPalette = paletteWithWindow(QColor(32, 32, 32));
    choose(ColourChoice::FollowDesktop);
    EXPECT_EQ(frame->colourScheme(), ColourScheme::Dark);
    EXPECT_EQ(factory.colourScheme, ColourScheme::Dark);

    frame->desktopPalette = paletteWithWindow(QColor(246, 245, 244));
    // Going through Dark first makes the standard scheme at the end a result of the light palette
    // and not something left over.
    choose(ColourChoice::Dark);
    choose(ColourChoice::FollowDesktop);
    EXPECT_EQ(factory.colourScheme, ColourScheme::Standard);
}

TEST_F(FrameColours, TheChoiceIsWrittenAtCloseAndTheNextFrameStartsWithIt)
{
    choose(ColourChoice::Dark);
    frame->writeSettings();
    // The choice is stored as its enum value, so the order of ColourChoice is part of the settings
    // format.
    EXPECT_EQ(readSettings()->value("colourscheme").toInt(), 1);
    // Put back to standard by hand, so that the dark scheme seen below must come from the new
    // frame reading the settings.
    factory.colourScheme = ColourScheme::Standard;
    makeFrame();
    EXPECT_EQ(frame->settings().colours, ColourChoice::Dark);
    EXPECT_EQ(factory.colourScheme, ColourScheme::Dark);
    EXPECT_TRUE(isDarkColour(windowColour()));
}

} // namespace
} // namespace norvia

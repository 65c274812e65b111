/*
 * Chooses between the light and the dark scheme and builds the application palette for it. The
 * choice stored in the settings becomes a scheme first, with the desktop's window colour consulted
 * only when the user follows the desktop; skinPalette() then lays its own colours over the Fusion
 * palette.
 */
#include "frame/frame_colours.h"

#include <QStyle>

namespace norvia {

namespace {

/// The selection of both skins.
const QColor kSkinHighlight(0x33, 0x66, 0xB2);

} // namespace

ColourScheme colourSchemeOf(ColourChoice choice, const QPalette& desktop)
{
    // A value that matches neither case, Standard included, ends in the default and gives the
    // light scheme.
    switch (choice) {
    case ColourChoice::Dark: return ColourScheme::Dark;
    case ColourChoice::FollowDesktop:
        return isDarkColour(desktop.color(QPalette::Window)) ? ColourScheme::Dark : ColourScheme::Standard;
    default: return ColourScheme::Standard;
    }
}

QPalette skinPalette(const QStyle& fusion, ColourScheme scheme)
{
    // Roles that are not set below keep Fusion's colour, so the result is complete for either
    // scheme. The light skin changes four roles and leaves the text colours to Fusion.
    QPalette palette = fusion.standardPalette();
    if (scheme == ColourScheme::Standard) {
        palette.setColor(QPalette::Window, QColor(0xD6, 0xE4, 0xF5));
        palette.setColor(QPalette::Button, QColor(0xDD, 0xE9, 0xF7));
        palette.setColor(QPalette::Highlight, kSkinHighlight);
        palette.setColor(QPalette::Mid, QColor(0x9A, 0xB5, 0xDA));
        return palette;
    }
    // The same blues, deep: a navy frame and light text.
    const QColor text(0xDC, 0xE2, 0xEA);
    const QColor disabledText(0x7A, 0x84, 0x92);
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, {0x24, 0x2E, 0x3C}},
        {QPalette::WindowText, text},
        {QPalette::Base, {0x1C, 0x21, 0x29}},
        {QPalette::AlternateBase, {0x26, 0x2D, 0x38}},
        {QPalette::Text, text},
        {QPalette::Button, {0x2C, 0x38, 0x4A}},
        {QPalette::ButtonText, text},
        {QPalette::BrightText, {0xFF, 0x8A, 0x80}},
        {QPalette::Highlight, kSkinHighlight},
        {QPalette::HighlightedText, {0xFF, 0xFF, 0xFF}},
        {QPalette::Light, {0x3E, 0x4E, 0x66}},
        {QPalette::Midlight, {0x34, 0x42, 0x57}},
        {QPalette::Mid, {0x46, 0x5A, 0x7A}},
        {QPalette::Dark, {0x16, 0x1C, 0x25}},
        {QPalette::Shadow, {0x0C, 0x0F, 0x14}},
        {QPalette::ToolTipBase, {0x30, 0x3C, 0x50}},
        {QPalette::ToolTipText, text},
        {QPalette::Link, {0x8A, 0xB4, 0xF8}},
        {QPalette::LinkVisited, {0xB8, 0x9A, 0xF0}},
        {QPalette::PlaceholderText, {0x8C, 0x96, 0xA5}},
    };
    // setColor() without a group writes the active, inactive and disabled colours at once.
    for (const auto& [role, colour] : roles)
        palette.setColor(role, colour);
    // The disabled colours have to come after the loop above, which would otherwise overwrite them
    // and leave disabled text as bright as enabled text.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x22, 0x28, 0x31));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x28, 0x31, 0x3F));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x3A, 0x46, 0x58));
    return palette;
}

} // namespace norvia

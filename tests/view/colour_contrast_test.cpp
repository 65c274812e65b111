// The table of colour schemes: the contrast of every text colour against every background it
// is drawn on, as relative luminances give it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "view/view_colours.h"

namespace norvia {
namespace {

TEST(ContrastRatio, FollowsTheRelativeLuminanceOfSrgb)
{
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(90, 40, 200), QColor(90, 40, 200)), 1.0);
    EXPECT_NEAR(relativeLuminance(QColor(128, 128, 128)), 0.2159, 1e-4);
    EXPECT_NEAR(contrastRatio(QColor(0, 128, 0), Qt::white), 5.14, 0.005);
    EXPECT_NEAR(contrastRatio(QColor(255, 0, 0), Qt::white), 4.00, 0.005);
    EXPECT_TRUE(isDarkColour(QColor(60, 60, 60)));
    EXPECT_FALSE(isDarkColour(QColor(200, 200, 200)));
    EXPECT_FALSE(isDarkColour(QColor(0xD6, 0xE4, 0xF5)));
}

struct ColourPair {
    std::string name;
    QColor foreground;
    QColor background;
};

/// Every background a glyph or hex text can lie on: the view, the shading of the grid and
/// the highlights.
std::vector<std::pair<std::string, QColor>> cellBackgrounds(const ViewColours& c)
{
    std::vector<std::pair<std::string, QColor>> all = {
        {"background", c.background},
        {"inactive background", c.backgroundInactive},
        {"hover", c.hover},
        {"selection", c.selection},
        {"dark selection", c.selectionDark},
        {"caret character", c.caretChar},
        {"bookmark", c.bookmark},
    };
    for (int i = 0; i < 4; ++i) {
        all.emplace_back("focused shade " + std::to_string(i), c.focusedShades[static_cast<std::size_t>(i)]);
        all.emplace_back("other shade " + std::to_string(i), c.otherShades[static_cast<std::size_t>(i)]);
    }
    return all;
}

/// Every text colour on every background it is drawn on; the addresses are text on the
/// address column.
std::vector<ColourPair> textPairs(const ViewColours& c)
{
    const std::pair<std::string, QColor> texts[] = {
        {"text", c.text}, {"control", c.control}, {"combining", c.combining}, {"replacement", c.replacement}};
    std::vector<ColourPair> pairs = {{"text on address column", c.text, c.addressFill}};
    for (const auto& [textName, text] : texts)
        for (const auto& [backgroundName, background] : cellBackgrounds(c))
            pairs.push_back({textName + " on " + backgroundName, text, background});
    return pairs;
}

TEST(ColourSchemes, DarkTextKeepsFourAndAHalfToOneOnEveryBackground)
{
    for (const ColourPair& pair : textPairs(viewColours(ColourScheme::Dark)))
        EXPECT_GE(contrastRatio(pair.foreground, pair.background), 4.5) << pair.name;
}

TEST(ColourSchemes, DarkUnderlinesAndLinesKeepThreeToOne)
{
    const ViewColours& c = viewColours(ColourScheme::Dark);
    for (const auto& [name, background] : cellBackgrounds(c)) {
        for (const QColor& mark : {c.sequenceFirst, c.sequenceRest, c.malformed})
            EXPECT_GE(contrastRatio(mark, background), 3.0) << name;
    }
    EXPECT_GE(contrastRatio(c.addressFrame, c.background), 3.0);
    EXPECT_GE(contrastRatio(c.separator, c.otherShades[3]), 3.0);
}

// The Standard colours are fixed. Control green and the replacement red fall below 4.5:1 on
// the grey of other views, the shading and the highlights; those pairs keep the figures
// they have, every other pair keeps 4.5:1.
TEST(ColourSchemes, StandardTextKeepsItsContrast)
{
    const std::map<std::string, double> belowFourAndAHalf = {
        {"control on inactive background", 3.89},
        {"control on hover", 2.81},
        {"control on selection", 3.39},
        {"control on dark selection", 2.42},
        {"control on focused shade 1", 4.21},
        {"control on focused shade 2", 4.21},
        {"control on focused shade 3", 3.47},
        {"control on other shade 0", 3.89},
        {"control on other shade 1", 3.09},
        {"control on other shade 2", 3.09},
        {"control on other shade 3", 2.48},
        {"replacement on hover", 3.54},
        {"replacement on selection", 4.27},
        {"replacement on dark selection", 3.05},
        {"replacement on focused shade 3", 4.38},
        {"replacement on other shade 1", 3.89},
        {"replacement on other shade 2", 3.89},
        {"replacement on other shade 3", 3.13},
    };
    std::size_t found = 0;
    for (const ColourPair& pair : textPairs(viewColours(ColourScheme::Standard))) {
        const double ratio = contrastRatio(pair.foreground, pair.background);
        const auto known = belowFourAndAHalf.find(pair.name);
        if (known == belowFourAndAHalf.end()) {
            EXPECT_GE(ratio, 4.5) << pair.name;
        } else {
            ++found;
            EXPECT_NEAR(ratio, known->second, 0.005) << pair.name;
        }
    }
    EXPECT_EQ(found, belowFourAndAHalf.size());
}

} // namespace
} // namespace norvia

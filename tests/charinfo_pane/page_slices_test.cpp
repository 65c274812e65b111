/*
 * Checks how a generated page is cut into a head, which is a complete page with the first rows,
 * and slices that each wrap further rows in a small table of their own. The main test undoes the
 * cut: it strips the wrapping, joins the rows and expects the page back, so a lost, repeated or
 * misplaced row shows. The head carries the style sheet without its pointer rules, so expected
 * pages go through the same filter before they are compared. Short pages and text without a
 * complete list table come back whole with no slices.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "charinfo/char_info_page.h"
#include "charinfo/pane/page_slices.h"

namespace norvia {
namespace {

QString pageOf(PageKind kind, int32_t value)
{
    return QString::fromStdU16String(BuildCharInfoPage(kind, value));
}

qsizetype count(const QString& text, QStringView what)
{
    return text.count(what);
}

// The wrapping is compared character for character, and the lengths of these texts are used to
// strip it, so they must follow the page text exactly, tabs and line breaks included.
constexpr QStringView kPageEnd = u"</table>\n</body>\n</html>\n";
constexpr QStringView kListTable = u"<body>\n<table class=\"list\">\n";
constexpr QStringView kTableEnd = u"</table>\n</body>\n";

/// `page` with the style sheet the text browser is given.
QString withBrowserStyleSheet(const QString& page)
{
    const qsizetype start = page.indexOf(u'>', page.indexOf(u"<style")) + 1;
    const qsizetype end = page.indexOf(u"</style>");
    return page.left(start) + withoutPointerRules(page.mid(start, end - start)) + page.mid(end);
}

TEST(PageSlices, PagesWithFewRowsStayWhole)
{
    // The block at E000 spans 6400 code points and still stays whole below the limit of 200, so
    // the rows written count, not the block's size.
    for (const QString& page : {pageOf(PageKind::CodePoint, 0x41), pageOf(PageKind::Block, 0x0370),
                                pageOf(PageKind::Block, 0xE000)}) {
        const PageSlices sliced = slicePage(page, 200, 50);
        EXPECT_EQ(sliced.head, withBrowserStyleSheet(page));
        EXPECT_TRUE(sliced.slices.isEmpty());
    }
}

struct RuleCase {
    const char* sheet;
    const char* kept;
};

TEST(PageSlices, RulesForThePointerAreLeftOut)
{
    // Selectors are dropped one by one: th.group survives when its :hover neighbour goes. A rule
    // left with no selector disappears together with the line break after it.
    for (const RuleCase& c : {RuleCase{"a { color: #00c; }", "a { color: #00c; }"},
                              RuleCase{"a:hover { color: #00f; }", ""},
                              RuleCase{"tr:hover td, tr.odd:hover td { color: #ffc; }", ""},
                              RuleCase{"th.group, table.info tr:hover th.group { padding: 6px; }",
                                       "th.group { padding: 6px; }"},
                              RuleCase{"td {\r\n\tx: 1;\r\n}\r\ntd:hover {\r\n}\r\n", "td {\r\n\tx: 1;\r\n}\r\n"}})
        EXPECT_EQ(withoutPointerRules(c.sheet), c.kept) << c.sheet;
}

struct SliceCase {
    const char* name;
    PageKind kind;
    int32_t value;
    int firstRows;
    int sliceRows;
};

void PrintTo(const SliceCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageSlicesRows : public ::testing::TestWithParam<SliceCase> {};

TEST_P(PageSlicesRows, EveryRowOnceInOrderWithTheRestOfThePageIntact)
{
    const SliceCase& c = GetParam();
    const QString page = pageOf(c.kind, c.value);
    const PageSlices sliced = slicePage(page, c.firstRows, c.sliceRows);
    ASSERT_FALSE(sliced.slices.isEmpty());

    // The head is a complete page: everything before the rows, the first rows, the end.
    ASSERT_TRUE(sliced.head.endsWith(kPageEnd));
    QString rows = sliced.head.left(sliced.head.size() - kPageEnd.size());
    EXPECT_TRUE(withBrowserStyleSheet(page).startsWith(rows));
    // A plain row is counted only when a td follows it, which keeps a heading row out of the
    // number.
    EXPECT_EQ(count(sliced.head, u"\t<tr class=\"odd\">") + count(sliced.head, u"\t<tr>\n\t\t<td>"), c.firstRows);

    for (qsizetype i = 0; i < sliced.slices.size(); ++i) {
        const QString& slice = sliced.slices[i];
        ASSERT_TRUE(slice.startsWith(kListTable.toString() + QStringLiteral("\t<tr"))) << i;
        ASSERT_TRUE(slice.endsWith(QStringLiteral("\t</tr>\n") + kTableEnd.toString())) << i;
        const qsizetype sliceRows = count(slice, u"\t</tr>\n");
        // Only the last slice may be short: with 1 row in the head and 7 per slice, 128 rows would
        // make 18 full slices and one of a single row.
        if (i + 1 < sliced.slices.size())
            EXPECT_EQ(sliceRows, c.sliceRows) << i;
        else
            EXPECT_LE(sliceRows, c.sliceRows);
        rows += slice.mid(kListTable.size(), slice.size() - kListTable.size() - kTableEnd.size());
    }
    EXPECT_EQ(rows + kPageEnd.toString(), withBrowserStyleSheet(page));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageSlicesRows,
                         ::testing::Values(SliceCase{"Home", PageKind::Home, -1, 120, 60},
                                           SliceCase{"BasicLatin", PageKind::Block, 0x41, 1, 7},
                                           SliceCase{"Hangul", PageKind::Block, 0xAC00, 120, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageSlices, TheStyleSheetIsThePagesOwn)
{
    const QString page = pageOf(PageKind::Home, -1);
    const PageSlices sliced = slicePage(page, 10, 10);
    EXPECT_TRUE(sliced.styleSheet.contains(u"tr.odd td {\r\n\tbackground-color: #c0e0ff;"));
    EXPECT_FALSE(sliced.styleSheet.contains(u":hover"));
    EXPECT_TRUE(sliced.head.contains(sliced.styleSheet));
    EXPECT_FALSE(sliced.styleSheet.contains(u"<style"));
    EXPECT_FALSE(sliced.styleSheet.contains(u"</style>"));
}

TEST(PageSlices, TextWithoutAListTableStaysWhole)
{
    // The second text opens the table but never closes it, so it counts as having none.
    for (const QString& text : {QString(), QStringLiteral("<table class=\"list\">\n\t<tr>"),
                                QStringLiteral("<p>no table</p>")}) {
        const PageSlices sliced = slicePage(text, 1, 1);
        EXPECT_EQ(sliced.head, text);
        EXPECT_TRUE(sliced.slices.isEmpty());
    }
}

} // namespace
} // namespace norvia

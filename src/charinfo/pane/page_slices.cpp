/*
 * Cuts an HTML page by searching its text for fixed markup, without parsing it. slicePage first
 * swaps the style sheet for one filtered by withoutPointerRules, then finds the last list table,
 * steps over its first rows with endOfRow and wraps the remaining rows in bodies of their own.
 * When the table or its rows are not found, the page stays whole in the head.
 */
#include "charinfo/pane/page_slices.h"

#include <utility>

namespace norvia {
namespace {

constexpr QStringView kListTable = u"<table class=\"list\">\n";
constexpr QStringView kRowEnd = u"\t</tr>\n";
constexpr QStringView kTableEnd = u"</table>\n";
constexpr QStringView kSliceStart = u"<body>\n<table class=\"list\">\n";
constexpr QStringView kSliceEnd = u"</table>\n</body>\n";

/// The text between the opening and the closing style tag: start and length, or -1.
std::pair<qsizetype, qsizetype> styleSheetSpan(const QString& page)
{
    const qsizetype open = page.indexOf(u"<style");
    const qsizetype bodyStart = open < 0 ? -1 : page.indexOf(u'>', open);
    const qsizetype close = page.indexOf(u"</style>");
    // A missing closing tag gives -1, which is below bodyStart and so ends here too.
    if (bodyStart < 0 || close < bodyStart)
        return {-1, 0};
    return {bodyStart + 1, close - bodyStart - 1};
}

/// The position after the end of the row that ends after `from`, or -1 when no row ends
/// before `limit`.
qsizetype endOfRow(const QString& page, qsizetype from, qsizetype limit)
{
    const qsizetype at = page.indexOf(kRowEnd, from);
    return at < 0 || at + kRowEnd.size() > limit ? -1 : at + kRowEnd.size();
}

} // namespace

QString withoutPointerRules(const QString& styleSheet)
{
    QString result;
    for (const QString& rule : styleSheet.split(u'}', Qt::SkipEmptyParts)) {
        const qsizetype brace = rule.indexOf(u'{');
        if (brace < 0) {
            result += rule;
            continue;
        }
        QStringList kept;
        for (const QString& selector : rule.left(brace).split(u','))
            if (!selector.contains(u":hover"))
                kept.append(selector.trimmed());
        // The split took the closing brace away, so it is put back: "a:hover, td {x}" becomes "td
        // {x}".
        if (!kept.isEmpty())
            result += kept.join(u", ") + u' ' + rule.mid(brace) + u'}';
    }
    return result;
}

PageSlices slicePage(const QString& page, int firstRows, int sliceRows)
{
    PageSlices result;
    const auto [sheetStart, sheetLength] = styleSheetSpan(page);
    if (sheetStart >= 0)
        result.styleSheet = withoutPointerRules(page.mid(sheetStart, sheetLength));
    result.head = sheetStart < 0 ? page : page.left(sheetStart) + result.styleSheet + page.mid(sheetStart + sheetLength);
    // Positions below are in the page; `offset` moves them into the head.
    const qsizetype offset = result.head.size() - page.size();

    const qsizetype table = page.lastIndexOf(kListTable);
    if (table < 0)
        return result;
    const qsizetype tableEnd = page.indexOf(kTableEnd, table);
    if (tableEnd < 0)
        return result;
    // Rows before the first data cell hold the column headers.
    const qsizetype firstCell = page.indexOf(u"\t\t<td", table);
    if (firstCell < 0 || firstCell > tableEnd)
        return result;
    qsizetype cut = page.lastIndexOf(u"\t<tr", firstCell);
    for (int row = 0; row < firstRows && cut >= 0; ++row)
        cut = endOfRow(page, cut, tableEnd);
    // Negative when the table has fewer than firstRows rows; equal to tableEnd when it has exactly
    // that many and nothing is left to slice.
    if (cut < 0 || cut == tableEnd)
        return result;

    // The tail begins with the closing table tag. If filtering removed 30 characters, offset is
    // -30 and a cut at 500 in the page is 470 in the head, which holds because the style sheet
    // stands before the table.
    result.head = result.head.left(cut + offset) + page.mid(tableEnd);
    qsizetype start = cut;
    // With zero rows per slice, end would stay at start and the loop would not finish.
    const int rowsPerSlice = sliceRows < 1 ? 1 : sliceRows;
    while (start < tableEnd) {
        qsizetype end = start;
        for (int row = 0; row < rowsPerSlice; ++row) {
            const qsizetype next = endOfRow(page, end, tableEnd);
            if (next < 0) {
                // The last slice takes what is left: 130 rows after the head, cut by 60, give
                // slices of 60, 60 and 10.
                end = tableEnd;
                break;
            }
            end = next;
        }
        result.slices.append(kSliceStart.toString() + page.mid(start, end - start) + kSliceEnd.toString());
        start = end;
    }
    return result;
}

} // namespace norvia

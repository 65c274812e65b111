// How a language text is read line by line into the table.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "language/language_table.h"

namespace norvia {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct FormatCase {
    const char* name;
    std::string text;
    Entries expected; // every entry of the table, in key order
};

// Only the expected keys are looked up. A missing key makes the result shorter and fails the
// comparison, but an additional key in the table goes unnoticed here; the size check in the test
// catches that.
Entries entriesOf(const LanguageTable& table, const Entries& expected)
{
    Entries found;
    for (const auto& [key, value] : expected) {
        if (const std::string* stored = table.findValue(key))
            found.emplace_back(key, *stored);
    }
    return found;
}

class LanguageFileFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(LanguageFileFormat, EntersExactlyTheExpectedEntries)
{
    const FormatCase& c = GetParam();
    LanguageTable table;
    table.loadLanguageText(c.text);
    EXPECT_EQ(entriesOf(table, c.expected), c.expected);
    EXPECT_EQ(table.size(), c.expected.size());
}

// Being a std::string, it can be joined to literals with +. Written into one literal with the
// text, the A or B after \xBF would be read as a further hex digit.
const std::string kBom = "\xEF\xBB\xBF";

// A line whose key is empty continues the last key. In BomOnAnyLine the third line loses its BOM,
// then the tab, and "=3" turns B from "2" into "23". The BOM is dropped only at the very start of
// a line: after blanks it becomes part of the key. Blanks are removed before the key but not after
// it, so " \t A =  x\t" gives the key "A ".
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFileFormat,
    testing::Values(
        FormatCase{"CrLfWithBom", kBom + "A=1\r\nB=two words \r\n", {{"A", "1"}, {"B", "two words "}}},
        FormatCase{"LfWithoutBom", "A=1\nB=two words \n", {{"A", "1"}, {"B", "two words "}}},
        FormatCase{"NoFinalLineEnd", "A=1\r\nB=two words ", {{"A", "1"}, {"B", "two words "}}},
        FormatCase{"SeveralCrAtLineEnd", "A=1\r\r\nB=2\r", {{"A", "1"}, {"B", "2"}}},
        FormatCase{"BomOnAnyLine", "A=1\n" + kBom + "B=2\n" + kBom + "\t=3", {{"A", "1"}, {"B", "23"}}},
        FormatCase{"BomAfterBlanksStays", "  " + kBom + "A=1", {{kBom + "A", "1"}}},
        FormatCase{"LeadingBlanksRemovedTrailingKept", " \t A =  x\t", {{"A ", "  x\t"}}},
        FormatCase{"OnlyFirstEqualsSeparates", "KEY=a=b", {{"KEY", "a=b"}}},
        FormatCase{"EmptyValue", "KEY=", {{"KEY", ""}}},
        FormatCase{"CommentsAndLinesWithoutEquals",
                   "# A=1\n  #B=2\nno equals here\n\n\t\nC=3",
                   {{"C", "3"}}},
        FormatCase{"LaterDefinitionWins", "K=first\nK=second", {{"K", "second"}}},
        FormatCase{"ContinuationExtendsLaterDefinition",
                   "K=first\nK=second\n\t= and more\n=!",
                   {{"K", "second and more!"}}},
        FormatCase{"ContinuationAfterCommentAndBlankLine", "K=a\n# note\n\n\t=b", {{"K", "ab"}}},
        FormatCase{"ContinuationBeforeAnyKeyExtendsEmptyKey", "=lost\n=found\nK=v", {{"", "lostfound"}, {"K", "v"}}},
        FormatCase{"ContinuationKeepsEqualsInText", "K=a\n==b=c", {{"K", "a=b=c"}}},
        FormatCase{"EscapesAndPlaceholdersStoredRaw", "K=\\#X# \\n\\\\", {{"K", "\\#X# \\n\\\\"}}},
        FormatCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(LanguageTableLoading, LoadEmptiesTheTableAndForgetsTheLastKey)
{
    LanguageTable table;
    table.loadLanguageText("OLD=1\nLAST=x");
    // The second text starts with a continuation on purpose. If the last key survived the reload,
    // "y" would go to LAST; it has to land under the empty key, as in a fresh table.
    table.loadLanguageText("=y\nNEW=2");
    EXPECT_FALSE(table.contains("OLD"));
    EXPECT_FALSE(table.contains("LAST"));
    // ASSERT stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(table.findValue(""), nullptr);
    EXPECT_EQ(*table.findValue(""), "y");
    // The two entries are the empty key and NEW.
    EXPECT_EQ(table.size(), 2u);
}

} // namespace
} // namespace norvia

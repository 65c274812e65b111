// Placeholder and escape expansion, plain labels and the UTF-16 lookups.

#include <gtest/gtest.h>

#include <string>

#include "language/language_table.h"

namespace norvia {
namespace {

LanguageTable tableOf(std::string_view text)
{
    LanguageTable table;
    table.loadLanguageText(text);
    return table;
}

const LanguageTable& lookupFixture()
{
    // Built on the first call and then shared by the cases, which is possible because they only
    // read it. In these literals "\\#" stands for the two characters \# that open a placeholder.
    static const LanguageTable table = tableOf(
        "APP_TITLE=Norvia\n"
        "DLGFIND_MSG_DONE=\\#APP_TITLE# has finished searching the document.\n"
        "GREETING=Hello \\#APP_TITLE#!\n"
        "NESTED=<\\#GREETING#>\n"
        "TWICE=\\#APP_TITLE#/\\#APP_TITLE#\n"
        "UNKNOWN=[\\#NO_SUCH_KEY#]\n"
        "UNCLOSED=see \\#APP_TITLE\n"
        "UNCLOSED_UNKNOWN=see \\#NOPE\n"
        "LINES=one\\ntwo\n"
        "USES_LINES=\\#LINES#!\n"
        "ESCAPES=a\\nb\\tc\\\\d\\xe\\&f\n"
        "TRAILING_BACKSLASH=end\\\n"
        "CYCLE_A=\\#CYCLE_B#\n"
        "CYCLE_B=\\#CYCLE_A#\n"
        "AMPERSANDS=Fish && Chips\\n&Open\n");
    return table;
}

struct ExpandCase {
    const char* key;
    std::string expected;
};

class ExpandText : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandText, ResolvesPlaceholdersThenEscapes)
{
    EXPECT_EQ(lookupFixture().expandText(GetParam().key), GetParam().expected);
}

// USES_LINES shows the order of the passes: LINES is inserted with its \n still raw, and the later
// escape pass turns that into CR LF. Without a closing # the placeholder's key runs to the end of
// the value. A backslash before another character is dropped, so \xe gives xe. CYCLE_A swaps
// between the two keys at each step, and CYCLE_B is the one left only after an even number of
// steps, so this expectation depends on an even step limit. A missing key comes back raw, with
// neither pass applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandText,
    testing::Values(ExpandCase{"DLGFIND_MSG_DONE", "Norvia has finished searching the document."},
                    ExpandCase{"NESTED", "<Hello Norvia!>"},
                    ExpandCase{"TWICE", "Norvia/Norvia"},
                    ExpandCase{"UNKNOWN", "[NO_SUCH_KEY]"},
                    ExpandCase{"UNCLOSED", "see Norvia"},
                    ExpandCase{"UNCLOSED_UNKNOWN", "see NOPE"},
                    ExpandCase{"USES_LINES", "one\r\ntwo!"},
                    ExpandCase{"ESCAPES", "a\r\nb\tc\\dxe&f"},
                    ExpandCase{"TRAILING_BACKSLASH", "end"},
                    ExpandCase{"CYCLE_A", "RECURSION DETECTED IN #CYCLE_B#"},
                    ExpandCase{"AMPERSANDS", "Fish && Chips\r\n&Open"},
                    ExpandCase{"MISSING\\nKEY\\#APP_TITLE#", "MISSING\\nKEY\\#APP_TITLE#"}));

TEST(ExpandTextRecursion, SelfReferenceStopsAfterTheStepLimitAndTheEscapePassGoesOn)
{
    const LanguageTable table = tableOf("SELF=x\\#SELF#\\t");
    const std::string text = table.expandText("SELF");
    const int steps = LanguageTable::kMaxPlaceholderSteps;
    // Every step puts one more "x" in front of the placeholder and one more tab after it.
    const std::string expected = std::string(steps + 1, 'x') + "RECURSION DETECTED IN #SELF#" +
                                 std::string(steps + 1, '\t');
    EXPECT_EQ(text, expected);
}

TEST(ExpandTextRecursion, AChainAsLongAsTheStepLimitStillExpands)
{
    // K0 -> K1 -> ... -> Kn = "end" takes n replacements.
    const auto chain = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "K" + std::to_string(i) + "=\\#K" + std::to_string(i + 1) + "#\n";
        text += "K" + std::to_string(n) + "=end\n";
        return tableOf(text);
    };
    // The pair of checks pins the limit from both sides. K0 already holds the placeholder for K1,
    // so after exactly limit replacements the longer chain is left with the one for K(limit + 1),
    // which the message names.
    const int limit = LanguageTable::kMaxPlaceholderSteps;
    EXPECT_EQ(chain(limit).expandText("K0"), "end");
    EXPECT_EQ(chain(limit + 1).expandText("K0"),
              "RECURSION DETECTED IN #K" + std::to_string(limit + 1) + "#");
}

TEST(ExpandTextBound, ASelfReferenceWithTextAroundEndsBeforeOutgrowingTheBound)
{
    // One replacement would already double the value past the bound.
    const std::string before(20000, 'a');
    const std::string after(20000, 'b');
    // The value has 20000 + 7 + 20000 = 40007 bytes, and one replacement would make it 40007 - 7 +
    // 40007 = 80007. The step is refused before it is done, so the surrounding text appears just
    // once.
    const LanguageTable table = tableOf("SELF=" + before + "\\#SELF#" + after);
    EXPECT_EQ(table.expandText("SELF"), before + "RECURSION DETECTED IN #SELF#" + after);

    // A smaller value grows by 1000 bytes a step until the next step would pass the bound.
    const std::string small(1000, 'a');
    const std::string grown = tableOf("SELF=" + small + "\\#SELF#").expandText("SELF");
    // With n copies the text is n * 1000 bytes plus the 7 of "\#SELF#", and the division finds the
    // largest n that still fits. For a bound of 5000 that would be 4: 4007 bytes fit, 5007 don't.
    // The expectation also needs a step limit high enough not to stop the growth earlier.
    const std::size_t copies = (LanguageTable::kMaxExpandedBytes - 7) / 1000;
    EXPECT_EQ(grown, std::string(copies * 1000, 'a') + "RECURSION DETECTED IN #SELF#");
}

TEST(ExpandTextBound, AValueJustFillingTheBoundStillExpands)
{
    const std::size_t bound = LanguageTable::kMaxExpandedBytes;
    // The "<" and ">" around the placeholder take two bytes, so a fill of bound - 2 gives exactly
    // the bound and bound - 1 exceeds it by one. The bound itself is therefore still allowed.
    const auto expanded = [](std::size_t fill) {
        return tableOf("K=<\\#FILL#>\nFILL=" + std::string(fill, 'f')).expandText("K");
    };
    EXPECT_EQ(expanded(bound - 2), "<" + std::string(bound - 2, 'f') + ">");
    EXPECT_EQ(expanded(bound - 1), "<RECURSION DETECTED IN #FILL#>");
}

TEST(ExpandTextBound, ManyPlaceholdersPerValueStopAtTheBound)
{
    // Every level holds ten placeholders of the level below: fully expanded, L9 would be
    // 10^11 bytes, and the bound comes long before the step limit.
    std::string text = "L0=" + std::string(100, 'x') + "\n";
    for (int level = 1; level < 10; ++level) {
        text += "L" + std::to_string(level) + "=";
        for (int i = 0; i < 10; ++i)
            text += "\\#L" + std::to_string(level - 1) + "#";
        text += "\n";
    }
    const std::string result = tableOf(text).expandText("L9");
    // The placeholders left over show the recursion text, 21 bytes longer than "\#"; the
    // rest was expanded up to the bound.
    std::size_t leftOver = 0;
    for (std::size_t at = result.find("RECURSION DETECTED IN #"); at != std::string::npos;
         at = result.find("RECURSION DETECTED IN #", at + 1))
        ++leftOver;
    EXPECT_GT(leftOver, 0u);
    // Taking off 21 bytes for each leftover gives the size before the message was put in. It is
    // that size which is bounded; the finished text may be longer.
    EXPECT_LE(result.size() - 21 * leftOver, LanguageTable::kMaxExpandedBytes);
    // The largest growth in one step is 95 bytes, when the 5 bytes of "\#L0#" become 100 x.
    // Expansion that stops only because the next step doesn't fit thus ends less than 100 bytes
    // below the bound.
    EXPECT_GT(result.size() - 21 * leftOver, LanguageTable::kMaxExpandedBytes - 100);
    // The leftmost placeholder is expanded first, so the front is finished text: a single L1
    // already gives 10 * 100 = 1000 x.
    EXPECT_TRUE(result.starts_with(std::string(1000, 'x')));
}

TEST(ExpandTextBound, APlaceholderFormedWithTheBackslashBeforeAReplacementIsExpanded)
{
    // "\" then "\#HASH#": the first placeholder gives "#SECOND#", which joins the
    // backslash before it into a new placeholder.
    const LanguageTable table = tableOf("K=a\\\\#HASH#\nHASH=#SECOND\nSECOND=2\n");
    // After the first step the value is a\#SECOND with no closing #, so the key runs to the end
    // and gives 2. This works only if the search looks again at the backslash before the inserted
    // text, and if the placeholder pass doesn't take the two backslashes as an escaped pair.
    EXPECT_EQ(table.expandText("K"), "a2");
}

struct PlainCase {
    const char* value;
    const char* plain;
};

class PlainText : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainText, DropsMnemonicsEllipsisAndColon)
{
    const LanguageTable table = tableOf(std::string("K=") + GetParam().value);
    EXPECT_EQ(table.plainText("K"), GetParam().plain);
}

// "&&" stands for one "&" and a single "&" is dropped, so "&&&" leaves "&". Just one ending is
// removed, which is why "Wait...:" keeps its dots, and a text that consists only of the ending
// stays whole. K2 has no entry, so its placeholder gives the key name.
INSTANTIATE_TEST_SUITE_P(Cases, PlainText,
                         testing::Values(PlainCase{"&Open...", "Open"},
                                         PlainCase{"Line &number:", "Line number"},
                                         PlainCase{"Fish && Chips", "Fish & Chips"},
                                         PlainCase{"&&&", "&"},
                                         PlainCase{"&&x&", "&x"},
                                         PlainCase{"...", "..."},
                                         PlainCase{"a...", "a"},
                                         PlainCase{"&a...", "a"},
                                         PlainCase{"Wait...:", "Wait..."},
                                         PlainCase{":", ":"},
                                         PlainCase{"a:", "a"},
                                         PlainCase{"Go to \\#K2#...", "Go to K2"},
                                         PlainCase{"Two\\nlines", "Two\r\nlines"}));

TEST(PlainText, MissingKeyGivesTheKey)
{
    // A default-constructed table is empty, so the lookup has to fall back to the key.
    EXPECT_EQ(LanguageTable().plainText("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

struct CompanionCase {
    const char* kind; // "short" or "long"
    const char* key;
    std::u16string expected;
};

class CompanionText : public testing::TestWithParam<CompanionCase> {};

TEST_P(CompanionText, TakesTheCompanionEntryOrThePlainLabel)
{
    static const LanguageTable table = tableOf(
        "APP_NAME=Norvia\n"
        "VIEW_STATUSBAR=St&atus Bar\n"
        "VIEW_STATUSBAR_SHORT=Toggle Status Bar\n"
        "VIEW_STATUSBAR_LONG=Show or hide the status bar\n"
        "FILE_OPEN=&Open...\n"
        "HELP_HOMEPAGE=&Go to \\#APP_NAME# Homepage\n"
        "HELP_HOMEPAGE_LONG=Open the \\#APP_NAME# homepage\n"
        "BOLD=&Bold\n"
        "BOLD_SHORT=&Bold face\n"
        "ORPHAN_SHORT=never used\n");
    const CompanionCase& c = GetParam();
    // The string_view makes == compare characters; on two const char* it would compare addresses.
    // A kind other than "short" selects the long text.
    const std::u16string text = std::string_view(c.kind) == "short" ? table.languageShortText(c.key)
                                                                    : table.languageLongText(c.key);
    EXPECT_EQ(text, c.expected);
}

// HELP_HOMEPAGE has a long entry but no short one, so the short text is its own label, expanded
// and made plain, while the long one comes from the companion with its placeholder resolved.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionText,
    testing::Values(CompanionCase{"short", "VIEW_STATUSBAR", u"Toggle Status Bar"},
                    CompanionCase{"long", "VIEW_STATUSBAR", u"Show or hide the status bar"},
                    CompanionCase{"short", "FILE_OPEN", u"Open"},
                    CompanionCase{"long", "FILE_OPEN", u"Open"},
                    CompanionCase{"short", "HELP_HOMEPAGE", u"Go to Norvia Homepage"},
                    CompanionCase{"long", "HELP_HOMEPAGE", u"Open the Norvia homepage"},
                    // The companion is expanded, not made plain.
                    CompanionCase{"short", "BOLD", u"&Bold face"},
                    // A missing key gives itself even when a companion exists.
                    CompanionCase{"short", "ORPHAN", u"ORPHAN"},
                    CompanionCase{"long", "NO_SUCH_KEY", u"NO_SUCH_KEY"}));

TEST(LanguageText, ConvertsTheExpandedUtf8ToUtf16)
{
    // WIDE holds characters of two, three and four UTF-8 bytes, then a placeholder whose value is
    // an escape, so conversion has to follow both passes. BROKEN is split after \xFF because the
    // "b" would otherwise count as a hex digit.
    const LanguageTable table = tableOf("WIDE=\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80\\#WIDE2#\n"
                                        "WIDE2=\\t\n"
                                        "BROKEN=a\xFF"
                                        "b\xE2\x82\n");
    EXPECT_EQ(table.languageText("WIDE"), u"\u00C4\u20AC\U0001F600\t");
    // The single byte FF gives one U+FFFD, and the cut-off sequence E2 82 also gives one for its
    // two bytes, not two.
    EXPECT_EQ(table.languageText("BROKEN"), u"a\uFFFDb\uFFFD");
    EXPECT_EQ(table.languageText("NO_SUCH_KEY"), u"NO_SUCH_KEY");
}

TEST(LanguageText, FreeLookupsReadTheProcessWideTable)
{
    languageTable().loadLanguageText("PROCESS_KEY=&Process...\nPROCESS_KEY_LONG=Runs it");
    EXPECT_EQ(languageText("PROCESS_KEY"), u"&Process...");
    EXPECT_EQ(languageShortText("PROCESS_KEY"), u"Process");
    EXPECT_EQ(languageLongText("PROCESS_KEY"), u"Runs it");
    EXPECT_EQ(plainText("PROCESS_KEY"), "Process");
    EXPECT_EQ(expandText("PROCESS_KEY"), "&Process...");
    // The table is shared by the whole process, so it is emptied again to keep PROCESS_KEY out of
    // later tests.
    languageTable().loadLanguageText("");
}

} // namespace
} // namespace norvia

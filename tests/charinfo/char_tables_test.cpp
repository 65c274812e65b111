// The generated Unicode 6.0 tables: their invariants, the lookups and the content rules.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "charinfo/char_database.h"

namespace norvia {
namespace {

// Turns the lookup's record number into a pointer, with null standing for kNoRecord. Tests that
// use the result without a null check must therefore pass only code points that have a record.
const CharRecord* recordOf(int32_t codePoint)
{
    const int number = FindCharRecord(codePoint);
    return number == kNoRecord ? nullptr : &CharRecords[number];
}

// Walks the whole table once. Each range must be well formed and start after the previous one
// ends, so no code point is counted twice and the final sum is the number of distinct covered code
// points.
TEST(CharTables, RecordsAreSortedDisjointAndCoverTheAssignedCodePoints)
{
    ASSERT_EQ(CharRecordCount, 35013);
    EXPECT_EQ(CharRecords[0].first, 0);
    EXPECT_EQ(CharRecords[CharRecordCount - 1].last, 0x10FFFF);
    int64_t covered = 0;
    for (int i = 0; i < CharRecordCount; ++i) {
        const CharRecord& r = CharRecords[i];
        SCOPED_TRACE(testing::Message() << "record " << i << " first " << std::hex << r.first);
        ASSERT_LE(r.first, r.last);
        if (i > 0) {
            // Strictly less, so neighbouring records may leave a gap, as at U+0378, but can't
            // share a code point.
            ASSERT_LT(CharRecords[i - 1].last, r.first);
        }
        // Both ends are inclusive, hence the + 1: the record 4E01 to 4E02 adds 2.
        covered += r.last - r.first + 1;
        // Both ends lie in the record's block (blocks are contiguous, so the whole range does).
        EXPECT_EQ(FindBlock(r.first), r.block);
        EXPECT_EQ(FindBlock(r.last), r.block);
        // A missing text is an empty string, not null. The other tests rely on this when they pass
        // these fields straight to strcmp and strstr.
        for (const char* text : {r.name, r.titleCase, r.upperCase, r.lowerCase, r.foldingCase, r.decomposition,
                                 r.aliases, r.formalAliases, r.comments, r.crossReferences, r.compatibilityMapping})
            ASSERT_NE(text, nullptr);
        EXPECT_LT(r.version, 12); // 12 is "unassigned"
        // These fields are indexes into the name tables, so each one must stay below the count of
        // its table or a name lookup would read past the end.
        EXPECT_LT(r.category, kCategoryNameCount);
        EXPECT_LT(r.numericType, kNumericTypeNameCount);
        EXPECT_LT(r.bidiClass, kBidiClassNameCount);
        EXPECT_LT(r.joiningType, kJoiningTypeNameCount);
        EXPECT_LT(r.decompositionType, kDecompositionTypeNameCount);
        // Type 2 is "None (None)". The flag and the type have to agree both ways: a numeric flag
        // without a type fails, and so does a type without the flag.
        EXPECT_EQ((r.flags & kFlagNumeric) != 0, r.numericType != 2);
        // Pages insert names without escaping.
        EXPECT_EQ(std::strpbrk(r.name, "<>&\"'"), nullptr) << r.name;
    }
    EXPECT_EQ(covered, 249031);
}

// Recounts the covered code points per block from the character records and compares them with the
// count stored in each block record.
TEST(CharTables, BlocksAreOrderedAndCountTheirCoveredCodePoints)
{
    // Sized by kBlockRecordCount, not kBlockCount, because records outside all blocks carry
    // kNoBlock and that index needs a slot too.
    int64_t allocated[kBlockRecordCount] = {};
    // Adding a record's full length to one block is right only because no record crosses a block
    // boundary, which the test above checks at both ends.
    for (int i = 0; i < CharRecordCount; ++i)
        allocated[CharRecords[i].block] += CharRecords[i].last - CharRecords[i].first + 1;
    for (int b = 0; b < kBlockCount; ++b) {
        SCOPED_TRACE(BlockRecords[b].name);
        EXPECT_LE(BlockRecords[b].first, BlockRecords[b].last);
        if (b > 0) {
            // Blocks may have gaps between them but may not touch the same code point. The
            // comparison needs a predecessor, so it starts with the second block.
            EXPECT_LT(BlockRecords[b - 1].last, BlockRecords[b].first);
        }
        EXPECT_EQ(BlockRecords[b].allocated, allocated[b]);
        EXPECT_EQ(std::strpbrk(BlockRecords[b].name, "<>&\"'"), nullptr);
    }
    // The entry for code points outside all blocks has no range, so both ends are -1. Its count of
    // 28 comes from the last two code points of planes 1 to 14: 14 times 2.
    const BlockRecord& none = BlockRecords[kNoBlock];
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.last, -1);
    EXPECT_EQ(none.allocated, 28);
    EXPECT_EQ(allocated[kNoBlock], 28);
    EXPECT_STREQ(none.name, "No Block");
    EXPECT_STREQ(BlockRecords[0].name, "Basic Latin");
    EXPECT_EQ(BlockRecords[0].allocated, 128);
}

// One expected lookup. When found is false, first, last, name and category are not compared; block
// is compared in either case.
struct LookupCase {
    int32_t codePoint;
    bool found;
    int32_t first, last;
    const char* name;
    int category;
    const char* block;
};

// Covers single records, code points in the middle or at the end of a range, gaps, and values
// outside the Unicode range. U+4E02, for example, is not the start of any record and has to be
// found inside 4E01 to 4E02.
TEST(CharTables, LookupEdgeCases)
{
    const LookupCase cases[] = {
        {0x0000, true, 0x0000, 0x0000, "Null", 1, "Basic Latin"},
        {0x0378, false, 0, 0, nullptr, 0, "Greek and Coptic"},
        {0xE123, true, 0xE000, 0xF8FF, "", 4, "Private Use Area"},
        {0x1FFFE, true, 0x1FFFE, 0x1FFFF, "Non-Character", 3, "No Block"},
        {0xFDE5, true, 0xFDD0, 0xFDEF, "Non-Character", 3, "Arabic Presentation Forms-A"},
        {0xFFFF, true, 0xFFFE, 0xFFFF, "Non-Character", 3, "Specials"},
        {0x10FFFF, true, 0x10FFFE, 0x10FFFF, "Non-Character", 3, "Supplementary Private Use Area-B"},
        {0xAC01, true, 0xAC01, 0xAC01, "Hangul Syllable Gag", 10, "Hangul Syllables"},
        {0x4E00, true, 0x4E00, 0x4E00, "Cjk Unified Ideograph", 10, "CJK Unified Ideographs"},
        {0x4E02, true, 0x4E01, 0x4E02, "Cjk Unified Ideograph", 10, "CJK Unified Ideographs"},
        {0xF900, true, 0xF900, 0xF900, "Cjk Compatibility Ideograph", 10, "CJK Compatibility Ideographs"},
        {0x00AA, true, 0x00AA, 0x00AA, "Feminine Ordinal Indicator", 8, "Latin-1 Supplement"},
        {0xDB80, true, 0xDB80, 0xDBFF, "UTF-16 Surrogate Pair", 5, "High Private Use Surrogates"},
        {0xD800, true, 0xD800, 0xDB7F, "UTF-16 Surrogate Pair", 5, "High Surrogates"},
        {0xDFFF, true, 0xDC00, 0xDFFF, "UTF-16 Surrogate Pair", 5, "Low Surrogates"},
        {0xF0000, true, 0xF0000, 0xFFFFD, "", 4, "Supplementary Private Use Area-A"},
        {0x2B81D, true, 0x2B740, 0x2B81D, "Cjk Unified Ideograph", 10, "CJK Unified Ideographs Extension D"},
        {0x2B81E, false, 0, 0, nullptr, 0, "CJK Unified Ideographs Extension D"},
        {0x50000, false, 0, 0, nullptr, 0, "No Block"},
        {-1, false, 0, 0, nullptr, 0, "No Block"},
        {0x110000, false, 0, 0, nullptr, 0, "No Block"},
        {INT32_MIN, false, 0, 0, nullptr, 0, "No Block"},
        {INT32_MAX, false, 0, 0, nullptr, 0, "No Block"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.codePoint);
        // Checked before the record, because a code point can have a block and no record, as
        // U+0378 does. For -1 or INT32_MAX, FindBlock still has to return a usable index, the one
        // of "No Block".
        EXPECT_STREQ(BlockRecords[FindBlock(c.codePoint)].name, c.block);
        const CharRecord* r = recordOf(c.codePoint);
        // A mismatch here ends the test, so the code below never dereferences a null record.
        ASSERT_EQ(r != nullptr, c.found);
        if (!r)
            continue;
        EXPECT_EQ(r->first, c.first);
        EXPECT_EQ(r->last, c.last);
        EXPECT_STREQ(r->name, c.name);
        EXPECT_EQ(r->category, c.category);
    }
}

// Pins the capitalisation of names, including oddities such as the small "a" in "Letter a with
// Grave". Control characters without a name have an empty string but still have a record.
TEST(CharTables, NamesAreInDisplayForm)
{
    // Hangul names are put together from the syllable's position. U+C3B4 is 6068 after U+AC00,
    // which is 10 * 588 + 6 * 28 + 20: leading consonant 10 (ss), vowel 6 (yeo) and trailing
    // consonant 20 (ss), giving "Ssyeoss".
    const std::pair<int32_t, const char*> cases[] = {
        {0x00C0, "Latin Capital Letter a with Grave"},
        {0x01C5, "Latin Capital Letter D with Small Letter Z with Caron"},
        {0x0040, "Commercial At"},
        {0x200E, "Left-To-Right Mark"},
        {0x16800, "Bamum Letter Phase-a Ngkue Mfon"},
        {0x000A, "Line Feed (Lf)"},
        {0x0001, "Start of Heading"},
        {0x0085, "Next Line (Nel)"},
        {0x0080, ""},
        {0x0081, ""},
        {0x0084, ""},
        {0x0099, ""},
        {0xAC00, "Hangul Syllable Ga"},
        {0xD7A3, "Hangul Syllable Hih"},
        {0xC3B4, "Hangul Syllable Ssyeoss"},
    };
    for (const auto& [codePoint, name] : cases) {
        const CharRecord* r = recordOf(codePoint);
        ASSERT_NE(r, nullptr) << std::hex << codePoint;
        EXPECT_STREQ(r->name, name) << std::hex << codePoint;
    }
}

// The expected mappings are hexadecimal code points separated by spaces. An empty string means
// that the character has no mapping of that kind and stays as it is.
struct CaseMappingCase {
    int32_t codePoint;
    const char* title;
    const char* upper;
    const char* lower;
    const char* folding;
};

TEST(CharTables, FullCaseMappingsAndFolding)
{
    // Full mappings may be longer than one character: U+00DF becomes two in upper case. Title case
    // can differ from upper case: U+01C4 is already upper case, so that field is empty, while its
    // title form is 01C5.
    const CaseMappingCase cases[] = {
        {0x00DF, "0053 0073", "0053 0053", "", "0073 0073"},
        {0x03A3, "", "", "03C3", "03C3"}, // no conditional final sigma
        {0x1E9E, "", "", "00DF", "0073 0073"},
        {0x0049, "", "", "0069", "0069"},
        {0x0061, "0041", "0041", "", ""},
        {0x01C4, "01C5", "", "01C6", "01C6"},
        {0x0130, "", "", "0069 0307", "0069 0307"},
        {0xFB00, "0046 0066", "0046 0046", "", "0066 0066"},
        {0x0041, "", "", "0061", "0061"},
    };
    for (const CaseMappingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.codePoint);
        const CharRecord* r = recordOf(c.codePoint);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->titleCase, c.title);
        EXPECT_STREQ(r->upperCase, c.upper);
        EXPECT_STREQ(r->lowerCase, c.lower);
        EXPECT_STREQ(r->foldingCase, c.folding);
    }
}

TEST(CharTables, DecompositionsWithoutTheirTag)
{
    // The number is an index into DecompositionTypeNames. Hangul goes one step only: U+AC01 gives
    // AC00 plus 11A8, not three letters. U+D7A3 is 27 after D788, the syllable without a trailing
    // consonant, and 11A7 + 27 is 11C2.
    const std::tuple<int32_t, int, const char*> cases[] = {
        {0x00A0, 10, "0020"},     // Nobreak
        {0x00C0, 0, "0041 0300"}, // Canonical
        {0x00AA, 15, "0061"},     // Super
        {0x0041, 11, ""},         // None
        {0xAC00, 0, "1100 1161"}, // Hangul, no trailing consonant
        {0xAC01, 0, "AC00 11A8"}, // Hangul with trailing consonant
        {0xD7A3, 0, "D788 11C2"},
    };
    for (const auto& [codePoint, type, decomposition] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << codePoint);
        const CharRecord* r = recordOf(codePoint);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->decompositionType, type);
        EXPECT_STREQ(r->decomposition, decomposition);
    }
}

// Syllables differ in name and decomposition, so none of the 11172 may be merged into a range.
TEST(CharTables, EveryHangulSyllableHasItsOwnRecord)
{
    for (int32_t c = 0xAC00; c <= 0xD7A3; ++c) {
        const CharRecord* r = recordOf(c);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->first, c);
        ASSERT_EQ(r->last, c);
        // 16 is the length of the prefix with its trailing space, so only the start of the name is
        // compared.
        ASSERT_EQ(std::strncmp(r->name, "Hangul Syllable ", 16), 0) << r->name;
    }
}

// A range shares one set of properties, so an ideograph with a numeric value must not be inside
// one. U+4E00 is numeric and has a record of its own, and the next range starts at U+4E01.
TEST(CharTables, IdeographRangesHoldNoNumericIdeograph)
{
    int ranges = 0;
    for (int i = 0; i < CharRecordCount; ++i) {
        const CharRecord& r = CharRecords[i];
        // Single-code-point records are skipped, since those are allowed to be numeric.
        if (std::strcmp(r.name, "Cjk Unified Ideograph") != 0 || r.first == r.last)
            continue;
        ++ranges;
        EXPECT_EQ(r.flags & kFlagNumeric, 0) << std::hex << r.first;
    }
    // Keeps the loop from passing without checking anything, for instance if the name were spelled
    // differently in the table.
    EXPECT_GT(ranges, 5);
    // The 6.0 additions to the main block start a range of their own (version boundary).
    EXPECT_EQ(recordOf(0x9FCB)->first, 0x9FC4);
    EXPECT_EQ(recordOf(0x9FC3)->last, 0x9FC3);
}

// The totals are 32 code points in one record, FDD0 to FDEF, plus the last two of each of the 17
// planes: 32 + 34 = 66 code points in 1 + 17 = 18 records.
TEST(CharTables, NoncharactersAreSixtySixCodePointsInEighteenRecords)
{
    int codePoints = 0;
    int records = 0;
    for (int i = 0; i < CharRecordCount; ++i) {
        const CharRecord& r = CharRecords[i];
        if (std::strcmp(r.name, "Non-Character") != 0)
            continue;
        ++records;
        codePoints += r.last - r.first + 1;
        EXPECT_EQ(r.category, kCategoryUnassigned);
        EXPECT_STREQ(BidiClassNames[r.bidiClass], "Boundary Neutral (BN)");
        // The bits above the low 16 give the plane: 0x1FFFE is in plane 1, 0x10FFFE in plane 16.
        // Planes 0, 15 and 16 are left out below because their noncharacters lie in named blocks.
        const int plane = r.first >> 16;
        if (plane >= 1 && plane <= 14) {
            EXPECT_EQ(r.block, kNoBlock) << std::hex << r.first;
        }
    }
    EXPECT_EQ(records, 18);
    EXPECT_EQ(codePoints, 66);
}

// Compares the whole flag value, so an extra bit fails as well as a missing one. The records are
// dereferenced unchecked, so new cases need a code point that has a record.
TEST(CharTables, FlagBits)
{
    const std::pair<int32_t, int> cases[] = {
        {0x0020, kFlagWhitespace},
        {0x0028, 0},                // Ps, not "Is Punctuation"
        {0x2212, kFlagPunctuation}, // Sm with Dash
        {0x00AD, kFlagPunctuation}, // Cf with Hyphen
        {0x0021, kFlagPunctuation}, // Terminal_Punctuation
        {0x0022, kFlagPunctuation}, // Quotation_Mark
        {0x0041, kFlagAlphabetic | kFlagUpperCase},
        {0x00AA, kFlagAlphabetic | kFlagLowerCase},
        {0x0035, kFlagNumeric},
        {0x4E00, kFlagAlphabetic | kFlagNumeric},
        {0x0301, kFlagDiacritic},
        {0xE0001, kFlagDeprecated},
    };
    for (const auto& [codePoint, flags] : cases)
        EXPECT_EQ(recordOf(codePoint)->flags, flags) << std::hex << codePoint;
}

// Several notes of one kind share a string, separated by line feeds. Unlike the decomposition
// field, compatibilityMapping keeps its tag: U+00AA has "<super> 0061" here and "0061" there.
TEST(CharTables, NamesListNotes)
{
    const CharRecord* sharpS = recordOf(0x00DF);
    EXPECT_STREQ(sharpS->aliases, "Eszett");
    EXPECT_STREQ(sharpS->crossReferences, "03B2 Greek Small Letter Beta\n1E9E Latin Capital Letter Sharp S");
    EXPECT_STREQ(recordOf(0x00A0)->compatibilityMapping, "<noBreak> 0020");
    EXPECT_STREQ(recordOf(0x00AA)->compatibilityMapping, "<super> 0061");
    EXPECT_STREQ(recordOf(0x00A8)->compatibilityMapping, "0020 0308");
    // ISO-8859-1 text: the ligature AE as one byte.
    EXPECT_NE(std::strstr(recordOf(0x00E6)->aliases, "\nAsh (From Old English \xC6sc)"), nullptr);
    EXPECT_STREQ(recordOf(0x01A2)->formalAliases, "Latin Capital Letter Gha");
    // A cross reference the names list gives without a name.
    EXPECT_STREQ(recordOf(0x0FD5)->crossReferences, "5350");
    // Range records carry no notes.
    EXPECT_STREQ(recordOf(0xFFFE)->comments, "");
}

// Records store plain indexes into these tables, so an entry inserted or moved would silently
// rename the property of every record that uses a later index.
TEST(CharTables, NameTablesInTheirBindingOrder)
{
    EXPECT_STREQ(VersionNames[0], "1.1 (June 1993)");
    EXPECT_STREQ(VersionNames[11], "6.0 (October 2010)");
    EXPECT_STREQ(VersionNames[12], "unassigned");
    EXPECT_STREQ(CategoryNames[kCategoryControl], "Control (Cc)");
    EXPECT_STREQ(CategoryNames[kCategoryUnassigned], "Unassigned (Cn)");
    EXPECT_STREQ(CategoryNames[kCategoryPrivateUse], "Private Use (Co)");
    EXPECT_STREQ(CategoryNames[kCategorySurrogate], "Surrogate (Cs)");
    EXPECT_STREQ(CategoryNames[7], "Cased Letter (LC)");
    EXPECT_STREQ(CategoryNames[37], "Space Separator (Zs)");
    EXPECT_STREQ(NumericTypeNames[2], "None (None)");
    EXPECT_STREQ(NumericTypeNames[3], "Numeric (Nu)");
    // This table is indexed by the combining class value itself, up to 255. A class without a name
    // of its own holds just its number, like 36, and values not in use hold an empty string, like
    // 37.
    EXPECT_STREQ(CombiningClassNames[0], "0: Not Reordered (NR)");
    EXPECT_STREQ(CombiningClassNames[36], "36");
    EXPECT_STREQ(CombiningClassNames[84], "84");
    EXPECT_STREQ(CombiningClassNames[37], "");
    EXPECT_STREQ(CombiningClassNames[240], "240: Iota Subscript (IS)");
    EXPECT_STREQ(CombiningClassNames[255], "");
    EXPECT_STREQ(BidiClassNames[0], "Arabic Letter (AL)");
    EXPECT_STREQ(BidiClassNames[18], "White Space (WS)");
    EXPECT_STREQ(JoiningTypeNames[5], "Non Joining (U)");
    EXPECT_STREQ(DecompositionTypeNames[2], "Circle (Enc)");
    EXPECT_STREQ(DecompositionTypeNames[11], "None (None)");
    EXPECT_STREQ(DecompositionTypeNames[17], "Wide (Wide)");
}

} // namespace
} // namespace norvia

// Compares of two documents by bytes and by characters: the differences found turn one side
// into the other, insertions and deletions are found as such, encodings and canonically
// equivalent forms of the same text compare equal as characters.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/byte_store.h"
#include "document/compare/byte_compare.h"
#include "document/compare/char_compare.h"
#include "document/doc_fixtures.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

using compare::Alignment;
using compare::CharComparison;
using compare::Difference;
using compare::DifferenceKind;
using test::hexBytes;
using test::setContent;

/// A with every difference's A range replaced by its B range, after checking that the
/// differences are in order, apart and of the kind their lengths give.
std::string applied(const std::string& a, const std::string& b, const std::vector<Difference>& differences)
{
    // The equal runs are copied from A and the differing parts from B, so the result can only
    // equal B if the runs reported as equal really are. A difference left out shows up as a wrong
    // byte here.
    std::string out;
    // Both mark the end of the previous difference on their side; the bytes from there to the next
    // difference are an equal run.
    int64_t atA = 0;
    int64_t atB = 0;
    for (const Difference& d : differences) {
        EXPECT_GE(d.aFrom, atA);
        EXPECT_EQ(d.bFrom - atB, d.aFrom - atA) << "the equal runs between differences have one length";
        EXPECT_GT(d.aLength + d.bLength, 0);
        // A difference with an empty A range has to be an insertion, one with an empty B range a
        // deletion, and one with both a change; rebuilding it from its ranges checks the stored
        // kind.
        EXPECT_EQ(d, Difference::of(d.aFrom, d.aLength, d.bFrom, d.bLength));
        out += a.substr(static_cast<std::size_t>(atA), static_cast<std::size_t>(d.aFrom - atA));
        out += b.substr(static_cast<std::size_t>(d.bFrom), static_cast<std::size_t>(d.bLength));
        atA = d.aEnd();
        atB = d.bEnd();
    }
    // The run after the last difference must also be equally long on both sides. Without any
    // difference this demands that A and B have the same size.
    EXPECT_EQ(a.size() - static_cast<std::size_t>(atA), b.size() - static_cast<std::size_t>(atB));
    return out + a.substr(static_cast<std::size_t>(atA));
}

std::string randomBytes(std::mt19937& rng, std::size_t n)
{
    std::string s(n, '\0');
    // Each byte takes one draw and keeps its low eight bits. The standard fixes the sequence of
    // mt19937, so a seed gives the same bytes on every run.
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

/// Prose-like text: words from a small vocabulary (so that equal runs repeat often).
std::string randomText(std::mt19937& rng, std::size_t n)
{
    // The index is drawn modulo 9, the number of words here; a word added or removed needs that
    // number changed with it.
    static const char* const words[] = {"the ", "quick ", "brown ", "fox\n", "jumps ", "over ", "a ", "lazy ", "dog. "};
    std::string s;
    while (s.size() < n)
        s += words[rng() % 9];
    // The last word may run past n, so the text is cut to exactly n bytes, possibly inside a word.
    // An n of 0 gives an empty string.
    s.resize(n);
    return s;
}

/// `base` after `edits` random inserts, deletes and changes of up to `longest` bytes; adds
/// the bytes the edits removed and put in to `cost`.
std::string edited(std::mt19937& rng, std::string base, int edits, std::size_t longest, bool text, std::size_t* cost = nullptr)
{
    // An upper bound on what a compare needs to report, not the smallest edit: a later edit may
    // undo or overlap an earlier one, and both are still counted in full.
    std::size_t bytesEdited = 0;
    for (int k = 0; k < edits; ++k) {
        // The + 1 admits the end of the string as a place, where an insert appends and an erase
        // removes nothing. It also keeps the divisor above 0 if the edits have emptied the string.
        const std::size_t at = rng() % (base.size() + 1);
        const std::size_t length = 1 + rng() % longest;
        const std::string bytes = text ? randomText(rng, length) : randomBytes(rng, length);
        // Both erase and replace stop at the end of the string, and the cost has to do the same.
        // With 10 bytes, a place of 8 and a length of 4, only 2 bytes go; a replace there costs 2
        // + 4 = 6.
        const std::size_t removed = std::min(length, base.size() - at);
        switch (rng() % 3) {
        case 0: base.insert(at, bytes), bytesEdited += length; break;
        case 1: base.erase(at, length), bytesEdited += removed; break;
        default: base.replace(at, length, bytes), bytesEdited += removed + length; break;
        }
    }
    if (cost)
        *cost += bytesEdited;
    return base;
}

// Two loaded documents together with the plain bytes they hold. The strings don't follow the
// documents: a test that changes a document must make the same change in its string before calling
// applied().
struct DocPair {
    DocPair(const std::string& bytesA, const std::string& bytesB) : a(bytesA), b(bytesB)
    {
        setContent(docA, a, ReadFormat::Codepage);
        setContent(docB, b, ReadFormat::Codepage);
    }
    std::string a;
    std::string b;
    CNorviaDoc docA;
    CNorviaDoc docB;
};

struct ScriptCase {
    const char* name;
    // Chooses words instead of random bytes, for the content as well as for the edits, and lifts
    // the limit on the size of the differences.
    bool text;
    std::size_t size;
    int edits;
    // Upper limit of one edit's length in bytes; lengths are drawn from 1 up to it, so it must not
    // be 0.
    std::size_t longest;
};

TEST(ByteCompareTest, RandomEditScriptsAreFoundSoThatTheyTurnAIntoB)
{
    const ScriptCase cases[] = {
        {"random, few small edits", false, 200000, 20, 8},
        {"random, many edits", false, 50000, 400, 30},
        {"random, long edits", false, 300000, 10, 20000},
        {"text, few small edits", true, 200000, 20, 8},
        {"text, many edits", true, 50000, 400, 30},
        {"text, long edits", true, 300000, 10, 20000},
        {"tiny", false, 10, 3, 4},
    };
    for (const ScriptCase& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            std::mt19937 rng(seed);
            const std::string a = c.text ? randomText(rng, c.size) : randomBytes(rng, c.size);
            // Starts at 0 for each seed because edited() adds to it rather than setting it.
            std::size_t cost = 0;
            DocPair pair(a, edited(rng, a, c.edits, c.longest, c.text, &cost));
            const Alignment result = compare::compareBytes(pair.docA, pair.docB);
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            EXPECT_TRUE(result.complete);
            EXPECT_TRUE(result.aligned);
            // Comparing against B itself is the real check; it holds for whatever alignment the
            // compare chose, so the test doesn't depend on which of several equally good ones is
            // found.
            EXPECT_EQ(applied(pair.a, pair.b, result.differences), pair.b);
            // On random bytes the differences are no larger than the edits made.
            std::size_t found = 0;
            // Removed and inserted bytes are summed the way edited() sums them: 4 bytes replaced
            // by 4 others count 8 on both sides of the comparison below.
            for (const Difference& d : result.differences)
                found += static_cast<std::size_t>(d.aLength + d.bLength);
            if (!c.text)
                EXPECT_LE(found, cost);
        }
    }
}

TEST(ByteCompareTest, OneInsertedOrDeletedByteIsOneDifference)
{
    std::mt19937 rng(7);
    const std::string a = randomBytes(rng, 100000);
    // The expected values are kind, start and length in A, start and length in B. Cutting bytes
    // 50000 to 50002 gives a deletion of 3 at 50000 in A and an empty range at 50000 in B. An edit
    // beside an equal byte could be placed in more than one way, so these positions also rest on
    // the bytes this seed gives.
    const struct {
        std::string b;
        Difference expected;
    } cases[] = {
        {"X" + a, {DifferenceKind::Insert, 0, 0, 0, 1}},
        {a.substr(1), {DifferenceKind::Delete, 0, 1, 0, 0}},
        {a + "YZ", {DifferenceKind::Insert, 100000, 0, 100000, 2}},
        {a.substr(0, 50000) + a.substr(50003), {DifferenceKind::Delete, 50000, 3, 50000, 0}},
    };
    for (const auto& c : cases) {
        DocPair pair(a, c.b);
        const Alignment result = compare::compareBytes(pair.docA, pair.docB);
        // Stops the test here if the count is wrong, since the next line reads the first element.
        ASSERT_EQ(result.differences.size(), 1u);
        EXPECT_EQ(result.differences[0], c.expected);
    }
    DocPair same(a, a);
    EXPECT_TRUE(compare::compareBytes(same.docA, same.docB).differences.empty());
}

TEST(ByteCompareTest, EditsOfARepeatingTextAreFoundWhereTheyWereMade)
{
    // In a text of one line repeated, every block lies in many places: the anchor after an
    // edit keeps the text's phase, so no period is taken for inserted or deleted.
    const std::string line = "The quick brown fox jumps over the lazy dog; caf\xC3\xA9 cr\xC3\xA8me.\n";
    std::string a;
    // One line is 59 bytes long. An alignment that slipped by one repeat would report 59 bytes too
    // many, far more than an edit of at most 8 bytes accounts for.
    while (a.size() < 400000)
        a += line;
    std::mt19937 rng(5);
    std::string b = a;
    std::size_t cost = 0;
    for (std::size_t at = b.size() - 1000; at > 30000; at -= 30000 + rng() % 10000) {
        // The edits go from the back of the text to its front, so an insert or erase doesn't move
        // the places of those still to come.
        const std::size_t length = 1 + rng() % 8;
        switch (rng() % 3) {
        case 0: b.insert(at, randomBytes(rng, length)), cost += length; break;
        case 1: b.erase(at, length), cost += length; break;
        default:
            // XOR with a value other than 0 alters each byte for certain: 'T', 0x54, becomes 0x0E.
            // A byte drawn at random could happen to equal the old one.
            for (std::size_t k = 0; k < length; ++k)
                b[at + k] = static_cast<char>(b[at + k] ^ 0x5A);
            // A changed byte counts once as removed from A and once as put into B, as the sum over
            // the differences below counts it.
            cost += 2 * length;
            break;
        }
    }
    DocPair pair(a, b);
    const Alignment result = compare::compareBytes(pair.docA, pair.docB);
    EXPECT_EQ(applied(pair.a, pair.b, result.differences), pair.b);
    std::size_t found = 0;
    for (const Difference& d : result.differences)
        found += static_cast<std::size_t>(d.aLength + d.bLength);
    // This limit is what catches a lost phase: differences with whole lines inserted and deleted
    // would still turn A into B and pass the check above.
    EXPECT_LE(found, cost);
}

TEST(ByteCompareTest, BytesInSeveralPiecesCompareAsInOne)
{
    std::mt19937 rng(3);
    DocPair pair(randomBytes(rng, 200000), "");
    // B starts as a copy of A, so the changes made below are the only source of differences. The
    // pair was built with an empty B because the random bytes exist only once the pair holds them.
    pair.b = pair.a;
    setContent(pair.docB, pair.b, ReadFormat::Codepage);
    // Changes through the document split its stream into pieces.
    for (int k = 0; k < 20; ++k) {
        const auto at = static_cast<int64_t>(rng() % pair.b.size());
        const std::string bytes = randomBytes(rng, 1 + rng() % 5);
        // Two bytes give way to between one and five, so the stream can shrink, keep its length or
        // grow, and the bytes after the change shift accordingly.
        pair.docB.changeBytes(at, 2, bytes);
        pair.b.replace(static_cast<std::size_t>(at), 2, bytes);
    }
    // Guards the premise of the test: with the stream in a single piece, nothing below would
    // exercise a compare across piece borders.
    ASSERT_GT(pair.docB.bytePieceCount(), 1u);
    const Alignment result = compare::compareBytes(pair.docA, pair.docB);
    EXPECT_EQ(applied(pair.a, pair.b, result.differences), pair.b);

    // Snapshots of the two documents' streams, sharing their blocks, compare the same, and
    // stay what they were when a document changes.
    ByteStore snapshotA;
    ByteStore snapshotB;
    ByteStore::Shared sharedA = pair.docA.shareBytes();
    ByteStore::Shared sharedB = pair.docB.shareBytes();
    // Swapping the shared streams into empty stores gives compareStreams something to work on that
    // no longer involves the documents.
    snapshotA.swap(sharedA);
    snapshotB.swap(sharedB);
    // Comes after the snapshots are taken and before they are compared. Had snapshotB followed the
    // document, the differences would no longer match those found earlier. The string of the pair
    // is not updated, as nothing reads it from here on.
    pair.docB.changeBytes(0, 100, "changed");
    EXPECT_EQ(compare::compareStreams(snapshotA, snapshotB).differences, result.differences);
}

TEST(ByteCompareTest, UnrelatedBytesGiveUpAligningAndCompareByPosition)
{
    std::mt19937 rng(11);
    const std::string a = randomBytes(rng, 300000);
    // B shares only its first byte with A and is 250000 bytes long in all, against A's 300000.
    DocPair pair(a, a.substr(0, 1) + randomBytes(rng, 249999));
    const Alignment result = compare::compareBytes(pair.docA, pair.docB);
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.aligned);
    // The comparison by position begins right after the one shared byte, on both sides.
    EXPECT_EQ(result.positionalFromA, 1);
    EXPECT_EQ(result.positionalFromB, 1);
    // Giving up on alignment doesn't loosen the contract: the differences still have to turn A
    // into B.
    EXPECT_EQ(applied(pair.a, pair.b, result.differences), pair.b);
    // Position by position: one change over the common length (its few equal bytes joined
    // in), then the deletion of A's rest.
    ASSERT_EQ(result.differences.size(), 2u);
    // A has 300000 bytes and B 250000, so the last 50000 of A, from 250000 on, have no
    // counterpart.
    EXPECT_EQ(result.differences[1], (Difference{DifferenceKind::Delete, 250000, 50000, 250000, 0}));
}

TEST(ByteCompareTest, ACancelLeavesNoDifferences)
{
    struct Cancelling final : Progress {
        // Returning false asks for a stop, here at the very first call. The content must be large
        // enough for the compare to report progress at least once, or it would finish and the test
        // would fail.
        bool step(int64_t, int64_t) override { return false; }
    } cancelling;
    std::mt19937 rng(5);
    const std::string a = randomBytes(rng, 4 << 20);
    DocPair pair(a, edited(rng, a, 50, 10, false));
    const Alignment result = compare::compareBytes(pair.docA, pair.docB, &cancelling);
    // The flag is what tells a cancelled compare from one of equal documents, since both have an
    // empty list of differences.
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.differences.empty());
}

TEST(ByteCompareTest, AChangedSideIsRealignedAroundTheChange)
{
    // Once with the changes made to B and once with them made to A, each with its own seed.
    for (const bool changeA : {false, true}) {
        std::mt19937 rng(changeA ? 21 : 22);
        const std::string base = randomText(rng, 100000);
        // The two sides differ from the start, so realigning has existing differences to keep,
        // shift or merge with the new one.
        DocPair pair(base, edited(rng, base, 30, 10, true));
        Alignment result = compare::compareBytes(pair.docA, pair.docB);
        for (int k = 0; k < 30; ++k) {
            std::string& bytes = changeA ? pair.a : pair.b;
            CNorviaDoc& doc = changeA ? pair.docA : pair.docB;
            // The sizes have to be taken before the change: realignBytes gets the old lengths of
            // both sides along with documents that are already changed.
            const auto oldA = static_cast<int64_t>(pair.a.size());
            const auto oldB = static_cast<int64_t>(pair.b.size());
            const auto at = static_cast<int64_t>(rng() % (bytes.size() + 1));
            // Between 0 and 5 bytes are replaced, fewer near the end and none when the place is
            // the end itself. As the added text may be empty too, a change that changes nothing is
            // among the cases.
            const int64_t oldLength = std::min<int64_t>(static_cast<int64_t>(rng() % 6), static_cast<int64_t>(bytes.size()) - at);
            const std::string added = randomText(rng, rng() % 6);
            doc.changeBytes(at, oldLength, added);
            bytes.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(oldLength), added);
            const compare::SideChange change{changeA ? compare::CompareSide::A : compare::CompareSide::B, at, oldLength,
                                             static_cast<int64_t>(added.size())};
            // Each result feeds the next round, so an error made once is carried on. The ASSERT
            // below therefore stops at the first round that goes wrong.
            result = compare::realignBytes(result, oldA, oldB, change, pair.docA, pair.docB);
            SCOPED_TRACE("change " + std::to_string(k));
            ASSERT_EQ(applied(pair.a, pair.b, result.differences), pair.b);
        }
    }
}

/// The same text in several encodings, each with its read format.
struct Encoded {
    ReadFormat format;
    // Given for the Codepage format; the entries in other formats pass 0.
    uint32_t codePage;
    std::string bytes;
};

TEST(CharCompareTest, TheSameTextInAnyEncodingHasNoCharacterDifferences)
{
    // The order within a text matters: the code below takes the UTF-8 form from index 1 and the
    // UTF-16 BE form from index 2.
    const std::vector<std::vector<Encoded>> texts = {
        // "café crème brûlée"
        {{ReadFormat::Codepage, 1252, hexBytes("63 61 66 E9 20 63 72 E8 6D 65 20 62 72 FB 6C E9 65")},
         {ReadFormat::Utf8, 0, hexBytes("63 61 66 C3 A9 20 63 72 C3 A8 6D 65 20 62 72 C3 BB 6C C3 A9 65")},
         {ReadFormat::Utf16BE, 0, hexBytes("00 63 00 61 00 66 00 E9 00 20 00 63 00 72 00 E8 00 6D 00 65 00 20 00 62 00 72 00 FB 00 6C 00 E9 00 65")}},
        // Japanese text and ASCII
        {{ReadFormat::Codepage, 932, hexBytes("93 FA 96 7B 8C EA 82 CC 83 65 83 4C 83 58 83 67 20 61 62 63")},
         {ReadFormat::Utf8, 0, hexBytes("E6 97 A5 E6 9C AC E8 AA 9E E3 81 AE E3 83 86 E3 82 AD E3 82 B9 E3 83 88 20 61 62 63")},
         {ReadFormat::Utf16BE, 0, hexBytes("65 E5 67 2C 8A 9E 30 6E 30 C6 30 AD 30 B9 30 C8 00 20 00 61 00 62 00 63")}},
    };
    // Taken by value, because four more forms are appended to each text.
    for (auto forms : texts) {
        // The other Unicode formats (and Source Code, which reads text without quotes as
        // UTF-8) from the UTF-16 BE form of text without supplementary characters.
        const std::string& be = forms[2].bytes;
        std::string le;
        std::string utf32be;
        std::string utf32le;
        // Takes one UTF-16 unit at a time, high byte first. The unit 00 E9 gives E9 00 in little
        // endian, 00 00 00 E9 in UTF-32 BE and E9 00 00 00 in UTF-32.
        for (std::size_t k = 0; k + 1 < be.size(); k += 2) {
            le += {be[k + 1], be[k]};
            utf32be += {'\0', '\0', be[k], be[k + 1]};
            utf32le += {be[k + 1], be[k], '\0', '\0'};
        }
        forms.push_back({ReadFormat::Utf16, 0, le});
        forms.push_back({ReadFormat::Utf32BE, 0, utf32be});
        forms.push_back({ReadFormat::Utf32, 0, utf32le});
        forms.push_back({ReadFormat::SourceCode, 0, forms[1].bytes});
        // Seven forms against seven, in both orders and each against itself, make 49 compares for
        // a text.
        for (const Encoded& x : forms) {
            for (const Encoded& y : forms) {
                CNorviaDoc a;
                CNorviaDoc b;
                setContent(a, x.bytes, x.format, x.codePage);
                setContent(b, y.bytes, y.format, y.codePage);
                const CharComparison chars = compare::compareChars(a, b);
                EXPECT_TRUE(chars.complete);
                EXPECT_TRUE(chars.differences.empty()) << test::toHex(x.bytes) << " / " << test::toHex(y.bytes);
                // A different encoding of the same code points is plain equality; equivalents are
                // kept for texts that spell a character with different code points.
                EXPECT_TRUE(chars.equivalents.empty());
                // The byte compare judges by the bytes and ignores the read format: the UTF-8 and
                // Source Code forms have the same bytes, so it finds nothing between them either.
                EXPECT_EQ(compare::compareBytes(a, b).differences.empty(), x.bytes == y.bytes);
                // Makes sure the text was really loaded, as two empty documents would also show no
                // differences. The texts have 17 and 12 characters.
                EXPECT_GT(a.charCount(), 10);
            }
        }
    }
}

TEST(CharCompareTest, ADifferenceTellsItsCharactersAndTheirBytesOnBothSides)
{
    // 1252 "café!" against UTF-8 "cafè!!": é became è, then one '!' was added.
    CNorviaDoc a;
    CNorviaDoc b;
    setContent(a, hexBytes("63 61 66 E9 21"), ReadFormat::Codepage, 1252);
    setContent(b, hexBytes("63 61 66 C3 A8 21 21"), ReadFormat::Utf8);
    const CharComparison result = compare::compareChars(a, b);
    ASSERT_EQ(result.differences.size(), 2u);
    // The first four numbers are start and count in characters for A and B, the last four start
    // and length in bytes. The letter is character 3 on both sides, but takes one byte in A and
    // two in B.
    EXPECT_EQ(result.differences[0], (compare::CharDifference{DifferenceKind::Change, 3, 1, 3, 1, 3, 1, 3, 2}));
    // The first '!' is equal, so the insertion stands at the end of A, character and byte 5. In B
    // it is character 5 but byte 6, because of the two-byte letter before it.
    EXPECT_EQ(result.differences[1], (compare::CharDifference{DifferenceKind::Insert, 5, 0, 5, 1, 5, 0, 6, 1}));
}

TEST(CharCompareTest, CanonicallyEquivalentFormsAreEqualAndCounted)
{
    // The count is of characters spelled differently, not of code points. A precomposed letter
    // against its base and two marks counts 1, and so do two marks in another order. In the Korean
    // pair the second syllable is the same on both sides and isn't counted; nor are decomposed
    // forms that match exactly.
    const struct {
        const char* a;
        const char* b;
        int64_t equivalents;
    } cases[] = {
        {"caf\u00E9", "cafe\u0301", 1},
        {"\u00C5 \u00C5", "A\u030A \u212B", 2},
        {"\u1EC7t", "e\u0323\u0302t", 1},
        {"e\u0302\u0323", "e\u0323\u0302", 1},
        {"\uD55C\uAE00", "\u1112\u1161\u11AB\uAE00", 1},
        {"e\u0301 e\u0301", "e\u0301 e\u0301", 0},
    };
    for (const auto& c : cases) {
        CNorviaDoc a;
        CNorviaDoc b;
        setContent(a, c.a, ReadFormat::Utf8);
        setContent(b, c.b, ReadFormat::Utf8);
        const CharComparison result = compare::compareChars(a, b);
        EXPECT_TRUE(result.differences.empty()) << c.a << " / " << c.b;
        EXPECT_EQ(static_cast<int64_t>(result.equivalents.size()), c.equivalents) << c.a << " / " << c.b;
    }
}

TEST(CharCompareTest, AChangedSideIsRealignedAroundTheChangeWithItsEquivalents)
{
    // Random words, B with the NFD forms of A's accented letters; one side changes at a time.
    std::mt19937 words(8);
    std::string textA;
    std::string textB;
    while (textA.size() < 20000) {
        const std::string word = randomText(words, 3 + words() % 5);
        textA += word;
        textB += word;
        // In about one round of seven the sides get different spellings. A's has 5 characters and
        // B's 6, so positions in the two documents drift apart by one with each.
        if (words() % 7 == 0) {
            textA += "caf\u00E9 ";
            textB += "cafe\u0301 ";
        }
    }
    CNorviaDoc a;
    CNorviaDoc b;
    setContent(a, textA, ReadFormat::Utf8);
    setContent(b, textB, ReadFormat::Utf8);
    CharComparison result = compare::compareChars(a, b);
    ASSERT_TRUE(result.differences.empty());
    // Ensures there are enough equivalents on both sides of the later changes for their shifting
    // to be tested.
    ASSERT_GT(result.equivalents.size(), 100u);
    std::mt19937 rng(2);
    for (int k = 0; k < 40; ++k) {
        const bool onA = k % 2 == 0;
        CNorviaDoc& doc = onA ? a : b;
        // Taken before the change and in characters, the unit in which realignChars gets its sizes
        // and the change.
        const int64_t oldA = a.charCount();
        const int64_t oldB = b.charCount();
        // Replace one ASCII character (a space or a letter of "word") by "x" or "yz".
        int64_t at = 0;
        int64_t length = 0;
        // Draws again until it meets a one-byte character, since exactly one byte is replaced
        // below and reported as one character. Leaving out 'e' keeps the base letter of B's
        // combining accents in place.
        do {
            at = static_cast<int64_t>(rng() % static_cast<std::size_t>(doc.charCount()));
            doc.charSpan(at, length, at);
        } while (length != 1 || doc.byteAt(at) == 'c' || doc.byteAt(at) == 'e');
        const std::string added = k % 3 == 0 ? "yz" : "x";
        // Must be asked before changeBytes, while the index still describes the old text. The
        // added letters are ASCII, so their size in bytes is also their count of characters.
        const int64_t charAt = doc.charFromByte(at);
        doc.changeBytes(at, 1, added);
        const compare::SideChange change{onA ? compare::CompareSide::A : compare::CompareSide::B, charAt, 1,
                                         static_cast<int64_t>(added.size())};
        result = compare::realignChars(result, oldA, oldB, change, a, b);
        // A fresh compare of the whole documents serves as the reference for the realigned result.
        const CharComparison whole = compare::compareChars(a, b);
        SCOPED_TRACE("change " + std::to_string(k));
        // The sizes have to agree before the loop reads both lists by the same index.
        ASSERT_EQ(result.equivalents.size(), whole.equivalents.size());
        for (std::size_t i = 0; i < whole.equivalents.size(); ++i)
            ASSERT_EQ(result.equivalents[i], whole.equivalents[i]) << i;
        // Both list differences that turn A into B; counted in characters, they cost the same.
        int64_t costRealigned = 0;
        int64_t costWhole = 0;
        for (const auto& d : result.differences)
            costRealigned += d.countA + d.countB;
        for (const auto& d : whole.differences)
            costWhole += d.countA + d.countB;
        EXPECT_EQ(costRealigned, costWhole);
    }
}

TEST(CharCompareTest, ACancelLeavesNoDifferences)
{
    struct Cancelling final : Progress {
        bool step(int64_t, int64_t) override { return false; }
    } cancelling;
    CNorviaDoc a;
    CNorviaDoc b;
    // The two texts have no character in common, and at 3145728 letters each they are long enough
    // for the compare to report progress.
    setContent(a, std::string(3 << 20, 'a'), ReadFormat::Utf8);
    setContent(b, std::string(3 << 20, 'b'), ReadFormat::Utf8);
    const CharComparison result = compare::compareChars(a, b, &cancelling);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.differences.empty());
}

TEST(CharCompareTest, ASegmentAcrossTheStepsOfThePassIsKeptWhole)
{
    // The pass over the characters goes a million at a time; the mark falls on the first
    // character of the second step.
    const std::string run((1 << 20) - 1, 'a');
    CNorviaDoc a;
    CNorviaDoc b;
    // The run has 1048575 letters, so 'e' is character 1048575, the last of the first step, and
    // its accent is character 1048576. Cut apart there, 'e' would be held against B's single
    // accented letter and come out as a difference.
    setContent(a, run + "e\u0301x", ReadFormat::Utf8);
    setContent(b, run + "\u00E9x", ReadFormat::Utf8);
    const CharComparison result = compare::compareChars(a, b);
    EXPECT_TRUE(result.differences.empty());
    ASSERT_EQ(result.equivalents.size(), 1u);
    // An equivalent is noted by where its character starts in A and in B, here right after the run
    // on both sides.
    EXPECT_EQ(result.equivalents[0], (compare::CharPair{(1 << 20) - 1, (1 << 20) - 1}));
}

TEST(CharCompareTest, AMarkThatDiffersMakesItsWholeCharacterDifferent)
{
    CNorviaDoc a;
    CNorviaDoc b;
    setContent(a, "xe\u0301y", ReadFormat::Utf8);
    setContent(b, "xe\u0300y", ReadFormat::Utf8);
    const CharComparison result = compare::compareChars(a, b);
    ASSERT_EQ(result.differences.size(), 1u);
    // Only the last byte differs, CC 81 against CC 80, yet the difference begins at the base
    // letter: 2 characters from character 1, and 3 bytes, one for 'e' and two for the mark.
    EXPECT_EQ(result.differences[0], (compare::CharDifference{DifferenceKind::Change, 1, 2, 1, 2, 1, 3, 1, 3}));
}

TEST(CharCompareTest, RandomEditsOfTextAreFoundAsCharacters)
{
    // UTF-8 text with letters of several lengths; A read as UTF-8, B as UTF-16 BE.
    std::mt19937 rng(9);
    // In UTF-8 these take 1, 1, 1, 2, 3 and 4 bytes; the last one is a surrogate pair in UTF-16.
    const std::vector<std::u16string> letters = {u"a", u"b", u" ", u"\u00E9", u"\u4E2D", u"\U0001F600"};
    std::u16string textA;
    while (textA.size() < 30000)
        textA += letters[rng() % letters.size()];
    std::u16string textB = textA;
    for (int k = 0; k < 40; ++k) {
        const std::size_t at = rng() % textB.size();
        // The place lies between the halves of a surrogate pair, where an insert would break the
        // character. The round is skipped, so fewer than 40 letters may be inserted.
        if (at > 0 && (textB[at] & 0xFC00) == 0xDC00)
            continue;
        textB.insert(at, letters[rng() % letters.size()]);
    }
    // Kept apart from the code under test, so that the expected bytes don't come from the library.
    // It reads the unit after a high surrogate unchecked, which requires text made of whole
    // characters. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    const auto utf8 = [](const std::u16string& s) {
        std::string out;
        for (std::size_t k = 0; k < s.size(); ++k) {
            uint32_t c = s[k];
            if ((c & 0xFC00) == 0xD800)
                c = 0x10000 + ((c - 0xD800) << 10) + (s[++k] - 0xDC00);
            // The length follows from the value: U+4E2D lies below 0x10000 and becomes E4 B8 AD,
            // its top 4 bits and then twice 6 bits.
            if (c < 0x80)
                out += static_cast<char>(c);
            else if (c < 0x800)
                out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            else if (c < 0x10000)
                out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
            else
                out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                        static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
        return out;
    };
    std::string utf16be;
    for (const char16_t u : textB)
        utf16be += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    const std::string bytesA = utf8(textA);
    const std::string bytesB = utf8(textB);
    CNorviaDoc a;
    CNorviaDoc b;
    setContent(a, bytesA, ReadFormat::Utf8);
    setContent(b, utf16be, ReadFormat::Utf16BE);
    const CharComparison result = compare::compareChars(a, b);
    // With no differences the loop below would prove nothing about how they are placed.
    ASSERT_FALSE(result.differences.empty());
    // The differences, as UTF-8 byte ranges of A and characters of B re-encoded, turn A into B.
    std::string out;
    int64_t at = 0;
    for (const compare::CharDifference& d : result.differences) {
        EXPECT_GE(d.byteA, at);
        EXPECT_EQ(d.kind, d.countA == 0 ? DifferenceKind::Insert : d.countB == 0 ? DifferenceKind::Delete
                                                                                 : DifferenceKind::Change);
        out += bytesA.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(d.byteA - at));
        // B's offsets count bytes of UTF-16 BE, two for each unit of textB, hence the halving. The
        // range must hold whole characters for the re-encoding to work.
        out += utf8(textB.substr(static_cast<std::size_t>(d.byteB / 2), static_cast<std::size_t>(d.lengthB / 2)));
        at = d.byteA + d.lengthA;
    }
    // Adds the equal text after the last difference; without it the result would end at that
    // difference.
    out += bytesA.substr(static_cast<std::size_t>(at));
    EXPECT_EQ(out, bytesB);
}

} // namespace
} // namespace norvia

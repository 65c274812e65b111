// Regular expressions of Find over any bytes in any read format: patterns made of a set of
// pieces, searched with windows of every size; the matches lie in the document, are whole
// characters, are found again where they start and do not depend on the window.

#include <string>
#include <vector>

#include "document/norvia_doc.h"
#include "editing/find/regex_search.h"
#include "fuzz_input.h"

using namespace norvia;

namespace {

// Collects the matches from the start of the document to its end, each search resuming where the
// last match stopped. The loop needs matches of nonzero length: an empty one would restart the
// search at its own index and could repeat forever.
std::vector<RegexMatch> allMatches(const CNorviaDoc& doc, const RegexPattern& pattern, int64_t window)
{
    RegexSearch search(doc, pattern, window);
    std::vector<RegexMatch> matches;
    for (RegexMatch m = search.findFirst(0, doc.charCount()); m.found(); m = search.findFirst(m.index + m.length, doc.charCount()))
        matches.push_back(m);
    return matches;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const char16_t* const kPieces[] = {
        u"a",
        u"b",
        u"\u00E9",
        u"\u0416",
        u".",
        u"\\w",
        u"\\d",
        u"\\b",
        u"\\p{L}",
        u"\\x{FFFD}",
        u"(",
        u")",
        u"|",
        u"*",
        u"+",
        u"?",
        u"[ab]",
        u"[^a]",
        u"^",
        u"$",
        u"(?<=a)",
        u"(?<!b)",
        u"(?=a)",
        u"{2}",
        u"{1,3}",
        u"\\s",
    };
    static const ReadFormat kFormats[] = {ReadFormat::Codepage, ReadFormat::Utf8, ReadFormat::Utf16, ReadFormat::Utf16BE,
                                          ReadFormat::Utf32, ReadFormat::Utf32BE, ReadFormat::SourceCode};
    fuzz::FuzzInput input(data, size);
    // The order of these reads is the layout of an input: format, case, piece count, pieces,
    // window, then document bytes. Reordering them, or changing the length or order of either
    // table, changes what an already saved input tests.
    const ReadFormat format = kFormats[input.byte() % std::size(kFormats)];
    const bool matchCase = (input.byte() & 1) != 0;
    // Gives 0 to 11 pieces, so an empty pattern is tried too. The count's low bit also sets the
    // second pattern option below: 5 pieces turn it on, 4 turn it off.
    const int pieces = input.byte() % 12;
    std::u16string text;
    for (int i = 0; i < pieces; ++i)
        text += kPieces[input.byte() % std::size(kPieces)];
    // Between 1 and 8 characters, never 0: a byte of 8 gives 1 and a byte of 7 gives 8.
    const int64_t window = 1 + input.byte() % 8;
    std::string bytes = input.rest().substr(0, 96);

    CNorviaDoc doc;
    doc.swapBytes(bytes);
    doc.setReadFormat(format, 932);
    // Comes after both the bytes and the format are set, as the characters depend on the two
    // together.
    doc.rebuildIndex();
    const RegexPattern pattern(text, RegexOptions{matchCase, (pieces & 1) != 0});
    // Random pieces often make a bad pattern, such as a lone "(", which is a valid outcome as long
    // as it is explained. The offset may equal the text's length, for an error found at its very
    // end.
    if (!pattern.valid()) {
        FUZZ_CHECK(!pattern.errorMessage().empty());
        FUZZ_CHECK(pattern.errorOffset() >= 0 && pattern.errorOffset() <= static_cast<int64_t>(text.size()));
        return 0;
    }
    const std::vector<RegexMatch> matches = allMatches(doc, pattern, RegexSearch::kWindowChars);
    int64_t end = 0;
    // One search object serves every matchAt() call, so anything it keeps from one position is
    // also put to the test at the next.
    RegexSearch at(doc, pattern, window);
    for (const RegexMatch& m : matches) {
        // Matches may touch but not overlap: "a" over "aa" gives index 0, then index 1, which
        // equals the end of the first.
        FUZZ_CHECK(m.index >= end && m.length > 0 && m.index + m.length <= doc.charCount());
        end = m.index + m.length;
        const RegexMatch again = at.matchAt(m.index);
        FUZZ_CHECK(again.index == m.index && again.length == m.length);
    }
    const std::vector<RegexMatch> windowed = allMatches(doc, pattern, window);
    // The counts are compared first because the loop below indexes both lists with the same i.
    FUZZ_CHECK(windowed.size() == matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i)
        FUZZ_CHECK(windowed[i].index == matches[i].index && windowed[i].length == matches[i].length);
    return 0;
}

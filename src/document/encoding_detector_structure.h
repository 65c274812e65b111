#pragma once

// What the structure of a byte stream says about its readings, beyond the characters each
// reading makes of it: the byte values, pairs, zero bytes and runs of high bytes of the sample,
// the UTF-8 sequences; and whether two readings decode the stream alike. Private to the
// encoding detector.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/encoding_detector.h"

namespace norvia::detection {

/// A range [begin, end) of the stream that the detector reads.
struct Block {
    int64_t begin;
    int64_t end;
};

/// The bytes of the sample counted once for every single-byte code page: how often each
/// value occurs and where first, and how often each pair of neighbours with a byte from 80.
/// Pairs of two bytes below 80 decode to two ASCII characters in the code pages of the set
/// (the Arabic 864's percent sign aside) and weigh nothing.
struct ByteCounts {
    std::array<int64_t, 256> count{};
    std::array<int64_t, 256> first{};
    std::vector<int64_t> pairs = std::vector<int64_t>(256 * 256, 0);
    std::vector<int> pairsSeen;
    /// Zero bytes by their offset modulo 4 (every block starts on a multiple of 4).
    std::array<int64_t, 4> zeros{};
    /// How often each byte from 80 stands between two ASCII bytes that leave it outside a word
    /// (TextEvidence::isAsciiBeside()).
    std::array<int64_t, 256> besideAscii{};
    /// Runs of bytes from 80 that nothing below 80 interrupts, and those of odd length.
    int64_t highRuns = 0;
    int64_t oddHighRuns = 0;

    ByteCounts(const uint8_t* data, const std::vector<Block>& blocks);
};

/// The valid multi-byte sequences of a UTF-8 reading: those of characters that text holds,
/// and those of characters that text seldom holds, which the two bytes of a double-byte
/// code page character often make by chance.
struct MultiByteCount {
    int64_t common = 0;
    int64_t seldom = 0;
};

/// UTF-8 and the Windows code pages, which text files are written in today.
bool isCommonCodePage(const EncodingCandidate& c);

/// The characters of a double-byte code page's reading: what those of two bytes say of it
/// (doubleByteBits()), how many there are, and a digest of every character read, which
/// readings that decode the stream alike share.
struct DoubleByteTally {
    double bits = 0;
    int64_t characters = 0;
    uint64_t digest = 14695981039346656037ull;
    /// Whether the reading found no malformed unit nor a character that text does not hold.
    bool clean = false;

    /// The next character of the reading, of `length` bytes. Box drawing and CJK punctuation
    /// beside an ASCII letter are not a table's lines or Chinese text but the accident of a
    /// wrong reading, and speak against it.
    void add(uint32_t codePoint, int length);
    /// The bits of the reading: closing quotes (’ but as an apostrophe between letters, and
    /// ”) in a stream without an opening one are another double-byte reading's signs.
    double weight() const;

private:
    uint32_t previous_ = 0;
    bool previousSign_ = false;
    /// The last character was ’ after a letter: an apostrophe if a letter follows.
    bool pendingQuote_ = false;
    int64_t openingQuotes_ = 0;
    int64_t closingQuotes_ = 0;
};

/// How sure each double-byte reading is by its characters of two bytes (0..100, one per
/// tally): the chance of its evidence against that of every other double-byte reading that
/// decodes the stream otherwise, and of a single-byte reading (which makes its pairs two
/// unlikely letters, a bit in all). A reading with a malformed unit, no character of two bytes
/// or evidence against is not sure at all; code pages that files are seldom written in
/// today count a quarter.
std::vector<int> doubleByteConfidences(const std::vector<DoubleByteTally>& tallies, const std::vector<bool>& common);

/// Latin Extended-B, the phonetic letters, modifier letters and combining marks, the Cyrillic
/// letters of old texts and of minority languages, Arabic-Indic digits.
bool isSeldomWritten(uint32_t c);

/// What the structure of the stream says, beyond the characters each reading makes of it:
/// - a stream that UTF-8 reads without malformed units, with valid multi-byte sequences, is
///   UTF-8 with the probability of utf8StructureConfidence(), and every reading that decodes
///   it otherwise shares the rest;
/// - UTF-16 and UTF-32 without a signature need the zero bytes of their units
///   (plausibleWideUnits());
/// - a few bytes make sense in many code pages;
/// - bytes from 80 that always come in runs of even length are the characters of a
///   double-byte code page: text of a single-byte code page has words of odd length as often
///   as of even length, so each run halves the chance of a single-byte reading.
/// - a double-byte reading is at least as sure as doubleByteConfidences() says (`doubleByte`,
///   one tally per candidate; those of other readings are left empty), unless another one is
///   surer of the stream by its text and finds more in its characters of two bytes; the code
///   pages that decode the stream otherwise share the rest.
void weighStructure(std::vector<EncodingCandidate>& candidates, const ByteCounts& counts, int64_t bytesRead,
                    const MultiByteCount& utf8Sequences, int64_t utf8Bad, const std::vector<DoubleByteTally>& doubleByte);

/// Whether two candidates read the stream as the same characters, as far as the detector
/// tells cheaply: the same reading; two readings that take ASCII as ASCII, for a stream
/// without a byte from 80; two single-byte code pages that decode every byte from 80 of the
/// stream alike; two code pages one of which has lead bytes that decode the first 64 KB of
/// `bytes` alike. UTF-8 and Source Code differ only inside literals and count as alike.
bool readAlike(const EncodingCandidate& a, const EncodingCandidate& b, const ByteCounts& counts, std::string_view bytes);

} // namespace norvia::detection

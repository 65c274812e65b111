#pragma once

// The evidence that a run of decoded characters is text: the weights of single characters
// and of neighbours, summed into what speaks for and what speaks against a reading. Private
// to the encoding detector.

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvia::detection {

/// The language profiles: for each, the letters beyond ASCII its text uses.
constexpr int kProfileCount = 26;
/// The first profiles are those of the Latin script; their text is also weighed by its pairs
/// of letters.
constexpr std::size_t kLatinProfileCount = 20;

/// The weight of a malformed unit, a control or an unassigned character.
constexpr double kBadWeight = 8.0;

/// What one character that a double-byte code page writes in two bytes says of that reading,
/// in bits (a factor of two each): the frequent signs of text (quotes, dashes, the common CJK
/// punctuation, box drawing, kana, common ideographs and syllables, Greek and Cyrillic small
/// letters, the small letters of the Latin language profiles) speak for it, other signs and letters a little, rare ideographs and syllables
/// against it. Its bytes read one by one in a single-byte code page make two unlikely letters.
double doubleByteBits(uint32_t codePoint);
/// Box drawing, block elements and the punctuation of Chinese, Japanese and Korean text (the
/// fullwidth forms among it): signs that text does not write stuck to a Latin letter.
bool isCjkTextSign(uint32_t codePoint);

/// Sums the evidence of decoded characters, fed one by one (feed) or counted (addChar and
/// addPair, for a histogram of the stream).
class TextEvidence {
public:
    /// One character and its neighbour before it.
    void feed(uint32_t codePoint)
    {
        addChar(codePoint, 1);
        if (run_ >= 1)
            addPair(previous_, codePoint, 1);
        if (run_ >= 2 && isAsciiBeside(beforePrevious_, codePoint))
            addBesideAscii(previous_, 1);
        beforePrevious_ = previous_;
        previous_ = codePoint;
        ++run_;
    }
    /// A malformed unit at `offset`: it counts against and breaks the run of neighbours.
    void feedMalformed(int64_t offset)
    {
        addMalformed(offset, 1);
        run_ = 0;
    }
    /// The next character does not follow the last one (a new block of the sample).
    void breakRun() { run_ = 0; }
    /// For a reading that writes a sign in several bytes (a double-byte code page): box
    /// drawing there is what the text holds, not the accident of a byte read alone.
    void takeBoxDrawingAsText() { boxDrawingIsText_ = true; }

    /// Whether two ASCII characters around one beyond ASCII leave it outside a word: neither
    /// is a letter, and they are not both white space (a word of one letter).
    static bool isAsciiBeside(uint32_t before, uint32_t after);
    /// `count` times `codePoint` between two ASCII characters that leave it outside a word: a
    /// letter there is one that text seldom has.
    void addBesideAscii(uint32_t codePoint, int64_t count);

    void addChar(uint32_t codePoint, int64_t count);
    void addPair(uint32_t first, uint32_t second, int64_t count);
    /// `count` malformed units, the first of them at `offset`.
    void addMalformed(int64_t offset, int64_t count);
    /// Evidence of a format's structure (a valid multi-byte sequence), weighed as given.
    void addStructure(double weight) { for_ += weight; }

    int64_t malformed() const { return malformed_; }
    /// Characters beyond ASCII that text does not hold (controls, unassigned, private use;
    /// U+FFFD aside).
    int64_t badBeyondAscii() const { return badBeyondAscii_; }
    int64_t firstMalformed() const { return firstMalformed_; }

    /// What speaks for and against the reading. The letters of the scripts with language
    /// profiles count for it when the best profile of their script has them, else against.
    double evidenceFor() const;
    double evidenceAgainst() const;
    /// evidenceFor() without what the printable ASCII characters weigh: the part of the
    /// evidence that tells apart readings that all read ASCII as ASCII.
    double evidenceForBeyondAscii() const;

private:
    /// The best profile of each profiled script, as a contribution (covered letters for,
    /// the rest against).
    std::pair<double, double> profileEvidence() const;

    double for_ = 0;
    double asciiFor_ = 0;
    double against_ = 0;
    int64_t badBeyondAscii_ = 0;
    bool boxDrawingIsText_ = false;
    /// Per profile: the weight of the letters it has, and how many letters it lacks.
    std::array<double, kProfileCount> profileWeight_{};
    std::array<int64_t, kProfileCount> profileLetters_{};
    /// Per Latin profile: pairs of letters beyond ASCII that its language writes, and not.
    std::array<int64_t, kLatinProfileCount> pairsWritten_{};
    std::array<int64_t, kLatinProfileCount> pairsUnwritten_{};
    /// Profiled letters per script group (Latin, Cyrillic, Greek).
    std::array<int64_t, 3> scriptLetters_{};
    int64_t malformed_ = 0;
    int64_t firstMalformed_ = -1;
    uint32_t previous_ = 0;
    uint32_t beforePrevious_ = 0;
    /// How many characters of the current run were fed (counted up to a few).
    int64_t run_ = 0;
};

} // namespace norvia::detection

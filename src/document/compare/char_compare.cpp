#include "document/compare/char_compare.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>

#include "document/compare/sequence_align.h"
#include "document/norvia_doc.h"

namespace norvia::compare {
namespace {

/// Keys of segments of several characters (or whose NFC form is several) are a hash of the
/// NFC form with these top bits, away from the code points of well-formed text.
constexpr uint32_t kHashedKey = 0xFE000000u;
constexpr uint32_t kHashedMask = 0x00FFFFFFu;

/// The FNV-1a hash of a run of code points or UTF-16 units.
template <typename Range>
uint32_t fnv(const Range& units)
{
    uint32_t h = 2166136261u;
    for (const auto unit : units)
        h = (h ^ static_cast<uint32_t>(unit)) * 16777619u;
    return h;
}

/// The hash of a segment's own code points (what tells two equivalent forms apart).
uint32_t rawHash(std::span<const uint32_t> codePoints) { return fnv(codePoints); }

constexpr uint8_t kBoundaryBefore = 1;
constexpr uint8_t kOwnForm = 2;

/// Whether a character alone is its own NFC form, asked of the normalizer.
bool isOwnNfc(const icu::Normalizer2& nfc, UChar32 c)
{
    icu::UnicodeString decomposition;
    if (!nfc.getDecomposition(c, decomposition))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normal = nfc.normalize(icu::UnicodeString(c), status);
    return U_SUCCESS(status) && normal == icu::UnicodeString(c);
}

/// Two properties of every BMP character in NFC, asked of the normalizer (the NFC instance,
/// the same on every call) once: whether a segment starts before it, and whether alone it is
/// its own NFC form.
const std::vector<uint8_t>& nfcBmp(const icu::Normalizer2& nfc)
{
    static const std::vector<uint8_t> table = [&nfc] {
        std::vector<uint8_t> t(0x10000);
        for (UChar32 c = 0; c < 0x10000; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<uint8_t>((nfc.hasBoundaryBefore(c) ? kBoundaryBefore : 0) |
                                                                  (isOwnNfc(nfc, c) ? kOwnForm : 0));
        return t;
    }();
    return table;
}

/// The characters of a document as segments that normalize on their own, a window at a
/// time, each given by the key of its NFC form.
class CharSide {
public:
    CharSide(const CNorviaDoc& doc, const icu::Normalizer2& nfc) : doc_(doc), nfc_(nfc) {}

    /// A segment that is not one character in NFC: where it starts, its characters, and the
    /// key and raw hash it has.
    struct Special {
        int64_t element = 0;
        int64_t firstChar = 0;
        int64_t chars = 1;
        uint32_t key = 0;
        uint32_t raw = 0;
    };

    /// Finds the segments of the characters [firstChar, endChar) (a pass over them); false
    /// when cancelled.
    bool prepare(int64_t firstChar, int64_t endChar, Progress* progress)
    {
        firstChar_ = firstChar;
        constexpr int64_t kStep = 1 << 20;
        int64_t element = 0;
        for (int64_t from = firstChar; from < endChar;) {
            const int64_t to = std::min(endChar, from + kStep);
            // Segments end before a boundary: the window ends at the last boundary in it (the
            // character after it is decoded too, to tell).
            int64_t end = to;
            decode(from, std::min(endChar, to + 1));
            if (to < endChar) {
                while (end > from + 1 && !boundaryBefore(points_[static_cast<std::size_t>(end - from)]))
                    --end;
            }
            segment(from, end, [&](int64_t first, std::span<const uint32_t> cps, uint32_t key) {
                if (cps.size() > 1 || key != cps[0])
                    specials_.push_back({element, first, static_cast<int64_t>(cps.size()), key, rawHash(cps)});
                ++element;
            });
            from = end;
            if (progress && !progress->step(end - firstChar, endChar - firstChar))
                return false;
        }
        elements_ = element;
        return true;
    }

    int64_t size() const { return elements_; }
    const std::vector<Special>& specials() const { return specials_; }

    /// The first character of element e (e <= size()).
    int64_t charOf(int64_t e) const
    {
        auto it = std::upper_bound(specials_.begin(), specials_.end(), e, [](int64_t x, const Special& s) { return x <= s.element; });
        if (it == specials_.begin())
            return firstChar_ + e;
        --it;
        return it->firstChar + it->chars + (e - it->element - 1);
    }

    std::span<const uint32_t> window(int64_t from, int64_t to)
    {
        const int64_t first = charOf(from);
        const int64_t end = charOf(to);
        decode(first, end);
        keys_.clear();
        segment(first, end, [&](int64_t, std::span<const uint32_t>, uint32_t key) { keys_.push_back(key); });
        return keys_;
    }

private:
    bool boundaryBefore(uint32_t c) const
    {
        if (c < 0x300 || c > 0x10FFFF)
            return true;
        if (c < 0x10000)
            return (nfcBmp(nfc_)[c] & kBoundaryBefore) != 0;
        return nfc_.hasBoundaryBefore(static_cast<UChar32>(c));
    }
    /// Whether a character alone is its own NFC form.
    bool isOwnForm(uint32_t c) const
    {
        if (c < 0xC0 || c > 0x10FFFF)
            return true;
        if (c < 0x10000)
            return (nfcBmp(nfc_)[c] & kOwnForm) != 0;
        return isOwnNfc(nfc_, static_cast<UChar32>(c));
    }

    void decode(int64_t first, int64_t end)
    {
        points_.clear();
        doc_.forEachCodePointIn(first, end, [&](int64_t, uint32_t c, uint8_t) { points_.push_back(c); });
        decodedFrom_ = first;
    }

    /// Calls fn(firstChar, codePoints, key) for the segments of the decoded characters
    /// [first, end) (a segment runs from a boundary to the next; the first always starts one).
    template <typename Fn>
    void segment(int64_t first, int64_t end, Fn fn)
    {
        const std::span<const uint32_t> all(points_.data() + (first - decodedFrom_), static_cast<std::size_t>(end - first));
        std::size_t k = 0;
        while (k < all.size()) {
            std::size_t next = k + 1;
            while (next < all.size() && !boundaryBefore(all[next]))
                ++next;
            const std::span<const uint32_t> cps = all.subspan(k, next - k);
            fn(first + static_cast<int64_t>(k), cps, keyOf(cps));
            k = next;
        }
    }

    uint32_t keyOf(std::span<const uint32_t> cps)
    {
        if (cps.size() == 1 && isOwnForm(cps[0]))
            return cps[0];
        text_.remove();
        for (const uint32_t c : cps)
            text_.append(static_cast<UChar32>(std::min<uint32_t>(c, 0x10FFFF)));
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString normal = nfc_.normalize(text_, status);
        if (U_FAILURE(status))
            return kHashedKey | (rawHash(cps) & kHashedMask);
        if (normal.countChar32() == 1)
            return static_cast<uint32_t>(normal.char32At(0));
        return kHashedKey | (fnv(std::u16string_view(normal.getBuffer(), static_cast<std::size_t>(normal.length()))) & kHashedMask);
    }

    const CNorviaDoc& doc_;
    const icu::Normalizer2& nfc_;
    std::vector<Special> specials_;
    int64_t elements_ = 0;
    /// The character that element 0 starts at.
    int64_t firstChar_ = 0;
    std::vector<uint32_t> points_;
    int64_t decodedFrom_ = 0;
    std::vector<uint32_t> keys_;
    icu::UnicodeString text_;
};

/// The special segment at element e of a side, or null.
const CharSide::Special* specialAt(const CharSide& side, int64_t e)
{
    const auto& s = side.specials();
    const auto it = std::lower_bound(s.begin(), s.end(), e, [](const CharSide::Special& x, int64_t v) { return x.element < v; });
    return it != s.end() && it->element == e ? &*it : nullptr;
}

/// The raw hash of a segment of one character, `key`.
uint32_t singleRaw(uint32_t key) { return rawHash(std::span<const uint32_t>(&key, 1)); }

/// The element of the other side that an element of this side's equal runs is compared
/// with (-1: it lies in a difference). `fromA` tells which side the element is on.
class Partners {
public:
    explicit Partners(const std::vector<Difference>& d) : d_(d) {}
    int64_t of(int64_t e, bool fromA)
    {
        // Elements are asked in increasing order on each side.
        std::size_t& k = fromA ? nextA_ : nextB_;
        while (k < d_.size() && (fromA ? d_[k].aFrom : d_[k].bFrom) <= e) {
            if ((fromA ? d_[k].aEnd() : d_[k].bEnd()) > e)
                return -1;
            ++k;
        }
        if (k == 0)
            return e;
        const Difference& before = d_[k - 1];
        return fromA ? e - before.aEnd() + before.bEnd() : e - before.bEnd() + before.aEnd();
    }

private:
    const std::vector<Difference>& d_;
    std::size_t nextA_ = 0;
    std::size_t nextB_ = 0;
};

/// The equal segments whose characters differ, in order: each special segment against its
/// partner.
std::vector<CharPair> equivalentsOf(const CharSide& a, const CharSide& b, const std::vector<Difference>& d)
{
    Partners partners(d);
    std::vector<CharPair> places;
    for (const CharSide::Special& s : a.specials()) {
        const int64_t p = partners.of(s.element, true);
        if (p < 0)
            continue;
        const CharSide::Special* other = specialAt(b, p);
        if ((other ? other->raw : singleRaw(s.key)) != s.raw)
            places.push_back({s.firstChar, b.charOf(p)});
    }
    for (const CharSide::Special& s : b.specials()) {
        const int64_t p = partners.of(s.element, false);
        // A partner that is special on its side too was counted above.
        if (p < 0 || specialAt(a, p))
            continue;
        if (singleRaw(s.key) != s.raw)
            places.push_back({a.charOf(p), s.firstChar});
    }
    std::sort(places.begin(), places.end());
    return places;
}

/// The byte ranges of the characters of each difference.
void addBytes(std::vector<CharDifference>& differences, const CNorviaDoc& a, const CNorviaDoc& b)
{
    const auto byteOf = [](const CNorviaDoc& doc, int64_t c) {
        if (c >= doc.charCount())
            return doc.byteLength();
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(c, length, offset);
        return offset;
    };
    for (CharDifference& d : differences) {
        d.byteA = byteOf(a, d.charA);
        d.lengthA = byteOf(a, d.charA + d.countA) - d.byteA;
        d.byteB = byteOf(b, d.charB);
        d.lengthB = byteOf(b, d.charB + d.countB) - d.byteB;
    }
}

} // namespace

CharComparison compareCharRanges(const CNorviaDoc& a, int64_t aFrom, int64_t aTo, const CNorviaDoc& b, int64_t bFrom,
                                 int64_t bTo, Progress* progress)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc)
        throw std::runtime_error("the Unicode normalizer is not available");
    CharComparison result;
    CharSide sideA(a, *nfc);
    CharSide sideB(b, *nfc);
    ProgressStage prepareA(progress, 0, 25);
    ProgressStage prepareB(progress, 25, 50);
    ProgressStage aligning(progress, 50, 100);
    if (!sideA.prepare(aFrom, aTo, progress ? &prepareA : nullptr) ||
        !sideB.prepare(bFrom, bTo, progress ? &prepareB : nullptr)) {
        result.complete = false;
        return result;
    }
    const Alignment alignment = SequenceAligner<uint32_t, CharSide>(sideA, sideB, progress ? &aligning : nullptr)
                                    .align(0, sideA.size(), 0, sideB.size());
    if (!alignment.complete) {
        result.complete = false;
        return result;
    }
    result.aligned = alignment.aligned;
    result.equivalents = equivalentsOf(sideA, sideB, alignment.differences);
    result.differences.reserve(alignment.differences.size());
    for (const Difference& d : alignment.differences) {
        CharDifference c;
        c.kind = d.kind;
        c.charA = sideA.charOf(d.aFrom);
        c.countA = sideA.charOf(d.aEnd()) - c.charA;
        c.charB = sideB.charOf(d.bFrom);
        c.countB = sideB.charOf(d.bEnd()) - c.charB;
        result.differences.push_back(c);
    }
    addBytes(result.differences, a, b);
    return result;
}

CharComparison compareChars(const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
{
    return compareCharRanges(a, 0, a.charCount(), b, 0, b.charCount(), progress);
}

CharComparison realignChars(const CharComparison& old, int64_t oldCharsA, int64_t oldCharsB, const SideChange& change,
                            const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
{
    const auto asAlignment = [](const CharComparison& c) {
        Alignment x;
        x.aligned = c.aligned;
        x.complete = c.complete;
        for (const CharDifference& d : c.differences)
            x.differences.push_back({d.kind, d.charA, d.countA, d.charB, d.countB});
        return x;
    };
    // The stretch aligned again, kept to take the equivalent places from.
    CharComparison middle;
    int64_t middleFromA = 0;
    int64_t middleToA = 0;
    const Alignment realigned = realign(asAlignment(old), oldCharsA, oldCharsB, change,
                                        [&](int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo) {
                                            middle = compareCharRanges(a, aFrom, aTo, b, bFrom, bTo, progress);
                                            middleFromA = aFrom;
                                            middleToA = aTo;
                                            return asAlignment(middle);
                                        });
    CharComparison result;
    result.aligned = realigned.aligned;
    result.complete = realigned.complete;
    if (!result.complete)
        return result;
    for (const Difference& d : realigned.differences)
        result.differences.push_back({d.kind, d.aFrom, d.aLength, d.bFrom, d.bLength});
    addBytes(result.differences, a, b);
    // The equivalent places outside the stretch are kept, moved as the change moved them.
    const bool onA = change.side == CompareSide::A;
    const int64_t delta = change.newLength - change.oldLength;
    const int64_t oldToA = middleToA - (onA ? delta : 0);
    for (const CharPair& place : old.equivalents) {
        if (place.a < middleFromA)
            result.equivalents.push_back(place);
    }
    result.equivalents.insert(result.equivalents.end(), middle.equivalents.begin(), middle.equivalents.end());
    for (const CharPair& place : old.equivalents) {
        if (place.a >= oldToA)
            result.equivalents.push_back({place.a + (onA ? delta : 0), place.b + (onA ? 0 : delta)});
    }
    return result;
}

} // namespace norvia::compare

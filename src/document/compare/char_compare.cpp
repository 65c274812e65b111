#include "document/compare/char_compare.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <span>
#include <stdexcept>

#include "document/compare/sequence_align.h"
#include "document/norvia_doc.h"

namespace norvia::compare {
namespace {

/// Keys of segments of several characters (or whose NFC form is several) are a hash of the
/// NFC form with these top bits, away from the code points of well-formed text.
constexpr uint32_t kHashedKey = 0xFE000000u;
constexpr uint32_t kHashedMask = 0x00FFFFFFu;

uint32_t fnv(const char16_t* units, int32_t n, uint32_t h = 2166136261u)
{
    for (int32_t k = 0; k < n; ++k)
        h = (h ^ units[k]) * 16777619u;
    return h;
}

/// The hash of a segment's own code points (what tells two equivalent forms apart).
uint32_t rawHash(std::span<const uint32_t> codePoints)
{
    uint32_t h = 2166136261u;
    for (const uint32_t c : codePoints)
        h = (h ^ c) * 16777619u;
    return h;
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

    /// Finds the segments of the document (a pass over its characters); false when cancelled.
    bool prepare(Progress* progress)
    {
        const int64_t count = doc_.charCount();
        constexpr int64_t kStep = 1 << 20;
        int64_t element = 0;
        for (int64_t from = 0; from < count;) {
            const int64_t to = std::min(count, from + kStep);
            // Segments end before a boundary: the window ends at the last boundary in it.
            int64_t end = to;
            decode(from, std::min(count, to + kLookBeyond));
            if (to < count) {
                while (end > from + 1 && !boundaryBefore(points_[static_cast<std::size_t>(end - from)]))
                    --end;
            }
            segment(from, end, [&](int64_t first, std::span<const uint32_t> cps, uint32_t key) {
                if (cps.size() > 1 || key != cps[0])
                    specials_.push_back({element, first, static_cast<int64_t>(cps.size()), key, rawHash(cps)});
                ++element;
            });
            from = end;
            if (progress && !progress->step(end, count))
                return false;
        }
        elements_ = element;
        charCount_ = count;
        return true;
    }

    int64_t size() const { return elements_; }
    const std::vector<Special>& specials() const { return specials_; }

    /// The first character of element e (e <= size()).
    int64_t charOf(int64_t e) const
    {
        auto it = std::upper_bound(specials_.begin(), specials_.end(), e, [](int64_t x, const Special& s) { return x <= s.element; });
        if (it == specials_.begin())
            return e;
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

    /// The byte offset of character c (c <= charCount()).
    int64_t byteOf(int64_t c) const
    {
        if (c >= charCount_)
            return doc_.byteLength();
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(c, length, offset);
        return offset;
    }

private:
    /// A segment is at most this many characters longer than a window asks for.
    static constexpr int64_t kLookBeyond = 64;

    bool boundaryBefore(uint32_t c) const
    {
        if (c < 0x300 || c > 0x10FFFF)
            return true;
        if (c < 0x10000)
            return (bmp()[c] & kBoundaryBefore) != 0;
        return nfc_.hasBoundaryBefore(static_cast<UChar32>(c));
    }
    /// Whether a character alone is its own NFC form (it has no decomposition).
    bool isOwnForm(uint32_t c) const
    {
        if (c < 0xC0 || c > 0x10FFFF)
            return true;
        if (c < 0x10000)
            return (bmp()[c] & kOwnForm) != 0;
        icu::UnicodeString ignored;
        return !nfc_.getDecomposition(static_cast<UChar32>(c), ignored);
    }

    static constexpr uint8_t kBoundaryBefore = 1;
    static constexpr uint8_t kOwnForm = 2;
    /// The two properties of every BMP character, asked of the normalizer once.
    const std::vector<uint8_t>& bmp() const
    {
        static const std::vector<uint8_t> table = [this] {
            std::vector<uint8_t> t(0x10000);
            icu::UnicodeString ignored;
            for (UChar32 c = 0; c < 0x10000; ++c)
                t[static_cast<std::size_t>(c)] = static_cast<uint8_t>((nfc_.hasBoundaryBefore(c) ? kBoundaryBefore : 0) |
                                                                      (nfc_.getDecomposition(c, ignored) ? 0 : kOwnForm));
            return t;
        }();
        return table;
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
        return kHashedKey | (fnv(normal.getBuffer(), normal.length()) & kHashedMask);
    }

    const CNorviaDoc& doc_;
    const icu::Normalizer2& nfc_;
    std::vector<Special> specials_;
    int64_t elements_ = 0;
    int64_t charCount_ = 0;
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

/// The equal segments whose characters differ: each special segment against its partner.
int64_t countEquivalents(const CharSide& a, const CharSide& b, const std::vector<Difference>& d)
{
    Partners partners(d);
    int64_t count = 0;
    for (const CharSide::Special& s : a.specials()) {
        const int64_t p = partners.of(s.element, true);
        if (p < 0)
            continue;
        const CharSide::Special* other = specialAt(b, p);
        if ((other ? other->raw : singleRaw(s.key)) != s.raw)
            ++count;
    }
    for (const CharSide::Special& s : b.specials()) {
        const int64_t p = partners.of(s.element, false);
        // A partner that is special on its side too was counted above.
        if (p < 0 || specialAt(a, p))
            continue;
        if (singleRaw(s.key) != s.raw)
            ++count;
    }
    return count;
}

} // namespace

CharComparison compareChars(const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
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
    if (!sideA.prepare(progress ? &prepareA : nullptr) || !sideB.prepare(progress ? &prepareB : nullptr)) {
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
    result.equivalents = countEquivalents(sideA, sideB, alignment.differences);
    result.differences.reserve(alignment.differences.size());
    for (const Difference& d : alignment.differences) {
        CharDifference c;
        c.kind = d.kind;
        c.charA = sideA.charOf(d.aFrom);
        c.countA = sideA.charOf(d.aEnd()) - c.charA;
        c.charB = sideB.charOf(d.bFrom);
        c.countB = sideB.charOf(d.bEnd()) - c.charB;
        c.byteA = sideA.byteOf(c.charA);
        c.lengthA = sideA.byteOf(c.charA + c.countA) - c.byteA;
        c.byteB = sideB.byteOf(c.charB);
        c.lengthB = sideB.byteOf(c.charB + c.countB) - c.byteB;
        result.differences.push_back(c);
    }
    return result;
}

} // namespace norvia::compare

#include "document/char_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/bit_select.h"
#include "document/codepage/codepage.h"
#include "document/read_formats.h"
#include "document/stream_parts.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

/// Sets bits [first, first + count) of `bits`.
void setBitRange(uint64_t* bits, std::size_t first, std::size_t count)
{
    while (count > 0) {
        const std::size_t offset = first & 63;
        const std::size_t take = std::min<std::size_t>(count, 64 - offset);
        const uint64_t mask = take == 64 ? ~uint64_t{0} : ((uint64_t{1} << take) - 1) << offset;
        bits[first >> 6] |= mask;
        first += take;
        count -= take;
    }
}

/// True when no byte of p[0..size) has its top bit set.
bool isAscii(const uint8_t* p, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

/// True when a UTF-16 stream holds no high surrogate unit, so no character is 4 bytes long.
bool hasNoHighSurrogate(const uint8_t* p, std::size_t size, bool bigEndian)
{
    const std::size_t high = bigEndian ? 0 : 1;
    for (std::size_t i = high; i < size; i += 2)
        if ((p[i] & 0xFC) == 0xD8)
            return false;
    return true;
}

bool hasLeadByte(const uint8_t* p, std::size_t size, const codepage::CodePage& codePage)
{
    for (std::size_t i = 0; i < size; ++i)
        if (codePage.isLeadByte(p[i]))
            return true;
    return false;
}

/// The widest a chunk grows when it runs on to the point where the cut falls in step.
constexpr std::size_t kMaxChunkBytes = 2 * CharIndex::kChunkBytes;
/// More than the longest character of any format (a Source Code escape).
constexpr std::size_t kMaxCharBytes = 64;
/// Source Code outside a literal: the fewest bytes before the next quote that are cut as a
/// run of UTF-8.
constexpr std::size_t kUtf8RunBytes = 32;
static_assert(kMaxChunkBytes + kMaxCharBytes < 65536, "relative starts are 16 bits");
static_assert(CharIndex::kPatchChunkBytes <= CharIndex::kChunkBytes);
static_assert(kMaxCutLookahead <= CharIndex::kMostCharBytes, "a character is no longer than cutting it looks");

} // namespace

// ---- one chunk ----

void CharIndex::Tables::countStarts()
{
    const std::size_t words = startBits.size();
    startsBefore.resize(words);
    uint16_t before = 0;
    for (std::size_t w = 0; w < words; ++w) {
        startsBefore[w] = before;
        before = static_cast<uint16_t>(before + std::popcount(startBits[w]));
    }
}

std::pair<uint32_t, uint32_t> CharIndex::Chunk::span(uint32_t i, const Tables& t) const
{
    if (width > 0) {
        const uint32_t offset = i * width;
        return {offset, std::min<uint32_t>(width, bytes - offset)};
    }
    // The last word with at most i starts before it holds start i: a word without starts has
    // as many before it as the word after it.
    const std::vector<uint16_t>& startsBefore = t.startsBefore;
    const auto w = static_cast<std::size_t>(std::upper_bound(startsBefore.begin(), startsBefore.end(), i) - startsBefore.begin()) - 1;
    const auto start = static_cast<uint32_t>(w * 64 + static_cast<std::size_t>(selectBit(t.startBits[w], static_cast<int>(i - startsBefore[w]))));
    return {start, nextStart(start, t) - start};
}

uint32_t CharIndex::Chunk::nextStart(uint32_t b, const Tables& t) const
{
    const std::vector<uint64_t>& startBits = t.startBits;
    const uint32_t from = b + 1;
    if (from >= bytes)
        return bytes;
    std::size_t w = from >> 6;
    uint64_t word = startBits[w] & (~uint64_t{0} << (from & 63));
    while (word == 0) {
        if (++w >= startBits.size())
            return bytes;
        word = startBits[w];
    }
    return static_cast<uint32_t>(w * 64) + static_cast<uint32_t>(std::countr_zero(word));
}

uint32_t CharIndex::Chunk::charOfByte(uint32_t b, const Tables& t) const
{
    if (width > 0)
        return b / width;
    const std::size_t w = b >> 6;
    return t.startsBefore[w] + static_cast<uint32_t>(countThrough(t.startBits[w], static_cast<int>(b & 63))) - 1;
}

namespace {

/// A chunk id never given before.
uint64_t newChunkId()
{
    static std::atomic<uint64_t> last = 0;
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

// ---- building ----

void CharIndex::clear(int width)
{
    chunks_.clear();
    byteStart_.clear();
    charStart_.clear();
    lastChunk_.store(0, std::memory_order_relaxed);
    chunksByLongest_ = {};
    width_ = width;
    count_ = 0;
    byteCount_ = 0;
}

namespace {

/// Bit k of each mask tells of byte k of up to 64 bytes: a continuation byte (80-BF), and a
/// lead byte that announces at least 1..5 continuation bytes.
struct Utf8Masks {
    uint64_t continuation = 0;
    std::array<uint64_t, 5> announces{};
};

Utf8Masks utf8Masks(const uint8_t* q, std::size_t m)
{
    Utf8Masks masks;
    std::size_t k = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; the thresholds compare as signed bytes after flipping the top
    // bit.
    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
    const auto atLeast = [&](__m128i flipped, int lead) {
        return _mm_cmpgt_epi8(flipped, _mm_set1_epi8(static_cast<char>((lead ^ 0x80) - 1)));
    };
    for (; k + 16 <= m; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k));
        const __m128i flipped = _mm_xor_si128(v, top);
        const __m128i continuation = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0))), top);
        const __m128i notLead = atLeast(flipped, 0xFE);
        masks.continuation |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(continuation))) << k;
        const int leads[5] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        for (std::size_t w = 0; w < 5; ++w)
            masks.announces[w] |= static_cast<uint64_t>(static_cast<uint16_t>(
                                      _mm_movemask_epi8(_mm_andnot_si128(notLead, atLeast(flipped, leads[w])))))
                                  << k;
    }
#endif
    for (; k < m; ++k) {
        const uint8_t b = q[k];
        masks.continuation |= uint64_t{(b & 0xC0) == 0x80} << k;
        for (std::size_t w = 0; w < kUtf8Continuations[b]; ++w)
            masks.announces[w] |= uint64_t{1} << k;
    }
    return masks;
}

} // namespace

// The rule of utf8CharLength() on 64 bytes at a time: a byte starts a character unless it is
// a continuation byte within as many bytes after a lead byte as the lead announces, with only
// continuation bytes in between. Bytes 1..5 after each lead are found by shifting the mask of
// the leads that announce that many over the continuation bytes, carrying the bits that
// leave one block of 64 bytes into the next. A bit left after d shifts is byte d of a
// character of at least d + 1 bytes: the longest shift that leaves one gives the longest
// character, but for the last one, which may run on past the bytes shifted.
CharIndex::Utf8Run CharIndex::cutUtf8Run(const uint8_t* q, std::size_t n, std::size_t available, uint64_t* startBits,
                                         std::size_t bitOffset)
{
    Utf8Run run;
    if (n == 0)
        return run;
    // carries[d][j]: the top bit of step j of the shift by d + 1 in the block before.
    std::array<std::array<uint64_t, 5>, 5> carries{};
    std::size_t last = 0;
    // reached[d]: the bits left after d + 1 shifts in any block.
    std::array<uint64_t, 5> reached{};
    for (std::size_t i = 0; i < n; i += 64) {
        const std::size_t m = std::min<std::size_t>(64, n - i);
        const Utf8Masks masks = utf8Masks(q + i, m);
        uint64_t covered = 0;
        for (std::size_t d = 0; d < 5; ++d) {
            uint64_t reach = masks.announces[d];
            for (std::size_t j = 0; j <= d; ++j) {
                const uint64_t shifted = reach << 1 | carries[d][j];
                carries[d][j] = reach >> 63;
                reach = shifted & masks.continuation;
            }
            covered |= reach;
            reached[d] |= reach;
        }
        uint64_t starts = ~(masks.continuation & covered);
        if (m < 64)
            starts &= (uint64_t{1} << m) - 1;
        const std::size_t at = bitOffset + i;
        const std::size_t shift = at & 63;
        startBits[at >> 6] |= starts << shift;
        if (shift != 0 && shift + m > 64)
            startBits[(at >> 6) + 1] |= starts >> (64 - shift);
        run.chars += static_cast<uint32_t>(std::popcount(starts));
        if (starts != 0)
            last = i + 63 - static_cast<std::size_t>(std::countl_zero(starts));
    }
    // The last character runs on to its end.
    const auto lastLength = static_cast<std::size_t>(utf8CharLength(q + last, available - last));
    run.bytes = std::max(n, last + lastLength);
    run.longest = std::max<std::size_t>(lastLength, 1);
    for (std::size_t d = 0; d < reached.size(); ++d)
        if (reached[d] != 0)
            run.longest = std::max(run.longest, d + 2);
    return run;
}

void CharIndex::cutUtf8Chunk(const uint8_t* p, std::size_t size, std::size_t& pos, std::size_t closeAt, Chunk& chunk,
                             CutScratch& scratch)
{
    const std::size_t chunkStart = pos;
    const std::size_t limit = std::min(closeAt, size);
    // The last character may run on past closeAt by up to five continuation bytes.
    const std::size_t mostWords = (std::min(limit + 8, size) - chunkStart + 63) / 64;
    if (scratch.startBits.size() < mostWords)
        scratch.startBits.resize(std::max(mostWords, (kMaxChunkBytes + kMaxCharBytes + 63) / 64));
    uint64_t* startBits = scratch.startBits.data();
    std::fill_n(startBits, mostWords, uint64_t{0});
    const Utf8Run run = cutUtf8Run(p + chunkStart, limit - chunkStart, size - chunkStart, startBits, 0);
    pos = chunkStart + run.bytes;
    chunk.bytes = static_cast<uint32_t>(run.bytes);
    chunk.chars = run.chars;
    chunk.width = run.chars == run.bytes ? 1 : 0;
    chunk.longest = static_cast<uint8_t>(run.longest);
}

bool CharIndex::allSingleBytes(const uint8_t* p, std::size_t n, uint8_t quote) const
{
    switch (format_) {
    case ReadFormat::Utf8:
        return isAscii(p, n);
    case ReadFormat::SourceCode:
        return quote == 0 && isAscii(p, n) && !std::memchr(p, '"', n) && !std::memchr(p, '\'', n);
    case ReadFormat::Codepage:
        return !codePage_ || !hasLeadByte(p, n, *codePage_);
    default:
        return false;
    }
}

void CharIndex::cutChunk(const uint8_t* p, std::size_t size, std::size_t& pos, std::size_t closeAt, uint8_t& quote,
                         Chunk& chunk, CutScratch& scratch) const
{
    const std::size_t chunkStart = pos;
    const std::size_t end = std::min(closeAt, size);
    chunk.startQuote = quote;
    const bool utf16 = format_ == ReadFormat::Utf16 || format_ == ReadFormat::Utf16BE;
    // Characters of one width need no table; the end falls on a character boundary because
    // every character in between is one byte (or one unit).
    if (utf16 ? hasNoHighSurrogate(p + pos, end - pos, format_ == ReadFormat::Utf16BE)
              : allSingleBytes(p + pos, end - pos, quote)) {
        const uint32_t width = utf16 ? 2 : 1;
        // A UTF-16 chunk ends on an even byte unless it ends the stream.
        pos = utf16 && end < size ? chunkStart + ((end - chunkStart) & ~std::size_t{1}) : end;
        if (pos > chunkStart) {
            chunk.width = static_cast<uint8_t>(width);
            chunk.bytes = static_cast<uint32_t>(pos - chunkStart);
            chunk.chars = (chunk.bytes + width - 1) / width;
            chunk.longest = static_cast<uint8_t>(std::min(width, chunk.bytes));
            return;
        }
    }
    if (format_ == ReadFormat::Utf8) {
        cutUtf8Chunk(p, size, pos, closeAt, chunk, scratch);
        return;
    }
    // Every character is at least one byte: the chunk holds at most this many.
    const std::size_t most = std::min(closeAt + kMaxCharBytes, size) - chunkStart;
    const std::size_t mostWords = (most + 63) / 64;
    if (scratch.startBits.size() < mostWords)
        scratch.startBits.resize(std::max(mostWords, (kMaxChunkBytes + kMaxCharBytes + 63) / 64));
    uint64_t* startBits = scratch.startBits.data();
    std::fill_n(startBits, mostWords, uint64_t{0});
    std::size_t count = 0;
    uint32_t width = 0;
    uint32_t longest = 0;
    bool sameWidth = true;
    // Takes the character at pos, `length(p + pos, remaining)` giving its length.
    const auto walkOne = [&](auto length) {
        const auto n = static_cast<uint32_t>(length(p + pos, size - pos));
        longest = std::max(longest, n);
        if (width == 0)
            width = n;
        else if (n != width && !(pos + n == size && n < width))
            sameWidth = false;
        const std::size_t at = pos - chunkStart;
        startBits[at >> 6] |= uint64_t{1} << (at & 63);
        ++count;
        pos += n;
    };
    // Walks the characters to the end of the chunk.
    const auto walk = [&](auto length) {
        while (pos < size && pos < closeAt)
            walkOne(length);
    };
    uint8_t* quotes = nullptr;
    bool anyQuote = false;
    switch (format_) {
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE: {
        const bool bigEndian = format_ == ReadFormat::Utf16BE;
        walk([bigEndian](const uint8_t* q, std::size_t remaining) { return utf16CharLength(q, remaining, bigEndian); });
        break;
    }
    case ReadFormat::Codepage: {
        const codepage::CodePage* codePage = codePage_;
        walk([codePage](const uint8_t* q, std::size_t remaining) { return codePage->charLength(q, remaining); });
        break;
    }
    default: // Source Code
        if (scratch.quotes.size() < most)
            scratch.quotes.resize(std::max(most, kMaxChunkBytes + kMaxCharBytes));
        quotes = scratch.quotes.data();
        while (pos < size && pos < closeAt) {
            // Runs of one-byte characters at once; outside a literal, the characters up to the
            // next quote are UTF-8, cut many at once when there are enough of them; the others
            // one by one.
            const std::size_t ahead = std::min(size, closeAt) - pos;
            const std::size_t run = sourceCodePlainRun(p + pos, ahead, quote);
            if (run > 0) {
                setBitRange(startBits, pos - chunkStart, run);
                std::fill_n(quotes + count, run, quote);
                anyQuote |= quote != 0;
                if (width == 0)
                    width = 1;
                else if (width != 1)
                    sameWidth = false;
                longest = std::max(longest, uint32_t{1});
                count += run;
                pos += run;
                continue;
            }
            if (quote == 0 && ahead >= kUtf8RunBytes && bytesBeforeQuote(p + pos, kUtf8RunBytes) == kUtf8RunBytes) {
                const std::size_t utf8 = kUtf8RunBytes + bytesBeforeQuote(p + pos + kUtf8RunBytes, ahead - kUtf8RunBytes);
                const Utf8Run cut = cutUtf8Run(p + pos, utf8, size - pos, startBits, pos - chunkStart);
                std::fill_n(quotes + count, cut.chars, uint8_t{0});
                // Characters of one length make up as many bytes as the longest of them.
                const auto runWidth = static_cast<uint32_t>(cut.chars * cut.longest == cut.bytes ? cut.longest : 0);
                if (runWidth == 0 || (width != 0 && width != runWidth))
                    sameWidth = false;
                else
                    width = runWidth;
                longest = std::max(longest, static_cast<uint32_t>(cut.longest));
                count += cut.chars;
                pos += cut.bytes;
                continue;
            }
            walkOne([&](const uint8_t* q, std::size_t remaining) {
                uint8_t& state = quotes[count];
                const int n = cutSourceCodeChar(q, remaining, quote, state);
                anyQuote |= state != 0;
                return n;
            });
        }
        break;
    }
    chunk.bytes = static_cast<uint32_t>(pos - chunkStart);
    chunk.chars = static_cast<uint32_t>(count);
    // A uniform chunk needs no start bits; only the last character of the stream may be
    // shorter.
    chunk.width = sameWidth && width > 0 && width < 256 ? static_cast<uint8_t>(width) : 0;
    chunk.anyQuote = anyQuote;
    chunk.longest = static_cast<uint8_t>(std::min<std::size_t>(longest, kMostCharBytes));
}

template <typename Window, typename ResyncFrom>
bool CharIndex::cutChunks(const Window& window, std::size_t size, std::size_t from, uint8_t quote, std::size_t chunkBytes,
                          std::vector<Chunk>& out, ResyncFrom resyncFrom, CutScratch& scratch,
                          std::vector<TablesRef>* tables) const
{
    std::size_t pos = from;
    while (pos < size) {
        const std::size_t chunkStart = pos;
        // A chunk runs on to the next point where the cut may fall in step when that is near,
        // so that a small change leaves no sliver of a chunk behind.
        const Resync resync = resyncFrom(chunkStart + chunkBytes / 2);
        const std::size_t closeAt = resync.valid && resync.at > chunkStart && resync.at <= chunkStart + 2 * chunkBytes
                                        ? resync.at
                                        : chunkStart + chunkBytes;
        Chunk chunk;
        chunk.id = newChunkId();
        // A chunk reads its bytes and those its last character looks at past its end.
        const uint8_t* p = window(chunkStart, std::min(size, closeAt + kMaxCutLookahead + 64));
        cutChunk(p, size, pos, closeAt, quote, chunk, scratch);
        if (tables)
            tables->push_back(tablesOfCut(chunk, scratch));
        out.push_back(std::move(chunk));
        if (resync.valid && pos == resync.at && quote == resync.quote)
            return true;
    }
    return false;
}

void CharIndex::restartFrom(std::size_t first)
{
    byteStart_.resize(chunks_.size());
    charStart_.resize(chunks_.size());
    int64_t bytes = first > 0 ? byteStart_[first - 1] + chunks_[first - 1].bytes : 0;
    int64_t chars = first > 0 ? charStart_[first - 1] + chunks_[first - 1].chars : 0;
    for (std::size_t k = first; k < chunks_.size(); ++k) {
        byteStart_[k] = bytes;
        charStart_[k] = chars;
        bytes += chunks_[k].bytes;
        chars += chunks_[k].chars;
    }
    byteCount_ = bytes;
    count_ = chars;
    lastChunk_.store(0, std::memory_order_relaxed);
}

void CharIndex::countLongest(std::size_t first, std::size_t end, int sign)
{
    for (std::size_t k = first; k < end; ++k)
        chunksByLongest_[chunks_[k].longest] += sign;
}

int CharIndex::longestCharLength() const
{
    if (width_ > 0)
        return static_cast<int>(std::min<int64_t>(width_, byteCount_));
    for (std::size_t n = chunksByLongest_.size() - 1; n > 0; --n)
        if (chunksByLongest_[n] > 0)
            return static_cast<int>(n);
    return 0;
}

std::size_t CharIndex::cutInParts(const StreamSource& source, std::size_t size, std::size_t parts, Progress* progress)
{
    const std::vector<std::size_t> bounds = partBounds(format_, source, size, parts);
    const std::size_t count = bounds.size() - 1;
    if (count < 2)
        return 0;

    // Each part stops exactly at the start of the next; the first part, cut on this thread,
    // shows the progress of them all, as often as a cut of the whole stream would.
    std::vector<std::vector<Chunk>> cut(count);
    std::vector<char> inStep(count, 0);
    std::vector<CutScratch> scratches(count - 1);
    // A cancel on the first part stops them all.
    std::atomic<bool> cancelled = false;
    runParts(count, [&](std::size_t k) {
        Progress* shown = k == 0 ? progress : nullptr;
        cut[k].reserve((bounds[k + 1] - bounds[k]) / kChunkBytes + 2);
        std::size_t asked = 0;
        std::string bytes;
        const auto window = [&](std::size_t from, std::size_t to) { return source(from, to, bytes); };
        inStep[k] = cutChunks(
            window, size, bounds[k], 0, kChunkBytes, cut[k], [&](std::size_t at) {
                if (shown && ++asked % std::max<std::size_t>(1, kChunksPerStep / count) == 0 &&
                    !shown->step(static_cast<int64_t>(std::min(at * count, size)), static_cast<int64_t>(size)))
                    cancelled = true;
                if (cancelled.load(std::memory_order_relaxed))
                    throw CutCancelled{};
                return Resync{bounds[k + 1], 0, true};
            },
            k == 0 ? scratch_ : scratches[k - 1]);
    });
    // A part that stopped at the start of the next one in the state that part began in makes
    // that part's start right. The first part that did not ran on to the end of the stream
    // from a start that was right: the parts after it are left out.
    const std::size_t used = static_cast<std::size_t>(std::find(inStep.begin(), inStep.end() - 1, 0) - inStep.begin()) + 1;
    std::size_t total = 0;
    for (std::size_t k = 0; k < used; ++k)
        total += cut[k].size();
    chunks_.reserve(total);
    for (std::size_t k = 0; k < used; ++k)
        std::move(cut[k].begin(), cut[k].end(), std::back_inserter(chunks_));
    return used;
}

std::size_t CharIndex::rebuild(const uint8_t* p, std::size_t size, ReadFormat format, const codepage::CodePage* codePage,
                               Progress* progress, std::size_t maxParts)
{
    return rebuild([p](std::size_t, std::size_t, std::string&) { return p; }, size, format, codePage, progress, maxParts);
}

std::size_t CharIndex::rebuild(const StreamSource& source, std::size_t size, ReadFormat format,
                               const codepage::CodePage* codePage, Progress* progress, std::size_t maxParts)
{
    format_ = format;
    codePage_ = codePage;
    source_ = source;
    int width = 0;
    switch (format) {
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE:
        width = 4;
        break;
    case ReadFormat::Codepage:
        width = codePage && codePage->hasLeadBytes() ? 0 : 1;
        break;
    case ReadFormat::Utf8:
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE:
    case ReadFormat::SourceCode:
        break;
    default:
        // Not a format that cuts: one byte per character keeps every invariant.
        width = 1;
        break;
    }
    clear(width);
    if (width > 0) {
        byteCount_ = static_cast<int64_t>(size);
        count_ = (byteCount_ + width - 1) / width;
        return 1;
    }
    try {
        return cut(source, size, progress, maxParts);
    } catch (const CutCancelled&) {
        clear(0);
        return 0;
    }
}

std::size_t CharIndex::cut(const StreamSource& source, std::size_t size, Progress* progress, std::size_t maxParts)
{
    if (splitsIntoParts(format_)) {
        const std::size_t parts = partsFor(size, maxParts);
        if (const std::size_t cut = parts >= 2 ? cutInParts(source, size, parts, progress) : 0) {
            restartFrom(0);
            countLongest(0, chunks_.size(), 1);
            return cut;
        }
    }
    chunks_.reserve(size / kChunkBytes + 1);
    std::string bytes;
    const auto window = [&](std::size_t from, std::size_t to) { return source(from, to, bytes); };
    // The cut runs to the end of the stream; it asks where it may stop once per chunk, which is
    // where it shows how far it has come.
    std::size_t asked = 0;
    cutChunks(
        window, size, 0, 0, kChunkBytes, chunks_, [&](std::size_t at) {
            if (progress && ++asked % kChunksPerStep == 0 &&
                !progress->step(static_cast<int64_t>(std::min(at, size)), static_cast<int64_t>(size)))
                throw CutCancelled{};
            return Resync{};
        },
        scratch_);
    restartFrom(0);
    countLongest(0, chunks_.size(), 1);
    return 1;
}

void CharIndex::swap(CharIndex& other) noexcept
{
    std::swap(format_, other.format_);
    std::swap(codePage_, other.codePage_);
    std::swap(width_, other.width_);
    std::swap(count_, other.count_);
    std::swap(byteCount_, other.byteCount_);
    chunks_.swap(other.chunks_);
    byteStart_.swap(other.byteStart_);
    charStart_.swap(other.charStart_);
    std::swap(chunksByLongest_, other.chunksByLongest_);
    source_.swap(other.source_);
    lastChunk_.store(0, std::memory_order_relaxed);
    other.lastChunk_.store(0, std::memory_order_relaxed);
}

std::size_t CharIndex::firstChunkToCut(std::size_t offset) const
{
    // Characters that start at least kMaxCutLookahead bytes before the change read none of
    // it: cutting again from the start of the chunk that holds that byte gives them back.
    const std::size_t from = offset > kMaxCutLookahead ? offset - kMaxCutLookahead : 0;
    return chunkOfByte(static_cast<int64_t>(std::min<std::size_t>(from, byteCount_ - 1)));
}

CharIndex::Patch CharIndex::patch(const StreamSource& source, std::size_t size, std::size_t offset, std::size_t oldLength,
                                  std::size_t newLength, std::string_view oldBytes)
{
    source_ = source;
    const bool sameLength = oldLength == newLength;
    const int64_t oldCount = count_;
    if (width_ > 0) {
        byteCount_ = static_cast<int64_t>(size);
        count_ = (byteCount_ + width_ - 1) / width_;
        // Characters after the change keep their bytes only when the length moved by whole
        // characters.
        const auto first = static_cast<int64_t>(offset) / width_;
        const auto endOf = [this](std::size_t end, int64_t count) {
            return std::min<int64_t>((static_cast<int64_t>(end) + width_ - 1) / width_, count);
        };
        const bool aligned = (static_cast<int64_t>(newLength) - static_cast<int64_t>(oldLength)) % width_ == 0;
        const int64_t oldEnd = aligned ? endOf(offset + oldLength, oldCount) : oldCount;
        const int64_t newEnd = aligned ? endOf(offset + newLength, count_) : count_;
        return {!sameLength, first, std::max<int64_t>(oldEnd - first, 0), std::max<int64_t>(newEnd - first, 0)};
    }
    if (chunks_.empty()) {
        rebuild(source, size, format_, codePage_);
        return {true, 0, oldCount, count_};
    }
    const std::size_t first = firstChunkToCut(offset);
    const int64_t delta = static_cast<int64_t>(newLength) - static_cast<int64_t>(oldLength);
    const auto oldChangeEnd = static_cast<int64_t>(offset + oldLength);

    // The old chunk boundaries after the change, moved by the change of length, are where the
    // new cut may fall in step with the old one.
    std::size_t next = first + 1;
    std::size_t resyncChunk = chunks_.size();
    auto resyncFrom = [&](std::size_t minimum) {
        while (next < chunks_.size() &&
               (byteStart_[next] < oldChangeEnd || byteStart_[next] + delta < static_cast<int64_t>(minimum)))
            ++next;
        if (next >= chunks_.size())
            return Resync{};
        resyncChunk = next;
        return Resync{static_cast<std::size_t>(byteStart_[next] + delta), chunks_[next].startQuote, true};
    };
    std::vector<Chunk> recut;
    std::vector<TablesRef> recutTables;
    std::string bytes;
    const auto window = [&](std::size_t from, std::size_t to) { return source(from, to, bytes); };
    const bool inStep = cutChunks(window, size, static_cast<std::size_t>(byteStart_[first]), chunks_[first].startQuote,
                                  kPatchChunkBytes, recut, resyncFrom, scratch_, &recutTables);
    const std::size_t last = inStep ? resyncChunk : chunks_.size();

    Patch result;
    result.firstChar = charStart_[first];
    result.oldChars = (last < chunks_.size() ? charStart_[last] : oldCount) - result.firstChar;
    for (const Chunk& chunk : recut)
        result.newChars += chunk.chars;
    if (sameLength && oldBytes.size() == oldLength) {
        // The old stream: the new one with the old bytes back in place of the changed ones.
        const StreamSource oldSource = [&](std::size_t from, std::size_t to, std::string& scratch) {
            const uint8_t* p = source(from, to, scratch);
            if (to <= offset || from >= offset + oldLength)
                return p;
            if (p + from != reinterpret_cast<const uint8_t*>(scratch.data()))
                scratch.assign(reinterpret_cast<const char*>(p + from), to - from);
            const std::size_t at = std::max(from, offset);
            const std::size_t end = std::min(to, offset + oldLength);
            scratch.replace(at - from, end - at, oldBytes.substr(at - offset, end - at));
            return reinterpret_cast<const uint8_t*>(scratch.data()) - from;
        };
        result.cutChanged = !sameCut(first, last, oldSource, recut, recutTables, size);
    } else {
        result.cutChanged = true;
    }
    if (!sameLength || result.cutChanged) {
        // The chunks cut anew are those read next.
        for (std::size_t k = 0; k < recut.size(); ++k)
            if (recut[k].hasTables())
                keep(recut[k].id, std::move(recutTables[k]));
        countLongest(first, last, -1);
        const auto at = chunks_.begin() + static_cast<std::ptrdiff_t>(first);
        const std::size_t common = std::min(recut.size(), last - first);
        std::move(recut.begin(), recut.begin() + static_cast<std::ptrdiff_t>(common), at);
        if (recut.size() > common)
            chunks_.insert(at + static_cast<std::ptrdiff_t>(common), std::make_move_iterator(recut.begin() + static_cast<std::ptrdiff_t>(common)),
                           std::make_move_iterator(recut.end()));
        else
            chunks_.erase(at + static_cast<std::ptrdiff_t>(common), chunks_.begin() + static_cast<std::ptrdiff_t>(last));
        countLongest(first, first + recut.size(), 1);
        restartFrom(first);
    }
    return result;
}

bool CharIndex::sameCut(std::size_t first, std::size_t last, const StreamSource& oldSource, const std::vector<Chunk>& recut,
                        const std::vector<TablesRef>& recutTables, std::size_t size) const
{
    // Chunk boundaries depend on the changes that made them, so the characters are compared,
    // not the chunks.
    std::vector<std::pair<uint32_t, uint8_t>> oldCut;
    std::vector<std::pair<uint32_t, uint8_t>> newCut;
    const auto add = [](std::vector<std::pair<uint32_t, uint8_t>>& out, const Chunk& c, const Tables& t, uint32_t base) {
        c.forEachSpan(0, c.chars, t, [&](uint32_t i, uint32_t offset, uint32_t) { out.emplace_back(base + offset, t.quoteOf(i)); });
    };
    auto start = static_cast<std::size_t>(byteStart_[first]);
    uint32_t base = 0;
    for (std::size_t k = first; k < last; base += chunks_[k].bytes, start += chunks_[k].bytes, ++k) {
        const Chunk& c = chunks_[k];
        // Tables kept for a chunk are those of the bytes it was cut from, the old ones.
        TablesRef t = c.hasTables() ? keptTables(c.id) : nullptr;
        if (c.hasTables() && !t)
            t = tablesFrom(oldSource, size, start, c);
        add(oldCut, c, t ? *t : *noTables(), base);
    }
    base = 0;
    for (std::size_t k = 0; k < recut.size(); base += recut[k].bytes, ++k)
        add(newCut, recut[k], *recutTables[k], base);
    return oldCut == newCut;
}

CharIndex::TablesRef CharIndex::noTables()
{
    static const TablesRef none = std::make_shared<const Tables>();
    return none;
}

CharIndex::TablesRef CharIndex::tablesOfCut(const Chunk& c, const CutScratch& scratch)
{
    if (!c.hasTables())
        return noTables();
    auto t = std::make_shared<Tables>();
    if (c.width == 0) {
        t->startBits.assign(scratch.startBits.begin(), scratch.startBits.begin() + static_cast<std::ptrdiff_t>((c.bytes + 63) / 64));
        t->countStarts();
    }
    if (c.anyQuote)
        t->quotes.assign(scratch.quotes.begin(), scratch.quotes.begin() + c.chars);
    return t;
}

CharIndex::TablesRef CharIndex::tablesFrom(const StreamSource& source, std::size_t size, std::size_t start, const Chunk& c) const
{
    thread_local CutScratch scratch;
    thread_local std::string bytes;
    const std::size_t end = start + c.bytes;
    const uint8_t* p = source(start, std::min(size, end + kMaxCutLookahead + 64), bytes);
    Chunk again;
    std::size_t pos = start;
    uint8_t quote = c.startQuote;
    cutChunk(p, size, pos, end, quote, again, scratch);
    return tablesOfCut(again, scratch);
}

/// The chunks whose tables a thread cut or made last: a walk reads a chunk's characters one
/// window after another, and lookups tend to stay near each other.
struct CharIndex::KeptTables {
    static constexpr std::size_t kCount = 8;
    std::array<uint64_t, kCount> ids{};
    std::array<TablesRef, kCount> tables;
    std::size_t next = 0;
};

CharIndex::KeptTables& CharIndex::keptOnThisThread()
{
    thread_local KeptTables kept;
    return kept;
}

CharIndex::TablesRef CharIndex::keptTables(uint64_t id)
{
    const KeptTables& kept = keptOnThisThread();
    for (std::size_t e = 0; e < KeptTables::kCount; ++e)
        if (kept.ids[e] == id)
            return kept.tables[e];
    return nullptr;
}

void CharIndex::keep(uint64_t id, TablesRef tables)
{
    KeptTables& kept = keptOnThisThread();
    const std::size_t e = kept.next++ % KeptTables::kCount;
    kept.ids[e] = id;
    kept.tables[e] = std::move(tables);
}

CharIndex::TablesRef CharIndex::tablesOf(std::size_t k) const
{
    const Chunk& c = chunks_[k];
    if (!c.hasTables())
        return noTables();
    if (TablesRef t = keptTables(c.id))
        return t;
    TablesRef t = tablesFrom(source_, static_cast<std::size_t>(byteCount_), static_cast<std::size_t>(byteStart_[k]), c);
    keep(c.id, t);
    return t;
}

// ---- lookups ----

std::size_t CharIndex::chunkOfChar(int64_t i) const
{
    const std::size_t hint = lastChunk_.load(std::memory_order_relaxed);
    if (hint < chunks_.size() && i >= charStart_[hint] && i < charStart_[hint] + chunks_[hint].chars)
        return hint;
    std::size_t k = hint + 1;
    if (!(k < chunks_.size() && i >= charStart_[k] && i < charStart_[k] + chunks_[k].chars))
        k = static_cast<std::size_t>(std::upper_bound(charStart_.begin(), charStart_.end(), i) - charStart_.begin()) - 1;
    lastChunk_.store(k, std::memory_order_relaxed);
    return k;
}

std::size_t CharIndex::chunkOfByte(int64_t b) const
{
    const std::size_t hint = lastChunk_.load(std::memory_order_relaxed);
    if (hint < chunks_.size() && b >= byteStart_[hint] && b < byteStart_[hint] + chunks_[hint].bytes)
        return hint;
    const auto k = static_cast<std::size_t>(std::upper_bound(byteStart_.begin(), byteStart_.end(), b) - byteStart_.begin()) - 1;
    lastChunk_.store(k, std::memory_order_relaxed);
    return k;
}

const CharIndex::Tables& CharIndex::tablesForLookup(std::size_t k) const
{
    // This thread keeps the tables until it cuts more chunks than it keeps; a chunk of one
    // width needs none, and takes no count of a shared object either.
    static const Tables none;
    return chunks_[k].hasTables() ? *tablesOf(k) : none;
}

void CharIndex::span(int64_t i, int64_t& offset, int64_t& length) const
{
    if (width_ > 0) {
        offset = i * width_;
        length = std::min<int64_t>(byteCount_ - offset, width_);
        return;
    }
    const std::size_t k = chunkOfChar(i);
    const auto [relative, n] = chunks_[k].span(static_cast<uint32_t>(i - charStart_[k]), tablesForLookup(k));
    offset = byteStart_[k] + relative;
    length = n;
}

int64_t CharIndex::charOfByte(int64_t b) const
{
    if (width_ > 0)
        return b / width_;
    const std::size_t k = chunkOfByte(b);
    return charStart_[k] + chunks_[k].charOfByte(static_cast<uint32_t>(b - byteStart_[k]), tablesForLookup(k));
}

uint8_t CharIndex::quoteState(int64_t i) const
{
    if (width_ > 0)
        return 0;
    const std::size_t k = chunkOfChar(i);
    return chunks_[k].anyQuote ? tablesForLookup(k).quoteOf(static_cast<uint32_t>(i - charStart_[k])) : uint8_t{0};
}

std::size_t CharIndex::memoryBytes() const
{
    return chunks_.capacity() * sizeof(Chunk) + (byteStart_.capacity() + charStart_.capacity()) * sizeof(int64_t);
}

} // namespace norvia

#pragma once

// The character index of a byte stream: where each character starts, which character holds
// a given byte and, for Source Code, the quote state of each character.
//
// Two representations, chosen by the read format:
// - uniform: every character has the same width w (1 or 4 bytes) except a shorter last one;
//   positions follow by arithmetic and no table is kept. UTF-32 and the code pages of single
//   bytes are always uniform.
// - chunks: the stream is cut into chunks of about kChunkBytes that start and end on
//   character boundaries. Each chunk knows its byte and character counts, the length of its
//   longest character and, for Source Code, the literal state before its first character:
//   about 40 bytes for 16 KB of the stream. Where a chunk's characters are not all of one
//   width (or lie in a literal), the places of its character starts and their literal states
//   are cut again from its bytes when they are asked for, and the last few chunks cut so are
//   kept on each thread that asked, so that walks and lookups near each other cut a chunk
//   once. A change of the bytes cuts again only the chunks from one that starts at least
//   kMaxCutLookahead bytes before the change up to the first old chunk boundary after it
//   where the new cut falls in step with the old one (same position, same literal state):
//   everything beyond is the same characters, moved.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/formats.h"
#include "document/stream_parts.h"
#include "framework/progress.h"

namespace norvia {

namespace codepage {
class CodePage;
}

class CharIndex {
public:
    CharIndex() = default;
    CharIndex(const CharIndex&) = delete;
    CharIndex& operator=(const CharIndex&) = delete;

    /// Cuts `size` bytes at `p` by the effective read format. `codePage` is used by Codepage
    /// only (nullptr: one byte per character); it must outlive the index or the next rebuild.
    /// `progress` (when given) is shown how far the cut has come; a cancel there stops it,
    /// leaving the index empty (0 returned). A large UTF-8 or UTF-16 stream is cut in parts at
    /// once (stream_parts.h), on up to `maxParts` threads (0: as many as the machine runs at
    /// once); the result is the same cut. Returns the number of parts cut at once (1: the
    /// stream was cut from start to end on this thread).
    std::size_t rebuild(const uint8_t* p, std::size_t size, ReadFormat effectiveFormat, const codepage::CodePage* codePage,
                        Progress* progress = nullptr, std::size_t maxParts = 0);
    /// rebuild() of a stream read a window at a time through `source` (stream_parts.h), so
    /// that it need not lie in one block. The index reads the stream through `source` again
    /// when it is asked where characters of several widths start: the stream must stay as
    /// it is, or be changed only with a patch() right after, while the index is asked.
    std::size_t rebuild(const StreamSource& source, std::size_t size, ReadFormat effectiveFormat,
                        const codepage::CodePage* codePage, Progress* progress = nullptr, std::size_t maxParts = 0);

    /// What patch() cut again.
    struct Patch {
        /// The characters were cut anew beyond the changed bytes: always after a change of
        /// length; after a same-length change, when a character start or a literal state
        /// anywhere in the re-cut part moved.
        bool cutChanged = false;
        /// Characters [firstChar, firstChar + oldChars) of the old cut became
        /// [firstChar, firstChar + newChars) of the new one; every character after them is
        /// the same bytes with the same literal state, moved by the change of length.
        int64_t firstChar = 0;
        int64_t oldChars = 0;
        int64_t newChars = 0;
    };

    /// Brings the index in step with the stream of `size` bytes that `source` reads, after the
    /// `oldLength` bytes at `offset` of the stream it was built for were replaced by
    /// `newLength` bytes, cutting again only around the change; `source` is read from then on.
    /// A change of the same length tells whether it moved the cut by the old bytes
    /// `oldBytes`: without them (a size other than `oldLength`) it says it did.
    Patch patch(const StreamSource& source, std::size_t size, std::size_t offset, std::size_t oldLength, std::size_t newLength,
                std::string_view oldBytes = {});

    /// An empty index with characters of `width` bytes (the empty stream of any format).
    void clear(int width = 1);
    /// Exchanges the two indexes.
    void swap(CharIndex& other) noexcept;

    /// Number of characters.
    int64_t count() const { return count_; }
    /// Number of bytes the index covers.
    int64_t byteCount() const { return byteCount_; }
    /// Length in bytes of the longest character (0: there is none).
    int longestCharLength() const;

    /// Offset and length of character i (0 <= i < count()).
    void span(int64_t i, int64_t& offset, int64_t& length) const;
    /// Character that holds byte b (0 <= b < byteCount()).
    int64_t charOfByte(int64_t b) const;
    /// Quote state of character i: 0 outside a literal, else its quote byte; always 0 when
    /// the index was not built for Source Code.
    uint8_t quoteState(int64_t i) const;

    /// Calls fn(offset, length, quoteState) for every character in order: the fast way to walk
    /// the whole stream.
    template <typename Fn>
    void forEachChar(Fn fn) const
    {
        if (width_ > 0) {
            int64_t offset = 0;
            for (int64_t i = 0; i < count_; ++i, offset += width_)
                fn(offset, std::min<int64_t>(width_, byteCount_ - offset), uint8_t{0});
            return;
        }
        for (std::size_t k = 0; k < chunks_.size(); ++k) {
            const Chunk& c = chunks_[k];
            const int64_t base = byteStart_[k];
            const TablesRef t = tablesOf(k);
            c.forEachSpan(0, c.chars, *t, [&](uint32_t i, uint32_t offset, uint32_t length) {
                fn(base + offset, int64_t{length}, t->quoteOf(i));
            });
        }
    }

    /// Calls fn(i, offset, length, quoteState) for the characters [first, end) in order.
    template <typename Fn>
    void forEachCharIn(int64_t first, int64_t end, Fn fn) const
    {
        first = std::max<int64_t>(first, 0);
        end = std::min(end, count_);
        if (width_ > 0) {
            for (int64_t i = first; i < end; ++i) {
                const int64_t offset = i * width_;
                fn(i, offset, static_cast<uint32_t>(std::min<int64_t>(width_, byteCount_ - offset)), uint8_t{0});
            }
            return;
        }
        if (first >= end)
            return;
        for (std::size_t k = chunkOfChar(first); k < chunks_.size() && charStart_[k] < end; ++k) {
            const Chunk& c = chunks_[k];
            const int64_t base = charStart_[k];
            const auto from = static_cast<uint32_t>(std::max<int64_t>(first - base, 0));
            const auto to = static_cast<uint32_t>(std::min<int64_t>(end - base, c.chars));
            const TablesRef t = tablesOf(k);
            c.forEachSpan(from, to, *t, [&](uint32_t j, uint32_t offset, uint32_t length) {
                fn(base + j, byteStart_[k] + offset, length, t->quoteOf(j));
            });
        }
    }

    /// Bytes of memory the index holds.
    std::size_t memoryBytes() const;

    /// Target size of a chunk, in bytes.
    static constexpr std::size_t kChunkBytes = 16384;
    /// Target size of the chunks that a patch cuts: the next change near them cuts again only
    /// a few of these, so that many changes in one place (typing, Replace All) stay cheap.
    static constexpr std::size_t kPatchChunkBytes = 2048;
    /// The most bytes a character of any format has (what cutting one looks at, at most).
    static constexpr std::size_t kMostCharBytes = 16;

private:
    /// Chunks cut between two steps of a rebuild's progress (about 1 MB).
    static constexpr std::size_t kChunksPerStep = 64;

    /// Where the characters of a chunk start and their literal states.
    struct Tables {
        /// When the widths differ: bit b is set when a character starts at byte b of the
        /// chunk, and startsBefore[w] counts the starts in the 64-bit words before word w.
        std::vector<uint64_t> startBits;
        std::vector<uint16_t> startsBefore;
        /// Quote state of each character; empty when all are 0.
        std::vector<uint8_t> quotes;

        uint8_t quoteOf(uint32_t i) const { return quotes.empty() ? uint8_t{0} : quotes[i]; }
        /// startsBefore from startBits.
        void countStarts();
    };
    /// The tables of a chunk, held while they are read (a thread's kept chunks may go
    /// meanwhile).
    using TablesRef = std::shared_ptr<const Tables>;

    struct Chunk {
        /// Names the chunk among all chunks ever cut, for the tables kept for it: a chunk is
        /// the same characters wherever a change moves it.
        uint64_t id = 0;
        uint32_t bytes = 0;
        uint32_t chars = 0;
        /// Width of every character but a shorter last one; 0: the widths differ.
        uint8_t width = 1;
        /// Source Code literal open before the first character (0: none).
        uint8_t startQuote = 0;
        /// Whether a character of the chunk lies in a literal.
        bool anyQuote = false;
        /// Length in bytes of the longest character (at most kMostCharBytes).
        uint8_t longest = 1;

        /// Whether the chunk's characters need its tables to be found.
        bool hasTables() const { return width == 0 || anyQuote; }
        std::pair<uint32_t, uint32_t> span(uint32_t i, const Tables& t) const;
        uint32_t charOfByte(uint32_t b, const Tables& t) const;
        /// The first character start after byte b, or `bytes`.
        uint32_t nextStart(uint32_t b, const Tables& t) const;
        /// Calls fn(i, offset, length) for the characters [from, end) of the chunk in order.
        template <typename Fn>
        void forEachSpan(uint32_t from, uint32_t end, const Tables& t, Fn fn) const
        {
            if (from >= end)
                return;
            if (width > 0) {
                for (uint32_t i = from; i < end; ++i)
                    fn(i, i * width, std::min<uint32_t>(width, bytes - i * width));
                return;
            }
            // Each character ends where the next start bit is set, or at the chunk's end.
            const std::vector<uint64_t>& startBits = t.startBits;
            uint32_t start = span(from, t).first;
            std::size_t w = start >> 6;
            uint64_t bits = startBits[w] & (~uint64_t{1} << (start & 63));
            for (uint32_t i = from; i < end; ++i) {
                while (bits == 0 && ++w < startBits.size())
                    bits = startBits[w];
                const uint32_t next = bits != 0 ? static_cast<uint32_t>(w * 64) + static_cast<uint32_t>(std::countr_zero(bits)) : bytes;
                bits &= bits - 1;
                fn(i, start, next - start);
                start = next;
            }
        }
    };

    // A chunk's counts fit beside its id in 24 bytes.
    static_assert(sizeof(Chunk) <= 24);

    /// Where the cut falls in step with the old one: a position in the new stream and the
    /// literal state there.
    struct Resync {
        std::size_t at = 0;
        uint8_t quote = 0;
        bool valid = false;
    };

    /// Room to cut one chunk in, where its tables are left; one for each thread that cuts.
    struct CutScratch {
        std::vector<uint64_t> startBits;
        std::vector<uint8_t> quotes;
    };
    /// Cuts p[from..size) starting with literal state `quote` into chunks of about
    /// `chunkBytes` appended to `out`. `resyncFrom(minimum)` names the first point at or after
    /// `minimum` where the cut may stop; the cut stops there when it reaches it exactly with
    /// the same literal state. Returns whether it stopped at such a point (false: it ran to
    /// the end of the stream). `window(from, to)` gives a pointer p with p[i] the byte at i
    /// for i in [from, to). When there is `tables`, the tables of each chunk are appended to
    /// it.
    template <typename Window, typename ResyncFrom>
    bool cutChunks(const Window& window, std::size_t size, std::size_t from, uint8_t quote, std::size_t chunkBytes,
                   std::vector<Chunk>& out, ResyncFrom resyncFrom, CutScratch& scratch,
                   std::vector<TablesRef>* tables = nullptr) const;
    /// Cuts the characters of one chunk from p[pos] up to `closeAt` (or a little beyond, to
    /// end on a character boundary), the stream ending at `size`. A chunk that hasTables()
    /// leaves them in `scratch`: its start bits, and its quote states when it has any.
    void cutChunk(const uint8_t* p, std::size_t size, std::size_t& pos, std::size_t closeAt, uint8_t& quote,
                  Chunk& chunk, CutScratch& scratch) const;
    /// The cut was cancelled by its progress.
    struct CutCancelled {};
    /// rebuild() of a format that cuts, into chunks_ (throws CutCancelled).
    std::size_t cut(const StreamSource& source, std::size_t size, Progress* progress, std::size_t maxParts);
    /// Cuts p[0..size) of a stream that splitsIntoParts() into chunks_ in up to `parts` parts
    /// at once; returns how many make the cut (a part that did not end where the next begins,
    /// in the state the next began in, cut on to the end in place of the parts after it). 0,
    /// with chunks_ left empty, when the stream gave fewer than two parts.
    std::size_t cutInParts(const StreamSource& source, std::size_t size, std::size_t parts, Progress* progress);
    /// The UTF-8 characters cut from the bytes of a run.
    struct Utf8Run {
        /// The bytes up to the end of the last character, which may run on past the run.
        std::size_t bytes = 0;
        uint32_t chars = 0;
        std::size_t longest = 0;
    };
    /// Cuts q[0..n) into UTF-8 characters, the last of which may run on into the `available`
    /// bytes from q, and sets the bit of each character's first byte in `startBits` from bit
    /// `bitOffset` on (those words must be 0 up to the run's end).
    static Utf8Run cutUtf8Run(const uint8_t* q, std::size_t n, std::size_t available, uint64_t* startBits, std::size_t bitOffset);
    /// cutChunk() for UTF-8.
    static void cutUtf8Chunk(const uint8_t* p, std::size_t size, std::size_t& pos, std::size_t closeAt, Chunk& chunk,
                             CutScratch& scratch);
    /// True when every byte of p[0..n) is a character of its own with literal state 0 after
    /// literal state `quote`: the chunk can be uniform without cutting.
    bool allSingleBytes(const uint8_t* p, std::size_t n, uint8_t quote) const;
    /// The tables of chunk k (none when it needs none), cut again from the stream unless this
    /// thread kept them.
    TablesRef tablesOf(std::size_t k) const;
    /// The tables of chunk k for one lookup: good until this thread's next call of tablesOf().
    const Tables& tablesForLookup(std::size_t k) const;
    /// The tables this thread kept for the chunk `id`, or null; keep() keeps them, in place of
    /// those it kept longest.
    static TablesRef keptTables(uint64_t id);
    static void keep(uint64_t id, TablesRef tables);
    struct KeptTables;
    static KeptTables& keptOnThisThread();
    /// The tables of a chunk that needs none.
    static TablesRef noTables();
    /// The tables of chunk `c` that cutChunk() left in `scratch`.
    static TablesRef tablesOfCut(const Chunk& c, const CutScratch& scratch);
    /// The tables of the chunk `c` that starts at byte `start` of the stream of `size` bytes
    /// that `source` reads, cut again.
    TablesRef tablesFrom(const StreamSource& source, std::size_t size, std::size_t start, const Chunk& c) const;
    /// True when the chunks [first, last) of the stream that `oldSource` reads and `recut`
    /// (with their tables `recutTables`), both `size` bytes and covering the same bytes, hold
    /// the same characters with the same literal states.
    bool sameCut(std::size_t first, std::size_t last, const StreamSource& oldSource, const std::vector<Chunk>& recut,
                 const std::vector<TablesRef>& recutTables, std::size_t size) const;
    /// Recomputes the running starts of the chunks from chunk `first` on.
    void restartFrom(std::size_t first);
    /// Adds `sign` (1 or -1) times the chunks [first, end) to chunksByLongest_.
    void countLongest(std::size_t first, std::size_t end, int sign);
    std::size_t chunkOfChar(int64_t i) const;
    std::size_t chunkOfByte(int64_t b) const;
    /// The chunk from whose start patch() cuts again for a change at byte `offset`.
    std::size_t firstChunkToCut(std::size_t offset) const;

    ReadFormat format_ = ReadFormat::Codepage;
    const codepage::CodePage* codePage_ = nullptr;
    // Uniform: width_ > 0 and there are no chunks. Chunks: width_ == 0;
    // invariant: byteStart_[k] and charStart_[k] are the sums of the bytes and characters of
    // the chunks before k; no chunk is empty; every chunk ends on a character boundary.
    int width_ = 1;
    int64_t count_ = 0;
    int64_t byteCount_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<int64_t> byteStart_;
    std::vector<int64_t> charStart_;
    /// Chunks: how many chunks have their longest character of each length, so that the
    /// longest of the stream follows a patch without a pass over the chunks.
    std::array<int64_t, kMostCharBytes + 1> chunksByLongest_{};
    /// Reads the stream that the chunks were cut from.
    StreamSource source_;
    /// The chunk of the last lookup, so that walks character by character find it again at
    /// once: a hint that readers on several threads may each set.
    mutable std::atomic<std::size_t> lastChunk_ = 0;
    mutable CutScratch scratch_;
};

} // namespace norvia

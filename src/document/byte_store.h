#pragma once

// The bytes of a document as a sequence of pieces, each a stretch of a block of memory.
// A change splits the pieces it falls in and puts its new bytes between them, so that it
// moves nothing of the rest of the stream wherever it lies: typing at one end of a large
// file and then at the other costs the same as typing at one place.
//
// Blocks are shared: a piece may be a stretch of a block that other pieces, or other streams
// (Shared: an undo record, a view's units), also show, and a shared block is never written;
// nor is a mapped file's. A change may put in the pieces of such a stream (a stretch that an
// undo record kept, put back), so that bytes a block holds are never copied to be kept or to
// be brought back. Only a block held by one piece that shows all of it is changed in place,
// and then only while it stays small, so that typing on at one place fills one small block
// instead of adding a piece per key.
// Small neighbours are joined after every change:
// invariant: no two neighbouring pieces together hold kJoinBytes or fewer bytes, so that a
// stream of n bytes has at most 2n / kJoinBytes + 1 pieces however it was changed.
// A large copy that would not fit in the memory available (new bytes, a copy out, a join)
// throws MemoryRefused before it begins, leaving the stream as it was.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/mapped_file.h"

namespace norvia {

class ByteStore {
    /// Bytes of the store's own, or of a mapped file, which are never written.
    struct Block {
        std::string bytes;
        std::shared_ptr<const MappedFile> mapped;
        const char* data() const { return mapped ? mapped->data() : bytes.data(); }
        std::size_t size() const { return mapped ? mapped->size() : bytes.size(); }
    };
    struct Piece {
        std::shared_ptr<Block> block;
        std::size_t from = 0;
        std::size_t length = 0;
        const char* data() const { return block->data() + from; }
        /// Whether the piece may change its block in place: the block is the store's own, the
        /// piece is its only holder and shows all of it.
        bool ownsBlock() const
        {
            return !block->mapped && block.use_count() == 1 && from == 0 && length == block->bytes.size();
        }
    };

public:
    using View = std::string_view;
    using value_type = char;

    ByteStore() = default;
    ByteStore(const ByteStore&) = delete;
    ByteStore& operator=(const ByteStore&) = delete;
    friend void swap(ByteStore& a, ByteStore& b) noexcept
    {
        a.pieces_.swap(b.pieces_);
        a.starts_.swap(b.starts_);
        std::swap(a.size_, b.size_);
        a.hint_.store(0, std::memory_order_relaxed);
        b.hint_.store(0, std::memory_order_relaxed);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    /// Byte i (i < size()).
    char operator[](std::size_t i) const
    {
        const std::size_t k = pieceOf(i);
        return pieces_[k].data()[i - starts_[k]];
    }
    /// A copy of the bytes [offset, offset + length), clamped to the stream.
    std::string substr(std::size_t offset, std::size_t length) const;
    /// The bytes [offset, offset + length), clamped, in place when they lie in one piece, else
    /// copied into `scratch`. Good until the bytes change.
    View peek(std::size_t offset, std::size_t length, std::string& scratch) const;
    /// Whether the bytes at `offset` are `bytes` (false when they run past the end).
    bool equals(std::size_t offset, View bytes) const;
    /// Calls fn(offset, bytes) for the stretches of the bytes [offset, offset + length)
    /// (clamped) in order, as they lie in memory, until fn returns false. Returns whether it
    /// went to the end.
    template <typename Fn>
    bool forEachSpan(std::size_t offset, std::size_t length, Fn fn) const
    {
        return forEachSpanOf(offset, length, [&fn](std::size_t at, View span, const MappedFile*) { return fn(at, span); });
    }
    /// forEachSpan(), with fn(offset, bytes, mapped) told the mapped file that the bytes lie in
    /// (null: they are the store's own).
    template <typename Fn>
    bool forEachSpanOf(std::size_t offset, std::size_t length, Fn fn) const
    {
        offset = std::min(offset, size_);
        const std::size_t end = offset + std::min(length, size_ - offset);
        if (offset >= end)
            return true;
        for (std::size_t k = pieceOf(offset); k < pieces_.size() && starts_[k] < end; ++k) {
            const std::size_t from = std::max(offset, starts_[k]);
            const std::size_t to = std::min(end, starts_[k] + pieces_[k].length);
            if (!fn(from, View(pieces_[k].data() + (from - starts_[k]), to - from), pieces_[k].block->mapped.get()))
                return false;
        }
        return true;
    }

    /// The whole stream in one block: the pieces are joined into one first when there are
    /// several (a pass over the bytes). Good until the bytes change.
    View whole() const;

    /// Bytes [offset, offset + oldLength) become `bytes`; the range must lie inside the
    /// stream. Throws std::bad_alloc, leaving the stream unchanged, when memory runs out.
    void replace(std::size_t offset, std::size_t oldLength, View bytes);
    /// Exchanges the whole stream with `other`.
    void swap(std::string& other);
    /// The stream becomes `bytes`.
    ByteStore& operator=(View bytes)
    {
        size_ = bytes.size();
        setWhole(std::string(bytes));
        return *this;
    }
    void clear() { *this = View(); }
    void shrink_to_fit()
    {
        pieces_.shrink_to_fit();
        starts_.shrink_to_fit();
    }
    friend bool operator==(const ByteStore& store, View bytes) { return store.size() == bytes.size() && store.equals(0, bytes); }

    /// A stream built as a plain std::string: `text` takes over the bytes of `target` and
    /// becomes `target` when the building ends.
    struct Building {
        explicit Building(ByteStore& target) : target(target) { target.swap(text); }
        ~Building() { target.swap(text); }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
        /// Room for `size` bytes.
        void reserve(std::size_t size);
        ByteStore& target;
        std::string text;
    };

    /// A stream kept beside the store that shares its blocks: keeping the bytes as they are
    /// costs a list of pieces, not a copy (but for a short stretch, which is copied), and the
    /// store writes no shared block.
    class Shared {
    public:
        Shared() = default;
        /// A stream of `bytes`.
        explicit Shared(std::string bytes);
        /// A stream of the bytes of a mapped file.
        explicit Shared(std::shared_ptr<const MappedFile> file);
        std::size_t size() const { return size_; }
        /// A copy of the bytes.
        std::string copy() const;

    private:
        friend class ByteStore;
        Shared(std::vector<Piece> pieces, std::size_t size) : pieces_(std::move(pieces)), size_(size) {}
        /// Calls fn(bytes) for the stretches of the stream in order.
        template <typename Fn>
        void forEachSpan(Fn fn) const
        {
            if (pieces_.empty() && size_ > 0)
                fn(View(short_));
            for (const Piece& piece : pieces_)
                fn(View(piece.data(), piece.length));
        }
        std::vector<Piece> pieces_;
        /// The bytes of a short stretch (slice()) when there are no pieces: a copy kept without
        /// a block of its own, as cheap as a std::string.
        std::string short_;
        std::size_t size_ = 0;
    };
    /// The stream as it is now.
    Shared share() const { return Shared(pieces_, size_); }
    /// The bytes [offset, offset + length), clamped, as a stream that shares their blocks: a
    /// list of pieces, not a copy. A stretch of at most kJoinBytes is copied instead, so that
    /// keeping it keeps no small block from being changed in place, nor a large one alive.
    Shared slice(std::size_t offset, std::size_t length) const;
    /// replace() by the bytes of `bytes`, whose pieces go in sharing their blocks; a stretch
    /// of at most kJoinBytes goes in as bytes, as a typed one does.
    void replace(std::size_t offset, std::size_t oldLength, const Shared& bytes);
    /// Whether the bytes at `offset` are those of `bytes` (false when they run past the end).
    bool equals(std::size_t offset, const Shared& bytes) const;
    /// Exchanges the whole stream with `other`.
    void swap(Shared& other);

    /// Number of pieces (for tests and measurements).
    std::size_t pieceCount() const { return pieces_.size(); }
    /// Bytes of memory the blocks of the pieces hold (a mapped file's pages not counted).
    std::size_t memoryBytes() const;
    /// The part of memoryBytes() that the store alone keeps: its pieces and the blocks that no
    /// other stream shares.
    std::size_t ownMemoryBytes() const;

    /// Neighbouring pieces that hold this many bytes together or fewer are joined.
    static constexpr std::size_t kJoinBytes = 16 * 1024;
    /// A block is changed in place while it holds at most this many bytes.
    static constexpr std::size_t kMaxBlockInPlace = 64 * 1024;

private:
    /// The piece that holds byte i (i < size()).
    std::size_t pieceOf(std::size_t i) const
    {
        const std::size_t hint = hint_.load(std::memory_order_relaxed);
        if (hint < pieces_.size() && i >= starts_[hint] && i - starts_[hint] < pieces_[hint].length)
            return hint;
        const auto k = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
        hint_.store(k, std::memory_order_relaxed);
        return k;
    }
    /// Makes a piece start at `offset` (<= size()) and returns its index (pieceCount() at
    /// the end of the stream).
    std::size_t splitAt(std::size_t offset);
    /// Changes the bytes in place when the change lies in one block that a piece owns and the
    /// block stays small; returns whether it did.
    bool replaceInPlace(std::size_t offset, std::size_t oldLength, View bytes);
    /// Bytes [offset, offset + oldLength) become the `length` bytes of the pieces `added`.
    void splice(std::size_t offset, std::size_t oldLength, std::span<const Piece> added, std::size_t length);
    /// Joins the small neighbours where the stream changed: among the pieces [first, end)
    /// put in (first == end: the first piece after the bytes removed) and of them with the
    /// pieces on either side.
    void joinAround(std::size_t first, std::size_t end);
    /// Recomputes the starts of the pieces from piece `first` on.
    void restartFrom(std::size_t first);
    void setWhole(std::string bytes) const;
    /// Joins the pieces into the memory of their largest block when it has room for the whole
    /// stream and no one else holds it; returns whether it did.
    bool joinInPlace() const;
    /// A piece that shows all of `block` (of at least one byte).
    static Piece wholeBlock(std::shared_ptr<Block> block)
    {
        const std::size_t length = block->size();
        return {std::move(block), 0, length};
    }

    /// The pieces and their starts; joining them all into one block (whole()) changes only
    /// how the same bytes lie, which is why readers that do it are const.
    mutable std::vector<Piece> pieces_;
    /// invariant: starts_[k] is the sum of the lengths of the pieces before k; no piece is empty.
    mutable std::vector<std::size_t> starts_;
    std::size_t size_ = 0;
    /// The piece of the last lookup: a hint that readers on several threads may each set.
    mutable std::atomic<std::size_t> hint_ = 0;
};

} // namespace norvia

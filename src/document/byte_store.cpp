#include "document/byte_store.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

#include "document/huge_pages.h"
#include "document/memory_budget.h"

namespace norvia {

std::string ByteStore::substr(std::size_t offset, std::size_t length) const
{
    std::string out;
    offset = std::min(offset, size_);
    requireMemory(std::min(length, size_ - offset));
    out.reserve(std::min(length, size_ - offset));
    forEachSpan(offset, length, [&out](std::size_t, View bytes) {
        out.append(bytes);
        return true;
    });
    return out;
}

ByteStore::View ByteStore::peek(std::size_t offset, std::size_t length, std::string& scratch) const
{
    offset = std::min(offset, size_);
    length = std::min(length, size_ - offset);
    if (length == 0)
        return View(scratch.data(), 0);
    const std::size_t k = pieceOf(offset);
    if (offset + length <= starts_[k] + pieces_[k].length)
        return View(pieces_[k].data() + (offset - starts_[k]), length);
    scratch = substr(offset, length);
    return scratch;
}

bool ByteStore::equals(std::size_t offset, View bytes) const
{
    if (offset > size_ || bytes.size() > size_ - offset)
        return false;
    return forEachSpan(offset, bytes.size(), [&](std::size_t at, View span) { return span == bytes.substr(at - offset, span.size()); });
}

bool ByteStore::equals(std::size_t offset, const Shared& bytes) const
{
    if (offset > size_ || bytes.size() > size_ - offset)
        return false;
    bool same = true;
    bytes.forEachSpan([&](View span) {
        same = same && equals(offset, span);
        offset += span.size();
    });
    return same;
}

ByteStore::View ByteStore::whole() const
{
    if (pieces_.empty())
        return {};
    if (pieces_.size() > 1 && !joinInPlace()) {
        requireMemory(size_);
        std::string joined;
        joined.reserve(size_);
        adviseHugePages(joined.data(), joined.capacity());
        for (const Piece& piece : pieces_)
            joined.append(piece.data(), piece.length);
        setWhole(std::move(joined));
    }
    return View(pieces_[0].data(), pieces_[0].length);
}

bool ByteStore::joinInPlace() const
{
    // The largest block of the store's own that only the pieces hold, with room for the
    // whole stream.
    const Piece* largest = &pieces_[0];
    for (const Piece& piece : pieces_)
        if (piece.block->size() > largest->block->size())
            largest = &piece;
    Block* target = largest->block.get();
    if (target->mapped || target->bytes.capacity() < size_)
        return false;
    // The target's pieces must lie in it in order and apart, as the changes made of new bytes
    // leave them; pieces put back from a stretch of the stream may lie otherwise.
    long holders = 0;
    std::size_t free = 0;
    for (const Piece& piece : pieces_) {
        if (piece.block.get() != target)
            continue;
        if (piece.from < free)
            return false;
        free = piece.from + piece.length;
        ++holders;
    }
    if (largest->block.use_count() != holders)
        return false;
    // Each of the target's pieces moves to where it starts in the stream, as a gap buffer
    // moves its units: those that move towards the start first, from the start on, then those
    // that move towards the end, from the end on, then the other pieces into the room between.
    std::string& bytes = target->bytes;
    const std::size_t oldSize = bytes.size();
    // The room reserved takes memory as it is written.
    requireMemory(size_ - std::min(oldSize, size_));
    bytes.resize(std::max(oldSize, size_));
    char* d = bytes.data();
    for (std::size_t k = 0; k < pieces_.size(); ++k)
        if (pieces_[k].block.get() == target && starts_[k] < pieces_[k].from)
            std::memmove(d + starts_[k], d + pieces_[k].from, pieces_[k].length);
    for (std::size_t k = pieces_.size(); k-- > 0;)
        if (pieces_[k].block.get() == target && starts_[k] > pieces_[k].from)
            std::memmove(d + starts_[k], d + pieces_[k].from, pieces_[k].length);
    for (std::size_t k = 0; k < pieces_.size(); ++k)
        if (pieces_[k].block.get() != target)
            std::memcpy(d + starts_[k], pieces_[k].data(), pieces_[k].length);
    bytes.resize(size_);
    std::shared_ptr<Block> kept;
    for (const Piece& piece : pieces_)
        if (piece.block.get() == target)
            kept = piece.block;
    pieces_.assign(1, wholeBlock(std::move(kept)));
    starts_.assign(1, 0);
    hint_.store(0, std::memory_order_relaxed);
    return true;
}

void ByteStore::setWhole(std::string bytes) const
{
    pieces_.clear();
    starts_.clear();
    hint_.store(0, std::memory_order_relaxed);
    if (bytes.empty())
        return;
    pieces_.push_back(wholeBlock(std::make_shared<Block>(Block{std::move(bytes), nullptr})));
    starts_.push_back(0);
}

ByteStore::Shared::Shared(std::string bytes) : size_(bytes.size())
{
    if (size_ > 0)
        pieces_.push_back(wholeBlock(std::make_shared<Block>(Block{std::move(bytes), nullptr})));
}

ByteStore::Shared::Shared(std::shared_ptr<const MappedFile> file) : size_(file ? file->size() : 0)
{
    if (size_ > 0)
        pieces_.push_back(wholeBlock(std::make_shared<Block>(Block{{}, std::move(file)})));
}

std::string ByteStore::Shared::copy() const
{
    requireMemory(size_);
    std::string out;
    out.reserve(size_);
    forEachSpan([&out](View span) { out.append(span); });
    return out;
}

ByteStore::Shared ByteStore::slice(std::size_t offset, std::size_t length) const
{
    offset = std::min(offset, size_);
    length = std::min(length, size_ - offset);
    if (length <= kJoinBytes) {
        Shared stretch;
        stretch.short_ = substr(offset, length);
        stretch.size_ = length;
        return stretch;
    }
    std::vector<Piece> pieces;
    const std::size_t end = offset + length;
    for (std::size_t k = pieceOf(offset); k < pieces_.size() && starts_[k] < end; ++k) {
        const std::size_t from = std::max(offset, starts_[k]);
        const std::size_t to = std::min(end, starts_[k] + pieces_[k].length);
        pieces.push_back({pieces_[k].block, pieces_[k].from + (from - starts_[k]), to - from});
    }
    return Shared(std::move(pieces), length);
}

void ByteStore::swap(std::string& other)
{
    std::string old;
    if (pieces_.size() == 1 && pieces_[0].ownsBlock())
        old.swap(pieces_[0].block->bytes);
    else
        old = substr(0, size_);
    size_ = other.size();
    setWhole(std::move(other));
    other = std::move(old);
}

void ByteStore::Building::reserve(std::size_t size)
{
    requireMemory(size);
    text.reserve(size);
    adviseHugePages(text.data(), text.capacity());
}

void ByteStore::swap(Shared& other)
{
    if (other.pieces_.empty() && other.size_ > 0) {
        other.pieces_.push_back(wholeBlock(std::make_shared<Block>(Block{std::move(other.short_), nullptr})));
        other.short_.clear();
    }
    pieces_.swap(other.pieces_);
    std::swap(size_, other.size_);
    starts_.resize(pieces_.size());
    restartFrom(0);
    // A stretch of a stream (slice()) may begin and end in small pieces, where it was cut.
    joinAround(0, pieces_.size());
}

std::size_t ByteStore::memoryBytes() const
{
    std::size_t bytes = pieces_.capacity() * sizeof(Piece) + starts_.capacity() * sizeof(std::size_t);
    const Block* last = nullptr;
    for (const Piece& piece : pieces_) {
        // Neighbouring pieces of one block count it once.
        if (piece.block.get() != last)
            bytes += (piece.block->mapped ? 0 : piece.block->bytes.capacity()) + sizeof(Block);
        last = piece.block.get();
    }
    return bytes;
}

std::size_t ByteStore::ownMemoryBytes() const
{
    std::size_t bytes = pieces_.capacity() * sizeof(Piece) + starts_.capacity() * sizeof(std::size_t);
    // A block is the store's own when its pieces are all that hold it.
    struct Held {
        long pieces = 0;
        long holders = 0;
    };
    std::unordered_map<const Block*, Held> blocks;
    for (const Piece& piece : pieces_) {
        Held& held = blocks[piece.block.get()];
        ++held.pieces;
        held.holders = piece.block.use_count();
    }
    for (const auto& [block, held] : blocks)
        if (held.pieces == held.holders)
            bytes += (block->mapped ? 0 : block->bytes.capacity()) + sizeof(Block);
    return bytes;
}

void ByteStore::replace(std::size_t offset, std::size_t oldLength, View bytes)
{
    if (oldLength == 0 && bytes.empty())
        return;
    if (replaceInPlace(offset, oldLength, bytes))
        return;
    // The new bytes are copied before anything is dropped: they may be bytes of the stream.
    Piece added;
    requireMemory(bytes.size());
    if (!bytes.empty())
        added = wholeBlock(std::make_shared<Block>(Block{std::string(bytes), nullptr}));
    splice(offset, oldLength, std::span(&added, added.block ? 1 : 0), bytes.size());
}

void ByteStore::replace(std::size_t offset, std::size_t oldLength, const Shared& bytes)
{
    if (bytes.size() <= kJoinBytes)
        replace(offset, oldLength, View(bytes.copy()));
    else
        splice(offset, oldLength, bytes.pieces_, bytes.size());
}

void ByteStore::splice(std::size_t offset, std::size_t oldLength, std::span<const Piece> added, std::size_t length)
{
    // Room for the pieces the change adds, so that nothing fails once pieces are dropped.
    pieces_.reserve(pieces_.size() + added.size() + 2);
    starts_.reserve(pieces_.size() + added.size() + 2);
    // Splits keep the bytes as they are.
    const std::size_t first = splitAt(offset);
    const std::size_t end = splitAt(offset + oldLength);
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first), pieces_.begin() + static_cast<std::ptrdiff_t>(end));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(first), starts_.begin() + static_cast<std::ptrdiff_t>(end));
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(first), added.size(), 0);
    size_ = size_ - oldLength + length;
    restartFrom(first);
    joinAround(first, first + added.size());
}

bool ByteStore::replaceInPlace(std::size_t offset, std::size_t oldLength, View bytes)
{
    if (pieces_.empty())
        return false;
    // The piece that holds the change; an insert between two pieces goes at the end of the
    // first when it can.
    std::size_t k = offset < size_ ? pieceOf(offset) : pieces_.size() - 1;
    if (oldLength == 0 && k > 0 && offset == starts_[k] && pieces_[k - 1].ownsBlock())
        --k;
    Piece& piece = pieces_[k];
    if (!piece.ownsBlock() || offset < starts_[k] || offset + oldLength > starts_[k] + piece.length)
        return false;
    std::string& block = piece.block->bytes;
    const bool sameLength = oldLength == bytes.size();
    if (!sameLength && block.size() - oldLength + bytes.size() > kMaxBlockInPlace)
        return false;
    const std::less<const char*> before;
    if (!bytes.empty() && !before(bytes.data(), block.data()) && before(bytes.data(), block.data() + block.size())) {
        // Bytes of this block move while it changes: they are taken from a copy.
        const std::string own(bytes);
        block.replace(offset - starts_[k], oldLength, own);
    } else {
        block.replace(offset - starts_[k], oldLength, bytes);
    }
    if (sameLength)
        return true;
    piece.length = block.size();
    size_ = size_ - oldLength + bytes.size();
    restartFrom(k + 1);
    if (piece.length == 0) {
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(k));
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(k));
    }
    joinAround(k, k + 1);
    return true;
}

std::size_t ByteStore::splitAt(std::size_t offset)
{
    if (offset >= size_)
        return pieces_.size();
    const std::size_t k = pieceOf(offset);
    const std::size_t into = offset - starts_[k];
    if (into == 0)
        return k;
    Piece tail{pieces_[k].block, pieces_[k].from + into, pieces_[k].length - into};
    pieces_[k].length = into;
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(k + 1), std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(k + 1), offset);
    return k + 1;
}

void ByteStore::joinAround(std::size_t first, std::size_t end)
{
    // Only the pairs around the change can have become small: the pieces split on either
    // side of the new ones with their other neighbours, with the new ones and the new ones
    // among themselves (stretches of a stream cut where they begin and end), then whatever a
    // join puts beside them.
    std::size_t k = first > 2 ? first - 2 : 0;
    std::size_t stop = end + 1;
    while (k < stop && k + 1 < pieces_.size()) {
        Piece& left = pieces_[k];
        const Piece& right = pieces_[k + 1];
        if (left.length + right.length > kJoinBytes) {
            ++k;
            continue;
        }
        if (left.ownsBlock()) {
            left.block->bytes.append(right.data(), right.length);
        } else {
            std::string joined;
            joined.reserve(left.length + right.length);
            joined.append(left.data(), left.length);
            joined.append(right.data(), right.length);
            left.block = std::make_shared<Block>(Block{std::move(joined), nullptr});
            left.from = 0;
        }
        left.length += right.length;
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(k + 1));
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(k + 1));
        --stop;
    }
    hint_.store(0, std::memory_order_relaxed);
}

void ByteStore::restartFrom(std::size_t first)
{
    if (first > pieces_.size())
        return;
    std::size_t at = first == 0 ? 0 : starts_[first - 1] + pieces_[first - 1].length;
    for (std::size_t k = first; k < pieces_.size(); ++k) {
        starts_[k] = at;
        at += pieces_[k].length;
    }
    hint_.store(0, std::memory_order_relaxed);
}

} // namespace norvia

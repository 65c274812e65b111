/*
 * Compares documents or streams byte by byte, each behind a ByteSide that hands out its bytes in
 * windows. The public functions differ in the sources and ranges they pass, and all end in
 * alignSides(), where a SequenceAligner pulls windows from both sides. realignBytes() gets there
 * through realign(), which picks the stretch to read again.
 */
#include "document/compare/byte_compare.h"

#include <span>
#include <string>

#include "document/byte_store.h"
#include "document/compare/sequence_align.h"
#include "document/norvia_doc.h"

namespace norvia::compare {
namespace {

/// The bytes of a document or of a byte stream, a window at a time: in place when the
/// window lies in one piece of the stream, else copied.
class ByteSide {
public:
    explicit ByteSide(const CNorviaDoc& doc) : doc_(&doc) {}
    explicit ByteSide(const ByteStore& store) : store_(&store) {}
    int64_t size() const { return doc_ ? doc_->byteLength() : static_cast<int64_t>(store_->size()); }
    std::span<const uint8_t> window(int64_t from, int64_t to)
    {
        const std::string_view bytes = doc_ ? doc_->bytesIn(from, to, scratch_)
                                            : store_->peek(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), scratch_);
        return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    }

private:
    // Just one of the two pointers is set, by the constructor that ran. Neither is owned, so the
    // source must outlive the side.
    const CNorviaDoc* doc_ = nullptr;
    const ByteStore* store_ = nullptr;
    std::string scratch_;
};

// Takes the sides by value because the aligner keeps references to them: they live until align()
// returns, each with its own scratch_, so a window of one survives a read of the other.
Alignment alignSides(ByteSide a, ByteSide b, int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo, Progress* progress)
{
    return SequenceAligner<uint8_t, ByteSide>(a, b, progress).align(aFrom, aTo, bFrom, bTo);
}

} // namespace

Alignment compareByteRanges(const CNorviaDoc& a, int64_t aFrom, int64_t aTo, const CNorviaDoc& b, int64_t bFrom,
                            int64_t bTo, Progress* progress)
{
    return alignSides(ByteSide(a), ByteSide(b), aFrom, aTo, bFrom, bTo, progress);
}

Alignment compareStreams(const ByteStore& a, const ByteStore& b, Progress* progress)
{
    return alignSides(ByteSide(a), ByteSide(b), 0, static_cast<int64_t>(a.size()), 0, static_cast<int64_t>(b.size()), progress);
}

Alignment compareBytes(const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
{
    return compareByteRanges(a, 0, a.byteLength(), b, 0, b.byteLength(), progress);
}

Alignment realignBytes(const Alignment& old, int64_t oldSizeA, int64_t oldSizeB, const SideChange& change,
                       const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
{
    // The ranges asked for are positions after the change, so `a` and `b` must already hold it;
    // the old sizes are from before.
    return realign(old, oldSizeA, oldSizeB, change, [&](int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo) {
        return compareByteRanges(a, aFrom, aTo, b, bFrom, bTo, progress);
    });
}

} // namespace norvia::compare

#include "document/compare/byte_compare.h"

#include <span>
#include <string>

#include "document/compare/sequence_align.h"
#include "document/norvia_doc.h"

namespace norvia::compare {
namespace {

/// The bytes of a document, a window at a time: in place when the window lies in one piece
/// of the document's stream, else copied.
class ByteSide {
public:
    explicit ByteSide(const CNorviaDoc& doc) : doc_(doc) {}
    int64_t size() const { return doc_.byteLength(); }
    std::span<const uint8_t> window(int64_t from, int64_t to)
    {
        const std::string_view bytes = doc_.bytesIn(from, to, scratch_);
        return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    }

private:
    const CNorviaDoc& doc_;
    std::string scratch_;
};

} // namespace

Alignment compareByteRanges(const CNorviaDoc& a, int64_t aFrom, int64_t aTo, const CNorviaDoc& b, int64_t bFrom,
                            int64_t bTo, Progress* progress)
{
    ByteSide sideA(a);
    ByteSide sideB(b);
    return SequenceAligner<uint8_t, ByteSide>(sideA, sideB, progress).align(aFrom, aTo, bFrom, bTo);
}

Alignment compareBytes(const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
{
    return compareByteRanges(a, 0, a.byteLength(), b, 0, b.byteLength(), progress);
}

Alignment realignBytes(const Alignment& old, int64_t oldSizeA, int64_t oldSizeB, const SideChange& change,
                       const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress)
{
    return realign(old, oldSizeA, oldSizeB, change, [&](int64_t aFrom, int64_t aTo, int64_t bFrom, int64_t bTo) {
        return compareByteRanges(a, aFrom, aTo, b, bFrom, bTo, progress);
    });
}

} // namespace norvia::compare

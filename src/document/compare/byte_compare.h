#pragma once

// The compare of two documents by their bytes.

#include "document/compare/difference.h"
#include "document/compare/realign.h"

namespace norvia {
class ByteStore;
class CNorviaDoc;
class Progress;
} // namespace norvia

namespace norvia::compare {

/// The differences of the bytes of `a` and `b`, read where they lie in the documents (no
/// copy of the documents). `progress` is shown the work; a cancel there ends it with an
/// incomplete alignment.
Alignment compareBytes(const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress = nullptr);

/// compareBytes() of two byte streams. Streams that share the blocks of documents (a
/// ByteStore given a document's shareBytes()) are a snapshot of them that a compare on a
/// thread of its own may read while the documents change.
Alignment compareStreams(const ByteStore& a, const ByteStore& b, Progress* progress = nullptr);

/// The differences of the bytes [aFrom, aTo) of `a` and [bFrom, bTo) of `b`.
Alignment compareByteRanges(const CNorviaDoc& a, int64_t aFrom, int64_t aTo, const CNorviaDoc& b, int64_t bFrom,
                            int64_t bTo, Progress* progress = nullptr);

/// The differences after `change` (in bytes) of one of the documents, from those before it
/// (`old`, of documents of `oldSizeA` and `oldSizeB` bytes), aligning only around the change.
Alignment realignBytes(const Alignment& old, int64_t oldSizeA, int64_t oldSizeB, const SideChange& change,
                       const CNorviaDoc& a, const CNorviaDoc& b, Progress* progress = nullptr);

} // namespace norvia::compare

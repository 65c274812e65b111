#pragma once

// What a byte stream most probably is: every read format the program offers is scored by how
// well the stream reads in it. The score weighs the malformed units of the format, controls
// and unassigned characters against characters that make sense together (letters of one
// script and language, common ideographs, kana and Hangul syllables, a valid multi-byte
// structure). Large streams are sampled: the first and the last megabyte and a few blocks
// between.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/formats.h"

namespace norvia {

namespace codepage {
class CodePage;
}

/// One way to read the stream, and how well the stream reads that way.
struct EncodingCandidate {
    /// An effective read format (not Automatic).
    ReadFormat readFormat = ReadFormat::Codepage;
    /// The code page of Codepage; 0 for the formats that use none.
    uint32_t codePage = 0;
    /// 0..100: how sure the detector is of this reading, about the chance in 100 that it is
    /// right: the share of the evidence that speaks for it, weighed against the structure of
    /// the stream (valid UTF-8 sequences, the zero bytes of wider units, a stream too short
    /// to tell).
    int confidence = 0;
    /// Malformed units among the bytes read, and the byte offset of the first (-1: none).
    int64_t malformed = 0;
    int64_t firstMalformed = -1;
    /// The evidence for minus the evidence against: it ranks candidates of equal confidence
    /// (a reading that finds more that makes sense comes first).
    double netEvidence = 0;
};

/// The detector's answer: every candidate, best first.
struct EncodingReport {
    std::vector<EncodingCandidate> candidates;
    /// The confidence of the best candidate that reads the stream as other characters than
    /// the first one does (UTF-8 and Source Code count as one reading here); 0 when none.
    int rivalConfidence = 0;
    int64_t totalBytes = 0;
    /// Bytes examined; less than totalBytes when the stream was sampled.
    int64_t bytesRead = 0;
    bool sampled() const { return bytesRead < totalBytes; }
};

/// The sample of a large stream.
struct DetectionSample {
    int64_t headBytes = 1 << 20;
    int64_t tailBytes = 1 << 20;
    int middleBlocks = 4;
    int64_t middleBlockBytes = 64 << 10;
};

/// Scores every candidate read format for `bytes`: UTF-8, UTF-16 and UTF-32 of both byte
/// orders (a signature is not needed), Source Code, and every supported code page but 65001
/// (which UTF-8 stands for). With `wholeStream` false a stream longer than the sample is read
/// only in the sample's blocks. The candidates are ranked by confidence, then by net
/// evidence; the rest of the ties go to UTF-8, then 1252, then the order of the list.
EncodingReport detectEncoding(std::string_view bytes, bool wholeStream = false, const DetectionSample& sample = {});

/// Whether one character, as the effective read format cuts it (`length` bytes at `p`, with
/// its quote state for Source Code), is a malformed unit of that format:
/// - Codepage: a character the code page decodes to nothing or to U+FFFD (an unmapped byte,
///   a lead byte without a valid trail byte, a byte from 80 read as ASCII);
/// - UTF-8: a sequence that is not the shortest form of its value, is cut short, holds a
///   value above U+10FFFF, or starts with a byte that cannot lead (80-BF, F8-FF); a
///   surrogate code point in three bytes counts as well formed;
/// - UTF-16: a lone surrogate and an odd byte at the end;
/// - UTF-32: a value above U+10FFFF and a short last character;
/// - Source Code: outside a literal as UTF-8; inside one, a byte from 80 that is not part of
///   an escape (non-ASCII text in a literal is written as escapes).
bool isMalformedChar(ReadFormat effectiveFormat, const uint8_t* p, std::size_t length, uint8_t quoteState,
                     const codepage::CodePage* codePage);

} // namespace norvia

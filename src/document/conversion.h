#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "document/formats.h"

namespace norvia {

class CNorviaDoc;
class Progress;

/// Every character of `doc`, decoded in its read format, encoded again in the read format
/// `target` (1062..1068; code page `targetCodePage` for Codepage). This is the new stream of
/// Convert Bytes To:
/// - Codepage: the text as UTF-16 (a surrogate pair above U+FFFF, U+FFFD above U+10FFFF)
///   converted as a whole, precomposed characters preferred; empty when the code page is not
///   supported;
/// - UTF-8, UTF-16, UTF-32: each code point as typing would write it;
/// - Source Code: string literals tracked while writing; inside one every character is
///   written in its escape form, except that a quote that was an escaped quote inside a
///   literal of a Source Code document stays escaped.
/// A result larger than the memory the system has available throws std::bad_alloc, as when
/// memory runs out.
std::string convertCharacters(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage);

/// How a conversion ended.
enum class ConversionOutcome {
    Converted,
    /// The user cancelled it.
    Cancelled,
    /// The result would not have fit in the memory for it.
    TooLarge,
    /// There was nothing to convert to (the target Automatic).
    NothingToDo
};

/// What convertCharacters made: the new stream when it Converted, empty otherwise.
struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Converted;
    std::string bytes;
};

/// convertCharacters telling `progress` (characters done of all) as it goes, which may cancel
/// it. A result that would take more than `memory` bytes (0: the memory the system has
/// available when the conversion begins) is refused (TooLarge) as it reaches that size,
/// instead of taking memory the system would end the program for. Never NothingToDo.
ConversionResult convertCharacters(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage,
                                   Progress* progress, std::size_t memory = 0);

/// What convertCharacters would lose: the characters that the target cannot write as they
/// are (they become U+FFFD or the code page's default character) and the malformed units of
/// the document's read format (which stand for no character of their own).
struct ConversionLoss {
    int64_t count = 0;
    /// The first lost character: its index in `doc` and the code point it decodes to
    /// (-1 and 0 when nothing is lost).
    int64_t firstIndex = -1;
    uint32_t firstCodePoint = 0;
};

/// Counts what converting `doc` to `target` (1062..1068; code page `targetCodePage` for
/// Codepage) would lose, without converting. What is lost, by target:
/// - Codepage: what the code page lacks (composed with a combining mark where the
///   conversion composes them), code points above U+FFFF but in UTF-8 and GB18030, lone
///   surrogates where the code page cannot hold them; everything when the code page is not
///   supported;
/// - UTF-8: values with the top bit set; Source Code: the same outside a string literal;
/// - UTF-16: values above U+10FFFF;
/// - UTF-32: nothing beyond the malformed units.
ConversionLoss conversionLoss(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage);
/// The same, telling `progress` (when there is one) how far it came; nothing when it cancels.
std::optional<ConversionLoss> conversionLoss(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage,
                                             Progress* progress);

} // namespace norvia

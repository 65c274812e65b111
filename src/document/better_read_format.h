#pragma once

// Whether a document read the way Automatic chose would read clearly better another way.

#include <cstdint>
#include <optional>
#include <string_view>

#include "document/encoding_detector.h"

namespace norvia {

/// How far the best candidate must be ahead of the reading in use before the editor offers it.
struct BetterReadFormatRule {
    /// The best candidate's own confidence: below it the detector is not sure of anything.
    int minConfidence = 80;
    /// Its lead in confidence points over the reading in use. Readings that decode the
    /// stream alike (plain ASCII in UTF-8 and in a code page) score alike and never lead.
    int minLead = 25;
    /// Its lead over the best reading that decodes the stream otherwise
    /// (EncodingReport::rivalConfidence): two readings that make about as much sense leave
    /// the detector sure of neither.
    int minRivalLead = 10;
};

/// The candidate of `report` to offer instead of the reading in use (`effectiveFormat`,
/// with `codePage` for Codepage), or nothing. It is offered when it is the best candidate,
/// is not the reading in use, is at least `rule.minConfidence` sure, leads the reading in use
/// by at least `rule.minLead` points and its rival by `rule.minRivalLead`, and finds no more
/// malformed units than the reading in use. A reading in
/// use that the report does not list counts as confidence 0.
std::optional<EncodingCandidate> betterReadFormat(const EncodingReport& report, ReadFormat effectiveFormat, uint32_t codePage,
                                                  const BetterReadFormatRule& rule = {});

/// What the read-format bar offers for a file of `bytes` opened under Automatic: the reading
/// Automatic picks (its signature, else code page 1252) weighed against the detector's report
/// with the default rule.
std::optional<EncodingCandidate> automaticReadingOffer(std::string_view bytes);

} // namespace norvia

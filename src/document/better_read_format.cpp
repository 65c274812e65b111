/*
 * Decides whether a different reading of some bytes is convincing enough to offer. The best
 * candidate of a detection report must pass the thresholds of the rule, first on its own and
 * against the rival confidence, then against the reading in use. An empty result means no offer.
 */
#include "document/better_read_format.h"

#include <algorithm>

#include "document/read_formats.h"
#include "framework/command_ids.h"

namespace norvia {

namespace {

bool isReading(const EncodingCandidate& c, ReadFormat effectiveFormat, uint32_t codePage)
{
    // The code page counts only for Codepage: 1252 and 1250 are two readings there, while other
    // formats ignore it.
    return c.readFormat == effectiveFormat && (effectiveFormat != ReadFormat::Codepage || c.codePage == codePage);
}

} // namespace

std::optional<EncodingCandidate> betterReadFormat(const EncodingReport& report, ReadFormat effectiveFormat, uint32_t codePage,
                                                  const BetterReadFormatRule& rule)
{
    if (report.candidates.empty())
        return std::nullopt;
    // The first candidate is taken as the best, so the report must list them in that order.
    const EncodingCandidate& best = report.candidates.front();
    if (isReading(best, effectiveFormat, codePage) || best.confidence < rule.minConfidence ||
        best.confidence - report.rivalConfidence < rule.minRivalLead)
        return std::nullopt;
    const auto inUseTest = [&](const EncodingCandidate& c) { return isReading(c, effectiveFormat, codePage); };
    const auto inUse = std::find_if(report.candidates.begin(), report.candidates.end(), inUseTest);
    // A reading in use that is not among the candidates sets no further hurdle. Otherwise a lead
    // of exactly minLead is enough, and an equal malformed count does not prevent the offer.
    if (inUse != report.candidates.end() &&
        (best.confidence - inUse->confidence < rule.minLead || best.malformed > inUse->malformed))
        return std::nullopt;
    return best;
}

std::optional<EncodingCandidate> automaticReadingOffer(std::string_view bytes)
{
    const ReadFormat automatic = detectSignature(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Automatic without a signature reads code page 1252; a signature leaves the code page alone,
    // and none of the formats a signature picks uses one.
    return betterReadFormat(detectEncoding(bytes), automatic, automatic == ReadFormat::Codepage ? 1252 : 0);
}

} // namespace norvia

/*
 * Finds and checks matches of one pattern in one document. The constructor turns the find state
 * into a class search, a compiled regular expression, a list of code points or a list of hex
 * words, and findMatch and matchesRange branch on which of these is set. Hex searches whose
 * positions are characters work on the units of the edit format, so findUnitsWith converts the
 * range to units, scans, and converts the hit back. The text and hex scans run forward and notice
 * a match at its last value, from which its start is counted back.
 */
#include "editing/find/document_search.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

#include "document/norvia_doc.h"
#include "editing/find/case_fold.h"
#include "editing/find/code_point_walk.h"
#include "editing/find/hex_words.h"
#include "editing/find/regex_search.h"
#include "editing/find/stream_matcher.h"
#include "view/view_layout.h"

namespace norvia {

namespace {

uint32_t largestUnit(EditFormat editFormat)
{
    switch (editFormat) {
    case EditFormat::Binary:
    case EditFormat::Utf8: return 0xFF;
    case EditFormat::Utf32: return 0xFFFFFFFF;
    default: return 0xFFFF;
    }
}

/// The first unit at or after `begin` and before `end` at which an occurrence of the
/// matcher's pattern starts and `accept` agrees, or -1, where units[k] is unit begin + k.
/// Scans units [begin, end) once.
template <typename Unit, typename Matcher, typename Accept>
int64_t scanUnits(const Unit* units, int64_t begin, int64_t end, Matcher& matcher, Accept accept)
{
    const auto n = static_cast<int64_t>(matcher.size());
    const int64_t count = end - begin;
    for (int64_t k = 0; k < count; ++k) {
        // Units jumped over never reach the matcher, so the jump is allowed only while no partial
        // match is pending, and only when the first word has one definite value to look for.
        if (matcher.firstExact() && matcher.idle()) {
            // Skip to the next unit that can start an occurrence.
            const Unit* hit;
            if constexpr (sizeof(Unit) == 1)
                hit = static_cast<const Unit*>(std::memchr(units + k, static_cast<int>(matcher.first()),
                                                           static_cast<std::size_t>(count - k)));
            else
                hit = std::find(units + k, units + count, static_cast<Unit>(matcher.first()));
            if (!hit || hit == units + count)
                return -1;
            k = hit - units;
        }
        // The match ends at unit k, so its start is counted back: with begin 100, k 7 and a
        // pattern of 3 units it is 105. A match begun in an earlier stretch starts before begin. A
        // refused start does not end the scan.
        if (matcher.feed(static_cast<uint32_t>(units[k])) && accept(begin + k - n + 1))
            return begin + k - n + 1;
    }
    return -1;
}

/// scanUnits over units [begin, end) of a view's text, a stretch at a time: they are decoded
/// from the document as they are read.
template <typename Text, typename Matcher, typename Accept>
int64_t scanStretches(const Text& text, int64_t begin, int64_t end, Matcher& matcher, Accept accept)
{
    constexpr int64_t kStretch = 1 << 16;
    typename Text::String scratch;
    int64_t unit = -1;
    // One matcher serves all stretches, so a match that straddles units 65535 and 65536 of a scan
    // from 0 is still found. The loop ends at the first accepted start.
    for (int64_t at = begin; at < end && unit < 0; at += kStretch) {
        const int64_t to = std::min(end, at + kStretch);
        const auto units = text.peek(static_cast<std::size_t>(at), static_cast<std::size_t>(to - at), scratch);
        unit = scanUnits(units.data(), at, to, matcher, accept);
    }
    return unit;
}

/// The pattern compiled, the one compiled last when it is the same: the searches of one pass
/// (each Replace of a Replace All makes a few) share it.
std::shared_ptr<const RegexPattern> compiledRegex(const std::u16string& text, RegexOptions options)
{
    struct Last {
        std::u16string text;
        RegexOptions options;
        std::shared_ptr<const RegexPattern> pattern;
    };
    // One entry per thread, so no lock is needed. Replacing it leaves earlier searches intact, as
    // each holds its own shared_ptr to its pattern.
    thread_local Last last;
    if (!last.pattern || last.text != text || last.options.matchCase != options.matchCase ||
        last.options.wholeWord != options.wholeWord)
        last = {text, options, std::make_shared<const RegexPattern>(text, options)};
    return last.pattern;
}

} // namespace

bool isWordCharacter(uint32_t codePoint)
{
    return codePoint == '_' || (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// Members are initialised in declaration order, so text_ already has its value when wholeWord_
// reads it; hex and class searches thereby ignore the whole word setting.
DocumentSearch::DocumentSearch(const CNorviaDoc& doc, const ViewLayout& tables, EditFormat editFormat, const FindState& state,
                               int64_t regexWindow)
    : doc_(doc),
      tables_(tables),
      editFormat_(editFormat),
      text_(state.findType == FindTextString),
      matchCase_(state.matchCase),
      wholeWord_(text_ && state.wholeWord),
      bytePositions_(state.findType == FindHexWords && editFormat == EditFormat::Binary)
{
    if (state.findType == FindCharClass) {
        classSearch_.emplace(doc, state.charClass);
        length_ = 1;
    } else if (text_ && state.regex) {
        regexPattern_ = compiledRegex(state.findText, RegexOptions{matchCase_, wholeWord_});
        regexSearch_ = std::make_unique<RegexSearch>(doc, *regexPattern_, regexWindow > 0 ? regexWindow : RegexSearch::kWindowChars);
        variableLength_ = true;
        // The true length differs from match to match; 1 only says that there is something to
        // search for. 0 makes patternEmpty() true, so a refused or empty expression finds nothing.
        length_ = regexPattern_->valid() && !state.findText.empty() ? 1 : 0;
    } else if (text_) {
        pattern_ = searchCodePoints(state.findText, !matchCase_);
        length_ = static_cast<int64_t>(pattern_.size());
    } else {
        pattern_ = state.findWords;
        length_ = hexPatternLength(pattern_, editFormat);
        const uint32_t largest = largestUnit(editFormat);
        // Masks that are all ones exclude no bits, so masks_ then stays empty and the plain
        // matcher is used. The size check keeps masks_[k] within range for each word.
        if (state.findMasks.size() == pattern_.size() &&
            std::any_of(state.findMasks.begin(), state.findMasks.end(), [](uint32_t m) { return m != 0xFFFFFFFFu; })) {
            masks_ = state.findMasks;
            // A wildcard may stand for a lead unit or a following one: the characters a
            // match covers are known only from the units found.
            variableLength_ = editFormat != EditFormat::Binary && editFormat != EditFormat::Utf32;
            if (variableLength_)
                length_ = pattern_.empty() ? 0 : 1;
        }
        for (std::size_t k = 0; k < pattern_.size(); ++k)
            if ((pattern_[k] & (masks_.empty() ? 0xFFFFFFFFu : masks_[k])) > largest)
                impossible_ = true;
    }
}

DocumentSearch::~DocumentSearch() = default;

int64_t DocumentSearch::positionCount() const
{
    return bytePositions_ ? doc_.byteLength() : doc_.charCount();
}

SearchMatch DocumentSearch::findMatch(int64_t from, int64_t to) const
{
    if (patternEmpty() || impossible_)
        return {};
    from = std::max<int64_t>(from, 0);
    // The last start still leaves room for the pattern: 10 positions and length 3 give to = 8 at
    // most, so 7 is the last start tried. A pattern longer than the document leaves an empty
    // range.
    to = std::min(to, positionCount() - length_ + 1);
    if (from >= to)
        return {};
    if (regexSearch_) {
        const RegexMatch m = regexSearch_->findFirst(from, to);
        return m.found() ? SearchMatch{m.index, m.index + m.length} : SearchMatch{};
    }
    int64_t position = -1;
    if (classSearch_)
        position = classSearch_->findFirst(from, to);
    else
        position = text_ ? findText(from, to) : findUnits(from, to);
    if (position < 0)
        return {};
    return {position, variableLength_ ? unitMatchEnd(position) : position + length_};
}

SearchMatch DocumentSearch::findLast(int64_t from, int64_t to) const
{
    SearchMatch last;
    // Each round restarts one past the previous start, not at the match's end, so overlapping
    // matches count: a plain text search for "aa" in "aaaa" hits 0, 1 and 2, and 2 is returned.
    // When nothing matches, the result keeps position -1.
    for (SearchMatch m = findMatch(from, to); m.found(); m = findMatch(m.position + 1, to))
        last = m;
    return last;
}

bool DocumentSearch::boundedByNonWords(int64_t first, int64_t last) const
{
    return (first == 0 || !isWordCharacter(doc_.codePointAt(first - 1))) &&
           (last >= doc_.charCount() || !isWordCharacter(doc_.codePointAt(last)));
}

int64_t DocumentSearch::findText(int64_t from, int64_t to) const
{
    StreamMatcher matcher(pattern_);
    const int64_t n = length_;
    // A match may start at to - 1 and needs n - 1 more characters: with to 10 and n 3 the scan
    // ends before 12, so the last start covers 9, 10 and 11.
    const int64_t scanEnd = std::min(doc_.charCount(), to + n - 1);
    int64_t found = -1;
    auto feed = [&](int64_t index, uint32_t value) {
        if (matcher.feed(value) && index - n + 1 < to && (!wholeWord_ || boundedByNonWords(index - n + 1, index + 1))) {
            found = index - n + 1;
            return true;
        }
        return false;
    };
    if (matchCase_) {
        walkCodePoints(
            doc_, from, scanEnd, [](uint32_t c) { return c; }, feed);
    } else {
        const uint32_t* table = bmpFoldTable();
        walkCodePoints(
            doc_, from, scanEnd, [table](uint32_t c) { return foldCodePointFast(table, c); }, feed);
    }
    return found;
}

int64_t DocumentSearch::unitCount() const
{
    switch (editFormat_) {
    case EditFormat::Binary: return doc_.byteLength();
    case EditFormat::Utf8: return static_cast<int64_t>(tables_.utf8Bytes.size());
    case EditFormat::Utf32: return static_cast<int64_t>(tables_.utf32Chars.size());
    default: return static_cast<int64_t>(tables_.utf16Text.size());
    }
}

int64_t DocumentSearch::unitOfChar(int64_t ch) const
{
    if (editFormat_ == EditFormat::Utf32)
        return ch;
    return tables_.charToUnits(ch).first;
}

int64_t DocumentSearch::charOfUnit(int64_t unit) const
{
    if (editFormat_ == EditFormat::Utf32)
        return unit;
    return tables_.unitToCharIndex(unit);
}

// Equal units are a match only if they begin and end on character boundaries. In Utf8, é is the
// units C3 A9: a search for A9 alone hits the second one, whose character starts one unit earlier,
// and is refused. With a fixed length, the number of characters covered must also equal length_.
bool DocumentSearch::unitMatchAccepted(int64_t unit) const
{
    if (editFormat_ == EditFormat::Utf32)
        return true;
    const int64_t first = charOfUnit(unit);
    if (unitOfChar(first) != unit)
        return false;
    const int64_t end = unit + static_cast<int64_t>(pattern_.size());
    // Past the last unit there is no character to look up, so the character count stands for the
    // end.
    const int64_t last = end >= unitCount() ? tables_.charCount() : charOfUnit(end);
    return unitOfChar(last) == end && (variableLength_ || last - first == length_);
}

// Relies on position being an accepted start, so that the end falls on a character boundary. Two
// wildcard words may cover one character of two units or two characters of one unit, so the end
// has to be worked out from units.
int64_t DocumentSearch::unitMatchEnd(int64_t position) const
{
    const int64_t end = unitOfChar(position) + static_cast<int64_t>(pattern_.size());
    return end >= unitCount() ? tables_.charCount() : charOfUnit(end);
}

int64_t DocumentSearch::findUnits(int64_t from, int64_t to) const
{
    if (!masks_.empty()) {
        MaskedStreamMatcher matcher(pattern_, masks_);
        return findUnitsWith(matcher, from, to);
    }
    StreamMatcher matcher(pattern_);
    return findUnitsWith(matcher, from, to);
}

template <typename Matcher>
int64_t DocumentSearch::findUnitsWith(Matcher& matcher, int64_t from, int64_t to) const
{
    const auto m = static_cast<int64_t>(pattern_.size());
    if (bytePositions_) {
        const int64_t end = std::min(doc_.byteLength(), to + m - 1);
        // The matcher carries a match that starts in one stretch of the bytes into the next.
        int64_t found = -1;
        doc_.forEachByteSpan(from, end, [&](int64_t offset, std::string_view bytes) {
            found = scanUnits(reinterpret_cast<const uint8_t*>(bytes.data()), offset, offset + static_cast<int64_t>(bytes.size()),
                              matcher, [](int64_t) { return true; });
            return found < 0;
        });
        return found;
    }
    const int64_t begin = unitOfChar(from);
    // Here to is a character while m counts units: the scan runs m - 1 units past the first unit
    // of character to, so a match starting just before it can finish.
    const int64_t end = std::min(unitCount(), unitOfChar(to) + m - 1);
    auto accept = [this](int64_t unit) { return unitMatchAccepted(unit); };
    int64_t unit = -1;
    switch (editFormat_) {
    case EditFormat::Utf8:
        tables_.utf8Bytes.forEachSpan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin), [&](std::size_t at, std::string_view units) {
            const auto offset = static_cast<int64_t>(at);
            unit = scanUnits(reinterpret_cast<const uint8_t*>(units.data()), offset, offset + static_cast<int64_t>(units.size()), matcher, accept);
            return unit < 0;
        });
        break;
    case EditFormat::Utf32: unit = scanStretches(tables_.utf32Chars, begin, end, matcher, accept); break;
    default: unit = scanStretches(tables_.utf16Text, begin, end, matcher, accept); break;
    }
    return unit < 0 ? -1 : charOfUnit(unit);
}

bool DocumentSearch::matchesRange(int64_t first, int64_t last) const
{
    // A fixed-length pattern needs a range of exactly its length; for text this also keeps compare
    // below from reading past pattern_.
    if (patternEmpty() || first < 0 || last > positionCount() || (!variableLength_ && last - first != length_) || last <= first)
        return false;
    if (classSearch_)
        return classSearch_->matches(first);
    if (regexSearch_) {
        const RegexMatch m = regexSearch_->matchAt(first);
        return m.found() && m.index + m.length == last;
    }
    if (text_) {
        bool equal = true;
        std::size_t k = 0;
        auto compare = [&](int64_t, uint32_t value) {
            equal = value == pattern_[k++];
            return !equal;
        };
        if (matchCase_) {
            walkCodePoints(
                doc_, first, last, [](uint32_t c) { return c; }, compare);
        } else {
            const uint32_t* table = bmpFoldTable();
            walkCodePoints(
                doc_, first, last, [table](uint32_t c) { return foldCodePointFast(table, c); }, compare);
        }
        return equal && k == pattern_.size() && (!wholeWord_ || boundedByNonWords(first, last));
    }
    if (impossible_)
        return false;
    if (bytePositions_)
        return unitsMatch(first, last);
    return unitsMatch(unitOfChar(first), unitOfChar(last));
}

bool DocumentSearch::unitsMatch(int64_t begin, int64_t end) const
{
    // The same number of characters can take a different number of units: one three-byte UTF-8
    // character does not fit two words.
    if (end - begin != static_cast<int64_t>(pattern_.size()))
        return false;
    for (int64_t u = begin, k = 0; u < end; ++u, ++k) {
        uint32_t unit = 0;
        switch (editFormat_) {
        case EditFormat::Binary: unit = doc_.byteAt(u); break;
        case EditFormat::Utf8: unit = static_cast<uint8_t>(tables_.utf8Bytes[static_cast<std::size_t>(u)]); break;
        case EditFormat::Utf32: unit = tables_.utf32Chars[static_cast<std::size_t>(u)]; break;
        default: unit = tables_.utf16Text[static_cast<std::size_t>(u)]; break;
        }
        const auto i = static_cast<std::size_t>(k);
        // Only the unit is masked, so wildcard bits must be 0 in the word: word 0x40 with mask
        // 0xF0 matches unit 0x4A, since 0x4A & 0xF0 is 0x40.
        if ((unit & (masks_.empty() ? 0xFFFFFFFFu : masks_[i])) != pattern_[i])
            return false;
    }
    return true;
}

std::optional<std::vector<uint32_t>> DocumentSearch::regexReplacement(int64_t first, std::u16string_view replacement) const
{
    if (!regexSearch_ || patternEmpty())
        return std::nullopt;
    return regexSearch_->replacementAt(first, replacement);
}

int64_t DocumentSearch::rawPosition(int64_t ch, int digit) const
{
    if (editFormat_ != EditFormat::Binary)
        return ch;
    int64_t length = 0;
    int64_t offset = 0;
    doc_.charSpan(ch, length, offset);
    // Two hex digits make a byte: digit 3 of a character at byte 10 gives byte 11. The cap keeps
    // the result from passing the end of the document.
    return std::min(offset + digit / 2, doc_.byteLength());
}

int64_t DocumentSearch::searchPosition(int64_t raw) const
{
    if (editFormat_ != EditFormat::Binary || bytePositions_)
        return raw;
    const int64_t ch = doc_.charFromByte(raw);
    // A byte inside a character rounds up: if character 4 covers bytes 8 to 11, byte 8 gives 4 and
    // byte 9 gives 5.
    return isSearchBoundary(raw) ? ch : ch + 1;
}

bool DocumentSearch::isSearchBoundary(int64_t raw) const
{
    if (editFormat_ != EditFormat::Binary || bytePositions_)
        return true;
    int64_t length = 0;
    int64_t offset = 0;
    doc_.charSpan(doc_.charFromByte(raw), length, offset);
    return offset == raw;
}

// Reverses rawPosition down to the whole byte: byte 11 in a character at byte 10 gives digit 2,
// also when the position came from digit 3.
std::pair<int64_t, int> DocumentSearch::viewPosition(int64_t position) const
{
    if (!bytePositions_)
        return {position, 0};
    const int64_t ch = doc_.charFromByte(position);
    int64_t length = 0;
    int64_t offset = 0;
    doc_.charSpan(ch, length, offset);
    // Within the character: a few bytes.
    return {ch, static_cast<int>(2 * (position - offset))};
}

} // namespace norvia

#include "editing/find/regex_search.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <algorithm>
#include <array>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "editing/find/code_point_walk.h"

namespace norvia {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

uint32_t scalarValue(uint32_t codePoint)
{
    return codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ? kReplacement : codePoint;
}

pcre2_code* codeOf(const RegexPattern& pattern)
{
    return static_cast<pcre2_code*>(pattern.code());
}

/// The replacement as pcre2_substitute reads it: \N becomes ${N} and \\ a backslash.
std::vector<uint32_t> substituteTemplate(std::u16string_view replacement)
{
    const std::vector<uint32_t> units = regexCodeUnits(replacement);
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const uint32_t c = units[i];
        if (c != '\\' || i + 1 == units.size()) {
            out.push_back(c);
            continue;
        }
        const uint32_t next = units[i + 1];
        if (next == '\\') {
            out.push_back('\\');
            ++i;
        } else if (next >= '0' && next <= '9') {
            out.insert(out.end(), {'$', '{'});
            for (++i; i < units.size() && units[i] >= '0' && units[i] <= '9'; ++i)
                out.push_back(units[i]);
            --i;
            out.push_back('}');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::vector<uint32_t> regexCodeUnits(std::u16string_view text)
{
    std::vector<uint32_t> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            units.push_back(0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            units.push_back(scalarValue(c));
        }
    }
    return units;
}

RegexPattern::RegexPattern(std::u16string_view pattern, RegexOptions options)
{
    std::vector<uint32_t> units = regexCodeUnits(pattern);
    // Whole word: look-arounds for the word characters of \w, so that a pattern that begins
    // or ends with another character is still bounded as the user expects.
    static constexpr std::u32string_view kBefore = U"(?<![\\p{L}\\p{N}_])(?:";
    static constexpr std::u32string_view kAfter = U")(?![\\p{L}\\p{N}_])";
    const std::size_t prefix = options.wholeWord ? kBefore.size() : 0;
    if (options.wholeWord) {
        units.insert(units.begin(), kBefore.begin(), kBefore.end());
        units.insert(units.end(), kAfter.begin(), kAfter.end());
    }
    // ^ and $ stand at the start and the end of every line, as in the text of an editor; ^
    // also after a line break at the end of the text, so that the end of a window, where more
    // text follows, answers as the end of the document does.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX | PCRE2_NO_UTF_CHECK;
    if (!options.matchCase)
        flags |= PCRE2_CASELESS;
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // A line ends at any of Unicode's line breaks, CR LF among them.
    pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(units.data()), units.size(), flags, &error, &offset, context);
    pcre2_compile_context_free(context);
    if (!code) {
        std::array<PCRE2_UCHAR, 256> message{};
        const int n = pcre2_get_error_message(error, message.data(), message.size());
        for (int i = 0; i < std::max(n, 0); ++i)
            appendUtf8(message[static_cast<std::size_t>(i)], errorMessage_);
        const auto length = static_cast<int64_t>(units.size() - (options.wholeWord ? prefix + kAfter.size() : 0));
        errorOffset_ = std::clamp(static_cast<int64_t>(offset) - static_cast<int64_t>(prefix), int64_t{0}, length);
        return;
    }
    // Without a JIT (or when it fails) the interpreter gives the same matches.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    uint32_t lookBehind = 0;
    pcre2_pattern_info(code, PCRE2_INFO_MAXLOOKBEHIND, &lookBehind);
    lookBehind_ = std::max<int64_t>(lookBehind, 1);
    code_ = code;
}

RegexPattern::~RegexPattern()
{
    pcre2_code_free(static_cast<pcre2_code*>(code_));
}

RegexSearch::RegexSearch(const CNorviaDoc& doc, const RegexPattern& pattern, int64_t windowChars)
    : doc_(doc), pattern_(pattern), windowChars_(std::max<int64_t>(windowChars, 1))
{
    if (pattern.valid())
        matchData_ = pcre2_match_data_create_from_pattern(codeOf(pattern), nullptr);
}

RegexSearch::~RegexSearch()
{
    pcre2_match_data_free(static_cast<pcre2_match_data*>(matchData_));
}

void RegexSearch::keepFrom(int64_t keep)
{
    const int64_t subjectEnd = subjectStart_ + static_cast<int64_t>(subject_.size());
    if (keep < subjectStart_ || keep > subjectEnd) {
        subject_.clear();
        subjectStart_ = keep;
        return;
    }
    // More characters before `keep` do no harm: they are dropped only once they are many,
    // so that searches from nearby positions move no memory.
    const int64_t drop = keep - subjectStart_;
    if (drop < std::max<int64_t>(windowChars_, static_cast<int64_t>(subject_.size()) / 2))
        return;
    subject_.erase(subject_.begin(), subject_.begin() + drop);
    subjectStart_ = keep;
}

void RegexSearch::fillTo(int64_t end)
{
    const int64_t from = subjectStart_ + static_cast<int64_t>(subject_.size());
    end = std::min(end, doc_.charCount());
    if (end <= from)
        return;
    subject_.reserve(static_cast<std::size_t>(end - subjectStart_));
    if (doc_.charactersAreBytes()) {
        std::array<uint32_t, 256> values = doc_.codePointsOfBytes();
        for (uint32_t& v : values)
            v = scalarValue(v);
        doc_.forEachByteSpan(from, end, [&](int64_t, std::string_view bytes) {
            for (const char b : bytes)
                subject_.push_back(values[static_cast<uint8_t>(b)]);
            return true;
        });
        return;
    }
    if (doc_.effectiveReadFormat() == ReadFormat::Utf8) {
        walkCodePoints(
            doc_, from, end, [](uint32_t c) { return c; },
            [this](int64_t, uint32_t codePoint) {
                subject_.push_back(scalarValue(codePoint));
                return false;
            });
        return;
    }
    doc_.forEachCodePointIn(from, end, [&](int64_t, uint32_t codePoint, uint8_t) { subject_.push_back(scalarValue(codePoint)); });
}

RegexMatch RegexSearch::run(int64_t from, int64_t to, uint32_t extraOptions)
{
    const int64_t count = doc_.charCount();
    from = std::max<int64_t>(from, 0);
    to = std::min(to, count);
    if (!matchData_ || from >= to)
        return {};
    auto* data = static_cast<pcre2_match_data*>(matchData_);
    const int64_t context = pattern_.lookBehind();
    // A subject left by the last call is reused when it holds the look-behind of `from`.
    keepFrom(std::max<int64_t>(from - context, 0));
    int64_t start = from;
    fillTo(std::min(to, start + windowChars_));
    for (;;) {
        const int64_t end = subjectStart_ + static_cast<int64_t>(subject_.size());
        uint32_t options = PCRE2_NOTEMPTY | PCRE2_NO_UTF_CHECK | extraOptions;
        if (subjectStart_ > 0)
            options |= PCRE2_NOTBOL;
        if (end < count)
            options |= PCRE2_PARTIAL_HARD;
        const int rc = pcre2_match(codeOf(pattern_), reinterpret_cast<PCRE2_SPTR>(subject_.data()), subject_.size(),
                                   static_cast<PCRE2_SIZE>(start - subjectStart_), options, data, nullptr);
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        if (rc >= 0) {
            const int64_t index = subjectStart_ + static_cast<int64_t>(ovector[0]);
            if (index >= to)
                return {};
            // A match that ends at the end of a window may have been decided by what it could
            // not see there (a ^ after a line break): it is tried again with the text after it.
            if (ovector[1] < subject_.size() || end >= count)
                return {index, static_cast<int64_t>(ovector[1] - ovector[0])};
            start = index;
        } else if (rc == PCRE2_ERROR_PARTIAL) {
            start = subjectStart_ + static_cast<int64_t>(ovector[0]);
            if (start >= to)
                return {};
        } else if (rc == PCRE2_ERROR_NOMATCH && end < to) {
            // No match starts before the end of the subject.
            start = end;
        } else {
            // No match, or the engine gave up (its match limit).
            return {};
        }
        keepFrom(std::max(subjectStart_, start - context));
        fillTo(end + windowChars_);
    }
}

RegexMatch RegexSearch::findFirst(int64_t from, int64_t to)
{
    return run(from, to, 0);
}

RegexMatch RegexSearch::matchAt(int64_t index)
{
    return run(index, index + 1, PCRE2_ANCHORED);
}

std::optional<std::vector<uint32_t>> RegexSearch::replacementAt(int64_t index, std::u16string_view replacement)
{
    if (!matchAt(index).found())
        return std::nullopt;
    // The match data and the subject are the ones of the match just found.
    const std::vector<uint32_t> repl = substituteTemplate(replacement);
    std::vector<uint32_t> out(std::max<std::size_t>(2 * repl.size(), 64));
    const uint32_t options = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH |
                             PCRE2_SUBSTITUTE_UNKNOWN_UNSET | PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_NO_UTF_CHECK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute(codeOf(pattern_), reinterpret_cast<PCRE2_SPTR>(subject_.data()), subject_.size(), 0,
                                        options, static_cast<pcre2_match_data*>(matchData_), nullptr,
                                        reinterpret_cast<PCRE2_SPTR>(repl.data()), repl.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (rc >= 0) {
            out.resize(length);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY)
            break;
        out.resize(length);
    }
    // A replacement the engine cannot read ("$" before nothing it knows) stands as written.
    return regexCodeUnits(replacement);
}

} // namespace norvia

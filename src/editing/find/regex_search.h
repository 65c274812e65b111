#pragma once

// Regular expressions over a document's characters as its read format decodes them, with
// PCRE2's 32-bit library in UTF mode with Unicode properties (\w, \d, \b and \p{...} as
// Unicode defines them) and its JIT where the machine has one.
//
// Every character of the document is one code unit of the subject: its code point, or
// U+FFFD for a value that is no Unicode scalar value (a lone surrogate, a value above
// U+10FFFF), so that a match is always a run of whole characters and the unit index of the
// subject is the character index. The characters are decoded into a window at a time; a
// match that reaches the end of a window (PCRE2_PARTIAL_HARD reports it) is run again over
// the window extended by the next one, keeping the characters from where the partial match
// started (and the pattern's look-behind before it), so no bound on the length of a match is
// needed. Matches are never empty; ^ and $ match at every line break (CR, LF, CR LF and
// Unicode's others).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvia {

class CNorviaDoc;

struct RegexOptions {
    bool matchCase = false;
    /// The match must be bounded by characters that are no word characters (letters, digits,
    /// underscore) or by the ends of the document.
    bool wholeWord = false;
};

/// A compiled regular expression, or the reason it was refused.
class RegexPattern {
public:
    RegexPattern(std::u16string_view pattern, RegexOptions options);
    ~RegexPattern();
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    bool valid() const { return code_ != nullptr; }
    /// The engine's message for a refused pattern (UTF-8), and the character of the pattern
    /// at which it stopped.
    const std::string& errorMessage() const { return errorMessage_; }
    int64_t errorOffset() const { return errorOffset_; }

    /// The characters kept before a position from which a match may start: the pattern's
    /// look-behind, at least one (for \b and the start of a line).
    int64_t lookBehind() const { return lookBehind_; }
    /// The engine's code (a pcre2_code_32).
    void* code() const { return code_; }

private:
    void* code_ = nullptr;
    std::string errorMessage_;
    int64_t errorOffset_ = 0;
    int64_t lookBehind_ = 1;
};

/// A match: its first character and its length in characters.
struct RegexMatch {
    int64_t index = -1;
    int64_t length = 0;
    bool found() const { return index >= 0; }
};

/// The search of one pattern through one document, which must not change while this lives.
class RegexSearch {
public:
    /// Characters decoded at a time (the tests make it tiny).
    static constexpr int64_t kWindowChars = 64 * 1024;

    RegexSearch(const CNorviaDoc& doc, const RegexPattern& pattern, int64_t windowChars = kWindowChars);
    ~RegexSearch();
    RegexSearch(const RegexSearch&) = delete;
    RegexSearch& operator=(const RegexSearch&) = delete;

    /// The first match that starts at a character c with from <= c < to.
    RegexMatch findFirst(int64_t from, int64_t to);
    /// The match that starts at character `index`, if one does.
    RegexMatch matchAt(int64_t index);
    /// The code points that replace the match starting at `index`, from `replacement` with
    /// its groups ($1, ${1}, ${name}, \1; $$ and \\ stand for $ and \; an unknown or unset
    /// group gives nothing), or nothing when no match starts there.
    std::optional<std::vector<uint32_t>> replacementAt(int64_t index, std::u16string_view replacement);

private:
    RegexMatch run(int64_t from, int64_t to, uint32_t extraOptions);
    /// Makes the subject start at or before character `keep` (and not far before it).
    void keepFrom(int64_t keep);
    /// Decodes characters onto the end of the subject until character `end`.
    void fillTo(int64_t end);

    const CNorviaDoc& doc_;
    const RegexPattern& pattern_;
    int64_t windowChars_;
    /// The subject: the characters [subjectStart_, subjectStart_ + subject_.size()).
    std::vector<uint32_t> subject_;
    int64_t subjectStart_ = 0;
    void* matchData_ = nullptr;
};

/// The code points of UTF-16 `text` as the engine reads a pattern (a lone surrogate as
/// U+FFFD).
std::vector<uint32_t> regexCodeUnits(std::u16string_view text);

} // namespace norvia

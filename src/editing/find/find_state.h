#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvia {

/// What the search looks for: a text string or a sequence of hex words.
enum FindType : int {
    FindTextString = 0,
    FindHexWords = 1,
};

/// The search parameters shared by every document while the program runs (never saved).
struct FindState {
    int findType = FindTextString;
    /// On: text is compared as it stands; off: both sides are lower-cased per code point.
    bool matchCase = false;
    std::u16string findText;
    std::u16string replaceText;
    std::vector<uint32_t> findWords;
    std::vector<uint32_t> replaceWords;

    /// Whether there is nothing to search for in the current find type.
    bool patternEmpty() const { return findType == FindTextString ? findText.empty() : findWords.empty(); }
};

} // namespace norvia

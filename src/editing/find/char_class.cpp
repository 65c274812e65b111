#include "editing/find/char_class.h"

#include <array>

#include "charinfo/char_database.h"
#include "document/encoding_detector.h"
#include "document/norvia_doc.h"
#include "editing/find/code_point_walk.h"

namespace norvia {

namespace {

// Indexed by the value of CharClass, so the order must follow the enumeration; charClassFromName
// turns the index back into the class.
constexpr std::array<std::string_view, kCharClassCount> kNames = {
    "malformed",
    "bidi",
    "format",
    "controls",
    "nonascii",
    "private",
    "noncharacter",
    "unassigned",
    "surrogate",
};

/// The index of "Format (Cf)" in the category names of the character database.
constexpr int kCategoryFormat = 2;

bool isBidiControl(uint32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

bool isNoncharacter(uint32_t c)
{
    // Masking the lowest bit away catches both last code points of a plane: 1FFFE and 1FFFF each
    // give FFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c <= 0x10FFFF && (c & 0xFFFE) == 0xFFFE);
}

bool isPrivateUse(uint32_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFF && (c & 0xFFFE) != 0xFFFE);
}

int categoryOf(uint32_t c)
{
    // Tested before the cast to int32_t, in which a value such as 0x80000000 would turn negative.
    if (c > 0x10FFFF)
        return kCategoryUnassigned;
    const int record = FindCharRecord(static_cast<int32_t>(c));
    return record == kNoRecord ? kCategoryUnassigned : CharRecords[record].category;
}

} // namespace

std::string_view charClassName(CharClass charClass)
{
    return kNames[static_cast<std::size_t>(charClass)];
}

std::optional<CharClass> charClassFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<CharClass>(i);
    return std::nullopt;
}

bool CharClassSearch::isMalformed(int64_t index) const
{
    std::string scratch;
    const std::string_view bytes = doc_.charBytes(index, scratch);
    return isMalformedChar(doc_.effectiveReadFormat(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                           doc_.quoteStateAt(index), doc_.codePageTables());
}

bool CharClassSearch::matchesCodePoint(int64_t index, uint32_t c) const
{
    switch (class_) {
    case CharClass::Malformed: return isMalformed(index);
    case CharClass::Bidi: return isBidiControl(c);
    case CharClass::Format: return categoryOf(c) == kCategoryFormat && !(c == 0xFEFF && index == 0);
    case CharClass::Controls: return (c <= 0x1F || (c >= 0x80 && c <= 0x9F)) && c != 0x09 && c != 0x0A && c != 0x0D;
    case CharClass::NonAscii: return c > 0x7F;
    case CharClass::PrivateUse: return isPrivateUse(c);
    case CharClass::Noncharacter: return isNoncharacter(c);
    case CharClass::Unassigned: return categoryOf(c) == kCategoryUnassigned;
    case CharClass::Surrogate: {
        const ReadFormat format = doc_.effectiveReadFormat();
        if (format != ReadFormat::Utf16 && format != ReadFormat::Utf16BE && format != ReadFormat::SourceCode)
            return false;
        // UTF-16 cuts a pair into one character; Source Code keeps two escapes apart.
        if (isHighSurrogate(c))
            return index + 1 >= doc_.charCount() || !isLowSurrogate(doc_.codePointAt(index + 1));
        if (isLowSurrogate(c))
            return index == 0 || !isHighSurrogate(doc_.codePointAt(index - 1));
        return false;
    }
    }
    return false;
}

bool CharClassSearch::matches(int64_t index) const
{
    if (index < 0 || index >= doc_.charCount())
        return false;
    return matchesCodePoint(index, doc_.codePointAt(index));
}

int64_t CharClassSearch::findFirst(int64_t from, int64_t to) const
{
    int64_t found = -1;
    walkCodePoints(
        doc_, from, to, [](uint32_t c) { return c; }, [&](int64_t index, uint32_t c) {
        if (!matchesCodePoint(index, c))
            return false;
        found = index;
        return true; });
    return found;
}

} // namespace norvia

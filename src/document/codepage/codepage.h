#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norvia::codepage {

/// Windows code page numbers. Code page 0 stands for the user's ANSI code page.
constexpr uint32_t kAnsiCodePage = 0;
constexpr uint32_t kUtf8CodePage = 65001;

/// The code pages this program offers, ascending by number, each with a display name in the
/// Windows style, number first ("1252  (ANSI - Latin I)"). Built once on first use; a code page
/// whose converter cannot be opened on this machine is left out.
const std::map<uint32_t, std::string>& installedCodePages();

/// The number that code page 0 stands for, from the character set of the current locale.
uint32_t ansiCodePage();

/// The ANSI code page a locale character set name (as nl_langinfo(CODESET) reports it, for
/// example "SJIS" or "ISO-8859-1") stands for: the matching supported code page, except that
/// UTF-8, ASCII and names that match none give 1252.
uint32_t ansiCodePageForCharset(std::string_view charset);

/// 0 gives ansiCodePage(); every other number is returned unchanged.
uint32_t resolveCodePage(uint32_t codePage);

/// One code page's conversion tables. Instances are built once per code page on first use,
/// never change afterwards and live as long as the process.
class CodePage {
public:
    /// The tables of `number` (0: the ANSI code page), or nullptr when it is not supported.
    static const CodePage* get(uint32_t number);

    /// The code page's number (never 0) and its display name.
    uint32_t number() const { return number_; }
    const std::string& displayName() const { return displayName_; }

    /// True for a lead byte of a double-byte code page.
    bool isLeadByte(uint8_t byte) const { return leadBytes_[byte]; }
    /// True for a double-byte code page (one with any lead byte at all).
    bool hasLeadBytes() const { return hasLeadBytes_; }

    /// The next-character step: 2 when `p[0]` is a lead byte and a second, non-zero byte
    /// follows within `remaining`, else 1. `remaining` must be at least 1.
    int charLength(const uint8_t* p, std::size_t remaining) const
    {
        return (leadBytes_[p[0]] && remaining >= 2 && p[1] != 0) ? 2 : 1;
    }

    /// Decodes one character's bytes into at most `capacity` UTF-16 units and returns how
    /// many were written; 0 when the conversion gives nothing.
    int toUtf16(const uint8_t* bytes, std::size_t count, char16_t* out, int capacity) const;

    /// Encodes one UTF-16 unit: the code page's bytes for it, the code page's default
    /// character when it lacks the character, empty when the conversion gives nothing
    /// (for example a lone surrogate in a code page that cannot carry one).
    std::string fromUtf16Unit(char16_t unit) const;
    /// Whether fromUtf16Unit() writes `unit` as itself (not as the default character, not as
    /// nothing).
    bool writesUnit(char16_t unit) const;

    /// Converts a whole text, preferring precomposed characters: a base character followed
    /// by a combining mark becomes the precomposed character where the code page has it.
    /// Characters the code page lacks become its default character; when `lost` is given,
    /// the unit index of each of them (the first unit of a surrogate pair) is appended to it.
    std::string fromUtf16Text(std::u16string_view text, std::vector<std::size_t>* lost = nullptr) const;

    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

private:
    struct Impl;
    explicit CodePage(uint32_t number);

    uint32_t number_ = 0;
    std::string displayName_;
    std::array<bool, 256> leadBytes_{};
    bool hasLeadBytes_ = false;
    std::unique_ptr<Impl> impl_;
};

} // namespace norvia::codepage

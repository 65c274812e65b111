#pragma once

// Hex words as the user types them in the find pattern and as the Go To box reads numbers:
// the parsing follows the C library's wide-string number conversions of a 32-bit platform.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/edit_format.h"

namespace norvia {

/// Reads an unsigned hexadecimal number like wcstoul with base 16 and a 32-bit result:
/// leading white space, an optional sign and an optional 0x prefix; reading stops at the
/// first other character (no digit at all gives 0); a value above FFFFFFFF gives FFFFFFFF;
/// a minus sign negates modulo 2^32.
uint32_t readHexWord(std::u16string_view text);

/// The words of `text` split at spaces, each non-empty piece read by readHexWord.
std::vector<uint32_t> parseHexWordText(std::u16string_view text);

/// The words in upper-case hex with 2 digits when all are below 100, 4 when all are below
/// 10000, else 8, separated by single spaces.
std::u16string formatHexWordText(const std::vector<uint32_t>& words);

/// Hex words of a search pattern, which may hold wildcard digits: a unit u matches word k
/// when (u & masks[k]) == words[k].
struct HexPattern {
    std::vector<uint32_t> words;
    /// Empty when no word holds a wildcard.
    std::vector<uint32_t> masks;
};

/// parseHexWordText, where a piece of hex digits and `?` (at most 8, one `?` at least)
/// is a word whose `?` digits match any digit: `??` any byte, `4?` any of 40-4F, `00??`
/// any unit up to FF; the digits the piece does not have are zeros.
HexPattern parseHexPatternText(std::u16string_view text);

/// formatHexWordText with `?` for the wildcard digits; `masks` empty: no wildcards.
std::u16string formatHexPatternText(const std::vector<uint32_t>& words, const std::vector<uint32_t>& masks);

/// Reads a signed number like wcstol with base 16 (`hex`) or base 10 (`hex` false) with a
/// 32-bit result: leading white space, an optional sign, for hex an optional 0x prefix;
/// reading stops at the first other character; out of range gives the nearest limit.
int32_t readSignedNumber(std::u16string_view text, bool hex);

/// `number` as "%X" (its 32-bit pattern in upper-case hex, no leading zeros) or "%d".
std::u16string formatNumberText(int32_t number, bool hex);

/// How many characters of an edit format (not Automatic) a hex pattern spans: UTF-8 joins a
/// lead byte with up to its number of following continuation bytes (low bytes of the words);
/// UTF-16 and the text formats join a high surrogate with a following low surrogate; UTF-32
/// and Binary count every word.
int hexPatternLength(const std::vector<uint32_t>& words, EditFormat editFormat);

} // namespace norvia

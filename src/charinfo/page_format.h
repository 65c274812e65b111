#pragma once

// printf-style formatting into a UTF-16 string, for the page builder's literal pieces.
// Conversions: %s (ISO-8859-1 text or UTF-16 text), %d, and %X with an optional zero-padded
// width (%02X, %04X, %08X); %X writes the value as an unsigned 32-bit number, as printf does.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace norvia {

/// One argument of appendFormat.
class FormatArg {
public:
    FormatArg(int32_t value) : kind_(Kind::Int), int_(value) {}
    FormatArg(const char* latin1) : kind_(Kind::Latin1), latin1_(latin1) {}
    FormatArg(std::string_view latin1) : kind_(Kind::Latin1), latin1_(latin1) {}
    FormatArg(const std::u16string& text) : kind_(Kind::Utf16), utf16_(text) {}
    FormatArg(std::u16string_view text) : kind_(Kind::Utf16), utf16_(text) {}

    void appendText(std::u16string& out) const;
    int32_t intValue() const { return int_; }

private:
    enum class Kind {
        Int,
        Latin1,
        Utf16
    };
    Kind kind_;
    int32_t int_ = 0;
    std::string_view latin1_;
    std::u16string_view utf16_;
};

/// Appends ISO-8859-1 text, byte for code unit.
void appendLatin1(std::u16string& out, std::string_view text);

/// Appends `format` with its conversions replaced by `args` in order.
void appendFormat(std::u16string& out, std::string_view format, std::initializer_list<FormatArg> args);

/// appendFormat into a new string.
std::u16string format(std::string_view format, std::initializer_list<FormatArg> args);

} // namespace norvia

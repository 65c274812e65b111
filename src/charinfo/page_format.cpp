/*
 * Appends UTF-16 text to a string the caller owns. appendFormat walks the format once, copies the
 * literal stretches through appendLatin1 and gives each conversion the next argument, so arguments
 * must match the conversions in number, order and kind. Text arguments are held as views and must
 * stay alive during the call.
 */
#include "charinfo/page_format.h"

#include <cassert>

namespace norvia {

void appendLatin1(std::u16string& out, std::string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char16_t* p = out.data() + start;
    // Going through unsigned char keeps high bytes in range: 0xE9 becomes U+00E9, where a signed
    // char would give U+FFE9.
    for (char c : text)
        *p++ = static_cast<char16_t>(static_cast<unsigned char>(c));
}

void FormatArg::appendText(std::u16string& out) const
{
    if (kind_ == Kind::Latin1)
        appendLatin1(out, latin1_);
    else if (kind_ == Kind::Utf16)
        out.append(utf16_);
}

namespace {

void appendHex(std::u16string& out, uint32_t value, int width)
{
    // Digits are collected lowest first and written out in reverse: 0x41 with width 4 stores "14",
    // pads two zeros and yields "0041". Eight digits hold any 32-bit value.
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = u"0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < width; ++i)
        out.push_back(u'0');
    while (count > 0)
        out.push_back(digits[--count]);
}

void appendDecimal(std::u16string& out, int32_t value)
{
    // Widened first because -2147483648 has no positive counterpart in 32 bits.
    int64_t wide = value;
    if (wide < 0) {
        out.push_back(u'-');
        wide = -wide;
    }
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + wide % 10);
        wide /= 10;
    } while (wide != 0);
    while (count > 0)
        out.push_back(digits[--count]);
}

} // namespace

void appendFormat(std::u16string& out, std::string_view format, std::initializer_list<FormatArg> args)
{
    const FormatArg* arg = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
        // With no '%' left, the count is huge and substr cuts it to the rest of the format.
        appendLatin1(out, format.substr(i, percent - i));
        if (percent == std::string_view::npos)
            return;
        i = percent + 1;
        int width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            width = width * 10 + (format[i++] - '0');
        assert(i < format.size() && arg != args.end());
        switch (format[i++]) {
        case 's':
            (arg++)->appendText(out);
            break;
        case 'd':
            appendDecimal(out, (arg++)->intValue());
            break;
        case 'X':
            appendHex(out, static_cast<uint32_t>((arg++)->intValue()), width);
            break;
        default:
            assert(false && "unsupported conversion");
        }
    }
}

std::u16string format(std::string_view formatText, std::initializer_list<FormatArg> args)
{
    std::u16string out;
    appendFormat(out, formatText, args);
    return out;
}

} // namespace norvia

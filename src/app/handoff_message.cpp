/*
 * Converts between messages and bytes, keeping no state between calls: a caller drops the first
 * `used` bytes and passes the rest again, with newly arrived bytes behind them.
 */
#include "app/handoff_message.h"

namespace norvia::handoff {

namespace {

std::uint32_t readNumber(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Bytes 06 01 00 00 give 0x106, or 262; without the unsigned cast, a byte from 0x80 up could
    // sign-extend over the higher ones.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void appendNumber(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

Received readMessages(std::string_view bytes)
{
    Received received;
    while (bytes.size() - received.used >= kHeaderSize) {
        const std::uint32_t type = readNumber(bytes, received.used);
        const std::uint32_t size = readNumber(bytes, received.used + 4);
        // Tested before waiting for the body, so the header alone decides; an even size also keeps
        // body[i + 1] in range.
        if (size > kMaxMessageBytes || size % 2 != 0) {
            received.malformed = true;
            return received;
        }
        if (bytes.size() - received.used - kHeaderSize < size)
            return received; // the rest is on its way
        const std::string_view body = bytes.substr(received.used + kHeaderSize, size);
        Message& message = received.messages.emplace_back();
        message.type = type;
        for (std::size_t i = 0; i < body.size(); i += 2) {
            const auto unit = char16_t(static_cast<unsigned char>(body[i]) | static_cast<unsigned char>(body[i + 1]) << 8);
            if (unit == 0)
                break; // the sender includes the terminator
            message.text.push_back(unit);
        }
        // Counts the whole body even when a zero ended the text early, so the next header is
        // found.
        received.used += kHeaderSize + size;
    }
    return received;
}

std::string encodeMessage(std::uint32_t type, std::u16string_view text)
{
    std::string message;
    message.reserve(kHeaderSize + 2 * text.size() + 2);
    appendNumber(message, type);
    // Counts the terminator but not the header: "ab" gives 6, in a message of 14 bytes.
    appendNumber(message, static_cast<std::uint32_t>(2 * (text.size() + 1)));
    for (const char16_t unit : text) {
        message.push_back(static_cast<char>(unit & 0xFF));
        message.push_back(static_cast<char>(unit >> 8));
    }
    message.append(2, '\0');
    return message;
}

} // namespace norvia::handoff

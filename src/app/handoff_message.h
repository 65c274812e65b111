#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvia {

/// The messages a later start sends to the first instance: type (4 bytes), byte count
/// (4 bytes), then that many bytes of UTF-16LE text; all numbers little endian. Type 0 is a
/// file name with its terminating zero.
namespace handoff {

constexpr std::size_t kHeaderSize = 8;
/// A file name longer than this is no file name; the connection is dropped.
constexpr std::uint32_t kMaxMessageBytes = 1u << 20;
constexpr std::uint32_t kFileNameType = 0;

struct Message {
    std::uint32_t type = 0;
    /// The text up to its first zero.
    std::u16string text;

    bool operator==(const Message&) const = default;
};

struct Received {
    /// The complete messages at the front of the bytes, in order.
    std::vector<Message> messages;
    /// How many bytes they took; the rest is the start of a message still on its way.
    std::size_t used = 0;
    /// A header with an odd byte count or one above kMaxMessageBytes: nothing after the
    /// messages before it can be read.
    bool malformed = false;
};

/// Reads the messages in `bytes`, as far as they are complete.
Received readMessages(std::string_view bytes);

/// One message, with the terminating zero after `text`.
std::string encodeMessage(std::uint32_t type, std::u16string_view text);

} // namespace handoff
} // namespace norvia

// The messages a later start hands to the first instance, as any process on the socket may
// send them: read whole, and read in two pieces cut anywhere as they arrive, both give the same
// messages; each written again reads back as it was.

#include <string>
#include <string_view>

#include "app/handoff_message.h"
#include "fuzz_input.h"

using namespace norvia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::size_t cut = input.number(2);
    const std::string bytes = input.rest();

    const handoff::Received whole = handoff::readMessages(bytes);
    FUZZ_CHECK(whole.used <= bytes.size());
    std::string again;
    for (const handoff::Message& message : whole.messages) {
        FUZZ_CHECK(message.text.find(u'\0') == std::u16string::npos);
        FUZZ_CHECK(2 * message.text.size() <= handoff::kMaxMessageBytes);
        const std::string written = handoff::encodeMessage(message.type, message.text);
        const handoff::Received read = handoff::readMessages(written);
        FUZZ_CHECK(read.used == written.size() && !read.malformed);
        FUZZ_CHECK(read.messages.size() == 1 && read.messages.front() == message);
        again += written;
    }
    // What is left is the start of one message, unless its header was refused.
    const std::size_t left = bytes.size() - whole.used;
    if (left >= handoff::kHeaderSize) {
        std::uint32_t count = 0;
        for (int i = 0; i < 4; ++i)
            count |= std::uint32_t(static_cast<unsigned char>(bytes[whole.used + 4 + i])) << (8 * i);
        const bool refused = count % 2 != 0 || count > handoff::kMaxMessageBytes;
        FUZZ_CHECK(whole.malformed == refused);
        FUZZ_CHECK(refused || left < handoff::kHeaderSize + count);
    } else {
        FUZZ_CHECK(!whole.malformed);
    }
    const handoff::Received rewritten = handoff::readMessages(again);
    FUZZ_CHECK(rewritten.messages == whole.messages && rewritten.used == again.size());

    // The bytes as they arrive: the first piece read, its rest kept and the second piece added.
    const std::size_t at = bytes.empty() ? 0 : cut % (bytes.size() + 1);
    const std::string_view view(bytes);
    const handoff::Received first = handoff::readMessages(view.substr(0, at));
    FUZZ_CHECK(first.messages.size() <= whole.messages.size());
    for (std::size_t i = 0; i < first.messages.size(); ++i)
        FUZZ_CHECK(first.messages[i] == whole.messages[i]);
    if (first.malformed) {
        FUZZ_CHECK(whole.malformed && first.used == whole.used);
        return 0;
    }
    const handoff::Received second = handoff::readMessages(view.substr(first.used));
    FUZZ_CHECK(first.messages.size() + second.messages.size() == whole.messages.size());
    for (std::size_t i = 0; i < second.messages.size(); ++i)
        FUZZ_CHECK(second.messages[i] == whole.messages[first.messages.size() + i]);
    FUZZ_CHECK(first.used + second.used == whole.used && second.malformed == whole.malformed);
    return 0;
}

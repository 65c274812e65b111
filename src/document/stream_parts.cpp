#include "document/stream_parts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace norvia {

bool splitsIntoParts(ReadFormat format)
{
    return format == ReadFormat::Utf8 || isUtf16(format) || format == ReadFormat::SourceCode;
}

std::size_t partsFor(std::size_t size, std::size_t maxParts)
{
    if (size < 2 * kMinPartBytes)
        return 1;
    // Asking the system costs a read of its processor list: once is enough.
    static const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min(maxParts == 0 ? threads : maxParts, size / kMinPartBytes));
}

std::size_t surelyStartsAt(ReadFormat format, const uint8_t* p, std::size_t size, std::size_t at)
{
    if (format == ReadFormat::SourceCode) {
        // The byte after a line feed: a line feed is a character of its own in a literal and
        // out of one, or ends the escape sequence it follows.
        const void* lineFeed = at < size ? std::memchr(p + at, '\n', size - at) : nullptr;
        return lineFeed ? static_cast<std::size_t>(static_cast<const uint8_t*>(lineFeed) - p) + 1 : size;
    }
    if (format == ReadFormat::Utf8) {
        // Every byte but a continuation byte starts a character.
        while (at < size && (p[at] & 0xC0) == 0x80)
            ++at;
        return std::min(at, size);
    }
    // UTF-16: every whole unit on an even byte but a low surrogate starts a character.
    const bool bigEndian = format == ReadFormat::Utf16BE;
    for (at += at & 1; at + 2 <= size; at += 2) {
        const uint8_t high = bigEndian ? p[at] : p[at + 1];
        if (high < 0xDC || high > 0xDF)
            return at;
    }
    return size;
}

std::vector<std::size_t> partBounds(ReadFormat format, const uint8_t* p, std::size_t size, std::size_t parts)
{
    return partBounds(
        format, [p](std::size_t, std::size_t, std::string&) { return p; }, size, parts);
}

std::vector<std::size_t> partBounds(ReadFormat format, const StreamSource& source, std::size_t size, std::size_t parts)
{
    // Each share is looked for a window at a time from where it falls.
    constexpr std::size_t kWindow = 64 * 1024;
    std::string scratch;
    const auto startAfter = [&](std::size_t at) {
        for (std::size_t from = at; from < size; from += kWindow) {
            const std::size_t to = std::min(size, from + kWindow + 1);
            const std::size_t start = surelyStartsAt(format, source(from, to, scratch), to, from);
            if (start < to)
                return start;
        }
        return size;
    };
    std::vector<std::size_t> bounds{0};
    for (std::size_t k = 1; k < parts; ++k) {
        const std::size_t start = startAfter(size / parts * k);
        if (start > bounds.back() && start < size)
            bounds.push_back(start);
    }
    bounds.push_back(size);
    return bounds;
}

void runParts(std::size_t count, const std::function<void(std::size_t)>& part)
{
    std::vector<std::exception_ptr> failures(count);
    const auto run = [&](std::size_t k) {
        try {
            part(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::size_t> leftOver;
    {
        // Joined when they go out of scope.
        std::vector<std::jthread> workers;
        workers.reserve(count);
        for (std::size_t k = 1; k < count; ++k) {
            try {
                workers.emplace_back(run, k);
            } catch (const std::system_error&) {
                leftOver.push_back(k);
            }
        }
        run(0);
        for (const std::size_t k : leftOver)
            run(k);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace norvia

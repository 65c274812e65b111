#include "document/byte_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace norvia {

std::string ByteStore::copy(std::size_t offset, std::size_t length) const
{
    std::string out;
    offset = std::min(offset, size_);
    length = std::min(length, size_ - offset);
    out.reserve(length);
    if (offset < gapStart_)
        out.append(buffer_, offset, std::min(length, gapStart_ - offset));
    if (offset + length > gapStart_) {
        const std::size_t from = std::max(offset, gapStart_);
        out.append(buffer_, from + gap(), offset + length - from);
    }
    return out;
}

std::string_view ByteStore::peek(std::size_t offset, std::size_t length, std::string& scratch) const
{
    offset = std::min(offset, size_);
    length = std::min(length, size_ - offset);
    if (offset + length <= gapStart_)
        return std::string_view(buffer_).substr(offset, length);
    if (offset >= gapStart_)
        return std::string_view(buffer_).substr(offset + gap(), length);
    scratch = copy(offset, length);
    return scratch;
}

bool ByteStore::equals(std::size_t offset, std::string_view data) const
{
    if (offset > size_ || data.size() > size_ - offset)
        return false;
    std::string scratch;
    return peek(offset, data.size(), scratch) == data;
}

const uint8_t* ByteStore::readableFrom(std::size_t from) const
{
    if (from < gapStart_ && gapStart_ < size_) {
        // Either way the range holds no gap any more; take the way that moves fewer bytes.
        if (size_ - gapStart_ < gapStart_ - from)
            moveGapTo(size_);
        else
            moveGapTo(from);
    }
    const auto* data = reinterpret_cast<const uint8_t*>(buffer_.data());
    return gapStart_ >= size_ ? data : data + gap();
}

std::string_view ByteStore::whole() const
{
    moveGapTo(size_);
    return std::string_view(buffer_).substr(0, size_);
}

void ByteStore::moveGapTo(std::size_t pos) const
{
    char* d = buffer_.data();
    const std::size_t g = gap();
    if (pos < gapStart_)
        std::memmove(d + pos + g, d + pos, gapStart_ - pos);
    else if (pos > gapStart_)
        std::memmove(d + gapStart_, d + gapStart_ + g, pos - gapStart_);
    gapStart_ = pos;
}

void ByteStore::replace(std::size_t offset, std::size_t oldLength, std::string_view data)
{
    const std::less<const char*> before;
    if (!data.empty() && !before(data.data(), buffer_.data()) && before(data.data(), buffer_.data() + buffer_.size())) {
        // Bytes of the store itself move with the gap: they are taken from a copy.
        const std::string own(data);
        replace(offset, oldLength, own);
        return;
    }
    if (data.size() == oldLength) {
        for (std::size_t k = 0; k < oldLength; ++k) {
            const std::size_t i = offset + k;
            buffer_[i < gapStart_ ? i : i + gap()] = data[k];
        }
        return;
    }
    const std::size_t newSize = size_ - oldLength + data.size();
    if (newSize > buffer_.size()) {
        // Room for the change and a little more, so that typing on does not move the
        // stream again for a while.
        moveGapTo(size_);
        buffer_.resize(newSize + spareRoomFor(newSize));
    }
    // The old bytes join the gap, the new ones fill it from its start.
    moveGapTo(offset + oldLength);
    if (!data.empty())
        std::memcpy(buffer_.data() + offset, data.data(), data.size());
    gapStart_ = offset + data.size();
    size_ = newSize;
}

void ByteStore::swap(std::string& other)
{
    moveGapTo(size_);
    buffer_.resize(size_);
    buffer_.swap(other);
    size_ = buffer_.size();
    gapStart_ = size_;
}

} // namespace norvia

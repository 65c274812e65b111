/*
 * Computes one or more checksums of a byte range in a single pass and returns them as lowercase
 * hex, in the order the kinds were asked for. Both checksumsOf() overloads clamp their range and
 * wrap their source's span walk in a callback, and checksumsOver() feeds each stretch piece by
 * piece to a Checksum per kind. A Checksum runs on a 32-bit zlib sum or an OpenSSL digest context,
 * depending on its kind. A cancel through the progress ends the walk and gives nullopt instead of
 * values.
 */
#include "document/checksums.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "document/byte_store.h"
#include "document/norvia_doc.h"

namespace norvia {

namespace {

struct KindName {
    ChecksumKind kind;
    std::string_view name;
};

// Read in both directions, by checksumName() and checksumByName(), so a kind left out here has an
// empty name and cannot be found by name.
constexpr KindName kNames[] = {
    {ChecksumKind::Crc32, "crc32"},
    {ChecksumKind::Adler32, "adler32"},
    {ChecksumKind::Md5, "md5"},
    {ChecksumKind::Sha1, "sha1"},
    {ChecksumKind::Sha256, "sha256"},
    {ChecksumKind::Sha512, "sha512"},
    {ChecksumKind::Sha3_256, "sha3-256"},
    {ChecksumKind::Blake2b512, "blake2b-512"},
};

// Null for the two zlib kinds, which the Checksum constructor handles before it asks for a digest.
const EVP_MD* digestOf(ChecksumKind kind)
{
    switch (kind) {
    case ChecksumKind::Md5: return EVP_md5();
    case ChecksumKind::Sha1: return EVP_sha1();
    case ChecksumKind::Sha256: return EVP_sha256();
    case ChecksumKind::Sha512: return EVP_sha512();
    case ChecksumKind::Sha3_256: return EVP_sha3_256();
    case ChecksumKind::Blake2b512: return EVP_blake2b512();
    case ChecksumKind::Crc32:
    case ChecksumKind::Adler32: break;
    }
    return nullptr;
}

std::string hexOf(const unsigned char* bytes, std::size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0xAF becomes "af".
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0xF]);
    }
    return hex;
}

/// Bytes given to every checksum in turn: small enough to stay in the processor's cache from
/// one checksum to the next, large enough that a step costs nothing beside the work.
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

} // namespace

std::string_view checksumName(ChecksumKind kind)
{
    for (const KindName& entry : kNames)
        if (entry.kind == kind)
            return entry.name;
    return {};
}

// The match is exact, case included: "SHA256" gives nullopt.
std::optional<ChecksumKind> checksumByName(std::string_view name)
{
    for (const KindName& entry : kNames)
        if (entry.name == name)
            return entry.kind;
    return std::nullopt;
}

Checksum::Checksum(ChecksumKind kind) : kind_(kind)
{
    if (kind == ChecksumKind::Crc32) {
        sum_ = static_cast<uint32_t>(crc32_z(0, nullptr, 0));
        return;
    }
    if (kind == ChecksumKind::Adler32) {
        // With a null buffer zlib returns the start value of the sum, which is 1 for Adler-32, not
        // 0 as for CRC-32.
        sum_ = static_cast<uint32_t>(adler32_z(0, nullptr, 0));
        return;
    }
    const EVP_MD* md = digestOf(kind);
    digest_ = EVP_MD_CTX_new();
    if (!md || !digest_ || EVP_DigestInit_ex(digest_, md, nullptr) != 1) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here; freeing null does nothing.
        EVP_MD_CTX_free(digest_);
        throw std::runtime_error("the " + std::string(checksumName(kind)) + " digest is not available");
    }
}

Checksum::~Checksum() { EVP_MD_CTX_free(digest_); }

// Takes over the context and leaves null behind, so that only one of the two destructors frees it.
Checksum::Checksum(Checksum&& other) noexcept
    : kind_(other.kind_), sum_(other.sum_), digest_(std::exchange(other.digest_, nullptr))
{
}

void Checksum::add(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (kind_) {
    // The sum so far is passed back in, so the result does not depend on how the bytes are split
    // between calls, only on their order.
    case ChecksumKind::Crc32: sum_ = static_cast<uint32_t>(crc32_z(sum_, data, bytes.size())); break;
    case ChecksumKind::Adler32: sum_ = static_cast<uint32_t>(adler32_z(sum_, data, bytes.size())); break;
    default: EVP_DigestUpdate(digest_, data, bytes.size()); break;
    }
}

std::string Checksum::finish()
{
    if (!digest_) {
        // Most significant byte first on any machine, with leading zeros kept: 0xABCD gives
        // "0000abcd".
        const unsigned char big[4] = {static_cast<unsigned char>(sum_ >> 24), static_cast<unsigned char>(sum_ >> 16),
                                      static_cast<unsigned char>(sum_ >> 8), static_cast<unsigned char>(sum_)};
        return hexOf(big, 4);
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // This closes the context, so a digest can be finished once and takes no more bytes
    // afterwards.
    EVP_DigestFinal_ex(digest_, value, &length);
    return hexOf(value, length);
}

namespace {

/// The checksums `kinds` of the `total` bytes that forEachSpan(fn) gives fn(offset from the
/// first, bytes) a stretch at a time, until fn returns false.
template <typename ForEachSpan>
std::optional<std::vector<std::string>> checksumsOver(ForEachSpan forEachSpan, int64_t total,
                                                      std::span<const ChecksumKind> kinds, Progress* progress)
{
    std::vector<Checksum> sums;
    sums.reserve(kinds.size());
    // A kind listed twice is computed twice, which keeps the values aligned with `kinds`.
    for (ChecksumKind kind : kinds)
        sums.emplace_back(kind);
    // Asked before any byte is read, so a cancel already pending costs no work.
    if (progress && !progress->step(0, total))
        return std::nullopt;
    const bool whole = forEachSpan([&](int64_t at, std::string_view span) {
        for (std::size_t done = 0; done < span.size(); done += kChunkBytes) {
            // substr() shortens the last piece: a span of 2.5 MB goes in as 1, 1 and 0.5 MB.
            const std::string_view chunk = span.substr(done, kChunkBytes);
            for (Checksum& sum : sums)
                sum.add(chunk);
            // `at` counts from the start of the range, so the progress runs from 0 to `total`
            // across spans.
            if (progress && !progress->step(at + static_cast<int64_t>(done + chunk.size()), total))
                return false;
        }
        return true;
    });
    if (!whole)
        return std::nullopt;
    std::vector<std::string> values;
    values.reserve(sums.size());
    for (Checksum& sum : sums)
        values.push_back(sum.finish());
    return values;
}

} // namespace

std::optional<std::vector<std::string>> checksumsOf(const ByteStore& bytes, std::size_t from, std::size_t to,
                                                    std::span<const ChecksumKind> kinds, Progress* progress)
{
    from = std::min(from, bytes.size());
    // `from` is clamped first because std::clamp needs its lower bound not above the upper one. A
    // reversed range becomes empty: 50 to 20 of 100 bytes turns into 50 to 50.
    to = std::clamp(to, from, bytes.size());
    const auto forEachSpan = [&](auto fn) {
        return bytes.forEachSpan(from, to - from, [&](std::size_t at, std::string_view span) { return fn(static_cast<int64_t>(at - from), span); });
    };
    return checksumsOver(forEachSpan, static_cast<int64_t>(to - from), kinds, progress);
}

std::optional<std::vector<std::string>> checksumsOf(const CNorviaDoc& doc, int64_t from, int64_t to,
                                                    std::span<const ChecksumKind> kinds, Progress* progress)
{
    // Positions are signed here, so a negative `from` is raised to 0 as well.
    from = std::clamp<int64_t>(from, 0, doc.byteLength());
    to = std::clamp<int64_t>(to, from, doc.byteLength());
    const auto forEachSpan = [&](auto fn) {
        return doc.forEachByteSpan(from, to, [&](int64_t at, std::string_view span) { return fn(at - from, span); });
    };
    return checksumsOver(forEachSpan, to - from, kinds, progress);
}

} // namespace norvia

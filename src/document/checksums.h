#pragma once

// Checksums and digests of bytes, from the libraries made for them: zlib for CRC-32 and
// Adler-32, OpenSSL's libcrypto for the digests. Each is fed a stretch of bytes at a time, so
// that a document's bytes are read where they lie, piece by piece, never copied whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/progress.h"

struct evp_md_ctx_st;

namespace norvia {

class ByteStore;
class CNorviaDoc;

enum class ChecksumKind : uint8_t {
    Crc32,
    Adler32,
    Md5,
    Sha1,
    Sha256,
    Sha512,
    Sha3_256,
    Blake2b512,
};

/// Every checksum, in the order they are listed.
inline constexpr std::array<ChecksumKind, 8> kAllChecksums = {
    ChecksumKind::Crc32,
    ChecksumKind::Adler32,
    ChecksumKind::Md5,
    ChecksumKind::Sha1,
    ChecksumKind::Sha256,
    ChecksumKind::Sha512,
    ChecksumKind::Sha3_256,
    ChecksumKind::Blake2b512,
};

/// The name scripts know a checksum by: "crc32", "adler32", "md5", "sha1", "sha256", "sha512",
/// "sha3-256", "blake2b-512".
std::string_view checksumName(ChecksumKind kind);
/// The checksum named `name` (as checksumName() gives it), if any.
std::optional<ChecksumKind> checksumByName(std::string_view name);

/// One checksum computed over bytes given a stretch at a time.
class Checksum {
public:
    /// Throws std::runtime_error when the library cannot compute `kind`.
    explicit Checksum(ChecksumKind kind);
    ~Checksum();
    Checksum(Checksum&& other) noexcept;
    Checksum& operator=(Checksum&&) = delete;
    Checksum(const Checksum&) = delete;
    Checksum& operator=(const Checksum&) = delete;

    ChecksumKind kind() const { return kind_; }
    /// Adds the bytes that follow those added so far.
    void add(std::string_view bytes);
    /// The checksum of the bytes added, in lower-case hex (a CRC or Adler sum as its eight
    /// digits, most significant first). Nothing may be added afterwards.
    std::string finish();

private:
    ChecksumKind kind_;
    /// The running CRC-32 or Adler-32.
    uint32_t sum_ = 0;
    /// The digest's state, for every kind but the two sums.
    evp_md_ctx_st* digest_ = nullptr;
};

/// The checksums `kinds` of the bytes [from, to) of `bytes` (clamped), in that order, computed
/// in one pass over the bytes as they lie; the pass shows on `progress` how far it has come
/// and stops when it cancels (nullopt). Throws std::runtime_error as Checksum does.
std::optional<std::vector<std::string>> checksumsOf(const ByteStore& bytes, std::size_t from, std::size_t to,
                                                    std::span<const ChecksumKind> kinds, Progress* progress = nullptr);
/// checksumsOf() the bytes [from, to) of `doc` (clamped).
std::optional<std::vector<std::string>> checksumsOf(const CNorviaDoc& doc, int64_t from, int64_t to,
                                                    std::span<const ChecksumKind> kinds, Progress* progress = nullptr);

} // namespace norvia

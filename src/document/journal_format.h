#pragma once

// The file format of a recovery journal, and its reading.
//
// A journal is a run of frames: a mark, the length of the payload (8 bytes), the payload and
// the CRC-32 of the payload (4 bytes), numbers little-endian. The first frame names the file
// the edits were made to; each later one holds one change, numbered from 1 on. A journal cut
// short or damaged gives every change before the damage, and tells how many were lost.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/formats.h"

namespace norvia {

/// Most bytes a journal holds before it says it is too large to recover.
inline constexpr uint64_t kJournalCap = 4ULL << 30;
/// The bytes at each end of the file whose digest the journal's head keeps.
inline constexpr std::size_t kIdentityEndBytes = 64 * 1024;
/// Old bytes of an edit up to this length have their digest kept with it.
inline constexpr std::size_t kOldBytesDigested = 64 * 1024;

using Digest = std::array<uint8_t, 32>;

enum class JournalEntryKind : uint8_t {
    Head = 1,
    Bytes = 2,    ///< bytes [offset, offset + oldLength) became `bytes`
    Stream = 3,   ///< the whole stream became `bytes`
    Reading = 4,  ///< the bytes are read in `readFormat` and `codePage`
    TooLarge = 5, ///< the journal stopped here: it would have grown past its cap
};

/// The file the journal's edits were made to, as it was when they began.
struct JournalIdentity {
    std::string path;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    /// SHA-256 of the first and then the last kIdentityEndBytes of the file (all of it when
    /// it is shorter than both).
    Digest ends{};
    ReadFormat readFormat = ReadFormat::Automatic;
    uint32_t codePage = 0;
    uint32_t pid = 0;
    int64_t startedNs = 0;
};

struct JournalEntry {
    JournalEntryKind kind = JournalEntryKind::Bytes;
    uint64_t number = 0;
    /// Wall-clock time of the change, in nanoseconds since 1970.
    int64_t timeNs = 0;
    uint64_t offset = 0;
    uint64_t oldLength = 0;
    bool oldDigested = false;
    Digest oldDigest{};
    std::string bytes;
    ReadFormat readFormat = ReadFormat::Automatic;
    uint32_t codePage = 0;
};

/// The SHA-256 of bytes given a stretch at a time.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(std::string_view bytes);
    Digest finish();

private:
    void* ctx_;
};

/// Builds the frames of a journal.
class JournalFrameWriter {
public:
    /// The frame of the journal's head.
    static std::string head(const JournalIdentity& identity);
    /// The frame of `entry` but for its bytes, which follow: the frame's start, the entry's
    /// bytes (begun by begin(), given to add()) and finish() make the frame.
    std::string begin(const JournalEntry& entry, uint64_t byteCount);
    /// Adds bytes of the entry: they are to be written as they are after begin()'s text.
    void add(std::string_view bytes);
    /// The frame's end (its CRC).
    std::string finish();

private:
    uint32_t crc_ = 0;
};

/// What a journal file holds.
struct JournalContents {
    /// The head was read: the journal names its file.
    bool readable = false;
    JournalIdentity identity;
    std::vector<JournalEntry> entries;
    /// Changes lost to damage or to a cut (at least 1 when anything follows the last whole
    /// frame).
    std::size_t lost = 0;
    bool tooLarge = false;
    /// Time of the last change read (the head's time when there is none).
    int64_t lastNs = 0;
};

/// Reads the journal at `path` (nothing readable when it cannot be read, or is no journal).
JournalContents readJournal(const std::string& path);
/// readJournal() of the bytes of a journal.
JournalContents parseJournal(std::string_view bytes);

} // namespace norvia

/*
 * Writes and reads the frames of a journal. JournalFrameWriter makes the head in one piece, but a
 * change in parts: begin() fixes the length and starts the CRC, add() carries the CRC over the
 * bytes, and finish() closes the frame. In parseJournal(), frameAt() checks mark, length and CRC,
 * then parseHead() or parseEntry() reads the fields through a PayloadReader. Both directions must
 * keep the same field order and sizes, since a payload carries no field names.
 */
#include "document/journal_format.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace norvia {

namespace {

constexpr std::string_view kFrameMark = "NVJ1";
constexpr std::size_t kFrameOverhead = 4 + 8 + 4;

// Low byte first: 0x1234 in 2 bytes becomes 34 12. `bytes` may be at most 8, the width of `value`.
void putNumber(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putBytes(std::string& out, std::string_view bytes)
{
    putNumber(out, bytes.size(), 4);
    out.append(bytes);
}

// Passing the last result back in as `crc` carries the sum on: crcOf(crcOf(0, a), b) equals
// crcOf(0, ab), so a frame can be summed in pieces.
uint32_t crcOf(uint32_t crc, std::string_view bytes)
{
    return static_cast<uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

/// Reads the numbers of a payload in order; a read past its end marks it bad.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view payload) : rest_(payload) {}
    // A read that fails returns 0, takes nothing and leaves bad_ set for good, so callers can read
    // all fields in a row and ask good() once at the end.
    uint64_t number(int bytes)
    {
        if (rest_.size() < static_cast<std::size_t>(bytes)) {
            bad_ = true;
            return 0;
        }
        uint64_t value = 0;
        // The cast to uint8_t keeps a byte of 0x80 or more from being widened as a negative number
        // into the higher bits.
        for (int i = 0; i < bytes; ++i)
            value |= uint64_t{static_cast<uint8_t>(rest_[static_cast<std::size_t>(i)])} << (8 * i);
        rest_.remove_prefix(static_cast<std::size_t>(bytes));
        return value;
    }
    std::string_view take(std::size_t length)
    {
        if (rest_.size() < length) {
            bad_ = true;
            return {};
        }
        const std::string_view taken = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return taken;
    }
    std::string_view bytes() { return take(static_cast<std::size_t>(number(4))); }
    // All zeros once any read has failed; the test also keeps memcpy from reading out of an empty
    // view.
    Digest digest()
    {
        Digest d{};
        const std::string_view taken = take(d.size());
        if (!bad_)
            std::memcpy(d.data(), taken.data(), d.size());
        return d;
    }
    bool good() const { return !bad_; }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    bool bad_ = false;
};

/// The payload of the whole frame at the start of `bytes`, if there is one.
bool frameAt(std::string_view bytes, std::string_view& payload, std::size_t& frameLength)
{
    // The size test comes first: the fixed positions read below and the subtraction from
    // bytes.size() depend on it.
    if (bytes.size() < kFrameOverhead || bytes.substr(0, 4) != kFrameMark)
        return false;
    PayloadReader lengthReader(bytes.substr(4, 8));
    const uint64_t length = lengthReader.number(8);
    // Compared this way round because a damaged length near 2^64 would wrap if the overhead were
    // added to it.
    if (length > bytes.size() - kFrameOverhead)
        return false;
    payload = bytes.substr(12, static_cast<std::size_t>(length));
    PayloadReader crcReader(bytes.substr(12 + payload.size(), 4));
    if (crcReader.number(4) != crcOf(0, payload))
        return false;
    frameLength = kFrameOverhead + payload.size();
    return true;
}

// Fields are read without a check between them, and good() decides at the end. An unknown kind, or
// a second head, gives false.
bool parseEntry(std::string_view payload, JournalEntry& entry)
{
    PayloadReader in(payload);
    entry.kind = static_cast<JournalEntryKind>(in.number(1));
    entry.number = in.number(8);
    entry.timeNs = static_cast<int64_t>(in.number(8));
    switch (entry.kind) {
    case JournalEntryKind::Bytes:
        entry.offset = in.number(8);
        entry.oldLength = in.number(8);
        entry.oldDigested = in.number(1) != 0;
        entry.oldDigest = in.digest();
        // No length is stored for these bytes: they run to the end of the payload.
        entry.bytes = std::string(in.rest());
        return in.good();
    case JournalEntryKind::Stream:
        entry.bytes = std::string(in.rest());
        return in.good();
    case JournalEntryKind::Reading:
        entry.readFormat = static_cast<ReadFormat>(in.number(4));
        entry.codePage = static_cast<uint32_t>(in.number(4));
        return in.good();
    case JournalEntryKind::TooLarge: return in.good();
    case JournalEntryKind::Head: break;
    }
    return false;
}

bool parseHead(std::string_view payload, JournalIdentity& identity)
{
    PayloadReader in(payload);
    if (static_cast<JournalEntryKind>(in.number(1)) != JournalEntryKind::Head)
        return false;
    identity.path = std::string(in.bytes());
    identity.size = static_cast<int64_t>(in.number(8));
    identity.modifiedNs = static_cast<int64_t>(in.number(8));
    identity.ends = in.digest();
    identity.readFormat = static_cast<ReadFormat>(in.number(4));
    identity.codePage = static_cast<uint32_t>(in.number(4));
    identity.pid = static_cast<uint32_t>(in.number(4));
    identity.startedNs = static_cast<int64_t>(in.number(8));
    return in.good();
}

std::string frameOf(std::string_view payload)
{
    std::string out(kFrameMark);
    putNumber(out, payload.size(), 8);
    out.append(payload);
    putNumber(out, crcOf(0, payload), 4);
    return out;
}

} // namespace

// ---- digests ----

Sha256::Sha256() : ctx_(EVP_MD_CTX_new())
{
    if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256");
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Sha256::add(std::string_view bytes) { EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), bytes.data(), bytes.size()); }

// Ends the context, which is not set up again: one Sha256 gives one digest.
Digest Sha256::finish()
{
    Digest d{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), d.data(), &length);
    return d;
}

// ---- writing ----

std::string JournalFrameWriter::head(const JournalIdentity& identity)
{
    // parseHead() reads these fields in this order; a change here needs the same change there.
    std::string payload;
    putNumber(payload, static_cast<uint8_t>(JournalEntryKind::Head), 1);
    putBytes(payload, identity.path);
    putNumber(payload, static_cast<uint64_t>(identity.size), 8);
    putNumber(payload, static_cast<uint64_t>(identity.modifiedNs), 8);
    payload.append(reinterpret_cast<const char*>(identity.ends.data()), identity.ends.size());
    putNumber(payload, static_cast<uint32_t>(identity.readFormat), 4);
    putNumber(payload, identity.codePage, 4);
    putNumber(payload, identity.pid, 4);
    putNumber(payload, static_cast<uint64_t>(identity.startedNs), 8);
    return frameOf(payload);
}

// `byteCount` must be the exact total later given to add(), because the length stands before the
// bytes. A Bytes entry has 66 bytes of fixed fields, so 100 bytes of data give a length of 166.
std::string JournalFrameWriter::begin(const JournalEntry& entry, uint64_t byteCount)
{
    std::string payload;
    putNumber(payload, static_cast<uint8_t>(entry.kind), 1);
    putNumber(payload, entry.number, 8);
    putNumber(payload, static_cast<uint64_t>(entry.timeNs), 8);
    switch (entry.kind) {
    case JournalEntryKind::Bytes:
        putNumber(payload, entry.offset, 8);
        putNumber(payload, entry.oldLength, 8);
        putNumber(payload, entry.oldDigested ? 1 : 0, 1);
        // Written even when oldDigested is false, so that the data starts at the same place in
        // each Bytes payload.
        payload.append(reinterpret_cast<const char*>(entry.oldDigest.data()), entry.oldDigest.size());
        break;
    case JournalEntryKind::Reading:
        putNumber(payload, static_cast<uint32_t>(entry.readFormat), 4);
        putNumber(payload, entry.codePage, 4);
        break;
    case JournalEntryKind::Stream:
    case JournalEntryKind::TooLarge:
    case JournalEntryKind::Head: break;
    }
    std::string out(kFrameMark);
    putNumber(out, payload.size() + byteCount, 8);
    // Sets crc_ anew, so one writer can serve one frame after another, but not two at once.
    crc_ = crcOf(0, payload);
    out.append(payload);
    return out;
}

void JournalFrameWriter::add(std::string_view bytes) { crc_ = crcOf(crc_, bytes); }

std::string JournalFrameWriter::finish()
{
    std::string out;
    putNumber(out, crc_, 4);
    return out;
}

// ---- reading ----

JournalContents parseJournal(std::string_view bytes)
{
    JournalContents contents;
    std::string_view payload;
    std::size_t length = 0;
    if (!frameAt(bytes, payload, length) || !parseHead(payload, contents.identity))
        return contents;
    contents.readable = true;
    contents.lastNs = contents.identity.startedNs;
    std::size_t at = length;
    while (at < bytes.size()) {
        JournalEntry entry;
        // Numbers must run 1, 2, 3 without a gap: a change made again after a missing one could
        // meet the wrong bytes.
        if (!frameAt(bytes.substr(at), payload, length) || !parseEntry(payload, entry) ||
            entry.number != contents.entries.size() + 1)
            break;
        at += length;
        // This end is a recorded stop, not damage, so `lost` stays 0.
        if (entry.kind == JournalEntryKind::TooLarge) {
            contents.tooLarge = true;
            return contents;
        }
        contents.lastNs = entry.timeNs;
        contents.entries.push_back(std::move(entry));
    }
    if (at >= bytes.size())
        return contents;
    // Damage: the whole frames found beyond it tell how many changes there were.
    uint64_t highest = contents.entries.size() + 1;
    // The failed frame counts as one lost change, so the search starts past its first byte. With 3
    // entries read, frame 4 damaged and 5 and 6 whole, `highest` ends at 6 and `lost` is 3; with
    // nothing whole behind, it is 1.
    for (std::size_t from = at + 1; from < bytes.size();) {
        const std::size_t found = bytes.find(kFrameMark, from);
        if (found == std::string_view::npos)
            break;
        JournalEntry entry;
        if (frameAt(bytes.substr(found), payload, length) && parseEntry(payload, entry) && entry.number > highest &&
            entry.kind != JournalEntryKind::TooLarge) {
            highest = entry.number;
            from = found + length;
        } else {
            // The mark may be chance data, so only one byte is passed over; a whole frame is
            // skipped in full.
            from = found + 1;
        }
    }
    contents.lost = static_cast<std::size_t>(highest - contents.entries.size());
    return contents;
}

JournalContents readJournal(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    struct stat st {};
    // An empty file cannot be mapped, and holds no head anyway.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return {};
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return {};
    // The entries copy their bytes into strings, so nothing points into the mapping once it is
    // gone.
    JournalContents contents = parseJournal(std::string_view(static_cast<const char*>(mapped), size));
    ::munmap(mapped, size);
    return contents;
}

} // namespace norvia

// Checksums of bytes and of a document's bytes against the values of Python's hashlib and
// zlib, their progress and cancel, and their computation on a thread of their own.

#include "document/checksums.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "document/background_checksums.h"
#include "document/byte_store.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

/// 100 MiB of the bytes 0, 1, ... 250 over and over (a length that no block size divides).
std::string patternBytes()
{
    std::string bytes(std::size_t(100) << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

struct DigestCase {
    const char* name;
    std::string bytes;
    /// In the order of kAllChecksums, as Python prints them: format(zlib.crc32(b), '08x'),
    /// format(zlib.adler32(b), '08x'), then hashlib's md5, sha1, sha256, sha512, sha3_256
    /// and blake2b (64 bytes) hexdigest().
    std::vector<std::string> expected;
};

std::vector<DigestCase> digestCases()
{
    return {
        {"empty", "", {"00000000", "00000001", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a", "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce"}},
        {"abc", "abc", {"352441c2", "024d0127", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532", "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923"}},
        {"fox", "The quick brown fox jumps over the lazy dog", {"414fa339", "5bdc0fda", "9e107d9d372bb6826bd81d3542a419d6", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12", "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592", "07e547d9586f6a73f73fbac0435ed76951218fb7d0c8d788a309d785436bbb642e93a252a954f23912547d1e8a3b5ed6e1bfd7097821233fa0538f3db854fee6", "69070dda01975c8c120c3aada1b282394e7f032fa9cf32f4cb2259a0897dfc04", "a8add4bdddfd93e4877d2746e62817b116364a1fa7bc148d95090bc7333b3673f82401cf7aa2e4cb1ecd90296e3f14cb5413f8ed77be73045b13914cdcd6a918"}},
        {"pattern100MiB", patternBytes(), {"04f89f2c", "9909acf4", "414000f5c3c7fbc2745dee0de1e4cf94", "7d7b4a85aecf3dd6ea0f03ed0581d9fa5c581a4c", "85a38859acdd54fd3381d9f1e0d4c8ad8158f2c66c0a496d1756585056ebed76", "ac7eb3583ec9578820528f5cd360ad62207ecc5ec76681d1c6d2401c9de7a30d0abac4b0e37233dbe9528547a6cde6d5b1edda81988d75bb8d6ece8b4dc4f38a", "fcb8785dbb185ee1f02883e09e29a574aee3c82b029ec0640bd6ca4cba85a20c", "f3380ff0260bab0451c34ae79f30f9685c097023b3daaf91ee5a0d80be9c7dfeaa62350eedd29805f3407ca13c67ed3baf99269807538750caec00931579ce50"}},
    };
}

TEST(Checksums, EveryKindMatchesPythonOnEmptySmallAndLargeInputs)
{
    for (const DigestCase& c : digestCases()) {
        SCOPED_TRACE(c.name);
        ByteStore store;
        store = c.bytes;
        const auto values = checksumsOf(store, 0, store.size(), kAllChecksums);
        ASSERT_TRUE(values);
        EXPECT_EQ(*values, c.expected);
    }
}

TEST(Checksums, NamesAreTheToolsAndFoundAgain)
{
    std::vector<std::string> names;
    for (ChecksumKind kind : kAllChecksums) {
        names.emplace_back(checksumName(kind));
        EXPECT_EQ(checksumByName(checksumName(kind)), kind);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"crc32", "adler32", "md5", "sha1", "sha256", "sha512", "sha3-256", "blake2b-512"}));
    for (const char* unknown : {"", "SHA256", "sha-256", "crc", "blake2b"})
        EXPECT_FALSE(checksumByName(unknown)) << unknown;
}

/// A document of many pieces: a large file read in, then small edits spread over it.
class EditedDocument : public testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes(std::size_t(3) << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
        ASSERT_EQ(doc.loadFile(temp.file("in.bin", bytes), {ReadFormat::Codepage, 1252}), FileError::None);
        for (int64_t at : {int64_t{5}, int64_t{1} << 20, int64_t{2} << 20, doc.byteLength() - 3})
            ASSERT_TRUE(doc.changeBytes(at, 2, "edit").applied);
        ASSERT_TRUE(doc.changeBytes(int64_t{3} << 19, 1000, "").applied);
        ASSERT_GT(doc.bytePieceCount(), 4u);
    }
    /// The checksums of `bytes` read as one block.
    static std::vector<std::string> checksumsOfString(const std::string& bytes)
    {
        std::vector<std::string> values;
        for (ChecksumKind kind : kAllChecksums) {
            Checksum sum(kind);
            sum.add(bytes);
            values.push_back(sum.finish());
        }
        return values;
    }
    test::TempDir temp;
    CNorviaDoc doc;
};

TEST_F(EditedDocument, HashesAsItsSavedBytesDoWholeAndInPart)
{
    const std::string saved = temp.path("out.bin");
    ASSERT_EQ(doc.saveFile(saved), FileError::None);
    const std::string bytes = temp.read("out.bin");
    EXPECT_EQ(checksumsOf(doc, 0, doc.byteLength(), kAllChecksums), checksumsOfString(bytes));
    // A stretch across several pieces, and ends past the stream clamped.
    const int64_t from = (int64_t{1} << 20) - 100;
    const int64_t to = (int64_t{2} << 20) + 100;
    EXPECT_EQ(checksumsOf(doc, from, to, kAllChecksums),
              checksumsOfString(bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))));
    EXPECT_EQ(checksumsOf(doc, -5, doc.byteLength() + 5, kAllChecksums), checksumsOfString(bytes));
}

/// Steps seen, and a cancel after `cancelAfter` steps (-1: never).
class CountingProgress : public Progress {
public:
    explicit CountingProgress(int cancelAfter = -1) : cancelAfter_(cancelAfter) {}
    bool step(int64_t done, int64_t total) override
    {
        lastDone = done;
        lastTotal = total;
        return cancelAfter_ < 0 || ++steps <= cancelAfter_;
    }
    int steps = 0;
    int64_t lastDone = -1;
    int64_t lastTotal = -1;

private:
    int cancelAfter_;
};

TEST_F(EditedDocument, ShowsProgressToTheEndAndStopsWhenCancelled)
{
    CountingProgress whole;
    ASSERT_TRUE(checksumsOf(doc, 0, doc.byteLength(), kAllChecksums, &whole));
    EXPECT_EQ(whole.lastDone, doc.byteLength());
    EXPECT_EQ(whole.lastTotal, doc.byteLength());

    CountingProgress cancelling(2);
    EXPECT_FALSE(checksumsOf(doc, 0, doc.byteLength(), kAllChecksums, &cancelling));
    EXPECT_LT(cancelling.lastDone, doc.byteLength());
}

/// Waits until the work has ended (at most a few seconds).
void waitFor(const BackgroundChecksums& work)
{
    for (int i = 0; i < 1000 && !work.ended(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(work.ended());
}

TEST_F(EditedDocument, InTheBackgroundHashesTheBytesAsTheyWereWhenItBegan)
{
    const std::string before = doc.bytesBetween(10, doc.byteLength());
    BackgroundChecksums work(doc, 10, doc.byteLength() + 99, {ChecksumKind::Sha256, ChecksumKind::Crc32});
    EXPECT_EQ(work.total(), doc.byteLength() - 10);
    // The document changes at once, in place and in length, while the thread reads.
    doc.changeBytes(20, 4, "XYZW");
    doc.changeBytes(0, 0, std::string(50000, 'n'));
    waitFor(work);
    EXPECT_EQ(work.error(), "");
    EXPECT_EQ(work.done(), work.total());
    const std::vector<std::string> all = checksumsOfString(before);
    EXPECT_EQ(work.values(), (std::vector<std::string>{all[4], all[0]}));
}

TEST(BackgroundChecksums, ACancelEndsWithNoValues)
{
    // Long enough (about a second of work) that the cancel comes before the end.
    CNorviaDoc doc;
    doc.changeBytes(0, 0, std::string(std::size_t(64) << 20, 'x'));
    BackgroundChecksums work(doc, 0, doc.byteLength());
    work.cancel();
    waitFor(work);
    EXPECT_TRUE(work.cancelled());
    EXPECT_TRUE(work.values().empty());
    EXPECT_EQ(work.error(), "");
}

} // namespace
} // namespace norvia

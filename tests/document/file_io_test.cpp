// Loading and saving byte for byte, and what happens when the file system says no.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/temp_dir.h"
#include "document/doc_fixtures.h"
#include "document/file_io.h"
#include "document/norvia_doc.h"
#include "document/test_bytes.h"

namespace norvia {
namespace {

namespace fs = std::filesystem;

/// Runs `check` with the rights of an ordinary user and returns what it returns (0: passed).
/// As root, it runs in a child process that first becomes the user "nobody", since root may
/// read and write whatever the permissions say.
int asOrdinaryUser(const std::function<int()>& check)
{
    // A process that is not root already obeys the permissions, so the check runs right here,
    // without a child.
    if (::geteuid() != 0)
        return check();
    // Giving up root cannot be undone, so it happens in a child and the test process stays root
    // for the following tests. The child works on a copy of memory: what the check changes in
    // captured variables does not come back, only its exit code does. That is why checks return a
    // number instead of using EXPECT macros.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group. Code 90 tells a failure to switch user from a failed check. Leaving by
        // _exit keeps the child from running the exit handlers and flushing the buffered output it
        // inherited from the test process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A check's result comes back as an exit status, which holds only 0 to 255, so checks must
    // return small numbers. A child ended by a signal has no exit status and counts as 99, a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

class FileTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return temp.path(name); }
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file is closed before the caller goes on to load it. An existing file is emptied first.
    void write(const std::string& file, const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
    // A file that cannot be opened gives an empty string, just as an empty file does. Tests that
    // expect "old" or other text therefore also notice a file that has vanished.
    std::string read(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    test::TempDir temp;
    // Members are initialised in the order they are declared, so this must stay below `temp`,
    // which its initialiser uses.
    const fs::path& dir = temp.path();
};

// The bytes are written as hex text, since a C string could not carry the NUL bytes that several
// cases need.
struct RoundTripCase {
    const char* name;
    const char* bytes;
    ReadFormat readFormat;
};

// Takes its parameter through WithParamInterface because FileTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class RoundTrip : public FileTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, OpenAndSaveWritesTheIdenticalBytes)
{
    const std::string bytes = test::hexBytes(GetParam().bytes);
    write(path("in"), bytes);
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(path("in"), {GetParam().readFormat, 1252}), FileError::None);
    EXPECT_EQ(doc.bytes(), bytes);
    EXPECT_FALSE(doc.IsModified());
    // Saving goes to a second file, so that what is read back can only come from the document and
    // not from an input file that was left untouched.
    ASSERT_EQ(doc.saveFile(path("out")), FileError::None);
    EXPECT_EQ(read(path("out")), bytes);
}

// Several cases do not divide evenly into characters. OddUtf16 has 3 bytes, one two-byte unit and
// one byte over; ShortUtf32 has 6, one four-byte unit and two over. In InvalidUtf8, C3 is not
// followed by a continuation byte, E2 82 lacks its third byte, FF and FE never occur in UTF-8, and
// 80 stands alone. None of these bytes may be dropped or repaired on the way through.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    testing::Values(RoundTripCase{"Utf8Bom", "EF BB BF 68 69", ReadFormat::Automatic},
                    RoundTripCase{"Utf16Bom", "FF FE 68 00 69 00", ReadFormat::Automatic},
                    RoundTripCase{"NulBytes", "00 00 41 00 00", ReadFormat::Automatic},
                    RoundTripCase{"InvalidUtf8", "C3 28 E2 82 FF FE 80", ReadFormat::Utf8},
                    RoundTripCase{"OddUtf16", "41 00 42", ReadFormat::Utf16},
                    RoundTripCase{"ShortUtf32", "41 00 00 00 42 43", ReadFormat::Utf32BE},
                    RoundTripCase{"SourceCode", "22 5C 78 34 31 5C", ReadFormat::SourceCode},
                    RoundTripCase{"Empty", "", ReadFormat::Automatic}),
    [](const auto& info) { return info.param.name; });

TEST_F(FileTest, EmptyFileUnderAutomaticIsCodePage1252)
{
    write(path("empty"), "");
    CNorviaDoc doc;
    // The caller asks for code page 932, so the 1252 found below shows that an empty file does not
    // take over the code page passed in.
    ASSERT_EQ(doc.loadFile(path("empty"), {ReadFormat::Automatic, 932}), FileError::None);
    EXPECT_EQ(doc.charCount(), 0);
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Codepage);
    EXPECT_EQ(doc.codePage(), 1252u);
}

TEST_F(FileTest, LoadingShowsHowFarTheReadingAndTheCutHaveCome)
{
    // Reading shows the first half of the load's progress, the cut the second.
    struct Recorder final : Progress {
        bool step(int64_t done, int64_t total) override
        {
            // The percentage is rounded down, so a value of 50 or more means that at least half of
            // the total was reported as done.
            percents.push_back(int(done * 100 / total));
            return true;
        }
        std::vector<int> percents;
    } recorder;
    std::string text;
    // Whole lines are added until the text reaches 3 MiB (3145728 bytes). A line has 15 bytes and
    // 9 characters, of one to four bytes each, so 209716 lines make 3145740 bytes.
    while (text.size() < (std::size_t(3) << 20))
        text += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n";
    write(path("text"), text);
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(path("text"), {ReadFormat::Utf8, 0}, &recorder), FileError::None);
    EXPECT_EQ(doc.bytes(), text);
    // The text is a whole number of 15-byte lines, so the division is exact: 3145740 / 15 * 9 =
    // 1887444 characters.
    EXPECT_EQ(doc.charCount(), int(text.size() / 15 * 9));
    ASSERT_FALSE(recorder.percents.empty());
    EXPECT_TRUE(std::is_sorted(recorder.percents.begin(), recorder.percents.end()));
    EXPECT_LT(recorder.percents.front(), 50);
    // At least two reports must come from the second half; a single one at the very end would not
    // show the cut moving forward.
    EXPECT_GE(std::count_if(recorder.percents.begin(), recorder.percents.end(), [](int p) { return p >= 50; }), 2);
    EXPECT_LE(recorder.percents.back(), 100);
}

TEST_F(FileTest, ALoadCancelledWhileReadingOrCuttingLeavesTheDocumentAsItWas)
{
    // Cancelled at the first step of the reading, and at the first step of the cut.
    struct Cancelling final : Progress {
        explicit Cancelling(int from) : from(from) {}
        // Returning false cancels. With `from` 0 no percentage is below it, so the first call
        // cancels; with 50 the calls at 0 to 49 go on and the first one at 50 or above cancels.
        bool step(int64_t done, int64_t total) override { return int(done * 100 / total) < from; }
        int from;
    };
    std::string text;
    while (text.size() < (std::size_t(20) << 20))
        text += "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n";
    write(path("text"), text);
    // The length is given because the text contains NULs, at which a plain C string would end. The
    // 8 bytes are the mark FF FE and three UTF-16 units, low byte first.
    const std::string old("\xFF\xFEo\0l\0d\0", 8);
    write(path("old"), old);
    for (const int from : {0, 50}) {
        CNorviaDoc doc;
        ASSERT_EQ(doc.loadFile(path("old"), {}), FileError::None);
        Cancelling cancelling(from);
        EXPECT_EQ(doc.loadFile(path("text"), {ReadFormat::Utf8, 0}, &cancelling), FileError::Cancelled) << from;
        EXPECT_EQ(doc.bytes(), old);
        EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf16);
        // The mark FF FE counts as a character of its own: 8 bytes make 4 characters, and 'o' is
        // at index 1.
        EXPECT_EQ(doc.charCount(), 4);
        EXPECT_EQ(doc.codePointAt(1), uint32_t{'o'});
        EXPECT_EQ(doc.GetPathName(), path("old"));
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(FileTest, FailedLoadsLeaveTheDocumentAsItWas)
{
    ::mkfifo(path("fifo").c_str(), 0600);
    const std::pair<std::string, FileError> cases[] = {
        {path("missing"), FileError::NotFound},
        {dir.string(), FileError::IsFolder},
        {path("missing/below"), FileError::NotFound},
        {"/dev/null", FileError::ReadFailed},
        {path("fifo"), FileError::ReadFailed},
    };
    for (const auto& [file, expected] : cases) {
        CNorviaDoc doc;
        // The document gets its bytes without a file, so "keep" can only survive if the failed
        // load leaves them alone.
        std::string before = "keep";
        doc.swapBytes(before);
        EXPECT_EQ(doc.loadFile(file, {}), expected) << file;
        EXPECT_EQ(doc.bytes(), "keep") << file;
        EXPECT_NE(std::string(fileErrorKey(expected)), "") << file;
    }
}

TEST_F(FileTest, UnreadableFileIsAccessDenied)
{
    write(path("secret"), "x");
    fs::permissions(path("secret"), fs::perms::none);
    // The folder is opened to everyone so that the refusal comes from the file's own permissions
    // and not from the folder around it.
    fs::permissions(dir, fs::perms::all);
    const int failed = asOrdinaryUser([&] {
        CNorviaDoc doc;
        return doc.loadFile(path("secret"), {}) == FileError::AccessDenied ? 0 : 1;
    });
    EXPECT_EQ(failed, 0);
}

TEST_F(FileTest, AFileOfFiveGibibytesOpensEditsAndSavesWithoutBeingRead)
{
    // Sparse: the file takes no disk space, and its holes read as zeros.
    constexpr int64_t kSize = int64_t{5} << 30;
    const int fd = ::open(path("huge").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
    // Writing at an offset past the end extends the file and leaves a hole between. These four
    // bytes end exactly at 5 GiB, which sets the size.
    ASSERT_EQ(::pwrite(fd, "tail", 4, kSize - 4), 4);
    ::close(fd);
    struct stat original {};
    ASSERT_EQ(::stat(path("huge").c_str(), &original), 0);
    // st_blocks counts units of 512 bytes, so fewer of them than the size needs means the file
    // system kept the hole. This is noted before the save, because only then can the saved file be
    // expected to be sparse too.
    const bool sparse = original.st_blocks * 512 < kSize;
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(path("huge"), {ReadFormat::Codepage, 1252}), FileError::None);
    ASSERT_EQ(doc.byteLength(), kSize);
    // Code page 1252 has one byte per character, so character indexes equal byte offsets here and
    // also pass the range of 32 bits.
    EXPECT_EQ(doc.charCount(), kSize);
    EXPECT_EQ(doc.bytesBetween(0, 5), std::string("head\0", 5));
    EXPECT_EQ(doc.bytesBetween(kSize - 5, kSize), std::string("\0tail", 5));
    // Edits at both ends and past 4 GiB, found again by their character index.
    doc.changeBytes(2, 1, "AD");
    // The edit before this one put two bytes in place of one, so the document now has kSize + 1
    // bytes. Two before its end lies between "ta" and "il" of "tail". The five bytes inserted here
    // bring the length to kSize + 6; the edit at 4 GiB swaps one byte for one.
    doc.changeBytes(kSize + 1 - 2, 0, "<end>");
    doc.changeBytes(int64_t{4} << 30, 1, "!");
    EXPECT_EQ(doc.byteLength(), kSize + 6);
    EXPECT_EQ(doc.codePointAt(2), uint32_t{'A'});
    EXPECT_EQ(doc.codePointAt(int64_t{4} << 30), uint32_t{'!'});
    EXPECT_EQ(doc.bytesBetween(doc.byteLength() - 10, doc.byteLength()), std::string("\0ta<end>il", 10));
    EXPECT_TRUE(doc.IsModified());

    // Saved over itself, every byte is as the edits left it: the edited bytes where they are,
    // zeros everywhere else.
    ASSERT_EQ(doc.saveFile(path("huge")), FileError::None);
    EXPECT_FALSE(doc.IsModified());
    const std::string head("heADd");
    const std::string tail("ta<end>il");
    // The tail is 9 bytes long, so it begins at kSize + 6 - 9 = kSize - 3: one further than the
    // original "tail", because of the byte added near the start.
    const int64_t tailAt = kSize + 6 - static_cast<int64_t>(tail.size());
    const std::map<int64_t, char> edited = [&] {
        std::map<int64_t, char> out{{int64_t{4} << 30, '!'}};
        for (std::size_t k = 0; k < head.size(); ++k)
            out[static_cast<int64_t>(k)] = head[k];
        for (std::size_t k = 0; k < tail.size(); ++k)
            out[tailAt + static_cast<int64_t>(k)] = tail[k];
        return out;
    }();
    // The file's data (where the file system keeps holes, only the blocks around the edits:
    // the holes between read as zeros by its promise) is read and compared.
    const int in = ::open(path("huge").c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    const int64_t size = ::lseek(in, 0, SEEK_END);
    std::string block;
    const std::string zeros(16 << 20, '\0');
    int64_t mismatches = 0;
    std::size_t editsSeen = 0;
    int64_t read = 0;
    // SEEK_DATA moves to the next stretch holding data and fails with -1 when only a hole is left,
    // which ends the loop. A file system that does not track holes reports the whole file as data,
    // so everything is then read.
    for (int64_t at = ::lseek(in, 0, SEEK_DATA); at >= 0 && at < size; at = ::lseek(in, at, SEEK_DATA)) {
        // A block ends at the next hole or after 16 MiB, whichever comes first. It is never longer
        // than `zeros`, which the memcmp below relies on.
        const int64_t end = std::min(::lseek(in, at, SEEK_HOLE), at + static_cast<int64_t>(zeros.size()));
        block.resize(static_cast<std::size_t>(end - at));
        ASSERT_EQ(::pread(in, block.data(), block.size(), at), static_cast<ssize_t>(block.size()));
        for (auto it = edited.lower_bound(at); it != edited.end() && it->first < end; ++it) {
            mismatches += block[static_cast<std::size_t>(it->first - at)] != it->second;
            // Each edited byte is set to zero once it has been checked, so that one comparison
            // with zeros covers the rest of the block.
            block[static_cast<std::size_t>(it->first - at)] = '\0';
            ++editsSeen;
        }
        // This adds at most one for a block, however many of its bytes are wrong; the test only
        // needs the total to be 0.
        mismatches += std::memcmp(block.data(), zeros.data(), block.size()) != 0;
        read += end - at;
        at = end;
    }
    ::close(in);
    EXPECT_EQ(size, kSize + 6);
    EXPECT_EQ(mismatches, 0);
    // An edit that was lost in a hole would never be visited and so would not count as a mismatch.
    // Counting the edits seen, 1 + 5 + 9 = 15, catches that.
    EXPECT_EQ(editsSeen, edited.size());
    // A sparse file stays sparse: its holes are not written as zeros.
    if (sparse) {
        EXPECT_LT(read, kSize);
    }
}

TEST_F(FileTest, SaveKeepsPermissionsAndReplacesTheTargetOfALink)
{
    write(path("target"), "old");
    fs::permissions(path("target"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(path("target"), path("link"));
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(path("link"), {}), FileError::None);
    // With false the code point replaces the one at index 0, which turns "old" into "Nld".
    doc.putCodePoint('N', 0, false);
    ASSERT_EQ(doc.saveFile(path("link")), FileError::None);
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(read(path("target")), "Nld");
    EXPECT_EQ(fs::status(path("target")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(doc.IsModified());
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileTest, SaveThroughADanglingLinkCreatesItsTarget)
{
    // link -> hop (relative) -> sub/new, which does not exist yet.
    fs::create_directory(dir / "sub");
    fs::create_symlink("hop", path("link"));
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so the save has to find sub/new beneath the folder of `hop`.
    fs::create_symlink("sub/new", path("hop"));
    ASSERT_EQ(writeFileAtomically(path("link"), "bytes"), FileError::None);
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_TRUE(fs::is_symlink(path("hop")));
    // symlink_status does not follow links, so this shows that the new entry is itself a regular
    // file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "sub" / "new")));
    EXPECT_EQ(read(path("sub/new")), "bytes");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 1);
}

TEST_F(FileTest, ALinkLoopIsRefusedAndNothingIsWritten)
{
    fs::create_symlink("b", path("a"));
    fs::create_symlink("a", path("b"));
    fs::create_symlink("self", path("self"));
    // One loop goes through two links, the other is a link to itself. Both saving and loading must
    // stop with an error instead of following them forever.
    for (const std::string name : {"a", "self"}) {
        CNorviaDoc doc;
        doc.putCodePoint('N', 0, true);
        EXPECT_EQ(doc.saveFile(path(name)), FileError::LinkLoop) << name;
        EXPECT_TRUE(doc.IsModified()) << name;
        EXPECT_EQ(doc.loadFile(path(name), {}), FileError::LinkLoop) << name;
        EXPECT_EQ(doc.bytes(), "N") << name;
    }
    // Just the three links themselves: iterating over the folder lists links without following
    // them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    EXPECT_STREQ(fileErrorKey(FileError::LinkLoop), "FILEERR_LINK_LOOP");
}

TEST_F(FileTest, ANewFileTakesItsModeFromTheUmaskWhichStaysAsItWas)
{
    const mode_t before = ::umask(027);
    ASSERT_EQ(writeFileAtomically(path("new"), "x"), FileError::None);
    // The umask can only be read by setting it, so this one call both fetches the value the save
    // left behind and restores the one from before the test.
    const mode_t after = ::umask(before);
    EXPECT_EQ(after, 027);
    struct stat st {};
    ASSERT_EQ(::stat(path("new").c_str(), &st), 0);
    // 0666 without the bits of 027 leaves 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileTest, AFileWhoseOwnerCannotBeKeptIsNotReplaced)
{
    // A file of another owner that this user may write, in a folder this user may write:
    // replacing it would hand it to this user, so the save is refused.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as root";
    write(path("theirs"), "old");
    // The file and its folder are open to everyone, so permissions cannot be the reason for the
    // refusal; only the owner differs.
    fs::permissions(path("theirs"), fs::perms::all);
    fs::permissions(dir, fs::perms::all);
    const int failed = asOrdinaryUser([&] {
        return writeFileAtomically(path("theirs"), "new") == FileError::AccessDenied ? 0 : 1;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(read(path("theirs")), "old");
    struct stat st {};
    ASSERT_EQ(::stat(path("theirs").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileTest, FailedSaveLeavesTheFileAndTheModifiedFlag)
{
    write(path("file"), "old");
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(path("file"), {}), FileError::None);
    doc.putCodePoint('N', 0, false);

    // A save to another path that fails must not give the document that path: GetPathName below
    // still names the file it was loaded from.
    EXPECT_EQ(doc.saveFile(path("no-such-folder/file")), FileError::FolderNotFound);
    EXPECT_EQ(doc.saveFile(dir.string()), FileError::IsFolder);
    struct Cancelling final : Progress {
        bool step(int64_t, int64_t) override { return false; }
    } cancel;
    EXPECT_EQ(doc.saveFile(path("file"), &cancel), FileError::Cancelled);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path("file"));
    EXPECT_EQ(read(path("file")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temporary file left
}

TEST_F(FileTest, AMappedFileIsEditedAndSavedOverItselfLikeARead)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 5 * 4096; ++i)
        bytes += "line " + std::to_string(i) + " \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n";
    write(path("file"), bytes);
    CNorviaDoc doc;
    // Lowers the size from which files are mapped to one byte, so that this small file takes the
    // path of large ones.
    doc.setMapFilesFrom(1);
    ASSERT_EQ(doc.loadFile(path("file"), {ReadFormat::Utf8, 1252}), FileError::None);
    EXPECT_EQ(doc.bytes(), bytes);
    // Edits at both ends, saved over the file the bytes were mapped from, twice.
    for (int round = 0; round < 2; ++round) {
        doc.changeBytes(doc.byteLength(), 0, "end");
        doc.changeBytes(3, 2, "X");
        bytes += "end";
        bytes.replace(3, 2, "X");
        ASSERT_EQ(doc.saveFile(path("file")), FileError::None);
        EXPECT_EQ(read(path("file")), bytes);
    }
    EXPECT_FALSE(doc.lostMappedBytes());
    // Counts the bytes that begin a character. Continuation bytes have the form 10xxxxxx, so
    // masked with 0xC0 they give 0x80. Of E2 82 AC only E2 is counted. This holds because the text
    // is still valid UTF-8 after the edits.
    const auto characters = std::count_if(bytes.begin(), bytes.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; });
    EXPECT_EQ(doc.charCount(), characters);
}

// A large file is held by its first screen, cut at once, until the whole file is cut: then it
// is the document a whole load makes, read or mapped.
TEST_F(FileTest, ALargeFileHoldsItsFirstScreenUntilTheWholeFileIsCut)
{
    std::string bytes;
    // The file is at least three first screens long, so the first screen is truly a part of it.
    for (int i = 0; bytes.size() < 3 * CNorviaDoc::kFirstScreenBytes; ++i)
        bytes += "line " + std::to_string(i) + " \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n";
    write(path("file"), bytes);
    CNorviaDoc whole;
    ASSERT_EQ(whole.loadFile(path("file"), {ReadFormat::Utf8, 1252}), FileError::None);

    for (const std::size_t mapFrom : {std::size_t{1}, CNorviaDoc::kMapFilesFrom}) {
        SCOPED_TRACE(mapFrom == 1 ? "mapped" : "read");
        CNorviaDoc doc;
        doc.setMapFilesFrom(mapFrom);
        // With a threshold of one byte, this file counts as large enough to be held by its first
        // screen.
        doc.setFirstScreenFrom(1);
        ASSERT_EQ(doc.loadFirstScreen(path("file"), {ReadFormat::Utf8, 1252}), FileError::None);
        ASSERT_TRUE(doc.holdsFirstScreenOnly());
        EXPECT_EQ(doc.bytes(), bytes.substr(0, CNorviaDoc::kFirstScreenBytes));
        EXPECT_EQ(doc.GetPathName(), path("file"));
        // A cancelled cut leaves the first screen as it was.
        struct Cancelling final : Progress {
            bool step(int64_t, int64_t) override { return false; }
        } cancel;
        EXPECT_FALSE(doc.cutWholeFile(&cancel));
        EXPECT_TRUE(doc.holdsFirstScreenOnly());
        EXPECT_EQ(doc.byteLength(), static_cast<int64_t>(CNorviaDoc::kFirstScreenBytes));

        // The same document is cut again after the cancelled attempt, which shows that cancelling
        // leaves it able to finish later.
        ASSERT_TRUE(doc.cutWholeFile(nullptr));
        EXPECT_FALSE(doc.holdsFirstScreenOnly());
        EXPECT_EQ(doc.bytes(), bytes);
        ASSERT_NO_FATAL_FAILURE(test::expectSameCharacters(doc, whole, 997));
        // The index read the file's mapping until the first change; it reads the document's bytes
        // after it.
        doc.changeBytes(doc.byteLength() - 1, 1, "\xC3\xA9");
        // The final newline, one byte, became a two-byte é. That is one character for another, so
        // the count stays while the byte length grows by one.
        EXPECT_EQ(doc.charCount(), whole.charCount());
        EXPECT_EQ(doc.codePointAt(doc.charCount() - 1), 0xE9u);
    }
    // A file no larger than the threshold loads whole.
    CNorviaDoc small;
    // The threshold equals the file's size, which tests the limit itself: a file of exactly that
    // size still loads whole.
    small.setFirstScreenFrom(bytes.size());
    ASSERT_EQ(small.loadFirstScreen(path("file"), {ReadFormat::Codepage, 1252}), FileError::None);
    EXPECT_FALSE(small.holdsFirstScreenOnly());
    EXPECT_EQ(small.byteLength(), static_cast<int64_t>(bytes.size()));
}

TEST_F(FileTest, AMappedFileCutBehindTheDocumentReadsAsZerosAndSaysSo)
{
    const std::string bytes(6 * 4096 + 100, 'a');
    write(path("file"), bytes);
    CNorviaDoc doc;
    doc.setMapFilesFrom(1);
    ASSERT_EQ(doc.loadFile(path("file"), {ReadFormat::Codepage, 1252}), FileError::None);
    EXPECT_FALSE(doc.lostMappedBytes());
    if (!doc.readsMappedFile())
        GTEST_SKIP() << "the file system cloned the file: a cut does not reach it";
    // The file now ends inside its first 4096 bytes. On Linux, touching a mapped page that lies
    // wholly past the end of its file raises SIGBUS, which ends a program that does not handle it.
    ASSERT_EQ(::truncate(path("file").c_str(), 1000), 0);
    // The pages past the new end are gone: they read as zeros instead of ending the program.
    const std::string now = doc.bytesBetween(0, doc.byteLength());
    ASSERT_EQ(now.size(), bytes.size());
    EXPECT_EQ(now.substr(0, 1000), bytes.substr(0, 1000));
    // The check starts at 4096, the first page with nothing left in the file. Bytes 1000 to 4095
    // share a page with the new end and are not compared.
    EXPECT_EQ(now.substr(4096), std::string(now.size() - 4096, '\0'));
    EXPECT_TRUE(doc.lostMappedBytes());
}

TEST_F(FileTest, SaveIntoAFolderWithoutRoomIsRefusedBeforeWritingAndKeepsTheFile)
{
    // A folder of 256 KB of its own: a file system mounted in a mount namespace of a child
    // process, which takes it away when it ends.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const std::string folder = path("small");
    fs::create_directories(folder);
    // The child reports by exit code: 77 means the mount was not possible and the test is skipped,
    // and each other number but 0 names the step that failed.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The new namespace begins with a copy of the mounts. Making them private, down through
        // the whole tree, keeps the small file system from also appearing in the parent's
        // namespace.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
            ::_exit(77);
        const std::string file = folder + "/file";
        std::ofstream(file, std::ios::binary) << "old";
        CNorviaDoc doc;
        if (doc.loadFile(file, {}) != FileError::None)
            ::_exit(1);
        // 1 MiB is added in front of "old", four times what the folder of 256 KB can hold.
        doc.changeBytes(0, 0, std::string(1 << 20, 'x'));
        if (doc.saveFile(file) != FileError::NoRoom)
            ::_exit(2);
        std::ifstream in(file, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (now != "old" || !doc.IsModified())
            ::_exit(3);
        // No temporary file is left behind.
        if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) != 1)
            ::_exit(4);
        // Where there was no file, none is said to be unchanged.
        if (doc.saveFile(folder + "/new") != FileError::NoRoomForNewFile || fs::exists(folder + "/new"))
            ::_exit(6);
        // What fits is saved.
        doc.changeBytes(0, 1 << 20, "new");
        ::_exit(doc.saveFile(file) == FileError::None ? 0 : 5);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no small file system could be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileTest, SavingShowsHowFarTheWritingHasCome)
{
    struct Recorder final : Progress {
        bool step(int64_t done, int64_t total) override
        {
            steps.emplace_back(done, total);
            return true;
        }
        std::vector<std::pair<int64_t, int64_t>> steps;
    } recorder;
    const std::string bytes(1000, 'x');
    ASSERT_EQ(writeFileAtomically(path("file"), bytes, &recorder), FileError::None);
    EXPECT_EQ(read(path("file")), bytes);
    // A write this small is reported once, before any byte counts as done; no closing report of
    // 1000 out of 1000 follows.
    EXPECT_EQ(recorder.steps, (std::vector<std::pair<int64_t, int64_t>>{{0, 1000}}));
}

TEST_F(FileTest, SaveIntoAFolderWithoutWriteAccessFailsCleanly)
{
    write(path("file"), "old");
    // The file itself may be written by everyone, so the refusal can only come from its folder.
    fs::permissions(path("file"), fs::perms::all);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                             fs::perms::group_read | fs::perms::group_exec);
    // Without root the check runs as the folder's owner, so the owner's write permission has to
    // go. As root it runs as another user, for whom the permissions set above already leave out
    // writing.
    if (::geteuid() != 0)
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const int failed = asOrdinaryUser([&] {
        CNorviaDoc doc;
        if (doc.loadFile(path("file"), {}) != FileError::None)
            return 1;
        doc.putCodePoint('N', 0, false);
        if (doc.saveFile(path("file")) != FileError::AccessDenied)
            return 2;
        return doc.IsModified() ? 0 : 3;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(read(path("file")), "old");
}

} // namespace
} // namespace norvia

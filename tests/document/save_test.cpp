// Saving: the temporary file a save writes, what a save that dies midway leaves, and the
// error each failure of the file system is told by.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/temp_dir.h"
#include "document/file_io.h"
#include "document/norvia_doc.h"
#include "document/temporary_file.h"

namespace norvia {
namespace {

namespace fs = std::filesystem;

class SaveTest : public testing::Test {
protected:
    ~SaveTest() override { allowUnnamedTemporaryFiles(true); }
    std::string path(const std::string& name) const { return temp.path(name); }
    void write(const std::string& file, const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
    std::string read(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(temp.path()))
            found.insert(entry.path().filename().string());
        return found;
    }
    /// Whether the folder's file system makes files without a name.
    bool folderTakesUnnamedFiles() const
    {
        const int fd = ::open(temp.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }
    test::TempDir temp;
};

/// The id of a process that has ended.
pid_t deadProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

/// A save whose progress calls `atFirstStep` once, when the temporary file is open and not yet
/// written.
struct AtFirstStep final : Progress {
    explicit AtFirstStep(std::function<void()> fn) : fn(std::move(fn)) {}
    bool step(int64_t, int64_t) override
    {
        if (fn)
            std::exchange(fn, nullptr)();
        return true;
    }
    std::function<void()> fn;
};

TEST_F(SaveTest, TheTemporaryFileHasNoNameWhileItIsWritten)
{
    if (!folderTakesUnnamedFiles())
        GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
    write(path("file"), "old");
    std::set<std::string> whileWriting;
    AtFirstStep look([&] { whileWriting = names(); });
    ASSERT_EQ(writeFileAtomically(path("file"), "new", &look), FileError::None);
    EXPECT_EQ(whileWriting, (std::set<std::string>{"file"}));
    EXPECT_EQ(read(path("file")), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"file"}));
}

TEST_F(SaveTest, WithoutUnnamedFilesTheTemporaryNameTellsItsWriter)
{
    allowUnnamedTemporaryFiles(false);
    write(path("file"), "old");
    fs::permissions(path("file"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::set<std::string> whileWriting;
    AtFirstStep look([&] { whileWriting = names(); });
    ASSERT_EQ(writeFileAtomically(path("file"), "new", &look), FileError::None);
    ASSERT_EQ(whileWriting.size(), 2u);
    const std::string temporary = *whileWriting.begin() == "file" ? *whileWriting.rbegin() : *whileWriting.begin();
    const std::string prefix = ".norvia-save-" + std::to_string(::getpid()) + "-";
    EXPECT_TRUE(temporary.starts_with(prefix)) << temporary;
    EXPECT_EQ(temporary.size(), prefix.size() + 8) << temporary;
    EXPECT_EQ(read(path("file")), "new");
    EXPECT_EQ(fs::status(path("file")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), (std::set<std::string>{"file"}));
}

// A save killed while it writes leaves no file behind where the temporary file has no name,
// and where it has one, the next save into the folder removes it.
TEST_F(SaveTest, ASaveKilledMidwayLeavesNothingAfterTheNextSave)
{
    for (const bool unnamed : {true, false}) {
        if (unnamed && !folderTakesUnnamedFiles())
            continue;
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        allowUnnamedTemporaryFiles(unnamed);
        write(path("file"), "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t saver = ::fork();
        if (saver == 0) {
            AtFirstStep stop([&] {
                ::write(ready[1], "x", 1);
                ::pause();
            });
            writeFileAtomically(path("file"), std::string(1 << 20, 'n'), &stop);
            ::_exit(1);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(names().size(), unnamed ? 1u : 2u);
        EXPECT_EQ(read(path("file")), "old");

        ASSERT_EQ(writeFileAtomically(path("other"), "x"), FileError::None);
        EXPECT_EQ(names(), (std::set<std::string>{"file", "other"}));
        fs::remove(path("other"));
    }
}

TEST_F(SaveTest, OnlyTheTemporaryFilesOfDeadProcessesAreRemoved)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string dead = std::to_string(deadProcess());
    const std::set<std::string> kept = {
        ".norvia-save-" + std::to_string(child) + "-abcdefgh",      // its process is alive
        ".norvia-save-" + std::to_string(::getpid()) + "-abcdefgh", // this process's own
        ".norvia-save-" + dead + "-lockedxx",                       // a process holds its lock
        ".norvia-save-abcdefgh",                                    // it does not tell whose it is
        ".norvia-save-" + dead + "-abc",                            // not a name a save gives
        ".norvia-save-x" + dead + "-abcdefgh",
        "norvia-save-" + dead + "-abcdefgh",
    };
    for (const std::string& name : kept)
        write(path(name), "kept");
    write(path(".norvia-save-" + dead + "-abcdefgh"), "left");
    fs::create_directory(path(".norvia-save-" + dead + "-folderxx"));
    const int locked = ::open(path(".norvia-save-" + dead + "-lockedxx").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    for (const bool unnamed : {true, false}) {
        allowUnnamedTemporaryFiles(unnamed);
        ASSERT_EQ(writeFileAtomically(path("file"), "new"), FileError::None);
        std::set<std::string> expected = kept;
        expected.insert({"file", ".norvia-save-" + dead + "-folderxx"});
        EXPECT_EQ(names(), expected);
    }
    ::close(locked);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Each failure names what went wrong: the folder, the name's length, a file that never was.
TEST_F(SaveTest, FailuresAreToldByWhatWentWrong)
{
    CNorviaDoc doc;
    doc.changeBytes(0, 0, "text");
    fs::create_directory(path("gone"));
    fs::remove(path("gone"));
    EXPECT_EQ(doc.saveFile(path("gone/file")), FileError::FolderNotFound);
    write(path("plain"), "x");
    EXPECT_EQ(doc.saveFile(path("plain/file")), FileError::FolderNotFound);
    // A file system that tells nothing of its room refuses a new file by the error of the
    // write, not as full.
    EXPECT_EQ(doc.saveFile("/proc/norvia-no-such-file"), FileError::NotFound);
    EXPECT_FALSE(fs::exists("/proc/norvia-no-such-file"));

    const std::string longName = path(std::string(300, 'n'));
    EXPECT_EQ(doc.saveFile(longName), FileError::NameTooLong);
    EXPECT_EQ(doc.saveFile(path(std::string(5000, 'n'))), FileError::NameTooLong);
    CNorviaDoc opened;
    EXPECT_EQ(opened.loadFile(longName, {}), FileError::NameTooLong);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(names(), (std::set<std::string>{"plain"}));

    for (const FileError error : {FileError::FolderNotFound, FileError::NameTooLong, FileError::NoRoomForNewFile})
        for (const FileError other : {FileError::NotFound, FileError::ReadFailed, FileError::NoRoom})
            EXPECT_STRNE(fileErrorKey(error), fileErrorKey(other));
}

} // namespace
} // namespace norvia

// Saving and loading when the file system fails half-way: a save that fails leaves the file
// on disk as it was and nothing beside it, one that succeeds leaves exactly the document's
// bytes; short reads and writes and interrupted calls are ridden over.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "common/file_faults.h"
#include "common/temp_dir.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

namespace fs = std::filesystem;
using test::FileCall;
using test::FileFault;

/// Fails or shortens the calls of one kind: `times` of them (-1: every one), on the folder's
/// own descriptor or on its files.
struct Fault {
    FileCall call;
    FileFault fault;
    int times = -1;
    bool onFolder = false;
};

/// Lets the faults apply to the files of `dir` until it goes out of scope.
class FaultyFolder {
public:
    FaultyFolder(const fs::path& dir, const Fault& fault) : left_(fault.times)
    {
        const std::string folder = dir.string();
        test::setFileFaults(folder, [this, fault, folder](FileCall call, const std::string& path) {
            if (call != fault.call || (path == folder) != fault.onFolder || left_ == 0)
                return FileFault{};
            if (left_ > 0)
                --left_;
            return fault.fault;
        });
    }
    ~FaultyFolder() { test::clearFileFaults(); }
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;

private:
    int left_;
};

std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

constexpr FileFault kShort{FileFault::Short, 0};
FileFault failing(int error) { return {FileFault::Fail, error}; }

struct SaveCase {
    const char* name;
    Fault fault;
    FileError expected;
};

class SaveFault : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveFault, LeavesTheOldBytesOrWritesTheNewOnes)
{
    const SaveCase& c = GetParam();
    test::TempDir temp;
    const std::string path = temp.file("file", "old bytes");
    const std::string bytes(200000, 'n');
    CNorviaDoc doc;
    doc.changeBytes(0, 0, bytes);
    doc.SetModifiedFlag(true);

    FileError error;
    {
        const FaultyFolder faults(temp.path(), c.fault);
        error = doc.saveFile(path);
    }
    EXPECT_EQ(error, c.expected);
    const std::string onDisk = temp.read("file");
    EXPECT_TRUE(onDisk == (error == FileError::None ? bytes : "old bytes")) << onDisk.size() << " bytes on disk";
    EXPECT_EQ(namesIn(temp.path()), std::set<std::string>{"file"});
    EXPECT_EQ(doc.IsModified(), error != FileError::None);
    EXPECT_EQ(doc.GetPathName(), error == FileError::None ? path : "");
    // A save that succeeded took the file's stamp: the file is not taken for another program's.
    EXPECT_FALSE(error == FileError::None && doc.fileChangedOnDisk());
}

INSTANTIATE_TEST_SUITE_P(
    File, SaveFault,
    testing::Values(SaveCase{"ShortWrites", {FileCall::Write, kShort}, FileError::None},
                    SaveCase{"InterruptedWrites", {FileCall::Write, failing(EINTR), 3}, FileError::None},
                    SaveCase{"DiskFull", {FileCall::Write, failing(ENOSPC), 1}, FileError::NoRoom},
                    SaveCase{"QuotaExceeded", {FileCall::Write, failing(EDQUOT), 1}, FileError::NoRoom},
                    SaveCase{"WriteError", {FileCall::Write, failing(EIO), 1}, FileError::WriteFailed},
                    SaveCase{"FileFlushFails", {FileCall::Sync, failing(EIO), 1}, FileError::WriteFailed},
                    SaveCase{"CloseFails", {FileCall::Close, failing(EIO), 1}, FileError::WriteFailed},
                    SaveCase{"ReplaceFails", {FileCall::Replace, failing(ENOSPC), 1}, FileError::NoRoom},
                    // The file is replaced by then: the save has happened.
                    SaveCase{"FolderFlushFailsAfterTheReplace", {FileCall::Sync, failing(EIO), 1, true}, FileError::None}),
    [](const auto& info) { return info.param.name; });

/// Where there was no file, a failed save leaves none, and its message says nothing of a file
/// left unchanged.
TEST(SaveFaultOfANewFile, LeavesNoFileAndSaysSo)
{
    for (const auto& [fault, expected] : {std::pair{Fault{FileCall::Write, failing(EIO), 1}, FileError::WriteFailedNewFile},
                                          std::pair{Fault{FileCall::Sync, failing(EIO), 1}, FileError::WriteFailedNewFile},
                                          std::pair{Fault{FileCall::Write, failing(ENOSPC), 1}, FileError::NoRoomForNewFile}}) {
        test::TempDir temp;
        CNorviaDoc doc;
        doc.changeBytes(0, 0, "new bytes");
        FileError error;
        {
            const FaultyFolder faults(temp.path(), fault);
            error = doc.saveFile(temp.path("new"));
        }
        EXPECT_EQ(error, expected);
        EXPECT_TRUE(namesIn(temp.path()).empty());
        EXPECT_STRNE(fileErrorKey(error), fileErrorKey(FileError::WriteFailed));
    }
}

struct LoadCase {
    const char* name;
    Fault fault;
    FileError expected;
};

class LoadFault : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadFault, GivesTheBytesOrLeavesTheDocumentAsItWas)
{
    const LoadCase& c = GetParam();
    test::TempDir temp;
    std::string bytes(300000, 'x');
    for (std::size_t i = 0; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(i);
    const std::string path = temp.file("file", bytes);
    const std::string before = temp.file("before", "as it was");
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(before, {ReadFormat::Utf8, 0}), FileError::None);

    FileError error;
    {
        const FaultyFolder faults(temp.path(), c.fault);
        error = doc.loadFile(path, {ReadFormat::Utf8, 0});
    }
    EXPECT_EQ(error, c.expected);
    EXPECT_TRUE(doc.bytes() == (error == FileError::None ? bytes : "as it was")) << doc.byteLength() << " bytes loaded";
    EXPECT_EQ(doc.GetPathName(), error == FileError::None ? path : before);
}

INSTANTIATE_TEST_SUITE_P(File, LoadFault,
                         testing::Values(LoadCase{"ShortReads", {FileCall::Read, kShort}, FileError::None},
                                         LoadCase{"InterruptedReads", {FileCall::Read, failing(EINTR), 3}, FileError::None},
                                         LoadCase{"ReadError", {FileCall::Read, failing(EIO), 1}, FileError::ReadFailed}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace norvia

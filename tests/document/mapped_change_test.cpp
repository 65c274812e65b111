// A mapped file that another program changes while a document shows it: cut short, written
// to in place, or removed and made anew, at each step of the work on the document (open,
// scroll, find, edit, save). No byte of the other program's change and no zero of a cut may
// ever reach a saved file, and the document knows what it lost.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "document/file_io.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kCutTo = 6000;
constexpr std::size_t kRewriteAt = 2 * kPage + 64;
constexpr std::size_t kEditAt = 100;
const std::string kEdit = "EDIT";
const std::string kOutside(16, 'X');

/// Six and a bit pages of lower-case letters: no zero, no X, no Y, no EDIT.
std::string original()
{
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < 6 * kPage + 100; ++i)
        bytes += static_cast<char>('a' + i * 7 % 26);
    return bytes;
}

/// What another program does to the file.
enum class Outside {
    Truncate,
    RewriteInPlace,
    DeleteAndRecreate
};
/// The step of the work after which it does it (Save: while the save writes; Replace: once
/// the save has written everything, before the file replaces the old one).
enum class Step {
    Open,
    Scroll,
    Find,
    Edit,
    Save,
    Replace
};

void changeFromOutside(Outside how, const std::string& path)
{
    switch (how) {
    case Outside::Truncate: ASSERT_EQ(::truncate(path.c_str(), kCutTo), 0); break;
    case Outside::RewriteInPlace: {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, kOutside.data(), kOutside.size(), kRewriteAt), static_cast<ssize_t>(kOutside.size()));
        ::close(fd);
        break;
    }
    case Outside::DeleteAndRecreate: {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        const std::string other(original().size(), 'Y');
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, other.data(), other.size()), static_cast<ssize_t>(other.size()));
        ::close(fd);
        break;
    }
    }
}

/// Makes the file look written long ago, so that a write now gives it a new time even on a
/// file system whose clock moves in steps of milliseconds.
void ageFile(const std::string& path)
{
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

/// Calls `action` at its first step, or `beforeFinish` when the work asks whether it may
/// finish.
struct ActingProgress final : Progress {
    std::function<void()> action;
    std::function<void()> beforeFinish;
    bool step(int64_t, int64_t) override
    {
        if (action)
            std::exchange(action, nullptr)();
        return true;
    }
    bool mayFinish() override
    {
        if (beforeFinish)
            std::exchange(beforeFinish, nullptr)();
        return true;
    }
};

struct MappedChangeCase {
    Outside outside;
    Step step;
};

void PrintTo(const MappedChangeCase& c, std::ostream* os) { *os << int(c.outside) << "/" << int(c.step); }

std::string caseName(const testing::TestParamInfo<MappedChangeCase>& info)
{
    static const char* const outside[] = {"Truncate", "RewriteInPlace", "DeleteAndRecreate"};
    static const char* const step[] = {"Open", "Scroll", "Find", "Edit", "Save", "Replace"};
    return std::string(outside[int(info.param.outside)]) + "After" + step[int(info.param.step)];
}

class OutsideChange : public testing::TestWithParam<MappedChangeCase> {
protected:
    /// Whether the file system cloned the file at open: nothing from outside reaches it then.
    static bool cloned(const CNorviaDoc& doc) { return !doc.readsMappedFile() && doc.byteLength() > 0; }

    test::TempDir temp;
};

TEST_P(OutsideChange, NoByteOfTheChangeAndNoZeroOfACutIsEverSaved)
{
    const MappedChangeCase c = GetParam();
    const std::string file = temp.file("file", original());
    ageFile(file);
    const std::string saved = temp.path("saved");
    CNorviaDoc doc;
    doc.setMapFilesFrom(1);
    ASSERT_EQ(doc.loadFile(file, {ReadFormat::Codepage, 1252}), FileError::None);
    const bool privateCopy = cloned(doc);
    auto at = [&](Step step) {
        if (c.step == step)
            changeFromOutside(c.outside, file);
    };

    at(Step::Open);
    // Scroll: every byte is looked at, as the views do when they show the whole file.
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()).size(), original().size());
    at(Step::Scroll);
    // Find: a search for what is nowhere goes over every stretch of the bytes.
    bool found = false;
    doc.forEachByteSpan(0, doc.byteLength(), [&](int64_t, std::string_view span) {
        found = found || span.find("needle") != std::string_view::npos;
        return true;
    });
    EXPECT_FALSE(found);
    at(Step::Find);
    doc.changeBytes(kEditAt, 0, kEdit);
    at(Step::Edit);
    ActingProgress saving;
    if (c.step == Step::Save)
        saving.action = [&] { changeFromOutside(c.outside, file); };
    if (c.step == Step::Replace)
        saving.beforeFinish = [&] { changeFromOutside(c.outside, file); };
    const FileError error = doc.saveFile(saved, &saving);

    std::string expected = original();
    expected.insert(kEditAt, kEdit);
    const std::string written = temp.read("saved");
    if (error == FileError::None) {
        EXPECT_EQ(written, expected);
    }
    EXPECT_EQ(written.find('X'), std::string::npos);
    EXPECT_EQ(written.find('Y'), std::string::npos);
    EXPECT_EQ(written.find('\0'), std::string::npos);

    if (privateCopy || c.outside == Outside::DeleteAndRecreate) {
        // The document's bytes never changed: it is saved as the user made it.
        EXPECT_EQ(error, FileError::None);
        EXPECT_FALSE(doc.lostMappedBytes());
        return;
    }
    // The document knows what it lost, and offers the way out.
    EXPECT_EQ(error, FileError::ReadFailed);
    EXPECT_EQ(written, "");
    EXPECT_TRUE(doc.IsModified());
    const MappedLoss loss = doc.mappedLoss();
    if (c.outside == Outside::Truncate) {
        ASSERT_EQ(loss.change, MappedChange::Cut);
        EXPECT_EQ(loss.lostBytes, static_cast<int64_t>(original().size() - kCutTo));
        EXPECT_EQ(loss.exactBytes, static_cast<int64_t>(kCutTo + kEdit.size()));
        // Only what is still exact is kept, as one undo step.
        ASSERT_TRUE(doc.keepExactBytes());
        EXPECT_FALSE(doc.lostMappedBytes());
        ASSERT_EQ(doc.saveFile(saved), FileError::None);
        EXPECT_EQ(temp.read("saved"), expected.substr(0, kCutTo + kEdit.size()));
        doc.undoStack().undo();
        EXPECT_EQ(doc.byteLength(), static_cast<int64_t>(expected.size()));
        EXPECT_TRUE(doc.lostMappedBytes());
        EXPECT_EQ(doc.saveFile(temp.path("again")), FileError::ReadFailed);
    } else {
        ASSERT_EQ(loss.change, MappedChange::Changed);
        // Reload takes the file as it is now; the document as it was is one undo step away,
        // and still may not be saved.
        ASSERT_EQ(doc.reloadFile(), FileError::None);
        EXPECT_FALSE(doc.lostMappedBytes());
        EXPECT_FALSE(doc.IsModified());
        std::string now = original();
        now.replace(kRewriteAt, kOutside.size(), kOutside);
        EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), now);
        ASSERT_TRUE(doc.undoStack().canUndo());
        doc.undoStack().undo();
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.bytesBetween(kEditAt, kEditAt + kEdit.size()), kEdit);
        EXPECT_TRUE(doc.lostMappedBytes());
        EXPECT_EQ(doc.saveFile(temp.path("again")), FileError::ReadFailed);
    }
    EXPECT_EQ(temp.read("again"), "");
}

std::vector<MappedChangeCase> allCases()
{
    std::vector<MappedChangeCase> cases;
    for (const Outside outside : {Outside::Truncate, Outside::RewriteInPlace, Outside::DeleteAndRecreate})
        for (const Step step : {Step::Open, Step::Scroll, Step::Find, Step::Edit, Step::Save, Step::Replace})
            cases.push_back({outside, step});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, OutsideChange, testing::ValuesIn(allCases()), caseName);

/// A document whose bytes are mapped from the file itself (skipped where it is cloned).
class MappedFileLoss : public testing::Test {
protected:
    void SetUp() override
    {
        doc.setMapFilesFrom(1);
        ASSERT_EQ(doc.loadFile(file, {ReadFormat::Codepage, 1252}), FileError::None);
        if (!doc.readsMappedFile())
            GTEST_SKIP() << "the file system cloned the file";
    }
    test::TempDir temp;
    const std::string file = temp.file("file", original());
    CNorviaDoc doc;
};

TEST_F(MappedFileLoss, ACutShowsOnlyWhereTheDocumentStillHoldsTheLostBytes)
{
    // The user deletes everything past the point where the file will be cut: nothing is lost.
    doc.changeBytes(kCutTo - 10, doc.byteLength(), "");
    ASSERT_EQ(::truncate(file.c_str(), kCutTo), 0);
    EXPECT_EQ(doc.mappedLoss(), MappedLoss{});
    EXPECT_FALSE(doc.takeUnreportedMappedLoss());
    EXPECT_EQ(doc.saveFile(temp.path("saved")), FileError::None);
    EXPECT_EQ(temp.read("saved"), original().substr(0, kCutTo - 10));
}

TEST_F(MappedFileLoss, ACutIsToldOnceAndStaysWhenTheFileGrowsAgain)
{
    EXPECT_FALSE(doc.takeUnreportedMappedLoss());
    ASSERT_EQ(::truncate(file.c_str(), kPage), 0);
    EXPECT_TRUE(doc.takeUnreportedMappedLoss());
    EXPECT_FALSE(doc.takeUnreportedMappedLoss());
    // Told with the loss: the change of the file is not told again as another.
    EXPECT_FALSE(doc.takeUnreportedDiskChange());
    // A page past the end read (zeros), then the file grown again: the bytes from the cut on
    // stay lost, whatever its length is now.
    EXPECT_EQ(doc.byteAt(3 * kPage), 0);
    ASSERT_EQ(::truncate(file.c_str(), 10 * kPage), 0);
    const MappedLoss loss = doc.mappedLoss();
    EXPECT_EQ(loss.change, MappedChange::Cut);
    EXPECT_EQ(loss.exactBytes, static_cast<int64_t>(kPage));
}

TEST_F(MappedFileLoss, AFileCutAndGrownAgainUnseenLosesEveryByte)
{
    // Where it was cut is not known: the page found gone is only where it was at most.
    ASSERT_EQ(::truncate(file.c_str(), kPage), 0);
    EXPECT_EQ(doc.byteAt(3 * kPage), 0);
    ASSERT_EQ(::truncate(file.c_str(), 10 * kPage), 0);
    EXPECT_EQ(doc.mappedLoss().change, MappedChange::Changed);
    EXPECT_FALSE(doc.keepExactBytes());
}

TEST(MappedFileClone, WhereTheFileSystemClonesTheMappingNeverChangesElseAChangeIsSeen)
{
    test::TempDir temp;
    const std::string file = temp.file("file", original());
    ageFile(file);
    CNorviaDoc doc;
    doc.setMapFilesFrom(1);
    ASSERT_EQ(doc.loadFile(file, {ReadFormat::Codepage, 1252}), FileError::None);
    ASSERT_GT(doc.byteLength(), 0);
    changeFromOutside(Outside::RewriteInPlace, file);
    if (doc.readsMappedFile()) {
        // A file system that cannot clone (ext4, tmpfs): the mapping of the file itself.
        EXPECT_EQ(doc.mappedLoss().change, MappedChange::Changed);
    } else {
        EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), original());
        EXPECT_FALSE(doc.lostMappedBytes());
    }
    // Setting the file's time back hides nothing once the change was seen.
    ageFile(file);
    EXPECT_EQ(doc.lostMappedBytes(), doc.readsMappedFile());
}

} // namespace
} // namespace norvia

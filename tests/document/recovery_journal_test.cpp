/*
 * Attaches a journal to a document, edits it, then parses the journal's file and replays it into a
 * second document whose bytes must equal the first's. The fixture's text file is the common base:
 * a journal holds changes, so the second document loads the same file before they are made again.
 * `flush()` comes before a test reads the file, because the edits need not be on disk until then.
 * Other tests cut, damage, starve or overfill the journal, or change the base, and check which
 * outcome is told and that a refusal leaves the document at its file's bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../common/temp_dir.h"
#include "document/edit_transaction.h"
#include "document/journal_format.h"
#include "document/journal_replay.h"
#include "document/norvia_doc.h"
#include "document/recovery_journal.h"
#include "random_edits.h"

namespace norvia {
namespace {

using test::TempDir;

using test::randomEdit;

// A test's journal is a local object, so it is destroyed before `doc` and `told`, which it and its
// callback refer to.
class RecoveryJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.path("state/norvia/recovery");
        file = dir.file("text.txt", "The quick brown fox jumps over the lazy dog.\n");
        // Loaded before a test attaches its journal, so the journal's changes start from exactly
        // the bytes of this file.
        ASSERT_EQ(doc.loadFile(file, {}), FileError::None);
    }
    RecoveryJournal::Options options()
    {
        RecoveryJournal::Options o;
        o.folder = folder;
        // Collects each report instead of overwriting the last, so that tests can check a problem
        // is told once and not again.
        o.stopped = [this](RecoveryJournal::Problem p) { told.push_back(p); };
        return o;
    }
    /// The bytes of the journal's file as it stands.
    std::string journalBytes(const RecoveryJournal& journal) const
    {
        std::ifstream in(journal.filePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// A new document of the file with the changes of `contents` made again.
    RecoveryResult recover(const JournalContents& contents, CNorviaDoc& into) const
    {
        // An ASSERT cannot stand in a function that returns a value, so a failed load is recorded
        // and the replay still runs.
        EXPECT_EQ(into.loadFile(file, {}), FileError::None);
        return replayJournal(into, contents);
    }

    TempDir dir;
    std::string folder;
    std::string file;
    CNorviaDoc doc;
    std::vector<RecoveryJournal::Problem> told;
};

TEST_F(RecoveryJournalTest, RandomEditsUndoRedoAndReadingReplayToTheSameBytesAsOneUndoStep)
{
    RecoveryJournal journal(doc, options());
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        // At i = 17, 67, ... 367 a step is undone, and the next i redoes it. No edit comes between
        // the two, as that would leave nothing to redo.
        if (i % 50 == 17 && doc.undoStack().canUndo())
            doc.undoStack().undo();
        else if (i % 50 == 18 && doc.undoStack().canRedo())
            doc.undoStack().redo();
        else
            randomEdit(doc, rng);
    }
    // The reading changes without the bytes, so the journal must record it too. The edit after it
    // is made under the new reading.
    doc.readBytesAs(ReadFormat::Utf16);
    randomEdit(doc, rng);
    journal.flush();
    struct stat st {};
    ASSERT_EQ(::stat(journal.filePath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the owner alone may read the
    // journal, which holds document text, or enter its folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const JournalContents contents = readJournal(journal.filePath());
    ASSERT_TRUE(contents.readable);
    EXPECT_EQ(contents.lost, 0u);
    EXPECT_EQ(contents.identity.path, file);
    CNorviaDoc recovered;
    const RecoveryResult result = recover(contents, recovered);
    EXPECT_EQ(result.outcome, RecoveryOutcome::Replayed);
    EXPECT_EQ(recovered.bytes(), doc.bytes());
    EXPECT_EQ(recovered.readFormat(), ReadFormat::Utf16);
    EXPECT_TRUE(recovered.IsModified());
    // One undo takes back some four hundred replayed changes, since the whole recovery is a single
    // step.
    recovered.undoStack().undo();
    EXPECT_EQ(recovered.bytes(), dir.read("text.txt"));
    // Replaying changes the document in memory; the file is left for the user to save.
    EXPECT_EQ(dir.read("text.txt"), "The quick brown fox jumps over the lazy dog.\n");
}

TEST_F(RecoveryJournalTest, ConversionsReadingsTheirUndoAndAFailedCommandsRollBackAreJournaled)
{
    RecoveryJournal journal(doc, options());
    std::mt19937 rng(3);
    ASSERT_EQ(doc.convertBytesTo(ReadFormat::Utf16), ConversionOutcome::Converted);
    randomEdit(doc, rng);
    // Stands for a command that fails midway: its edit is made and rolled back to the mark, so a
    // replay must end up without it.
    const std::size_t mark = doc.beginJournal();
    randomEdit(doc, rng);
    doc.rollBackJournal(mark);
    doc.endJournal(mark);
    doc.readBytesAs(ReadFormat::Utf8);
    randomEdit(doc, rng);
    // The first undo takes back the last edit, the second the change to UTF-8. The rolled back
    // edit left no step between them, so the reading is UTF-16 again.
    doc.undoStack().undo();
    doc.undoStack().undo();
    ASSERT_EQ(doc.readFormat(), ReadFormat::Utf16);
    journal.flush();
    CNorviaDoc recovered;
    EXPECT_EQ(recover(readJournal(journal.filePath()), recovered).outcome, RecoveryOutcome::Replayed);
    EXPECT_EQ(recovered.bytes(), doc.bytes());
    EXPECT_EQ(recovered.readFormat(), ReadFormat::Utf16);
    // The conversion belongs to the same single step, so this goes back past it to the file's own
    // bytes.
    recovered.undoStack().undo();
    EXPECT_EQ(recovered.bytes(), dir.read("text.txt"));
}

TEST_F(RecoveryJournalTest, ANewDocumentOfNoFileIsRecoveredIntoANewDocument)
{
    CNorviaDoc untitled;
    untitled.OnNewDocument({ReadFormat::Utf8, 0});
    RecoveryJournal journal(untitled, options());
    std::mt19937 rng(8);
    for (int i = 0; i < 30; ++i)
        randomEdit(untitled, rng);
    journal.flush();
    const JournalContents contents = readJournal(journal.filePath());
    // The empty path is how a journal tells that its document had no file.
    EXPECT_EQ(contents.identity.path, "");
    CNorviaDoc recovered;
    // `recover()` would load the fixture's file, so the base is made by hand as an empty document.
    // The UTF-8 reading expected below was given to `untitled` alone, not here.
    recovered.OnNewDocument({});
    EXPECT_EQ(replayJournal(recovered, contents).outcome, RecoveryOutcome::Replayed);
    EXPECT_EQ(recovered.bytes(), untitled.bytes());
    EXPECT_EQ(recovered.readFormat(), ReadFormat::Utf8);
}

TEST_F(RecoveryJournalTest, ALargePasteIsJournaledAsItsBytes)
{
    RecoveryJournal journal(doc, options());
    std::string large(3 << 20, '\0');
    std::mt19937 rng(12);
    for (char& c : large)
        c = static_cast<char>(rng());
    const ByteStore::Shared pasted(large);
    {
        EditTransaction edit(doc);
        // Takes begin, end and new length, while the change itself takes begin and length: 4, 9
        // and 4, 5 both name the five bytes of "quick".
        edit.replacesBytes(4, 9, static_cast<int64_t>(pasted.size()));
        edit.changeBytesSharing(4, 5, pasted);
        edit.commit();
    }
    randomEdit(doc, rng);
    journal.flush();
    CNorviaDoc recovered;
    EXPECT_EQ(recover(readJournal(journal.filePath()), recovered).outcome, RecoveryOutcome::Replayed);
    EXPECT_EQ(recovered.bytes(), doc.bytes());
}

TEST_F(RecoveryJournalTest, SaveReloadAndCloseEndTheJournalAndRemoveIt)
{
    // Outlives the journal, so the test can look for the file after the destructor has run.
    std::string path;
    {
        RecoveryJournal journal(doc, options());
        std::mt19937 rng(1);
        randomEdit(doc, rng);
        journal.flush();
        path = journal.filePath();
        ASSERT_TRUE(std::filesystem::exists(path));
        ASSERT_EQ(doc.saveFile(file), FileError::None);
        journal.flush();
        EXPECT_FALSE(std::filesystem::exists(path));
        // No journal is open between a save and the next change, so there is no path to give.
        EXPECT_EQ(journal.filePath(), "");

        // The next change begins a journal of the saved bytes.
        randomEdit(doc, rng);
        journal.flush();
        path = journal.filePath();
        CNorviaDoc recovered;
        // Loads the file as just saved, so this matches only if the new journal starts from the
        // saved bytes and not from those first loaded.
        EXPECT_EQ(recover(readJournal(path), recovered).outcome, RecoveryOutcome::Replayed);
        EXPECT_EQ(recovered.bytes(), doc.bytes());

        ASSERT_EQ(doc.reloadFile(), FileError::None);
        journal.flush();
        EXPECT_FALSE(std::filesystem::exists(path));
        // Leaves a journal open at the end of the scope, so its removal below is the destructor's
        // doing.
        randomEdit(doc, rng);
        journal.flush();
        path = journal.filePath();
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // Ending by save, reload or close is not a problem to report.
    EXPECT_TRUE(told.empty());
}

TEST_F(RecoveryJournalTest, ACutOrDamagedJournalGivesEveryChangeBeforeTheDamage)
{
    RecoveryJournal journal(doc, options());
    std::mt19937 rng(11);
    // `states[n]` holds the bytes after n changes, with the unedited text at 0, so a count of
    // entries serves directly as the index.
    std::vector<std::string> states{doc.bytesBetween(0, doc.byteLength())};
    for (int i = 0; i < 8; ++i) {
        const auto at = static_cast<int64_t>(rng() % static_cast<uint32_t>(doc.byteLength()));
        EditTransaction edit(doc);
        // One byte becomes two, so the text grows with each change and the modulus above cannot
        // become zero.
        edit.replacesBytes(at, at + 1, 2);
        edit.changeBytes(at, 1, "<>");
        edit.commit();
        states.push_back(doc.bytesBetween(0, doc.byteLength()));
    }
    journal.flush();
    const std::string whole = journalBytes(journal);
    // Where each frame ends: the head's, then each change's.
    std::vector<std::size_t> ends;
    // Each frame starts with this mark, so where one is found the frame before it ends. Searching
    // from 1 passes over the head's own mark at 0.
    for (std::size_t at = whole.find("NVJ1", 1); at != std::string::npos; at = whole.find("NVJ1", at + 1))
        ends.push_back(at);
    ends.push_back(whole.size());
    // The head and eight changes. Another count would mean the mark also turned up inside a frame,
    // and the offsets below would be wrong.
    ASSERT_EQ(ends.size(), 9u);

    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const JournalContents contents = parseJournal(std::string_view(whole).substr(0, cut));
        if (cut < ends[0]) {
            EXPECT_FALSE(contents.readable) << cut;
            continue;
        }
        // Counts the ends at or before the cut, less the head's. A cut at `ends[2]` has three such
        // ends and so two whole changes; one byte earlier it has one. The check above ensures at
        // least one end, so the subtraction cannot wrap.
        const auto whole_frames = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin()) - 1;
        ASSERT_TRUE(contents.readable) << cut;
        EXPECT_EQ(contents.entries.size(), whole_frames) << cut;
        const bool atFrameEnd = std::find(ends.begin(), ends.end(), cut) != ends.end();
        // A frame cut short counts as one lost change; frames wholly beyond the cut leave no trace
        // to count.
        EXPECT_EQ(contents.lost, atFrameEnd ? 0u : 1u) << cut;
        CNorviaDoc recovered;
        recover(contents, recovered);
        EXPECT_EQ(recovered.bytes(), states[whole_frames]) << cut;
    }

    // A byte of the fourth change damaged: the three before it come back, five are lost.
    std::string damaged = whole;
    // `ends[3]` closes the head and three changes, so this lands inside the fourth change's frame,
    // past its mark. The four frames after it are intact but count as lost, since they build on
    // the damaged one.
    damaged[ends[3] + 20] ^= 0x40;
    const JournalContents contents = parseJournal(damaged);
    EXPECT_EQ(contents.entries.size(), 3u);
    EXPECT_EQ(contents.lost, 5u);
    CNorviaDoc recovered;
    recover(contents, recovered);
    EXPECT_EQ(recovered.bytes(), states[3]);
}

TEST_F(RecoveryJournalTest, AFileChangedOnDiskIsRecoveredOnlyWhenTheJournalHoldsEveryByte)
{
    RecoveryJournal journal(doc, options());
    std::mt19937 rng(5);
    randomEdit(doc, rng);
    journal.flush();
    // Read before everything is replaced, so it holds one edit and still needs the original file's
    // bytes beneath it.
    const JournalContents partial = readJournal(journal.filePath());
    // Every byte replaced (Select All and a paste), then more edits.
    {
        EditTransaction edit(doc);
        // From here on no byte of the document comes from the file, which lets the journal alone
        // rebuild it.
        edit.replacesBytes(0, doc.byteLength(), 6);
        edit.changeBytes(0, doc.byteLength(), "pasted");
        edit.commit();
    }
    randomEdit(doc, rng);
    journal.flush();
    const JournalContents full = readJournal(journal.filePath());

    dir.file("text.txt", "Another program wrote this file since, longer than before.\n");
    const std::string onDisk = dir.read("text.txt");
    CNorviaDoc refused;
    EXPECT_EQ(recover(partial, refused).outcome, RecoveryOutcome::FileChanged);
    // A refusal leaves the document as loaded, with the other program's text and unmodified.
    EXPECT_EQ(refused.bytes(), onDisk);
    EXPECT_FALSE(refused.IsModified());

    CNorviaDoc recovered;
    EXPECT_EQ(recover(full, recovered).outcome, RecoveryOutcome::ReplayedFromJournal);
    EXPECT_EQ(recovered.bytes(), doc.bytes());
    EXPECT_TRUE(recovered.IsModified());
    recovered.undoStack().undo();
    // Undo returns to what the file holds now, not to the text the journal was begun on.
    EXPECT_EQ(recovered.bytes(), onDisk);
    EXPECT_EQ(dir.read("text.txt"), onDisk);
}

TEST_F(RecoveryJournalTest, AJournalThatDoesNotMatchTheBytesItReplacedIsRefused)
{
    RecoveryJournal journal(doc, options());
    std::mt19937 rng(9);
    for (int i = 0; i < 5; ++i)
        randomEdit(doc, rng);
    journal.flush();
    JournalContents contents = readJournal(journal.filePath());
    ASSERT_FALSE(contents.entries.empty());
    contents.entries.back().oldDigest[0] ^= 1;
    // Makes the replay check this entry's digest even if the journal recorded none for it; the
    // flipped bit above then cannot match.
    contents.entries.back().oldDigested = true;
    CNorviaDoc refused;
    EXPECT_EQ(recover(contents, refused).outcome, RecoveryOutcome::DoesNotMatch);
    // The mismatch is in the last entry, so any earlier ones already made again must be taken back
    // as well.
    EXPECT_EQ(refused.bytes(), dir.read("text.txt"));
}

TEST_F(RecoveryJournalTest, ADiskThatFillsUpStopsTheJournalOnceAndEditingGoesOn)
{
    std::atomic<std::size_t> room{300};
    RecoveryJournal::Options o = options();
    o.write = [&room](int fd, std::string_view bytes) {
        // A write that does not fit fails whole and puts nothing in the file. With 100 bytes of
        // room left, one of 150 is refused and the room stays 100.
        if (bytes.size() > room)
            return false;
        room -= bytes.size();
        return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    };
    RecoveryJournal journal(doc, o);
    std::mt19937 rng(2);
    std::string path;
    for (int i = 0; i < 40; ++i) {
        randomEdit(doc, rng);
        journal.flush();
        // Keeps the first path, because `filePath()` is empty once the journal has stopped.
        if (path.empty())
            path = journal.filePath();
    }
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    // The edits and flushes after the failure bring no second report.
    EXPECT_EQ(told, std::vector{RecoveryJournal::Problem::WriteFailed});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(journal.filePath(), "");
}

TEST_F(RecoveryJournalTest, PastItsCapTheJournalSaysTooLargeOnce)
{
    RecoveryJournal::Options o = options();
    o.cap = 4096;
    RecoveryJournal journal(doc, o);
    {
        EditTransaction edit(doc);
        edit.replacesBytes(0, 0, 10000);
        // A single change larger than the cap of 4096, so the limit is passed at once; the later
        // edit checks that it is not told again.
        edit.changeBytes(0, 0, std::string(10000, 'x'));
        edit.commit();
    }
    std::mt19937 rng(4);
    randomEdit(doc, rng);
    journal.flush();
    EXPECT_EQ(told, std::vector{RecoveryJournal::Problem::TooLarge});
    const JournalContents contents = readJournal(journal.filePath());
    // Unlike after a failed write, the file stays and says why it cannot be replayed.
    EXPECT_TRUE(contents.tooLarge);
    CNorviaDoc into;
    EXPECT_EQ(recover(contents, into).outcome, RecoveryOutcome::TooLarge);
}

TEST_F(RecoveryJournalTest, LeftJournalsSkipLiveOnesAndMarkThoseOthersMayRead)
{
    // Held by pointer so that the test can end the journal before its own end.
    auto journal = std::make_unique<RecoveryJournal>(doc, options());
    std::mt19937 rng(6);
    randomEdit(doc, rng);
    journal->flush();
    const std::string path = journal->filePath();
    // The journal is still open in this process, so it is not one left behind.
    EXPECT_TRUE(leftJournals(folder).empty());

    // A run that ended without closing its journal leaves it behind: a copy of it stands in.
    const std::string left = folder + "/journal-left1";
    std::filesystem::copy_file(path, left);
    ::chmod(left.c_str(), 0600);
    std::vector<LeftJournal> found = leftJournals(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].notPrivate);
    EXPECT_EQ(found[0].contents.entries.size(), 1u);

    ::chmod(left.c_str(), 0644);
    found = leftJournals(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].notPrivate);
    // A journal that others may read is still listed, but its contents are not taken in.
    EXPECT_FALSE(found[0].contents.readable);

    journal.reset();
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder that others may enter is not used for journals.
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(makePrivateFolder(folder));
}

TEST(RecoveryFolderTest, ComesFromTheStateHomeElseTheHomeFolder)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // Copied because `setenv` may invalidate the pointer that `getenv` gave.
    const std::string saved = state ? state : "";
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(recoveryFolder(), "/srv/state/norvia/recovery");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(recoveryFolder(), std::string(std::getenv("HOME")) + "/.local/state/norvia/recovery");
    // If the variable was not set before, the `unsetenv` above has already restored that.
    if (state)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
}

} // namespace
} // namespace norvia

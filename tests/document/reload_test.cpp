// Reload: the document's file read again, as one undo step when the document was modified.

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "document/doc_fixtures.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

// The parameter is the file size from which files are mapped instead of read. With 1 even these
// few bytes are mapped; with the default they are read.
class Reload : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override
    {
        // Must precede the load, which chooses between reading and mapping by this size.
        doc.setMapFilesFrom(GetParam());
        ASSERT_EQ(doc.loadFile(temp.file("file", "old bytes"), {ReadFormat::Automatic, 1252}), FileError::None);
    }
    test::TempDir temp;
    CNorviaDoc doc;
};

TEST_P(Reload, AnUnmodifiedDocumentIsSimplyLoadedAgain)
{
    doc.changeBytes(0, 3, "new");
    doc.SetModifiedFlag(false); // as after a save
    temp.file("file", "\xEF\xBB\xBFother file");
    doc.setCaretAndAnchor(100);
    ASSERT_EQ(doc.reloadFile(), FileError::None);
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "\xEF\xBB\xBFother file");
    // Automatic reads the signature that the file has now.
    EXPECT_EQ(doc.effectiveReadFormat(), ReadFormat::Utf8);
    // The three signature bytes count as one character, so 13 bytes give 1 + 10 = 11.
    EXPECT_EQ(doc.charCount(), 11);
    // The caret was asked for at 100, beyond the new text, and must end at its last position.
    EXPECT_EQ(doc.caretChar(), doc.charCount());
    EXPECT_FALSE(doc.IsModified());
    // With no changes to lose, the reload is a plain load and leaves no step to undo.
    EXPECT_FALSE(doc.undoStack().canUndo());
    EXPECT_FALSE(doc.fileChangedOnDisk());
}

TEST_P(Reload, AModifiedDocumentIsReplacedAsOneUndoStep)
{
    doc.changeBytes(0, 3, "new");
    ASSERT_TRUE(doc.IsModified());
    temp.file("file", "the file as it is now");
    ASSERT_EQ(doc.reloadFile(), FileError::None);
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "the file as it is now");
    // The document equals its file again, so it is unmodified although there is a step to undo.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.charCount(), doc.byteLength());
    ASSERT_TRUE(doc.undoStack().canUndo());
    doc.undoStack().undo();
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "new bytes");
    EXPECT_EQ(doc.charCount(), 9);
    // The modified state follows the undo step both ways: undo brings back text that differs from
    // the file, and redo the file's own.
    EXPECT_TRUE(doc.IsModified());
    doc.undoStack().redo();
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "the file as it is now");
    EXPECT_FALSE(doc.IsModified());
}

TEST_P(Reload, AFailedOrCancelledReloadLeavesTheDocumentAsItWas)
{
    doc.changeBytes(0, 3, "new");
    temp.file("file", "the file as it is now");
    struct Cancelling final : Progress {
        // Refuses the first step, so a reload that reports progress is cancelled there.
        bool step(int64_t, int64_t) override { return false; }
    } cancel;
    // A read file steps through its reading; a small mapped one takes no step to cancel.
    if (GetParam() != 1) {
        EXPECT_EQ(doc.reloadFile(&cancel), FileError::Cancelled);
        EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "new bytes");
        EXPECT_EQ(doc.charCount(), 9);
        EXPECT_TRUE(doc.IsModified());
    }
    std::filesystem::remove(temp.path("file"));
    // The failure is found before the document gives up its text, so the unsaved edit survives.
    EXPECT_EQ(doc.reloadFile(), FileError::NotFound);
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "new bytes");
    EXPECT_TRUE(doc.IsModified());
    CNorviaDoc untitled;
    untitled.OnNewDocument({});
    // A document that never had a file reports the same error as one whose file is gone.
    EXPECT_EQ(untitled.reloadFile(), FileError::NotFound);
}

INSTANTIATE_TEST_SUITE_P(ReadAndMapped, Reload, testing::Values(CNorviaDoc::kMapFilesFrom, std::size_t{1}),
                         [](const auto& info) { return std::string(info.param == 1 ? "Mapped" : "Read"); });

} // namespace
} // namespace norvia

// Edit transactions: one undo step and one change notice per edit, nested scopes told as one,
// undo and redo told the same way, and the changes of reading, conversion and reload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "document/doc_fixtures.h"
#include "document/edit_transaction.h"
#include "document/norvia_doc.h"
#include "document/undo_records.h"

namespace norvia {
namespace {

using test::setContent;

/// Keeps every change notice it hears.
struct NoticeLog : DocObserver {
    void documentChanged(const DocChange& change) override { heard.push_back(change); }
    std::vector<DocChange> heard;
};

/// A document holding `bytes` read as UTF-8, with an observer and a view that counts hints.
struct Observed {
    explicit Observed(const std::string& bytes, ReadFormat format = ReadFormat::Utf8)
    {
        setContent(doc, bytes, format);
        doc.SetModifiedFlag(false);
        doc.addObserver(&log);
        doc.AddView(&view);
    }
    ~Observed()
    {
        doc.RemoveView(&view);
        doc.removeObserver(&log);
    }
    /// Characters [start, end) replaced by the UTF-8 `text`, the caret after it.
    void replace(int64_t start, int64_t end, const std::string& text, int64_t newCount)
    {
        EditTransaction edit(doc);
        edit.replacesChars(start, end, newCount);
        ASSERT_TRUE(edit.replaceChars(start, end, text));
        edit.placeCaretAndAnchor(start + newCount);
        edit.commit();
    }
    const DocChange& only() const
    {
        EXPECT_EQ(log.heard.size(), 1u);
        return log.heard.back();
    }
    CNorviaDoc doc;
    NoticeLog log;
    test::RecordingView view;
};

TEST(JoinRanges, TheJoinHoldsBothChangesInThePositionsBeforeAndAfter)
{
    struct Case {
        ChangedRange first, next, joined;
    };
    const Case cases[] = {
        {{2, 1, 3}, {10, 2, 0}, {2, 8, 8}},   // apart, the second after the first
        {{10, 2, 0}, {2, 1, 3}, {2, 10, 10}}, // apart, the second before the first
        {{4, 0, 5}, {6, 2, 2}, {4, 0, 5}},    // inside what the first wrote
        {{4, 3, 1}, {2, 4, 0}, {2, 6, 0}},    // over the first and beyond
    };
    for (const Case& c : cases) {
        const ChangedRange joined = joinRanges(c.first, c.next);
        EXPECT_EQ(joined, c.joined) << joined.first << " " << joined.before << " " << joined.after;
    }
}

TEST(EditTransaction, AnEditIsOneUndoStepOneHintAndOneNotice)
{
    Observed o("abcdef");
    o.replace(1, 3, "\xC3\xA9xyz", 4);
    EXPECT_EQ(o.doc.bytes(), "a\xC3\xA9xyzdef");
    EXPECT_EQ(o.doc.caretChar(), 5);
    ASSERT_EQ(o.doc.undoStack().undoList().size(), 1u);
    EXPECT_EQ(o.doc.undoStack().undoList().back()->typeCode(), UndoOpBlockReplace::kTypeCode);
    EXPECT_EQ(o.view.hints, std::vector<int>{kHintRelayout});
    const DocChange& change = o.only();
    EXPECT_EQ(change.kind, ChangeKind::Edit);
    EXPECT_EQ(change.bytes, (ChangedRange{1, 2, 5}));
    // The characters cut anew hold the two replaced and the four that took their place.
    EXPECT_LE(change.chars.first, 1);
    EXPECT_GE(change.chars.first + change.chars.before, 3);
    EXPECT_EQ(change.chars.after - change.chars.before, 2);
    EXPECT_EQ(change.serial, 1u);

    // Undo and redo are told the same way, with the next serials.
    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.bytes(), "abcdef");
    o.doc.undoStack().redo();
    ASSERT_EQ(o.log.heard.size(), 3u);
    EXPECT_EQ(o.log.heard[1].bytes, (ChangedRange{1, 5, 2}));
    EXPECT_EQ(o.log.heard[2].bytes, (ChangedRange{1, 2, 5}));
    EXPECT_EQ(o.log.heard[2].serial, 3u);
    EXPECT_EQ(o.view.hints, (std::vector<int>{kHintRelayout, kHintBlockReplaceUndo, kHintBlockReplaceUndo}));
}

TEST(EditTransaction, OverwritesOfOneCharacterMergeAndAnotherLengthIsABlock)
{
    Observed o("abc");
    for (const uint32_t cp : {uint32_t{'x'}, uint32_t{'y'}, uint32_t{0xE9}}) {
        o.doc.setCaretAndAnchor(1);
        EditTransaction edit(o.doc);
        edit.writesCaretChar();
        edit.putCodePoint(cp, 1, false);
        edit.commit();
    }
    EXPECT_EQ(o.doc.bytes(), "a\xC3\xA9"
                             "c");
    const auto& steps = o.doc.undoStack().undoList();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0]->typeCode(), UndoOpOverwrite::kTypeCode);
    EXPECT_EQ(steps[1]->typeCode(), UndoOpBlockReplace::kTypeCode);
    EXPECT_EQ(o.log.heard.size(), 3u);
    o.doc.undoStack().undo();
    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.bytes(), "abc");
    EXPECT_FALSE(o.doc.IsModified());
}

TEST(EditTransaction, NestedScopesAreOneNoticeAndOneUndoStepWhenAsked)
{
    Observed o("abcdefgh");
    {
        EditTransaction all(o.doc);
        all.makeOneUndoStep();
        all.tellNoOne();
        o.replace(6, 7, "XY", 2); // g -> XY
        o.replace(1, 2, "", 0);   // b deleted
        EXPECT_TRUE(o.log.heard.empty());
        EXPECT_EQ(all.stepRecords(), 2u);
        all.commit();
    }
    EXPECT_EQ(o.doc.bytes(), "acdefXYh");
    const DocChange& change = o.only();
    EXPECT_EQ(change.bytes, (ChangedRange{1, 6, 6}));
    ASSERT_EQ(o.doc.undoStack().undoList().size(), 1u);
    EXPECT_EQ(o.doc.undoStack().undoList().back()->typeCode(), UndoOpGroup::kTypeCode);
    // The inner edits told the views themselves; the outer one nothing.
    EXPECT_EQ(o.view.hints, (std::vector<int>{kHintRelayout, kHintRelayout}));

    o.doc.undoStack().undo();
    EXPECT_EQ(o.doc.bytes(), "abcdefgh");
    ASSERT_EQ(o.log.heard.size(), 2u);
    EXPECT_EQ(o.log.heard[1].bytes, (ChangedRange{1, 6, 6}));
}

TEST(EditTransaction, AGivenUpEditOrOneThatChangedNothingPushesNothing)
{
    Observed o("abc");
    {
        EditTransaction edit(o.doc);
        edit.replacesChars(0, 1, 1);
        ASSERT_TRUE(edit.changeBytes(0, 1, "x").applied);
    }
    // Given up after a change: the record goes, the views hear nothing, the observers hear
    // of the bytes.
    EXPECT_EQ(o.doc.bytes(), "xbc");
    EXPECT_FALSE(o.doc.undoStack().canUndo());
    EXPECT_EQ(o.log.heard.size(), 1u);
    EXPECT_TRUE(o.view.hints.empty());
    {
        EditTransaction nothing(o.doc);
        nothing.replacesChars(0, 1, 1);
        nothing.commit();
    }
    EXPECT_FALSE(o.doc.undoStack().canUndo());
    EXPECT_EQ(o.log.heard.size(), 1u);
    EXPECT_TRUE(o.view.hints.empty());
}

TEST(EditTransaction, ReadingConversionAndReloadAreToldWithTheirKind)
{
    test::TempDir temp;
    Observed o("");
    ASSERT_EQ(o.doc.loadFile(temp.file("file", "ab\xC3\xA9"), {ReadFormat::Utf8, 0}), FileError::None);
    o.doc.readBytesAs(ReadFormat::Codepage);
    o.doc.undoStack().undo();
    ASSERT_EQ(o.doc.convertBytesTo(ReadFormat::Utf16), ConversionOutcome::Converted);
    o.doc.undoStack().undo();
    o.replace(0, 0, "z", 1);
    ASSERT_EQ(o.doc.reloadFile(), FileError::None);
    ASSERT_EQ(o.log.heard.size(), 6u);
    const std::vector<DocChange>& h = o.log.heard;
    EXPECT_EQ(h[0].kind, ChangeKind::ReadFormat);
    EXPECT_EQ(h[0].bytes, (ChangedRange{0, 4, 4}));
    EXPECT_EQ(h[0].chars, (ChangedRange{0, 3, 4}));
    EXPECT_TRUE(h[0].cutChanged);
    EXPECT_EQ(h[1].kind, ChangeKind::ReadFormat);
    EXPECT_EQ(h[1].chars, (ChangedRange{0, 4, 3}));
    EXPECT_EQ(h[2].kind, ChangeKind::Conversion);
    EXPECT_EQ(h[2].bytes, (ChangedRange{0, 4, 6}));
    EXPECT_EQ(h[3].kind, ChangeKind::Conversion);
    EXPECT_EQ(h[3].bytes, (ChangedRange{0, 6, 4}));
    EXPECT_EQ(h[4].kind, ChangeKind::Edit);
    EXPECT_EQ(h[5].kind, ChangeKind::Reload);
    EXPECT_EQ(h[5].bytes, (ChangedRange{0, 5, 4}));
    for (std::size_t i = 0; i < h.size(); ++i)
        EXPECT_EQ(h[i].serial, i + 1);
    // The modified document was replaced as one undo step.
    ASSERT_TRUE(o.doc.undoStack().canUndo());
    EXPECT_EQ(o.doc.undoStack().undoList().back()->typeCode(), UndoOpConvertBytes::kTypeCode);
}

TEST(EditTransaction, AnObserverRemovedWhileTheOthersHearIsToldNoMore)
{
    CNorviaDoc doc;
    setContent(doc, "ab", ReadFormat::Utf8);
    NoticeLog second;
    struct Remover : DocObserver {
        CNorviaDoc* doc;
        DocObserver* other;
        int heard = 0;
        void documentChanged(const DocChange&) override
        {
            ++heard;
            doc->removeObserver(other);
        }
    } first;
    first.doc = &doc;
    first.other = &second;
    doc.addObserver(&first);
    doc.addObserver(&second);
    EditTransaction edit(doc);
    edit.deletesChar(0);
    edit.deleteChar(0);
    edit.commit();
    EXPECT_EQ(first.heard, 1);
    EXPECT_TRUE(second.heard.empty());
    doc.removeObserver(&first);
}

} // namespace
} // namespace norvia

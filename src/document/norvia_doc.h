#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/active_view.h"
#include "document/bookmarks.h"
#include "document/byte_store.h"
#include "document/char_index.h"
#include "document/conversion.h"
#include "document/doc_change.h"
#include "document/file_io.h"
#include "document/first_line_break.h"
#include "document/formats.h"
#include "document/line_break_tally.h"
#include "document/read_formats.h"
#include "document/undo_stack.h"
#include "framework/command_ids.h"
#include "framework/document.h"
#include "framework/progress.h"

namespace norvia {

namespace codepage {
class CodePage;
}

class CNorviaDoc;
class EditTransaction;

/// Hint object of update hints 5 and 6: the index of the character replaced in place.
class CUpdateCharChanged : public CObject {
public:
    explicit CUpdateCharChanged(int64_t index, bool recut = false) : charIndex(index), cutChanged(recut) {}
    int64_t charIndex;
    /// The change also changed how the neighbouring bytes are cut into characters: the views
    /// lay out again instead of patching one character.
    bool cutChanged;
};

/// What one change of the bytes did.
struct ByteChange {
    /// False when the change was refused (the stream would grow past the largest length);
    /// nothing changed then.
    bool applied = false;
    /// The characters were cut anew beyond the changed bytes: always after a change of
    /// length, and after a same-length change that regrouped its neighbours (a lone lead byte
    /// joining the next byte, a quote opening a literal).
    bool cutChanged = false;
    /// Characters [firstChar, firstChar + oldChars) before the change became
    /// [firstChar, firstChar + newChars) after it; every later character is the same bytes
    /// read the same way, moved. Views patch their tables over this range.
    int64_t firstChar = 0;
    int64_t oldChars = 0;
    int64_t newChars = 0;
    /// The document's change serial after this change (0: nothing changed).
    uint64_t serial = 0;
    /// Bytes [firstByte, firstByte + oldBytes) became [firstByte, firstByte + newBytes), as
    /// clamped to the stream (set for every applied change).
    int64_t firstByte = 0;
    int64_t oldBytes = 0;
    int64_t newBytes = 0;
};

/// Told of every change of the bytes one by one, as the byte path makes it: for a journal that
/// must replay the changes exactly (an observer hears several changes of one scope as one).
class ByteChangeHook {
public:
    virtual ~ByteChangeHook() = default;
    /// Bytes [offset, offset + oldLength) of `doc`, still there, are about to become `newBytes`.
    virtual void bytesChanging(const CNorviaDoc& doc, int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes) = 0;
    /// The whole stream of `doc` was exchanged for another (a conversion and its undo).
    virtual void streamExchanged(const CNorviaDoc& doc) = 0;
    /// `doc` was saved: its bytes are those of its file now.
    virtual void saved(const CNorviaDoc& doc) = 0;
};

/// What another program did to the mapped file that bytes of the document are read from.
struct MappedLoss {
    /// The worst change among the files the document's bytes are mapped from.
    MappedChange change = MappedChange::None;
    /// Cut: the document's bytes that the file no longer holds (they read as zeros).
    int64_t lostBytes = 0;
    /// Cut: the bytes left when those are taken out (keepExactBytes()).
    int64_t exactBytes = 0;
    bool operator==(const MappedLoss&) const = default;
};

/// Asks the user for a code page (the code page dialog). Returns the chosen code page, or
/// `preselected` when the user cancels; a preselected 0 is shown and returned as the number
/// of the ANSI code page.
class CodePageChooser {
public:
    virtual ~CodePageChooser() = default;
    virtual uint32_t chooseCodePage(uint32_t preselected) = 0;
};

/// The defaults a new or loaded document takes its read format from.
struct ReadFormatDefaults {
    ReadFormat readFormat = ReadFormat::Automatic;
    uint32_t codePage = 0;
};

/// Update hints sent by the document side.
enum UpdateHint : int {
    kHintRelayout = 0,
    kHintRepaint = 1,
    kHintScrollToCaret = 2,
    kHintScrollToCaretKeepOrigin = 3,
    kHintReadFormatChanged = 4,
    kHintCharChanged = 5,
    kHintCharChangedUndo = 6,
    kHintBlockReplaceUndo = 7,
};

/// One file as a plain sequence of bytes, with the character index of its read format and
/// the caret, anchor and hovered character shared by all its views.
///
/// Every change of the bytes goes through changeBytes() (or changeBytesSharing()), which
/// keeps the index in step; only swapBytes() leaves it to the caller to call rebuildIndex().
/// An edit makes its change inside an EditTransaction (edit_transaction.h), which makes and
/// pushes the undo record, tells the views and the observers, and places the caret.
class CNorviaDoc : public CDocument {
public:
    CNorviaDoc();

    // ---- positions ----
    int64_t charCount() const;
    int64_t charFromByte(int64_t byteOffset) const;
    void charSpan(int64_t index, int64_t& length, int64_t& offset) const;
    /// 0 outside a string literal (and for every format but Source Code), else its quote.
    uint8_t quoteStateAt(int64_t index) const;
    int64_t byteLength() const { return static_cast<int64_t>(bytes_.size()); }
    /// Calls fn(offset, length, quoteState) for every character in order.
    template <typename Fn>
    void forEachChar(Fn fn) const
    {
        index_.forEachChar(fn);
    }
    /// The whole stream in one block. After changes this joins the stream's pieces into one
    /// block, a pass over the bytes: readers of a part use the calls below.
    std::string_view bytes() const { return bytes_.whole(); }
    /// Byte `offset` (0 <= offset < byteLength()).
    uint8_t byteAt(int64_t offset) const { return static_cast<uint8_t>(bytes_[static_cast<std::size_t>(offset)]); }
    /// A copy of the bytes [from, to), clamped to the stream.
    std::string bytesBetween(int64_t from, int64_t to) const;
    /// The bytes [from, to), clamped to the stream, sharing their memory with the document
    /// (no copy of bytes that the stream holds in a block of more than a few kilobytes).
    ByteStore::Shared shareBytesBetween(int64_t from, int64_t to) const;
    /// The bytes [from, to) (0 <= from <= to), clamped to the stream, without moving any:
    /// in place, or copied into `scratch` when they lie in more than one piece of the stream.
    /// Good until the bytes change.
    std::string_view bytesIn(int64_t from, int64_t to, std::string& scratch) const
    {
        return bytes_.peek(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), scratch);
    }
    /// Calls fn(offset, bytes) for the stretches of the bytes [from, to) (clamped) in order, as
    /// they lie in memory, until fn returns false. Returns whether it went to the end.
    template <typename Fn>
    bool forEachByteSpan(int64_t from, int64_t to, Fn fn) const
    {
        from = std::max<int64_t>(from, 0);
        return to <= from || bytes_.forEachSpan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from),
                                                [&fn](std::size_t at, std::string_view span) { return fn(static_cast<int64_t>(at), span); });
    }
    /// The bytes of character `index` (nothing outside the stream); `scratch` may hold them.
    std::string_view charBytes(int64_t index, std::string& scratch) const;
    /// The pieces the stream lies in (for measurements).
    std::size_t bytePieceCount() const { return bytes_.pieceCount(); }
    /// Bytes of memory the character index holds.
    std::size_t indexMemoryBytes() const { return index_.memoryBytes(); }
    /// Length in bytes of the longest character (0: there is none).
    int longestCharLength() const { return index_.longestCharLength(); }
    /// The line breaks of the stream (line_breaks.h), counted when first asked and kept in
    /// step with every change from then on; none while a large stream is being counted on a
    /// thread of its own (asked again, they are there once it is done).
    std::optional<LineBreakCount> lineBreaks() const;

    // ---- decoding and encoding ----
    uint32_t codePointAt(int64_t index) const;
    /// Calls fn(i, codePoint, quoteState) for the characters [first, end) in order: the fast
    /// way to decode a run of characters. Readers on several threads may call it at once.
    template <typename Fn>
    void forEachCodePointIn(int64_t first, int64_t end, Fn fn) const
    {
        first = std::max<int64_t>(first, 0);
        end = std::min(end, charCount());
        // In UTF-8 and Source Code a character of one byte below 80 is that code point.
        const bool asciiIsItself = effectiveReadFormat_ == ReadFormat::Utf8 || effectiveReadFormat_ == ReadFormat::SourceCode;
        std::string scratch;
        // A window of characters at a time, whose bytes lie in one block (copied when they
        // lie in several pieces).
        for (int64_t from = first; from < end; from += kCodePointWindow) {
            const int64_t to = std::min(end, from + kCodePointWindow);
            const int64_t begin = byteOffsetOf(from);
            const std::string_view window = bytesIn(begin, byteOffsetOf(to), scratch);
            const auto* bytes = reinterpret_cast<const uint8_t*>(window.data()) - begin;
            index_.forEachCharIn(from, to, [&](int64_t i, int64_t at, uint32_t n, uint8_t quote) {
                const uint8_t lead = bytes[at];
                fn(i, asciiIsItself && n == 1 && lead < 0x80 ? uint32_t{lead} : decodeChar(effectiveReadFormat_, bytes + at, n, quote, codePageTables_), quote);
            });
        }
    }
    /// Whether every character is one byte that decodes on its own (any format but Source
    /// Code): a character's code point then depends on its byte alone.
    bool charactersAreBytes() const
    {
        return effectiveReadFormat_ != ReadFormat::SourceCode && charCount() == byteLength();
    }
    /// The code point of each byte value read on its own, for a stream of which
    /// charactersAreBytes().
    std::array<uint32_t, 256> codePointsOfBytes() const;
    std::string encodeChar(uint32_t codePoint, int64_t index) const;
    /// Appends the bytes of `count` code points written one after another before character
    /// `index` (each in the literal state there) to `out`.
    void appendEncodedAt(const uint32_t* codePoints, std::size_t count, int64_t index, std::string& out) const;

    // ---- byte changes ----
    /// The one way the bytes change: bytes [offset, offset + oldLength) (clamped to the
    /// stream) become `newBytes`. The character index is cut again around the change, the
    /// content version moves on when the bytes differ, and the modified flag follows. Refused,
    /// with nothing changed, when the stream would grow past kMaxFileSize.
    ByteChange changeBytes(int64_t offset, int64_t oldLength, std::string_view newBytes);
    /// changeBytes() by bytes that shareBytesBetween() gave, put in sharing their memory.
    ByteChange changeBytesSharing(int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes);
    /// What the most recent change of the bytes did.
    const ByteChange& lastChange() const { return lastChange_; }
    /// A number that moves on with every change of the bytes, of how they are read and of
    /// the index. Tables derived from the document at serial s are in step with it again
    /// after patching them by lastChange() when its serial is s + 1; at any other serial they
    /// must be derived anew.
    uint64_t changeSerial() const { return changeSerial_; }
    /// The line break of the document's own text: that of its first LF (None: no LF).
    LineBreak lineBreak() const { return firstLineBreak_.of(*this); }

    /// What putCodePoint() did.
    enum class Put {
        Refused,
        SameLength,
        LengthChanged
    };
    /// Writes `codePoint` as character `index`, before it (`insert`) or in its place. Refused,
    /// with nothing changed, when the stream would grow past kMaxFileSize.
    Put putCodePoint(uint32_t codePoint, int64_t index, bool insert);
    void deleteChar(int64_t index);
    /// Inserts `count` bytes of value FF before `byteOffset` (clamped). Returns false, leaving
    /// the document unchanged, when the stream would grow past kMaxFileSize.
    bool insertBytes(int64_t count, int64_t byteOffset);
    void deleteBytes(int64_t byteOffset, int64_t count);
    /// Overwrites bytes in place from `byteOffset`. Returns false, leaving the document
    /// unchanged, when the range does not lie inside the stream.
    bool writeBytes(int64_t byteOffset, const std::string& data);
    /// Exchanges the whole stream with `other` (conversion and its undo). The index is stale
    /// afterwards until rebuildIndex(); the modified flag and the content version are left to
    /// the caller. Returns false, exchanging nothing, for a stream longer than kMaxFileSize.
    bool swapBytes(std::string& other);
    /// The stream as it is now, sharing its memory with the document (no copy of the bytes).
    ByteStore::Shared shareBytes() const { return bytes_.share(); }
    /// swapBytes() with a stream that shareBytes() gave.
    void swapBytes(ByteStore::Shared& other);

    // ---- taking back a command that failed ----
    /// From now on every change of the bytes also keeps what it replaced, until the matching
    /// endJournal(). Journals nest (a command may run another inside it); the mark returned
    /// names this level's start.
    std::size_t beginJournal();
    /// Puts back, last first, the bytes changed since `mark` and cuts the stream again.
    void rollBackJournal(std::size_t mark);
    /// Ends the level that `mark` started; the outermost level lets every kept change go.
    void endJournal(std::size_t mark);
    /// Expires when the document is destroyed (a command may close its own document).
    std::weak_ptr<const void> lifetime() const { return life_; }

    // ---- content version and modified flag ----
    /// A number that names the present bytes: every change of the bytes gives a new one, and
    /// undo and redo bring back the number of the bytes they restore.
    int64_t contentVersion() const { return contentVersion_; }
    /// After a change of the bytes that is not an undo or redo step.
    void markContentChanged();
    /// Undo and redo: the bytes are again those of `version`; the document is modified
    /// exactly when they are not the saved ones.
    void restoreContentVersion(int64_t version);
    /// Clearing the flag marks the present bytes as the saved ones.
    void SetModifiedFlag(bool modified = true) override;

    // ---- read format ----
    void setReadFormat(ReadFormat format, uint32_t codePage);
    /// Cuts the whole stream again, showing how far it has come on `progress` (when given);
    /// false when that was cancelled: the index is then empty until the next rebuild.
    bool rebuildIndex(Progress* progress = nullptr);
    ReadFormat readFormat() const { return readFormat_; }
    ReadFormat effectiveReadFormat() const { return effectiveReadFormat_; }
    uint32_t codePage() const { return codePage_; }
    /// The tables of the current code page (nullptr when it is not supported).
    const codepage::CodePage* codePageTables() const { return codePageTables_; }

    /// The Read Bytes As step: applies `format` (asking for the code page when it is Codepage)
    /// and, when the effective format or the code page changed, rebuilds the index and tells
    /// the views (hint 4). Returns whether anything changed; the caller records the undo step
    /// only then. A cancel during the cut leaves the reading as it was (false). Never sets the
    /// modified flag.
    bool applyReadBytesAs(ReadFormat format);

    /// Sets the read format and code page recorded by an undo record, exactly and without
    /// asking: a recorded code page 0 is restored as 0 (the ANSI code page), and the code page
    /// is restored also when the format is not Codepage.
    void restoreReadFormat(ReadFormat format, uint32_t codePage);

    void setCodePageChooser(CodePageChooser* chooser) { chooser_ = chooser; }
    /// Where long commands show their progress (nullptr: nowhere, nothing can cancel them).
    void setProgressSource(ProgressSource* source) { progressSource_ = source; }
    /// The progress of a command whose result the views are laying out (null at other times):
    /// they show how far their layout came on it. The bytes have changed by then, so nothing
    /// can cancel it.
    Progress* progressInCourse() const { return progressInCourse_; }
    /// Starts the display of a long operation on the progress source (nullptr: there is none).
    std::unique_ptr<Progress> beginProgress() const
    {
        return progressSource_ ? progressSource_->beginProgress() : nullptr;
    }
    /// Tells the views that the stream is read anew (hint 4) while `progress` shows their layout.
    void readFormatChangedUnder(Progress* progress);
    /// Runs `layOut`, in which views of the document lay out their tables, with `progress` as
    /// progressInCourse().
    void layOutUnder(Progress* progress, const std::function<void()>& layOut);
    /// Where undo records find the active editor view (nullptr: none).
    void setActiveViewSource(ActiveViewSource* source) { activeViewSource_ = source; }
    ActiveEditorView* activeEditorView() const
    {
        return activeViewSource_ ? activeViewSource_->activeEditorView() : nullptr;
    }

    // ---- commands ----
    /// Read Bytes As: one undo step when the effective format or code page changed.
    void readBytesAs(ReadFormat format);
    /// Convert Bytes To: re-encodes every character into `target` as one undo step, pushed
    /// before anything else changes. A conversion that the user cancels, or whose result would
    /// not fit in the memory for it, changes nothing; Automatic is nothing to do.
    ConversionOutcome convertBytesTo(ReadFormat target);
    /// The most bytes the result of Convert Bytes To may take (0, the default: the memory the
    /// system has available when the conversion begins).
    void setConversionMemory(std::size_t bytes) { conversionMemory_ = bytes; }

    // ---- new, load and save ----
    /// A new empty document with the defaults: Automatic starts as Codepage without any test.
    bool OnNewDocument(const ReadFormatDefaults& defaults);
    /// Loads the whole file, applies the default read format and builds the index, showing on
    /// `progress` (when given) how far the reading and the cut have come; a cancel there stops
    /// the load (Cancelled). On failure or cancel the document is left as it was and the error
    /// is returned.
    FileError loadFile(const std::string& path, const ReadFormatDefaults& defaults, Progress* progress = nullptr);
    /// loadFile() for a window that shows the first screen of a large file at once: a file
    /// of more than firstScreenFrom bytes (for its effective read format) is left holding its
    /// first kFirstScreenBytes only, cut at once, until cutWholeFile() cuts the whole file.
    /// Smaller files load whole.
    FileError loadFirstScreen(const std::string& path, const ReadFormatDefaults& defaults, Progress* progress = nullptr);
    static constexpr std::size_t kFirstScreenBytes = std::size_t(1) << 20;
    static constexpr std::size_t kFirstScreenFrom = std::size_t(64) << 20;
    using FirstScreenRule = std::function<std::size_t(ReadFormat effectiveReadFormat)>;
    void setFirstScreenFrom(FirstScreenRule rule) { firstScreenFrom_ = std::move(rule); }
    void setFirstScreenFrom(std::size_t bytes)
    {
        firstScreenFrom_ = [bytes](ReadFormat) { return bytes; };
    }
    /// Whether the document holds the first screen of its file only (loadFirstScreen()): it
    /// may be shown, not changed.
    bool holdsFirstScreenOnly() const { return wholeStream_.size() != 0; }
    /// Cuts the whole file of a document that holdsFirstScreenOnly(), showing on `progress`
    /// how far the cut has come, and takes the file in whole. The views are told nothing: the
    /// caller tells them with readFormatChangedUnder() at once. False, the document as it
    /// was, when the progress cancelled the cut.
    bool cutWholeFile(Progress* progress);
    /// Files of at least this many bytes are mapped into memory when they are loaded instead
    /// of read: their pages are read as they are first looked at.
    static constexpr std::size_t kMapFilesFrom = std::size_t(256) << 20;
    void setMapFilesFrom(std::size_t bytes) { mapFilesFrom_ = bytes; }
    /// What another program did to the files that the document's bytes are mapped from, as
    /// far as those bytes go: bytes the document no longer holds lose nothing. Nothing lost
    /// for bytes read into memory and for a private clone.
    MappedLoss mappedLoss() const;
    /// Whether the document shows bytes of a mapped file that was cut short or written to
    /// behind it: they are lost or may be another program's.
    bool lostMappedBytes() const { return mappedLoss().change != MappedChange::None; }
    /// Whether bytes of the document are read from a file mapped into memory, not a clone:
    /// another program's changes to that file reach them.
    bool readsMappedFile() const;
    /// True once for each loss that mappedLoss() finds, so that the user is told of it once;
    /// a file change that it tells of is then told of no more by takeUnreportedDiskChange().
    bool takeUnreportedMappedLoss();
    /// Takes out of the document, as one undo step, the bytes that a file cut short behind it
    /// lost: what is left is exact, the bytes the file still holds and those the user put in.
    /// False, with nothing changed, when nothing was lost that way.
    bool keepExactBytes();
    /// Reads the document's file again, in the reading it has (Automatic looks for a signature
    /// again), showing on `progress` how far it has come. A modified document is replaced as one
    /// undo step, whose undo brings back its bytes; an unmodified one is loaded anew without
    /// undo steps. On failure or cancel the document is left as it was.
    FileError reloadFile(Progress* progress = nullptr);
    /// Whether the file at the document's path is no longer the one it was loaded from or
    /// last saved to, as that was then: another program wrote, replaced or removed it.
    bool fileChangedOnDisk() const;
    /// True once for each change of the file on disk that fileChangedOnDisk() finds, so that
    /// the user is told of it once.
    bool takeUnreportedDiskChange();
    /// Writes the bytes exactly, safely (see writeFileAtomically), showing on `progress` (when
    /// given) how far it has come. On success the modified flag is cleared and the path taken;
    /// on failure or cancel nothing changes. Refused (ReadFailed) while lostMappedBytes(), and
    /// when bytes are lost while it writes: lost bytes are never written as the file's.
    FileError saveFile(const std::string& path, Progress* progress = nullptr);

    // ---- shared view state ----
    /// The character under the mouse (-1: none).
    int64_t hoverChar() const { return hoverChar_; }
    void setHoverChar(int64_t index) { hoverChar_ = index; }
    /// The caret stands before character caretChar(); the selection runs between it and the
    /// anchor.
    int64_t caretChar() const { return caretChar_; }
    int64_t anchorChar() const { return anchorChar_; }
    void setCaretChar(int64_t index) { caretChar_ = index; }
    void setAnchorChar(int64_t index) { anchorChar_ = index; }
    /// The caret at `index` with nothing selected.
    void setCaretAndAnchor(int64_t index) { caretChar_ = anchorChar_ = index; }

    UndoStack& undoStack() { return undoStack_; }
    const UndoStack& undoStack() const { return undoStack_; }

    // ---- observers ----
    /// `observer` hears of every change of the document once it is over (DocChange), until
    /// removeObserver(); it must be removed before it is destroyed.
    void addObserver(DocObserver* observer);
    void removeObserver(DocObserver* observer);
    /// The hook told of each change of the bytes (none: nullptr); it must be taken away before
    /// it is destroyed.
    void setByteChangeHook(ByteChangeHook* hook) { byteHook_ = hook; }

    /// The document's bookmarks, which hear of its changes first of its observers.
    Bookmarks& bookmarks() { return bookmarks_; }
    const Bookmarks& bookmarks() const { return bookmarks_; }

private:
    friend class EditTransaction;
    /// Tells every observer registered now and still registered at its turn.
    void tellObservers(const DocChange& change);

    /// The index's way to read the bytes.
    StreamSource byteSource() const;
    /// How the bytes are read.
    struct Reading {
        ReadFormat format;
        ReadFormat effective;
        uint32_t codePage;
    };
    Reading reading() const { return {readFormat_, effectiveReadFormat_, codePage_}; }
    /// rebuildIndex(); when that is cancelled, the index and the reading `before` come back.
    bool rebuildIndexOrGoBack(const Reading& before, Progress* progress);
    /// Reads or maps the whole file at `path` into `stream`, shown as the first half of
    /// `progress`; `stream` is left as it was on failure.
    FileError readStream(const std::string& path, Progress* progress, ByteStore::Shared& stream) const;
    /// After the stream was replaced: the caret and anchor no further than its end, nothing
    /// hovered.
    void keepCaretInStream();
    /// loadFile(), holding only the first screen of a large file when `firstScreen`.
    FileError load(const std::string& path, const ReadFormatDefaults& defaults, Progress* progress, bool firstScreen);
    /// Characters that forEachCodePointIn() reads in one window.
    static constexpr int64_t kCodePointWindow = 16 * 1024;
    /// The byte where character `index` starts (the stream's length from charCount() on).
    int64_t byteOffsetOf(int64_t index) const
    {
        int64_t length = 0;
        int64_t offset = 0;
        charSpan(index, length, offset);
        return std::max<int64_t>(offset, 0);
    }
    bool isUtf32() const
    {
        return effectiveReadFormat_ == ReadFormat::Utf32 || effectiveReadFormat_ == ReadFormat::Utf32BE;
    }
    void setCodePage(uint32_t codePage);
    void applyReadFormat(ReadFormat format, uint32_t codePage, bool askForZero);
    void addCommands();
    /// Replaces `oldLength` bytes at `offset` (clamped) by `newBytes` and cuts the characters
    /// again around them; the modified flag is left to the caller. Refused when the result
    /// would be longer than kMaxFileSize. `Bytes` is std::string_view, or ByteStore::Shared
    /// for bytes that shareBytesBetween() gave; it is named, not deduced, so that a string or
    /// a literal passes as its std::string_view.
    template <typename Bytes = std::string_view>
    ByteChange replaceBytes(std::size_t offset, std::size_t oldLength, const std::type_identity_t<Bytes>& newBytes);
    /// changeBytes() by either kind of bytes.
    template <typename Bytes>
    ByteChange changeBytesBy(int64_t offset, int64_t oldLength, const Bytes& newBytes);

    int64_t hoverChar_ = -1;
    int64_t caretChar_ = 0;
    int64_t anchorChar_ = 0;
    UndoStack undoStack_;
    Bookmarks bookmarks_;

    ByteStore bytes_;
    std::size_t mapFilesFrom_ = kMapFilesFrom;
    FirstScreenRule firstScreenFrom_;
    /// The whole stream of a document that holds its first screen only, else empty.
    ByteStore::Shared wholeStream_;
    /// The file as it was when it was loaded or last saved (nothing: no file yet), and as it
    /// was when a change of it was last reported.
    std::optional<DiskStamp> diskStamp_;
    std::optional<DiskStamp> reportedStamp_;
    /// The loss of mapped bytes last told of.
    MappedLoss reportedLoss_;
    CharIndex index_;
    mutable LineBreakTally lineBreaks_;
    ByteChange lastChange_;
    uint64_t changeSerial_ = 1;
    FirstLineBreak firstLineBreak_;
    /// A change kept for rollBackJournal(): the bytes at `offset` that `newLength` bytes
    /// replaced, sharing their memory with the stream they were taken from.
    struct JournalEntry {
        std::size_t offset;
        std::size_t newLength;
        ByteStore::Shared oldBytes;
    };
    std::vector<JournalEntry> journal_;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
    int journalDepth_ = 0;
    void keepInJournal(std::size_t offset, std::size_t oldLength, std::size_t newLength);
    /// swapBytes() of either kind of stream.
    template <typename Stream>
    void exchangeStream(Stream& other);
    int64_t contentVersion_ = 0;
    int64_t savedVersion_ = 0;
    int64_t lastVersion_ = 0;
    ReadFormat readFormat_ = ReadFormat::Automatic;
    ReadFormat effectiveReadFormat_ = ReadFormat::Codepage;
    uint32_t codePage_ = 1252;
    const codepage::CodePage* codePageTables_ = nullptr;
    CodePageChooser* chooser_ = nullptr;
    ProgressSource* progressSource_ = nullptr;
    Progress* progressInCourse_ = nullptr;
    std::size_t conversionMemory_ = 0;
    ActiveViewSource* activeViewSource_ = nullptr;
    /// The innermost edit transaction open on the document (none: nullptr).
    EditTransaction* openEdit_ = nullptr;
    std::vector<DocObserver*> observers_;
    uint64_t noticeSerial_ = 0;
    ByteChangeHook* byteHook_ = nullptr;
};

} // namespace norvia

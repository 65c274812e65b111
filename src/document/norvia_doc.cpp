/*
 * Keeps a document's bytes and an index that cuts them into characters, and holds the two in step
 * through edits, changes of reading, loads and saves. An edit goes through replaceBytes(), which
 * notes the old bytes for roll-back, warns the byte hook, changes the store and patches the index.
 * Exchanging the whole stream patches nothing, so rebuildIndex() has to follow before characters
 * are asked for, and after the read format is set, since that decides the cut. The modified flag
 * of an edit comes from comparing the content version with the saved one, which lets undo arrive
 * at an unmodified document again.
 */
#include "document/norvia_doc.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "document/codepage/codepage.h"
#include "document/conversion.h"
#include "document/edit_transaction.h"
#include "document/read_formats.h"
#include "document/undo_records.h"

namespace norvia {

namespace {

const uint8_t* bytePtr(const char* p) { return reinterpret_cast<const uint8_t*>(p); }
const uint8_t* bytePtr(std::string_view s) { return bytePtr(s.data()); }

/// Calls fn(at, span, from, state) for the stretches of `bytes` that are mapped from a file,
/// `from` being the offset of the stretch in the file and `state` what became of that file
/// (asked once per file: a document's bytes come from a few files at most), until fn returns
/// false.
template <typename Fn>
void forEachMappedSpan(const ByteStore& bytes, Fn fn)
{
    // Lives for one walk only, so all stretches of one file are judged by the same state, while
    // the next walk asks the file afresh.
    std::vector<std::pair<const MappedFile*, MappedState>> states;
    bytes.forEachSpanOf(0, bytes.size(), [&](std::size_t at, std::string_view span, const MappedFile* file) {
        // Stretches held in memory cannot lose anything through a file, so they are passed over;
        // true keeps the walk going.
        if (!file)
            return true;
        auto known = std::find_if(states.begin(), states.end(), [file](const auto& s) { return s.first == file; });
        if (known == states.end())
            known = states.insert(states.end(), {file, file->state()});
        return fn(at, span, static_cast<std::size_t>(span.data() - file->data()), known->second);
    });
}

/// Bytes as a stream of their own, for the byte change hook.
ByteStore::Shared sharedOf(std::string_view bytes) { return ByteStore::Shared(std::string(bytes)); }
// A Shared goes through by reference, so the hook gets it without the copy that plain bytes need.
const ByteStore::Shared& sharedOf(const ByteStore::Shared& bytes) { return bytes; }

/// Passes the steps of a save on to `shown`, and cancels the save as soon as the document
/// shows bytes that its mapped file lost.
class LossWatchingProgress final : public Progress {
public:
    LossWatchingProgress(const CNorviaDoc& doc, Progress* shown) : doc_(doc), shown_(shown) {}
    bool step(int64_t done, int64_t total) override
    {
        // The shown progress is asked first: when it cancels, the mapped files are not looked at
        // and lost() stays as it was, which lets saveFile() tell the two reasons apart.
        if (shown_ && !shown_->step(done, total))
            return false;
        // Once set, the loss stays set for the rest of the save, and the files are not asked
        // again.
        lost_ = lost_ || doc_.lostMappedBytes();
        return !lost_;
    }
    void cancelNoLongerHeard() override
    {
        if (shown_)
            shown_->cancelNoLongerHeard();
    }
    bool mayFinish() override
    {
        if (shown_ && !shown_->mayFinish())
            return false;
        lost_ = lost_ || doc_.lostMappedBytes();
        return !lost_;
    }
    bool lost() const { return lost_; }

private:
    const CNorviaDoc& doc_;
    Progress* shown_;
    bool lost_ = false;
};

} // namespace

CNorviaDoc::CNorviaDoc()
{
    // Registered before any other observer, and tellObservers() goes in order of registration, so
    // the bookmarks are told of a change before those that are added later.
    addObserver(&bookmarks_);
    // Fetches the tables that belong to the initial code page; decoding takes codePageTables_, not
    // the number.
    setCodePage(codePage_);
    addCommands();
}

void CNorviaDoc::addCommands()
{
    addCommand(
        ID_EDIT_UNDO, [this](int) { undoStack_.undo(); }, [this](CCmdUI& ui) { ui.Enable(undoStack_.canUndo()); });
    addCommand(
        ID_EDIT_REDO, [this](int) { undoStack_.redo(); }, [this](CCmdUI& ui) { ui.Enable(undoStack_.canRedo()); });
    // Two entries can be ticked at once: with Automatic chosen and the bytes detected as Codepage,
    // both the choice and what it led to are shown.
    addCommandRange(
        ID_FORMAT_READ_AUTOMATIC, ID_FORMAT_READ_SOURCECODE,
        [this](int id) {
            if (const auto format = readFormatOfCommand(id))
                readBytesAs(*format);
        },
        [this](CCmdUI& ui) { ui.SetCheck(ui.id == readCommandOf(readFormat_) || ui.id == readCommandOf(effectiveReadFormat_)); });
    addCommandRange(
        ID_FORMAT_CONVERT_CODEPAGE, ID_FORMAT_CONVERT_SOURCECODE,
        [this](int id) {
            if (const auto target = convertTargetOfCommand(id))
                convertBytesTo(*target);
        },
        [](CCmdUI&) {});
}

// ---- positions ----

int64_t CNorviaDoc::charCount() const
{
    return index_.count();
}

// Bounds come from the index itself, so that even a caller who forgot to rebuild after a
// change of length never reads outside the tables.
int64_t CNorviaDoc::charFromByte(int64_t byteOffset) const
{
    // A negative offset gives -1, and one at or past the end gives the character count. With 10
    // bytes cut into 5 characters, offset 10 and offset 99 both give 5.
    if (byteOffset < 0)
        return -1;
    if (byteOffset >= index_.byteCount())
        return index_.count();
    return index_.charOfByte(byteOffset);
}

void CNorviaDoc::charSpan(int64_t index, int64_t& length, int64_t& offset) const
{
    // Out of range is answered with length 0 rather than an error: offset -1 before the start, the
    // byte count at or past the end. Callers test the length, and putCodePoint() uses the end
    // offset to append.
    if (index < 0) {
        offset = -1;
        length = 0;
    } else if (index >= index_.count()) {
        offset = index_.byteCount();
        length = 0;
    } else {
        index_.span(index, offset, length);
    }
}

uint8_t CNorviaDoc::quoteStateAt(int64_t index) const
{
    if (index < 0 || index >= index_.count())
        return 0;
    return index_.quoteState(index);
}

// ---- decoding and encoding ----

uint32_t CNorviaDoc::codePointAt(int64_t index) const
{
    // The view from charBytes() may point into this string, so it must live until the decoding is
    // done.
    std::string scratch;
    const std::string_view bytes = charBytes(index, scratch);
    // An index outside the document has no bytes and reads as the replacement character.
    if (bytes.empty())
        return 0xFFFD;
    return decodeChar(effectiveReadFormat_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                      quoteStateAt(index), codePageTables_);
}

std::array<uint32_t, 256> CNorviaDoc::codePointsOfBytes() const
{
    // Each byte is decoded alone and with quote state 0. The table holds for the present format
    // and code page only and has to be fetched again when either changes.
    std::array<uint32_t, 256> out{};
    for (std::size_t b = 0; b < out.size(); ++b) {
        const auto byte = static_cast<uint8_t>(b);
        out[b] = decodeChar(effectiveReadFormat_, &byte, 1, 0, codePageTables_);
    }
    return out;
}

std::string CNorviaDoc::bytesBetween(int64_t from, int64_t to) const
{
    // The start is clamped first and the end then kept at or above it, so a reversed range is
    // empty: with 10 bytes, 8 to 3 becomes 8 to 8. The subtraction below therefore cannot go
    // negative.
    from = std::clamp<int64_t>(from, 0, byteLength());
    to = std::clamp<int64_t>(to, from, byteLength());
    return bytes_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

ByteStore::Shared CNorviaDoc::shareBytesBetween(int64_t from, int64_t to) const
{
    from = std::clamp<int64_t>(from, 0, byteLength());
    to = std::clamp<int64_t>(to, from, byteLength());
    return bytes_.slice(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::string_view CNorviaDoc::charBytes(int64_t index, std::string& scratch) const
{
    int64_t length = 0;
    int64_t offset = 0;
    charSpan(index, length, offset);
    if (length <= 0)
        return {};
    return bytes_.peek(static_cast<std::size_t>(offset), static_cast<std::size_t>(length), scratch);
}

std::string CNorviaDoc::encodeChar(uint32_t codePoint, int64_t index) const
{
    std::string out;
    appendEncodedAt(&codePoint, 1, index, out);
    return out;
}

void CNorviaDoc::appendEncodedAt(const uint32_t* codePoints, std::size_t count, int64_t index, std::string& out) const
{
    // Taken once, from the text as it stands: all the code points are encoded in the state at
    // `index`, and none changes the state for the next.
    const uint8_t quote = quoteStateAt(index);
    for (std::size_t i = 0; i < count; ++i)
        appendEncodedChar(effectiveReadFormat_, codePoints[i], quote, codePageTables_, out);
}

std::optional<LineBreakCount> CNorviaDoc::lineBreaks() const
{
    // Counted only when asked for after the count was forgotten. Edits keep a known count up to
    // date through beforeChange() and afterChange().
    if (!lineBreaks_.known())
        lineBreaks_.recount(bytes_, effectiveReadFormat_);
    return lineBreaks_.count();
}

StreamSource CNorviaDoc::byteSource() const
{
    // The bytes are read where they lie, a window at a time, by any number of readers at once.
    return [this](std::size_t from, std::size_t to, std::string& scratch) {
        // Shifted back by `from` so that the reader indexes with offsets of the stream: for a
        // window from 4096, byte 4100 is found 4 bytes into what peek() returned. Only offsets
        // from `from` up to `to` may be read through it.
        return bytePtr(bytes_.peek(from, to - from, scratch)) - from;
    };
}

// ---- byte changes ----

template <typename Bytes>
ByteChange CNorviaDoc::replaceBytes(std::size_t offset, std::size_t oldLength, const std::type_identity_t<Bytes>& newBytes)
{
    const std::size_t size = bytes_.size();
    // The range is cut to the stream: with 10 bytes, offset 8 and old length 5, only 2 bytes are
    // replaced. After this oldLength is at most size, so the sum in the limit check does not wrap
    // below zero.
    offset = std::min(offset, size);
    oldLength = std::min(oldLength, size - offset);
    // A result over the limit is refused before anything is touched; the caller sees it by
    // `applied` being false.
    if (size - oldLength + newBytes.size() > static_cast<std::size_t>(kMaxFileSize))
        return lastChange_ = ByteChange{};
    ByteChange change;
    change.applied = true;
    change.firstByte = static_cast<int64_t>(offset);
    change.oldBytes = static_cast<int64_t>(oldLength);
    change.newBytes = static_cast<int64_t>(newBytes.size());
    // The same bytes again change nothing, not even the content version.
    if (oldLength == newBytes.size() && bytes_.equals(offset, newBytes))
        return lastChange_ = change;
    // Journal and hook both come before the replacement, while the old bytes can still be read
    // from the document.
    if (journalDepth_ > 0)
        keepInJournal(offset, oldLength, newBytes.size());
    if (byteHook_)
        byteHook_->bytesChanging(*this, static_cast<int64_t>(offset), static_cast<int64_t>(oldLength), sharedOf(newBytes));
    // A small change of the same length (a character or digit written over another) tells the
    // index the bytes it replaces, for it to tell whether the characters moved; without them
    // a larger one counts as moving them, which costs nothing more than its patch.
    constexpr std::size_t kOldBytesTold = 64 * 1024;
    const std::string oldBytes = oldLength == newBytes.size() && oldLength <= kOldBytesTold ? bytes_.substr(offset, oldLength) : std::string();
    // The line break count needs both sides of the edit: the old bytes here, the new ones in
    // afterChange(). The replacement has to stay between the two calls.
    lineBreaks_.beforeChange(bytes_, offset, oldLength, newBytes.size());
    try {
        bytes_.replace(offset, oldLength, newBytes);
    } catch (...) {
        // A change refused (for want of memory) left the bytes as they were: the journal keeps
        // no change to undo, and the line breaks are counted again when next asked.
        if (journalDepth_ > 0)
            journal_.pop_back();
        lineBreaks_.forget();
        throw;
    }
    lineBreaks_.afterChange(bytes_);
    // Has to follow the replacement, because byteSource() reads the bytes as they now lie in the
    // store.
    const CharIndex::Patch patch = index_.patch(byteSource(), bytes_.size(), offset, oldLength, newBytes.size(), oldBytes);
    change.cutChanged = patch.cutChanged;
    change.firstChar = patch.firstChar;
    change.oldChars = patch.oldChars;
    change.newChars = patch.newChars;
    change.serial = ++changeSerial_;
    // Numbers are handed out from lastVersion_, which only rises, so a version restored by undo is
    // never given to other content afterwards.
    contentVersion_ = ++lastVersion_;
    firstLineBreak_.follow(*this, change);
    return lastChange_ = change;
}

template <typename Bytes>
ByteChange CNorviaDoc::changeBytesBy(int64_t offset, int64_t oldLength, const Bytes& newBytes)
{
    // Negative values become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers.
    const ByteChange change = replaceBytes<Bytes>(static_cast<std::size_t>(std::max<int64_t>(offset, 0)),
                                                  static_cast<std::size_t>(std::max<int64_t>(oldLength, 0)), newBytes);
    // The base class is called on purpose: this class's own SetModifiedFlag(false) would also
    // record the current version as the saved one.
    if (change.applied)
        CDocument::SetModifiedFlag(contentVersion_ != savedVersion_);
    return change;
}

ByteChange CNorviaDoc::changeBytes(int64_t offset, int64_t oldLength, std::string_view newBytes)
{
    return changeBytesBy(offset, oldLength, newBytes);
}

ByteChange CNorviaDoc::changeBytesSharing(int64_t offset, int64_t oldLength, const ByteStore::Shared& newBytes)
{
    return changeBytesBy(offset, oldLength, newBytes);
}

CNorviaDoc::Put CNorviaDoc::putCodePoint(uint32_t codePoint, int64_t index, bool insert)
{
    // Encoded before the change, since the quote state at `index` comes from the index as it now
    // is.
    const std::string encoded = encodeChar(codePoint, index);
    int64_t length = 0;
    int64_t offset = 0;
    charSpan(index, length, offset);
    offset = std::max<int64_t>(offset, 0);
    // At the end of the document the length is 0, so overwriting there appends. A negative index
    // likewise ends up as an insertion at offset 0.
    const std::size_t oldLength = insert ? 0 : static_cast<std::size_t>(length);
    if (!replaceBytes(static_cast<std::size_t>(offset), oldLength, encoded).applied)
        return Put::Refused;
    CDocument::SetModifiedFlag(contentVersion_ != savedVersion_);
    // SameLength means that the character was overwritten by one of as many bytes; overwriting 1
    // byte with 2, or appending, reports LengthChanged.
    return insert || encoded.size() != oldLength ? Put::LengthChanged : Put::SameLength;
}

void CNorviaDoc::deleteChar(int64_t index)
{
    int64_t length = 0;
    int64_t offset = 0;
    charSpan(index, length, offset);
    // An index outside the document has length 0 and deletes nothing.
    if (length > 0)
        replaceBytes(static_cast<std::size_t>(offset), static_cast<std::size_t>(length), {});
    CDocument::SetModifiedFlag(contentVersion_ != savedVersion_);
}

bool CNorviaDoc::insertBytes(int64_t count, int64_t byteOffset)
{
    if (count > 0) {
        // Checked before the filler string is built, so that a count over the limit does not first
        // take that much memory.
        if (count + byteLength() > kMaxFileSize)
            return false;
        const auto offset = static_cast<std::size_t>(std::clamp<int64_t>(byteOffset, 0, byteLength()));
        // The new bytes are filled with 0xFF. A count of zero or less skips all this and still
        // succeeds.
        if (!replaceBytes(offset, 0, std::string(static_cast<std::size_t>(count), '\xFF')).applied)
            return false;
    }
    CDocument::SetModifiedFlag(contentVersion_ != savedVersion_);
    return true;
}

void CNorviaDoc::deleteBytes(int64_t byteOffset, int64_t count)
{
    // The offset is clamped first because the count's upper bound depends on it: with 10 bytes,
    // offset 7 and count 8 delete 3. The modified flag is not refreshed here, unlike in
    // deleteChar().
    const int64_t offset = std::clamp<int64_t>(byteOffset, 0, byteLength());
    const int64_t n = std::clamp<int64_t>(count, 0, byteLength() - offset);
    replaceBytes(static_cast<std::size_t>(offset), static_cast<std::size_t>(n), {});
}

bool CNorviaDoc::writeBytes(int64_t byteOffset, const std::string& newBytes)
{
    // Overwrites within the stream and never lengthens it: in 10 bytes, writing 4 at offset 7
    // would reach 11 and is refused whole.
    if (byteOffset < 0 || static_cast<std::size_t>(byteOffset) + newBytes.size() > bytes_.size())
        return false;
    return replaceBytes(static_cast<std::size_t>(byteOffset), newBytes.size(), newBytes).applied;
}

template <typename Stream>
void CNorviaDoc::exchangeStream(Stream& other)
{
    // Notes the whole old stream as one replacement, and before the swap, after which bytes_ holds
    // the new one.
    if (journalDepth_ > 0)
        keepInJournal(0, bytes_.size(), other.size());
    bytes_.swap(other);
    // The index still describes the old stream after this, and the content version is unchanged:
    // the caller sets the reading, calls rebuildIndex() and marks the content itself, as
    // convertBytesTo() does.
    lineBreaks_.forget();
    lastChange_ = ByteChange{true, true};
    ++changeSerial_;
    if (byteHook_)
        byteHook_->streamExchanged(*this);
}

bool CNorviaDoc::swapBytes(std::string& other)
{
    // A refusal leaves both the document and `other` as they were.
    if (other.size() > static_cast<std::size_t>(kMaxFileSize))
        return false;
    exchangeStream(other);
    return true;
}

void CNorviaDoc::swapBytes(ByteStore::Shared& other) { exchangeStream(other); }

// ---- taking back a command that failed ----

void CNorviaDoc::keepInJournal(std::size_t offset, std::size_t oldLength, std::size_t newLength)
{
    // Keeps what the way back needs: where, how many bytes stand there after the change, and what
    // stood there before. Replacing 3 bytes at 10 by 5 notes offset 10, length 5 and the 3 old
    // bytes.
    journal_.push_back({offset, newLength, bytes_.slice(offset, oldLength)});
}

std::size_t CNorviaDoc::beginJournal()
{
    // Journals nest. The size returned marks where this level begins, so that rolling it back
    // leaves the entries of the levels around it alone.
    ++journalDepth_;
    return journal_.size();
}

void CNorviaDoc::rollBackJournal(std::size_t mark)
{
    // Newest first, as an entry's offset and length are right only for the stream just after its
    // own change.
    while (journal_.size() > mark) {
        JournalEntry& entry = journal_.back();
        if (byteHook_)
            byteHook_->bytesChanging(*this, static_cast<int64_t>(entry.offset), static_cast<int64_t>(entry.newLength), entry.oldBytes);
        // Goes to the store directly: replaceBytes() would add to the journal being emptied. The
        // index is therefore out of step until the single rebuild after the loop.
        bytes_.replace(entry.offset, entry.newLength, entry.oldBytes);
        journal_.pop_back();
    }
    rebuildIndex();
}

void CNorviaDoc::endJournal(std::size_t mark)
{
    // A level that ended well keeps its changes for the levels around it.
    journal_.resize(std::max(mark, journal_.size()));
    // Entries are dropped only when the outermost level ends; until then an outer level can still
    // roll back what an inner one did.
    if (journalDepth_ > 0 && --journalDepth_ == 0)
        journal_.clear();
}

// ---- content version and modified flag ----

void CNorviaDoc::markContentChanged()
{
    // A fresh number instead of a plain modified flag lets undo recognise the saved state. Saved
    // at 5 and edited to 6, undo restores 5 and the flag clears; the next edit becomes 7, not 6
    // again.
    contentVersion_ = ++lastVersion_;
    CDocument::SetModifiedFlag(contentVersion_ != savedVersion_);
}

void CNorviaDoc::restoreContentVersion(int64_t version)
{
    contentVersion_ = version;
    CDocument::SetModifiedFlag(version != savedVersion_);
}

void CNorviaDoc::SetModifiedFlag(bool modified)
{
    // Clearing the flag declares the present content to be the saved one, so later comparisons go
    // against it. Setting it leaves savedVersion_ alone.
    if (!modified)
        savedVersion_ = contentVersion_;
    CDocument::SetModifiedFlag(modified);
}

// ---- read format ----

void CNorviaDoc::setCodePage(uint32_t codePage)
{
    // The same bytes may decode differently under other tables, so this counts as a change even
    // though no byte moves.
    ++changeSerial_;
    codePage_ = codePage;
    codePageTables_ = codepage::CodePage::get(codePage);
}

void CNorviaDoc::setReadFormat(ReadFormat format, uint32_t codePage)
{
    applyReadFormat(format, codePage, true);
}

void CNorviaDoc::restoreReadFormat(ReadFormat format, uint32_t codePage)
{
    // With false no one is asked for a code page, so a recorded reading comes back without a
    // dialog.
    applyReadFormat(format, codePage, false);
    // The recorded code page comes back whatever the format: a format other than Codepage
    // would otherwise keep the later code page, and the document would not be as it was.
    setCodePage(codePage);
}

void CNorviaDoc::applyReadFormat(ReadFormat format, uint32_t codePage, bool askForZero)
{
    // A value that is no read format falls back to Automatic. The cast works because the formats
    // are numbered like the commands that choose them.
    if (!readFormatOfCommand(static_cast<int>(format)))
        format = ReadFormat::Automatic;
    readFormat_ = format;
    ++changeSerial_;
    if (format == ReadFormat::Automatic) {
        std::string scratch;
        // Detection looks at the start of the stream only, so the bytes have to be in place before
        // the format is applied.
        const std::string_view start = bytes_.peek(0, kSignatureBytes, scratch);
        effectiveReadFormat_ = detectSignature(bytePtr(start), start.size());
        // Replaces whatever the caller passed, so Automatic never leads to the chooser below.
        if (effectiveReadFormat_ == ReadFormat::Codepage)
            codePage = 1252;
    } else {
        effectiveReadFormat_ = format;
    }
    // Formats other than Codepage leave codePage_ as it was, so it is still there to be offered
    // when a code page is next chosen.
    if (effectiveReadFormat_ != ReadFormat::Codepage)
        return;
    // Zero stands for a code page still to be chosen. With askForZero false it is passed on as it
    // is.
    if (codePage == 0 && askForZero)
        codePage = chooser_ ? chooser_->chooseCodePage(codePage_) : codepage::resolveCodePage(codePage_);
    setCodePage(codePage);
}

bool CNorviaDoc::rebuildIndex(Progress* progress)
{
    ++changeSerial_;
    lineBreaks_.forget();
    // A result of zero from the index counts as a cancelled cut; callers take false to mean that.
    return index_.rebuild(byteSource(), bytes_.size(), effectiveReadFormat_, codePageTables_, progress) > 0;
}

bool CNorviaDoc::rebuildIndexOrGoBack(const Reading& before, Progress* progress)
{
    CharIndex oldIndex;
    // The old index is moved aside, not copied, and returns by a second swap. Only index and
    // reading are brought back here: a caller that exchanged the bytes, as load() does, must swap
    // those back itself.
    oldIndex.swap(index_);
    if (rebuildIndex(progress))
        return true;
    index_.swap(oldIndex);
    readFormat_ = before.format;
    effectiveReadFormat_ = before.effective;
    setCodePage(before.codePage);
    return false;
}

bool CNorviaDoc::applyReadBytesAs(ReadFormat format)
{
    const Reading before = reading();
    setReadFormat(format, 0);
    // Nothing to cut again when the reading comes out the same, say from Automatic that found code
    // page 1252 to Codepage with 1252 chosen. readFormat_ keeps the new choice all the same.
    if (effectiveReadFormat_ == before.effective && codePage_ == before.codePage)
        return false;
    // Begun after the code page was chosen: a long operation takes no input. The cut of the
    // stream can be cancelled, which brings the old reading back whole; the views' layout
    // after it cannot.
    const std::unique_ptr<Progress> progress = beginProgress();
    if (!rebuildIndexOrGoBack(before, progress.get()))
        return false;
    readFormatChangedUnder(progress.get());
    return true;
}

void CNorviaDoc::readFormatChangedUnder(Progress* progress)
{
    layOutUnder(progress, [this] { UpdateAllViews(nullptr, kHintReadFormatChanged); });
}

void CNorviaDoc::layOutUnder(Progress* progress, const std::function<void()>& layOut)
{
    // Clears the pointer even when the layout throws; the progress belongs to the caller and may
    // be gone soon after.
    struct Reset {
        Progress*& p;
        ~Reset() { p = nullptr; }
    } reset{progressInCourse_};
    progressInCourse_ = progress;
    layOut();
}

// ---- commands ----

void CNorviaDoc::readBytesAs(ReadFormat format)
{
    EditTransaction edit(*this, nullptr, ChangeKind::ReadFormat);
    edit.changesReading();
    if (!applyReadBytesAs(format))
        return;
    // applyReadBytesAs() told the views.
    edit.streamReplaced();
    edit.tellNoOne();
    edit.commit();
}

ConversionOutcome CNorviaDoc::convertBytesTo(ReadFormat target)
{
    // Automatic is a way to find a format, not one that characters could be encoded in.
    if (target == ReadFormat::Automatic)
        return ConversionOutcome::NothingToDo;
    EditTransaction edit(*this, nullptr, ChangeKind::Conversion);
    edit.replacesStream();
    uint32_t targetCodePage = codePage_;
    if (target == ReadFormat::Codepage)
        targetCodePage = chooser_ ? chooser_->chooseCodePage(codePage_) : codepage::resolveCodePage(codePage_);
    // The progress lasts until the views have taken the new bytes.
    const std::unique_ptr<Progress> progress = beginProgress();
    // Builds the converted bytes apart from the document, so a cancelled or failed conversion
    // returns with bytes and reading untouched.
    ConversionResult converted = convertCharacters(*this, target, targetCodePage, progress.get(), conversionMemory_);
    if (converted.outcome != ConversionOutcome::Converted)
        return converted.outcome;
    edit.pushRecord();
    // The record keeps the old bytes.
    ByteStore::Shared next(std::move(converted.bytes));
    swapBytes(next);
    markContentChanged();
    // Between the swap and the rebuild: the new cut is made by the effective format, which this
    // sets from the target.
    setReadFormat(target, targetCodePage);
    rebuildIndex();
    edit.streamReplaced();
    edit.tellReadFormatChanged(progress.get());
    edit.commit();
    return ConversionOutcome::Converted;
}

// ---- new, load and save ----

bool CNorviaDoc::OnNewDocument(const ReadFormatDefaults& defaults)
{
    std::string empty;
    bytes_.swap(empty);
    wholeStream_ = {};
    diskStamp_ = reportedStamp_ = std::nullopt;
    reportedLoss_ = {};
    contentVersion_ = ++lastVersion_;
    readFormat_ = readFormatOfCommand(static_cast<int>(defaults.readFormat)).value_or(ReadFormat::Automatic);
    // An empty document has no signature to detect, so Automatic becomes Codepage directly. Going
    // past setReadFormat() also keeps the chooser from being asked.
    effectiveReadFormat_ = readFormat_ == ReadFormat::Automatic ? ReadFormat::Codepage : readFormat_;
    setCodePage(defaults.codePage);
    rebuildIndex();
    caretChar_ = anchorChar_ = 0;
    hoverChar_ = -1;
    undoStack_.clear();
    SetPathName(std::string());
    // Comes after the new content version, which it records as the saved one; in the other order
    // the empty document would compare as modified at the next check.
    SetModifiedFlag(false);
    return true;
}

FileError CNorviaDoc::loadFile(const std::string& path, const ReadFormatDefaults& defaults, Progress* progress)
{
    return load(path, defaults, progress, false);
}

FileError CNorviaDoc::loadFirstScreen(const std::string& path, const ReadFormatDefaults& defaults, Progress* progress)
{
    return load(path, defaults, progress, true);
}

FileError CNorviaDoc::readStream(const std::string& path, Progress* progress, ByteStore::Shared& stream) const
{
    std::string loaded;
    std::shared_ptr<const MappedFile> mapped;
    // The reading shows the first half of the load's progress, the cut the second.
    ProgressStage fileRead(progress, 0, 50);
    const FileError error = loadWholeFile(path, loaded, mapped, mapFilesFrom_, &fileRead);
    if (error == FileError::None)
        stream = mapped ? ByteStore::Shared(mapped) : ByteStore::Shared(std::move(loaded));
    return error;
}

FileError CNorviaDoc::load(const std::string& path, const ReadFormatDefaults& defaults, Progress* progress, bool firstScreen)
{
    // The new bytes are cut beside the old ones, which come back when the cut is cancelled.
    ByteStore::Shared stream;
    if (const FileError error = readStream(path, progress, stream); error != FileError::None)
        return error;
    // From here `stream` holds the old bytes, ready to be swapped back when the cut is cancelled.
    bytes_.swap(stream);
    const Reading before = reading();
    setReadFormat(defaults.readFormat, defaults.codePage);
    // The first screen of a large file is all that is cut and laid out before its window
    // shows it.
    ByteStore::Shared whole;
    const std::size_t firstScreenFrom = firstScreenFrom_ ? firstScreenFrom_(effectiveReadFormat_) : kFirstScreenFrom;
    // The larger of the two bounds guarantees that the stream is longer than the first screen, so
    // the subtraction below stays above zero.
    if (firstScreen && bytes_.size() > std::max(firstScreenFrom, kFirstScreenBytes)) {
        // Shared before the tail is cut off, so the full stream survives for cutWholeFile() while
        // the document holds only its start.
        whole = bytes_.share();
        bytes_.replace(kFirstScreenBytes, bytes_.size() - kFirstScreenBytes, ByteStore::View());
    }
    ProgressStage cutting(progress, 50, 100);
    if (!rebuildIndexOrGoBack(before, &cutting)) {
        bytes_.swap(stream);
        return FileError::Cancelled;
    }
    // Path, stamps, undo and caret are touched only once the cut has succeeded, so a cancelled
    // load leaves the former document whole.
    wholeStream_ = std::move(whole);
    diskStamp_ = reportedStamp_ = diskStampOf(path);
    reportedLoss_ = {};
    contentVersion_ = ++lastVersion_;
    undoStack_.clear();
    caretChar_ = anchorChar_ = 0;
    hoverChar_ = -1;
    SetPathName(path);
    SetModifiedFlag(false);
    return FileError::None;
}

bool CNorviaDoc::cutWholeFile(Progress* progress)
{
    if (!holdsFirstScreenOnly())
        return true;
    // The index reads the whole stream where it lies until the first change, which hands it
    // the document's bytes.
    const auto whole = std::make_shared<ByteStore>();
    // Moved to a shared holder because the index keeps the source beyond this call; the captured
    // pointer keeps the stream alive for as long as that source exists.
    whole->swap(wholeStream_);
    const StreamSource source = [whole](std::size_t from, std::size_t to, std::string& scratch) {
        return bytePtr(whole->peek(from, to - from, scratch)) - from;
    };
    CharIndex index;
    if (index.rebuild(source, whole->size(), effectiveReadFormat_, codePageTables_, progress) == 0) {
        // A cancelled cut puts the whole stream back, so the document still shows its first screen
        // and the cut can be tried again.
        whole->swap(wholeStream_);
        return false;
    }
    ByteStore::Shared stream = whole->share();
    bytes_.swap(stream);
    index_.swap(index);
    lineBreaks_.forget();
    // The content version stays: the document is the same file, now complete, and must not become
    // modified by this.
    ++changeSerial_;
    return true;
}

bool CNorviaDoc::fileChangedOnDisk() const
{
    // Stamps are optional, so having none now where one was recorded also counts as a change.
    return !GetPathName().empty() && diskStampOf(GetPathName()) != diskStamp_;
}

bool CNorviaDoc::takeUnreportedDiskChange()
{
    if (GetPathName().empty())
        return false;
    const std::optional<DiskStamp> now = diskStampOf(GetPathName());
    // Each state of the file is reported once: the same stamp is silent at the next call, and so
    // is a file back at the stamp it was loaded with.
    if (now == diskStamp_ || now == reportedStamp_)
        return false;
    reportedStamp_ = now;
    return true;
}

MappedLoss CNorviaDoc::mappedLoss() const
{
    MappedLoss loss;
    forEachMappedSpan(bytes_, [&](std::size_t, std::string_view span, std::size_t from, const MappedState& state) {
        // One changed file outweighs any cut and ends the walk, as it can no longer be told which
        // bytes are exact; the lost count is then reset to 0.
        if (state.change == MappedChange::Changed) {
            loss.change = MappedChange::Changed;
            return false;
        }
        const std::size_t end = from + span.size();
        if (state.change == MappedChange::Cut && end > state.exactBytes) {
            loss.change = MappedChange::Cut;
            // For a stretch at file offsets 100 to 300 and 250 exact bytes, 50 are lost. A stretch
            // from 260 to 300 lies wholly past the end and loses 40, which is why the larger of
            // the two starts is taken.
            loss.lostBytes += static_cast<int64_t>(end - std::max(from, state.exactBytes));
        }
        return true;
    });
    if (loss.change == MappedChange::Changed)
        loss.lostBytes = 0;
    loss.exactBytes = loss.change == MappedChange::Cut ? byteLength() - loss.lostBytes : 0;
    return loss;
}

bool CNorviaDoc::readsMappedFile() const
{
    // The walk breaks off at the first stretch mapped from a file that is not a private copy, and
    // the negation turns that into true.
    return !bytes_.forEachSpanOf(0, bytes_.size(), [](std::size_t, std::string_view, const MappedFile* file) {
        return !file || file->isPrivateCopy();
    });
}

bool CNorviaDoc::takeUnreportedMappedLoss()
{
    const MappedLoss loss = mappedLoss();
    // Speaks up again only when the kind of loss is another or more bytes are gone than last
    // reported.
    if (loss.change == MappedChange::None ||
        (loss.change == reportedLoss_.change && loss.lostBytes <= reportedLoss_.lostBytes))
        return false;
    reportedLoss_ = loss;
    // The same event also shows as a change on disk; noting its stamp keeps
    // takeUnreportedDiskChange() from reporting it a second time.
    if (!GetPathName().empty())
        reportedStamp_ = diskStampOf(GetPathName());
    return true;
}

void CNorviaDoc::keepCaretInStream()
{
    // Needs the index of the new stream, since charCount() is the limit. The count itself is
    // allowed: it is the place after the last character.
    caretChar_ = std::min(caretChar_, charCount());
    anchorChar_ = std::min(anchorChar_, charCount());
    hoverChar_ = -1;
}

bool CNorviaDoc::keepExactBytes()
{
    // Only a cut file says which bytes are still exact; after other changes there is nothing to
    // pick out.
    if (mappedLoss().change != MappedChange::Cut)
        return false;
    // The stretches of the stream that lie past the end of a file cut short.
    std::vector<std::pair<std::size_t, std::size_t>> lost;
    forEachMappedSpan(bytes_, [&](std::size_t at, std::string_view span, std::size_t from, const MappedState& state) {
        if (state.change == MappedChange::Changed)
            return false;
        const std::size_t exact = state.change == MappedChange::Cut ? state.exactBytes : SIZE_MAX;
        if (from + span.size() > exact) {
            // A stretch at file offsets 100 to 300 with 250 exact bytes keeps 150 and loses the
            // last 50. If only 80 were exact, it keeps none.
            const std::size_t kept = exact > from ? exact - from : 0;
            lost.emplace_back(at + kept, span.size() - kept);
        }
        return true;
    });
    if (lost.empty())
        return false;
    EditTransaction edit(*this, nullptr, ChangeKind::Conversion);
    edit.replacesStream();
    // From the back, so that removing one stretch does not shift those still to come: with losses
    // at 10 and 30 of 5 bytes each, starting at 10 would move the second to 25.
    for (auto it = lost.rbegin(); it != lost.rend(); ++it)
        replaceBytes(it->first, it->second, {});
    edit.pushRecord();
    CDocument::SetModifiedFlag(contentVersion_ != savedVersion_);
    keepCaretInStream();
    const std::unique_ptr<Progress> progress = beginProgress();
    edit.streamReplaced();
    edit.tellReadFormatChanged(progress.get());
    edit.commit();
    return true;
}

FileError CNorviaDoc::reloadFile(Progress* progress)
{
    const std::string path = GetPathName();
    if (path.empty())
        return FileError::NotFound;
    ByteStore::Shared stream;
    if (const FileError error = readStream(path, progress, stream); error != FileError::None)
        return error;
    // The record keeps the bytes and the reading as they are, before anything changes.
    EditTransaction edit(*this, nullptr, ChangeKind::Reload);
    // Only unsaved edits are worth a record to return to. Without one, the undo history is cleared
    // below, since its steps belong to bytes that are gone.
    if (IsModified())
        edit.replacesStream();
    bytes_.swap(stream);
    const Reading before = reading();
    // Keeps the user's choice of format, but Automatic detects anew from the new bytes. No code
    // page is asked for.
    applyReadFormat(readFormat_, codePage_, false);
    ProgressStage cutting(progress, 50, 100);
    if (!rebuildIndexOrGoBack(before, &cutting)) {
        bytes_.swap(stream);
        return FileError::Cancelled;
    }
    wholeStream_ = {};
    diskStamp_ = reportedStamp_ = diskStampOf(path);
    reportedLoss_ = {};
    contentVersion_ = ++lastVersion_;
    if (edit.hasRecord())
        edit.pushRecord();
    else
        undoStack_.clear();
    keepCaretInStream();
    SetModifiedFlag(false);
    // The new bytes are in place by now and the old reading is gone, so the layout shows progress
    // but offers no cancel.
    ProgressWithoutCancel layingOut(progress);
    edit.streamReplaced();
    edit.tellReadFormatChanged(&layingOut);
    edit.commit();
    return FileError::None;
}

FileError CNorviaDoc::saveFile(const std::string& path, Progress* progress)
{
    if (lostMappedBytes())
        return FileError::ReadFailed;
    // The pieces as they lie; the holes of a mapped file are written as holes, unread, and its
    // bytes are copied from the file.
    std::vector<ByteRun> runs;
    bytes_.forEachSpanOf(0, bytes_.size(), [&](std::size_t, std::string_view span, const MappedFile* file) {
        if (!file) {
            runs.push_back({span.data(), span.size()});
            return true;
        }
        const auto from = static_cast<std::size_t>(span.data() - file->data());
        // Splits the stretch at the borders of holes. Each round moves on by the length of one
        // run, with `at` being an offset in the file and not in the document.
        for (std::size_t at = from; at < from + span.size();) {
            bool hole = false;
            const std::size_t n = file->runAt(at, from + span.size(), hole);
            if (hole)
                runs.push_back({nullptr, n});
            else
                runs.push_back({file->data() + at, n, file->fd(), static_cast<int64_t>(at)});
            at += n;
        }
        return true;
    });
    // A file cut short or written to while its bytes are copied stops the save before the
    // copy replaces anything (the user is told of the lost bytes).
    LossWatchingProgress watching(*this, progress);
    // Without bytes mapped from a file there is nothing to watch for, and the caller's progress is
    // used directly.
    const bool mappedBytes = readsMappedFile();
    const FileError error = writeFileAtomically(path, runs, mappedBytes ? &watching : progress);
    // Tested before `error`, because a loss stops the writer through the progress and would
    // otherwise be reported as an ordinary cancel.
    if (watching.lost() || (mappedBytes && lostMappedBytes()))
        return FileError::ReadFailed;
    if (error != FileError::None)
        return error;
    // Taken after the write, so that the document's own save is not later seen as a change made by
    // someone else.
    diskStamp_ = reportedStamp_ = diskStampOf(path);
    reportedLoss_ = {};
    SetPathName(path);
    SetModifiedFlag(false);
    if (byteHook_)
        byteHook_->saved(*this);
    return FileError::None;
}

// ---- observers ----

void CNorviaDoc::addObserver(DocObserver* observer)
{
    // Null and observers already present are ignored, so no one is told twice and one removal is
    // enough.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CNorviaDoc::removeObserver(DocObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CNorviaDoc::tellObservers(const DocChange& change)
{
    // Walks a copy, as an observer may add or remove others while it is told. One removed
    // meanwhile is skipped, since it may no longer exist; one added meanwhile hears only of the
    // next change.
    const std::vector<DocObserver*> snapshot = observers_;
    for (DocObserver* observer : snapshot)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->documentChanged(change);
}

} // namespace norvia

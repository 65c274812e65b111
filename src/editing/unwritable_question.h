#pragma once
// Before an edit writes characters that the document's read format cannot write as they are
// (typing, pasting, replacing), the user is asked once for the whole command.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/unwritable_text.h"

namespace norvia {

class CNorviaDoc;
class CNorviaView;

/// The answers to the question.
enum class UnwritableAnswer {
    /// Convert Bytes To UTF-8 first (its own undo step), then the edit.
    ConvertToUtf8,
    /// The edit as it stands: the read format writes its stand-in for them.
    WriteAnyway,
    /// Nothing changes.
    Cancel
};

/// Asks the user what to do with `lost`, the characters of an edit that `doc` cannot write
/// in its read format. The editor's windows show a message box (unwritableTextMessageBox());
/// tests answer it themselves.
class UnwritableTextQuestion {
public:
    virtual ~UnwritableTextQuestion() = default;
    virtual UnwritableAnswer askUnwritable(const CNorviaDoc& doc, const UnwritableText& lost) = 0;
};

/// The question as the editor asks it: a message box over the active window with the three
/// answers, Cancel the default.
UnwritableTextQuestion& unwritableTextMessageBox();

/// What the user is to be asked about before `view` writes `count` code points in place of
/// its selection: those its document's read format cannot write, none when it writes them
/// all or when the view has no question to ask.
UnwritableText lossToAskAbout(const CNorviaView& view, const uint32_t* cps, std::size_t count);
/// Asks the view's question about `lost` (some characters) and converts the document to UTF-8
/// when that is the answer, keeping the caret and the selection. Returns whether the edit goes
/// on: not after Cancel, nor when the conversion did not happen.
bool settleLoss(CNorviaView& view, const UnwritableText& lost);
/// Both: whether an edit that writes `count` code points in place of the selection of `view`
/// goes on, having asked when it had to.
bool mayWriteCodePoints(CNorviaView& view, const uint32_t* cps, std::size_t count);
/// The same for the units of the UTF-8 grid (which a UTF-8 document takes as they are) and
/// for those of the UTF-16 grid and the text formats.
bool mayWriteUtf8Units(CNorviaView& view, std::string_view units);
bool mayWriteUtf16Units(CNorviaView& view, std::u16string_view units);

} // namespace norvia

// The status-bar position text and the view's commands: edit format and split.

#include "view/norvia_view.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "document/norvia_doc.h"
#include "language/language_table.h"
#include "view/child_frame.h"
#include "view/edit_format.h"
#include "view/view_command_ids.h"

namespace norvia {

namespace {

// Both status texts are worked out afresh on each call from the document, the scroll offset and
// the layout tables, and both are empty while the document holds only its first screen. Commands
// reach the view through lambdas that capture it; a format command ends in onEditFormat, which
// changes the chosen format, the shown format and the tables only once a complete new layout has
// been built. Chosen and shown format are kept apart because a choice is first resolved against
// the document's read format.
std::u16string ascii(const char* text)
{
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

} // namespace

// Splits off three digits at a time from the low end and puts them in front of the text so far.
// The groups are padded with zeros: 1005 gives "005", then "1" before the separator. Values below
// 1000 skip the loop and get no separator.
std::u16string CNorviaView::formatNumber(int64_t n)
{
    const std::u16string separator = languageText("UNITS_SEP");
    std::u16string text;
    char buffer[24];
    while (n >= 1000) {
        std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(n % 1000));
        text = separator + ascii(buffer) + text;
        n /= 1000;
    }
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
    return ascii(buffer) + text;
}

std::u16string CNorviaView::statusText() const
{
    // The first screen of a file that is still being read tells nothing of the file.
    if (doc_.holdsFirstScreenOnly())
        return {};
    const int lh = env_.metrics.lineHeight();
    const int64_t rows = tables_.rows;
    // Rounds down, so a row scrolled partly out still counts as the first. With a line height of
    // 16, an offset of 40 and a height of 100, the range is rows 2 to 8, the end excluded.
    int64_t first = scrollTop_ / lh;
    const int visible = viewport()->height() / lh;
    int64_t end = first + visible;
    // A client lower than one line would give an empty range, so it is widened to one row: the
    // first one, or the row before it when the offset is already past the last row.
    if (visible == 0) {
        if (first < rows)
            ++end;
        else
            --first;
    }
    return formatRules().rowsText(formatContext(), first, end);
}

std::u16string CNorviaView::caretStatusText() const
{
    if (doc_.holdsFirstScreenOnly())
        return {};
    const int64_t caret = doc_.caretChar();
    const int64_t count = doc_.charCount();
    std::u16string text = formatRules().caretPlaceText(formatContext(), caret);
    // The caret may stand behind the last character, where there is no code point to show.
    if (caret >= 0 && caret < count)
        text += u"  " + languageTextWith("STATUS_CODEPOINT", {hexNumber(doc_.codePointAt(caret), 4)});
    const int64_t first = std::clamp<int64_t>(std::min(caret, doc_.anchorChar()), 0, count);
    const int64_t end = std::clamp<int64_t>(std::max(caret, doc_.anchorChar()), 0, count);
    if (end > first) {
        const auto byteOffset = [this, count](int64_t ch) {
            // The selection end is exclusive and may equal the character count; no character
            // starts there, so the document's byte length serves as its offset.
            if (ch >= count)
                return doc_.byteLength();
            int64_t length = 0;
            int64_t offset = 0;
            doc_.charSpan(ch, length, offset);
            return offset;
        };
        text += u"  " + languageTextWith("STATUS_SELECTION", {formatNumber(end - first),
                                                              formatNumber(byteOffset(end) - byteOffset(first))});
    }
    return text;
}

void CNorviaView::onEditFormat(EditFormat chosen)
{
    const EditFormat format = shownEditFormat(chosen, doc_.effectiveReadFormat(), editFormat_);
    // A different choice can resolve to the format already shown; then only the choice is recorded
    // and the tables are kept.
    if (format == editFormat_) {
        chosenEditFormat_ = chosen;
        viewport()->update();
        return;
    }
    // The new tables are built beside the shown ones, which stay until the build has finished:
    // a cancelled build leaves the view as it was. The progress lasts until the view has
    // taken the new tables.
    const std::unique_ptr<Progress> progress = doc_.beginProgress();
    ViewLayout built;
    if (!built.build(doc_, format, &env_.metrics, progress.get()))
        return;
    chosenEditFormat_ = chosen;
    editFormat_ = format;
    takeLayout(std::move(built));
}

void CNorviaView::onUpdateEditFormat(CCmdUI& ui) const
{
    ui.Enable(true);
    // Checks two entries when the choice resolved to another format: the choice itself and what is
    // shown for it.
    ui.SetCheck(ui.id == editCommandOf(chosenEditFormat_) || ui.id == editCommandOf(editFormat_));
}

bool CNorviaView::onWindowSplit()
{
    CChildFrame* frame = CChildFrame::frameOf(this);
    if (!frame)
        return false;
    frame->toggleSplit(this);
    return true;
}

void CNorviaView::registerCommands()
{
    addCommandRange(
        ID_FORMAT_EDIT_AUTOMATIC, ID_FORMAT_EDIT_UTF32,
        [this](int id) {
            if (const auto format = editFormatOfCommand(id))
                onEditFormat(*format);
        },
        [this](CCmdUI& ui) { onUpdateEditFormat(ui); });
    // The indicator does nothing when invoked; its update handler is what supplies the text.
    addCommand(
        ID_INDICATOR_POSITION, [](int) {}, [this](CCmdUI& ui) { ui.SetText(statusText()); });
}

void CNorviaView::enableSplitCommand()
{
    // Keeps a repeated call from registering the command twice.
    if (!HandlesCommand(ID_WINDOW_SPLIT))
        addCommand(ID_WINDOW_SPLIT, [this](int) { onWindowSplit(); });
}

} // namespace norvia

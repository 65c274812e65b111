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

std::u16string ascii(const char* text)
{
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

std::u16string hex(int64_t value, int digits)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
    return ascii(buffer);
}

std::u16string hex8(int64_t value)
{
    return hex(value, 8);
}

} // namespace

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
    int64_t first = scrollTop_ / lh;
    const int visible = viewport()->height() / lh;
    int64_t end = first + visible;
    if (visible == 0) {
        if (first < rows)
            ++end;
        else
            --first;
    }
    // A document without bytes shows only its total, which is 0 whatever its format lays out.
    const bool empty = doc_.byteLength() == 0;
    int64_t total = 0;
    std::u16string text;
    const char* unitsKey = "UNITS_BYTES";
    if (isTextFormat(editFormat_)) {
        unitsKey = "UNITS_LINES";
        total = empty ? 0 : rows;
        if (!empty)
            text = formatNumber(first + 1) + u" - " + formatNumber(std::min(rows, end));
    } else {
        const int64_t k = tables_.columns;
        int64_t firstUnit = 0;
        int64_t lastUnit = 0;
        if (editFormat_ == EditFormat::Utf16) {
            unitsKey = "UNITS_WORDS";
            firstUnit = first * k;
            lastUnit = end * k - 1;
            total = static_cast<int64_t>(tables_.utf16Text.size());
        } else {
            const auto unitOf = [this](int64_t ch) { return tables_.charToUnits(std::max<int64_t>(ch, -1)).first; };
            firstUnit = unitOf(first * k);
            lastUnit = unitOf(end * k - 1);
            if (editFormat_ == EditFormat::Binary) {
                total = doc_.byteLength();
            } else if (editFormat_ == EditFormat::Utf8) {
                total = static_cast<int64_t>(tables_.utf8Bytes.size());
            } else {
                unitsKey = "UNITS_WORDS";
                total = static_cast<int64_t>(tables_.utf32Chars.size());
            }
        }
        if (!empty) {
            const int64_t m = std::max<int64_t>(total - 1, 0);
            text = hex8(firstUnit) + u" - " + hex8(std::min(m, lastUnit)) + u" / " + hex8(m);
        }
    }
    return text + u" (" + formatNumber(total) + u" " + languageText(unitsKey) + u")";
}

std::u16string CNorviaView::caretStatusText() const
{
    if (doc_.holdsFirstScreenOnly())
        return {};
    const int64_t caret = doc_.caretChar();
    const int64_t count = doc_.charCount();
    std::u16string text;
    if (isTextFormat(editFormat_)) {
        const int64_t line = tables_.lineOfChar(caret).first;
        const int64_t lineStart = tables_.unitToCharIndex(tables_.lineRange(line).first);
        text = languageTextWith("STATUS_LINECOL", {formatNumber(line + 1), formatNumber(caret - lineStart + 1)});
    } else {
        text = languageTextWith("STATUS_OFFSET", {hex8(tables_.charToUnits(caret).first)});
    }
    if (caret >= 0 && caret < count)
        text += u"  " + languageTextWith("STATUS_CODEPOINT", {hex(doc_.codePointAt(caret), 4)});
    const int64_t first = std::clamp<int64_t>(std::min(caret, doc_.anchorChar()), 0, count);
    const int64_t end = std::clamp<int64_t>(std::max(caret, doc_.anchorChar()), 0, count);
    if (end > first) {
        const auto byteOffset = [this, count](int64_t ch) {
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
    addCommand(
        ID_INDICATOR_POSITION, [](int) {}, [this](CCmdUI& ui) { ui.SetText(statusText()); });
}

void CNorviaView::enableSplitCommand()
{
    if (!HandlesCommand(ID_WINDOW_SPLIT))
        addCommand(ID_WINDOW_SPLIT, [this](int) { onWindowSplit(); });
}

} // namespace norvia

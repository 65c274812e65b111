/*
 * Implements pasting the Clipboard's text as hex. The command parses the whole text in units of
 * the edit format's width, and either refuses it with a message or passes the units to the
 * replacement that fits the format. In the grids with a Unicode encoding the user may first be
 * asked about units the document cannot hold.
 */
#include "editing/paste_hex_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include <string>
#include <vector>

#include "document/hex_text.h"
#include "document/memory_budget.h"
#include "editing/edit_operations.h"
#include "editing/selected_bytes.h"
#include "editing/unwritable_question.h"
#include "framework/command_ids.h"
#include "language/hex_text_message.h"
#include "language/language_table.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

// Bytes per unit. The text formats share the width 1 with Binary and UTF-8, because their paste
// replaces the document's bytes directly.
int unitWidth(EditFormat format)
{
    switch (format) {
    case EditFormat::Utf16: return 2;
    case EditFormat::Utf32: return 4;
    default: return 1;
    }
}

/// The units in place of the view's selection, as a paste of them in its edit format.
void pasteUnits(CNorviaView& view, const std::vector<uint32_t>& units)
{
    EditOperations edit(view);
    switch (view.editFormat()) {
    case EditFormat::Utf8: {
        // Narrowing to bytes relies on the text having been read with unitWidth() of this same
        // format.
        std::string bytes(units.begin(), units.end());
        if (mayWriteUtf8Units(view, bytes))
            edit.replaceSelectionWithUtf8Bytes(std::move(bytes));
        break;
    }
    case EditFormat::Utf16: {
        std::u16string halves(units.begin(), units.end());
        if (mayWriteUtf16Units(view, halves))
            edit.replaceSelectionWithUtf16Units(std::move(halves));
        break;
    }
    case EditFormat::Utf32:
        if (mayWriteCodePoints(view, units.data(), units.size()))
            edit.replaceSelectionWithCodePoints(units.data(), units.size());
        break;
    default: replaceSelectedBytes(view, std::string(units.begin(), units.end())); break;
    }
}

void pasteHexText(CNorviaView& view)
{
    const std::u16string clipboard = QGuiApplication::clipboard()->text().toStdU16String();
    // The units, their bytes and the document's copy of them: at most a few bytes a digit.
    requireMemory(8 * clipboard.size());
    const HexText read = parseHexText(clipboard, unitWidth(view.editFormat()));
    // Parsing is complete before the first edit, so a fault late in the text leaves the selection
    // untouched.
    if (!read.ok()) {
        refuseEdit(view, hexTextFault(read));
        return;
    }
    pasteUnits(view, read.units);
}

} // namespace

QString hexTextFault(const HexText& read) { return QString::fromStdU16String(hexTextFaultMessage(read)); }

void refuseEdit(CNorviaView& view, const QString& message)
{
    QMessageBox::warning(&view, text("APP_TITLE"), message);
}

void registerPasteHexCommand(CNorviaView& view)
{
    // The handler runs after this function has returned and keeps this pointer, so the view must
    // still exist then.
    CNorviaView* v = &view;
    view.addCommand(
        ID_EDIT_PASTEHEX, [v](int) { pasteHexText(*v); },
        [](CCmdUI& ui) {
            // The mime data can be null, hence the first test. Whether the text is hex is only
            // found out when the command runs.
            const QClipboard* clipboard = QGuiApplication::clipboard();
            ui.Enable(clipboard->mimeData() && clipboard->mimeData()->hasText());
        });
}

} // namespace norvia

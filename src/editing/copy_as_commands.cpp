/*
 * Puts the selection on the clipboard as text in one of several notations. The command handler
 * first gathers the selection as a list of numbers with their width in bytes, then has copyAsText
 * write them in the format that belongs to the command id. The edit format decides what a number
 * is: a unit of the UTF-8, UTF-16 or UTF-32 grid, or a plain byte in the other formats.
 */
#include "editing/copy_as_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "document/copy_as_text.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "editing/selected_bytes.h"
#include "framework/command_ids.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

// Ids without a case of their own, such as ID_EDIT_COPYAS_HEX, give hex text.
CopyAsFormat formatOf(int id)
{
    switch (id) {
    case ID_EDIT_COPYAS_C: return CopyAsFormat::CArray;
    case ID_EDIT_COPYAS_PYTHON: return CopyAsFormat::PythonBytes;
    case ID_EDIT_COPYAS_BASE64: return CopyAsFormat::Base64;
    case ID_EDIT_COPYAS_GO: return CopyAsFormat::GoArray;
    case ID_EDIT_COPYAS_RUST: return CopyAsFormat::RustArray;
    case ID_EDIT_COPYAS_JAVA: return CopyAsFormat::JavaArray;
    default: return CopyAsFormat::HexText;
    }
}

/// Bytes of memory that the units and their text take for each unit, at most (an element of
/// a 32-bit array: "0x" and eight digits, a comma and a space, beside the unit itself).
constexpr std::size_t kMemoryPerUnit = 32;

/// The units the view's selection holds, and their width in bytes.
std::pair<std::vector<uint32_t>, int> selectedUnits(const CNorviaView& view)
{
    const CNorviaDoc& doc = view.document();
    const ViewLayout& t = view.tables();
    const int64_t start = std::min(doc.caretChar(), doc.anchorChar());
    const int64_t end = std::max(doc.caretChar(), doc.anchorChar());
    std::vector<uint32_t> units;
    // Asks for the memory before anything is allocated: 1,000 units ask for 32,000 bytes. A
    // negative count becomes 0, since the cast to size_t would turn it into a huge number.
    const auto take = [&units](int64_t count) {
        requireMemory(kMemoryPerUnit * static_cast<std::size_t>(std::max<int64_t>(count, 0)));
        units.reserve(static_cast<std::size_t>(std::max<int64_t>(count, 0)));
    };
    switch (view.editFormat()) {
    case EditFormat::Utf8: {
        const int64_t from = t.charToUnits(start).first;
        const int64_t to = t.charToUnits(end).first;
        take(to - from);
        t.utf8Bytes.forEachSpan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), [&units](std::size_t, std::string_view span) {
            // The cast to uint8_t matters where char is signed: byte 0xFF would otherwise be
            // widened to 0xFFFFFFFF.
            for (char c : span)
                units.push_back(static_cast<uint8_t>(c));
            return true;
        });
        return {std::move(units), 1};
    }
    case EditFormat::Utf16: {
        const int64_t from = t.charToUnits(start).first;
        // The first unit of the character at end is where the selection stops, so that character
        // stays out. The minimum keeps the loop inside the text.
        const int64_t to = std::min<int64_t>(t.charToUnits(end).first, static_cast<int64_t>(t.utf16Text.size()));
        take(to - from);
        for (int64_t i = from; i < to; ++i)
            units.push_back(t.utf16Text[static_cast<std::size_t>(i)]);
        return {std::move(units), 2};
    }
    case EditFormat::Utf32: {
        // This grid has one entry per character, so character positions serve as indexes without
        // charToUnits.
        const int64_t to = std::min<int64_t>(end, static_cast<int64_t>(t.utf32Chars.size()));
        take(to - start);
        for (int64_t i = start; i < to; ++i)
            units.push_back(t.utf32Chars[static_cast<std::size_t>(i)]);
        return {std::move(units), 4};
    }
    default: {
        const auto [from, to] = selectedBytes(view);
        take(to - from);
        doc.forEachByteSpan(from, to, [&units](int64_t, std::string_view span) {
            for (char c : span)
                units.push_back(static_cast<uint8_t>(c));
            return true;
        });
        return {std::move(units), 1};
    }
    }
}

} // namespace

void registerCopyAsCommands(CNorviaView& view)
{
    CNorviaView* v = &view;
    // Relies on the ids from ID_EDIT_COPYAS_HEX to ID_EDIT_COPYAS_JAVA being consecutive; a new
    // format needs an id inside that range and a case in formatOf.
    for (int id = ID_EDIT_COPYAS_HEX; id <= ID_EDIT_COPYAS_JAVA; ++id) {
        view.addCommand(
            id,
            [v](int id) {
                const auto [units, width] = selectedUnits(*v);
                const std::string text = copyAsText(formatOf(id), units, width);
                QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            },
            [v](CCmdUI& ui) { ui.Enable(!v->selectionEmpty()); });
    }
}

} // namespace norvia

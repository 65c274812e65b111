#pragma once

#include <QString>

namespace norvia {

class CNorviaView;
struct HexText;

/// Adds Edit > Paste Hex Text to the view's command map: the Clipboard's text read as hex
/// (document/hex_text.h) and pasted over the selection as the units of the edit format: bytes
/// in Binary, the grid's units in the UTF-8, UTF-16 and UTF-32 grids, and in the text formats
/// the document's bytes at the selected characters. Text that is not hex is refused with a
/// message naming its first bad character, and nothing changes.
void registerPasteHexCommand(CNorviaView& view);

/// The message that refuses `read`, a hex text with a fault.
QString hexTextFault(const HexText& read);

/// Shows `message` over the view: the command it refuses changed nothing.
void refuseEdit(CNorviaView& view, const QString& message);

} // namespace norvia

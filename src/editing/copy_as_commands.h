#pragma once

namespace norvia {

class CNorviaView;

/// Adds Edit > Copy As to the view's command map: the selection's bytes (Binary and the text
/// formats) or its units (the UTF-8, UTF-16 and UTF-32 grids) put on the clipboard as the text
/// of one format (document/copy_as_text.h), for other programs.
void registerCopyAsCommands(CNorviaView& view);

} // namespace norvia

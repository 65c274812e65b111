#pragma once

namespace norvia {

/// Splits the document window in two panes, or removes the lower pane.
constexpr int ID_WINDOW_SPLIT = 57653;
/// The status-bar pane that shows the visible range and the size of the document.
constexpr int ID_INDICATOR_POSITION = 133;

} // namespace norvia

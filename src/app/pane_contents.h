#pragma once

class QWidget;

namespace norvia {

class CMainFrame;
struct ViewEnvironment;

/// The content of a docking pane when the main frame first creates it: the help view for
/// ID_PANE_HELP, the character information view for ID_PANE_CHARINFO (which then receives
/// the code point at the caret of every editor view of `env`), the data inspector for
/// ID_PANE_INSPECTOR (following the active view of `env`); null for any other id.
QWidget* createPaneContent(int paneId, QWidget* parent, CMainFrame& frame, ViewEnvironment& env);

} // namespace norvia

#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

#include "document/formats.h"
#include "view/colour_scheme.h"

class QWidget;

namespace norvia {

class ActiveEditorView;
class CCmdTarget;
class CNorviaDoc;

/// What a document window shows of its document beside the document's caret and anchor: the
/// edit format chosen for it, the hex digits of the caret and anchor, and its scroll position
/// in document pixels.
struct WindowViewState {
    EditFormat editFormat = EditFormat::Automatic;
    int caretDigit = 0;
    int anchorDigit = 0;
    int64_t scrollX = 0;
    int64_t scrollY = 0;
    bool operator==(const WindowViewState&) const = default;
};

/// What the main frame needs of document windows and their editor views. The editor module
/// supplies the real one (child frames with a splitter of editor views); tests use a double.
/// Windows are QWidgets owned by the frame's workspace; the factory never deletes them.
class DocumentWindowFactory {
public:
    virtual ~DocumentWindowFactory() = default;

    /// A new document window with one view of `doc`, taking the default edit format.
    virtual QWidget* createDocumentWindow(CNorviaDoc& doc) = 0;
    /// The active view of `window` as the first command target of the routing chain, or null.
    virtual CCmdTarget* activeView(QWidget* window) = 0;
    /// The same view as undo records see it, or null.
    virtual ActiveEditorView* activeEditorView(QWidget* window) = 0;
    /// The document window's own command target (between the document and the main frame).
    virtual CCmdTarget* childFrameTarget(QWidget* window) = 0;
    /// Gives the keyboard focus to the active view of `window`.
    virtual void focusWindow(QWidget* window) = 0;
    /// Moves the focus to the next (or previous) pane of `window`; false when there is only one.
    virtual bool activateNextPane(QWidget* window, bool previous) = 0;
    /// The text of the status bar's position pane while `window` is active.
    virtual QString positionText(QWidget* window) = 0;
    /// The text of the pane beside it: the caret's place, the code point at the caret and the
    /// size of the selection.
    virtual QString caretText(QWidget* window) = 0;

    /// The editor font of every view; setting it re-flows all views.
    virtual QFont editorFont() const = 0;
    virtual void setEditorFont(const QFont& font) = 0;
    /// The colours of every view; setting it repaints all views.
    virtual void setColourScheme(ColourScheme scheme) = 0;
    /// The edit format new views start with.
    virtual void setDefaultEditFormat(EditFormat editFormat) = 0;
    /// Whether a new window lays out a document of this effective read format in a pass
    /// over its text before it can paint it (in the default edit format).
    virtual bool layoutPassesOverText(ReadFormat effectiveReadFormat) const = 0;
    /// Typing overwrites (true) or inserts.
    virtual bool overwriteMode() const = 0;
    /// Whether the views of the text formats show line numbers; setting it re-flows all views.
    virtual void setLineNumbers(bool shown) = 0;
    /// What the active view of `window` shows (the defaults for a window without one).
    virtual WindowViewState viewState(QWidget*) { return {}; }
    /// Shows `state` in the active view of `window`: its edit format first, then the digits
    /// at the document's caret and anchor, then the scroll position (held to its range).
    virtual void setViewState(QWidget*, const WindowViewState&) {}
};

} // namespace norvia

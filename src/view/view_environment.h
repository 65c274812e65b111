#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "framework/command_ids.h"
#include "view/colour_scheme.h"
#include "view/editor_metrics.h"

namespace norvia {

class CNorviaView;
class UnwritableTextQuestion;

/// Receives the code point at the caret whenever a view places its caret: the character
/// information pane implements it.
class CharInfoListener {
public:
    virtual ~CharInfoListener() = default;
    /// Whether the pane exists, is neither closed nor hidden and holds its page view.
    virtual bool acceptsCodePoints() const = 0;
    virtual void ShowCodePoint(uint32_t codePoint) = 0;
};

/// Keyboard input of the editor views beyond caret movement (typing, hex digits, deleting):
/// the editing code implements it. A view offers every key press to it first and moves the
/// caret itself only for a key it did not take.
class ViewKeyHandler {
public:
    virtual ~ViewKeyHandler() = default;
    /// Returns whether the key was handled.
    virtual bool keyPressed(CNorviaView& view, int key, Qt::KeyboardModifiers modifiers, const QString& text) = 0;
    /// Called once by every new view, when it is constructed: the editing code adds its
    /// commands to the view's command map.
    virtual void attachView(CNorviaView&) {}
};

/// The state every editor view reads from the main frame: fonts and metrics, colours, the
/// application-wide overwrite mode, the active view, the default edit format and the
/// character information listener. One object for the whole program; the main frame owns it.
struct ViewEnvironment {
    EditorMetrics metrics;
    ColourScheme colourScheme = ColourScheme::Standard;
    /// On when typing overwrites; the program starts in overwrite mode.
    bool overwriteMode = true;
    EditFormat defaultEditFormat = EditFormat::Automatic;
    /// The active view of the active document window, or null.
    CNorviaView* activeView = nullptr;
    CharInfoListener* charInfoListener = nullptr;
    ViewKeyHandler* keyHandler = nullptr;
    /// Asked before an edit writes characters the read format cannot write (none: they are
    /// written as the read format writes them).
    UnwritableTextQuestion* unwritableTextQuestion = nullptr;
    /// Whether the views of the text formats show the number of each line in a gutter left
    /// of the text.
    bool lineNumbers = false;
    /// Ctrl and the mouse wheel over a view: zoom in (steps > 0) or out by so many steps.
    /// None: the wheel scrolls as it does without Ctrl.
    std::function<void(int steps)> zoomRequested;
};

} // namespace norvia

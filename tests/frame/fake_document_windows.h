/*
 * Lets tests of the main frame run without real editor windows. The factory builds a FakeWindow on
 * request and keeps a pointer to it in created, and calls about a window go through pane(), which
 * picks one of its two views by activePane. A command that reaches that view leaves its mark in
 * received or chosenFormat, where a test reads it back. The font, colour scheme and default format
 * setters just store their value, so a test can also set those members beforehand.
 */
#pragma once

// A stand-in for the editor's document windows: each window has one or two "panes", each a
// command target that records the commands it receives.

#include <QFont>
#include <QWidget>

#include <vector>

#include "document/active_view.h"
#include "document/norvia_doc.h"
#include "frame/document_window_factory.h"
#include "framework/command_ids.h"
#include "framework/command_target.h"

namespace norvia::testing_support {

/// A view that handles Copy and the edit formats, and remembers what it ran.
class FakeView : public CCmdTarget, public ActiveEditorView {
public:
    FakeView()
    {
        addCommand(ID_EDIT_COPY, [this](int id) { received.push_back(id); });
        // One handler serves the whole id range. The result of editFormatOfCommand is dereferenced
        // without a check, so each id in the range must stand for a format. The update handler
        // checks the one item that matches chosenFormat.
        addCommandRange(
            ID_FORMAT_EDIT_AUTOMATIC, ID_FORMAT_EDIT_UTF32, [this](int id) { chosenFormat = *editFormatOfCommand(id); },
            [this](CCmdUI& ui) { ui.SetCheck(ui.id == editCommandOf(chosenFormat)); });
    }
    EditFormat editFormat() const override { return EditFormat::Text; }
    int caretDigit() const override { return 0; }
    int focusColumn() const override { return 0; }
    void setCaretAndAnchorDigit(int) override {}
    void setCaretDigit(int) override {}

    std::vector<int> received;
    EditFormat chosenFormat = EditFormat::Automatic;
};

class FakeWindow : public QWidget {
public:
    // Just the first pane takes the given format; the second stays Automatic. The document is held
    // by reference and must outlive the window's use of it.
    FakeWindow(CNorviaDoc& shown, EditFormat editFormat) : doc(shown) { views[0].chosenFormat = editFormat; }
    CNorviaDoc& doc;
    FakeView views[2];
    int activePane = 0;
};

class FakeWindowFactory : public DocumentWindowFactory {
public:
    QWidget* createDocumentWindow(CNorviaDoc& doc) override
    {
        auto* window = new FakeWindow(doc, defaultEditFormat);
        created.push_back(window);
        return window;
    }
    CCmdTarget* activeView(QWidget* window) override { return &pane(window); }
    ActiveEditorView* activeEditorView(QWidget* window) override { return &pane(window); }
    CCmdTarget* childFrameTarget(QWidget*) override { return nullptr; }
    void focusWindow(QWidget*) override {}
    bool activateNextPane(QWidget* window, bool previous) override
    {
        auto* fake = static_cast<FakeWindow*>(window);
        // There is no wrapping round: previous goes to pane 0 and next to pane 1, even if that
        // pane is already active.
        fake->activePane = previous ? 0 : 1;
        return true;
    }
    QString positionText(QWidget* window) override
    {
        return QStringLiteral("%1 bytes").arg(static_cast<FakeWindow*>(window)->doc.byteLength());
    }
    QString caretText(QWidget* window) override
    {
        return QStringLiteral("caret %1").arg(static_cast<FakeWindow*>(window)->doc.caretChar());
    }
    QFont editorFont() const override { return font; }
    void setEditorFont(const QFont& f) override
    {
        font = f;
        // Counts calls, not differences, so a test can tell a skipped call from one that sets an
        // equal font.
        ++fontChanges;
    }
    void setColourScheme(ColourScheme scheme) override { colourScheme = scheme; }
    void setDefaultEditFormat(EditFormat editFormat) override { defaultEditFormat = editFormat; }
    /// The fake windows show no text: none waits for a layout.
    bool layoutPassesOverText(ReadFormat) const override { return false; }
    bool overwriteMode() const override { return overwrite; }
    void setLineNumbers(bool shown) override { lineNumbers = shown; }

    static FakeView& pane(QWidget* window)
    {
        // The cast is unchecked: the widget must be one that this factory made.
        auto* fake = static_cast<FakeWindow*>(window);
        return fake->views[fake->activePane];
    }

    std::vector<FakeWindow*> created;
    QFont font{QStringLiteral("DejaVu Sans Mono"), 10};
    int fontChanges = 0;
    EditFormat defaultEditFormat = EditFormat::Automatic;
    ColourScheme colourScheme = ColourScheme::Standard;
    bool overwrite = true;
    bool lineNumbers = false;
};

} // namespace norvia::testing_support

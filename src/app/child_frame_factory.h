#pragma once

#include <QList>
#include <QPointer>

#include <functional>

#include "frame/document_window_factory.h"
#include "view/view_environment.h"

namespace norvia {

class CChildFrame;
class CNorviaView;

/// Document windows of the editor: child frames with a splitter of editor views, all sharing
/// one view environment (fonts and metrics, colours, overwrite mode, default edit format, and the
/// editing code's key handler, which gives every view its typing and Edit commands).
class ChildFrameFactory : public DocumentWindowFactory {
public:
    ChildFrameFactory();

    QWidget* createDocumentWindow(CNorviaDoc& doc) override;
    CCmdTarget* activeView(QWidget* window) override;
    ActiveEditorView* activeEditorView(QWidget* window) override;
    CCmdTarget* childFrameTarget(QWidget*) override { return nullptr; }
    void focusWindow(QWidget* window) override;
    bool activateNextPane(QWidget* window, bool previous) override;
    QString positionText(QWidget* window) override;
    QString caretText(QWidget* window) override;
    QFont editorFont() const override { return env_.metrics.editorFont(); }
    void setEditorFont(const QFont& font) override;
    void setColourScheme(ColourScheme scheme) override;
    void setDefaultEditFormat(EditFormat editFormat) override { env_.defaultEditFormat = editFormat; }
    bool layoutPassesOverText(ReadFormat effectiveReadFormat) const override;
    bool overwriteMode() const override { return env_.overwriteMode; }
    void setLineNumbers(bool shown) override;
    WindowViewState viewState(QWidget* window) override;
    void setViewState(QWidget* window, const WindowViewState& state) override;

    ViewEnvironment& environment() { return env_; }
    /// The active editor view of `window`, or null.
    CNorviaView* viewOf(QWidget* window);
    /// Shows the editor's context menu for a view at a screen point.
    std::function<void(QWidget* view, const QPoint& globalPos)> showTextMenu;
    /// A view scrolled: the status bar's position text should follow now.
    std::function<void()> positionChanged;

private:
    /// Every view lays out its rows again and repaints (after the fonts or the gutter changed).
    void reflowAllViews();
    void wire(CNorviaView* view);
    template <typename Visit>
    void forEachView(Visit visit);

    ViewEnvironment env_;
    QList<QPointer<CChildFrame>> frames_;
};

} // namespace norvia

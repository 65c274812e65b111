/*
 * Builds the editor's document windows and answers the main window's requests about them, each
 * request naming its window as a plain QWidget. The window is turned into an editor view by
 * viewOf, which also connects panes that have no signals wired yet, so a lookup has a side effect.
 * The views share the one environment held here; a changed font, gutter or colour scheme is stored
 * there first and then carried to the open panes through the list of frames. That list holds
 * guarded pointers, so a closed window leaves a null entry rather than a dangling one.
 */
#include "app/child_frame_factory.h"

#include "editing/edit_commands.h"
#include "editing/unwritable_question.h"
#include "view/child_frame.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {
const char* const kWiredProperty = "norviaContextMenuWired";
}

// Typing, deleting and the Edit commands of every view come from the editing code, which
// also asks about characters a document cannot write.
ChildFrameFactory::ChildFrameFactory()
{
    env_.keyHandler = &editingKeyHandler();
    env_.unwritableTextQuestion = &unwritableTextMessageBox();
}

QWidget* ChildFrameFactory::createDocumentWindow(CNorviaDoc& doc)
{
    // Entries of destroyed frames have turned null and are dropped here, so the list does not grow
    // with each window opened and closed: of three frames with one closed, two stay and the new
    // one makes three.
    frames_.removeAll(nullptr);
    auto* frame = new CChildFrame(doc, env_);
    frames_.append(frame);
    wire(frame->pane(0));
    return frame;
}

void ChildFrameFactory::wire(CNorviaView* view)
{
    // The mark is kept on the view itself, because viewOf calls this on each lookup and a second
    // connection would open the context menu twice.
    if (!view || view->property(kWiredProperty).toBool())
        return;
    view->setProperty(kWiredProperty, true);
    // The callback is tested when the signal comes, not here, so it may be assigned after the
    // window was made. With the view as context object, the connection ends with the view.
    QObject::connect(view, &CNorviaView::contextMenuRequested, view, [this, view](const QPoint& at) {
        if (showTextMenu)
            showTextMenu(view, at);
    });
    QObject::connect(view, &CNorviaView::verticalPositionChanged, view, [this] {
        if (positionChanged)
            positionChanged();
    });
}

CNorviaView* ChildFrameFactory::viewOf(QWidget* window)
{
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame)
        return nullptr;
    // The active view counts only if it lies in this frame. Asked for window A while a pane of B
    // is active, this gives A's first pane.
    CNorviaView* view = env_.activeView && CChildFrame::frameOf(env_.activeView) == frame ? env_.activeView
                                                                                          : frame->pane(0);
    // Panes made by Split after the window was created are wired when first asked for.
    for (int row = 0; row < frame->paneCount(); ++row)
        wire(frame->pane(row));
    return view;
}

CCmdTarget* ChildFrameFactory::activeView(QWidget* window) { return viewOf(window); }

WindowViewState ChildFrameFactory::viewState(QWidget* window)
{
    const CNorviaView* view = viewOf(window);
    if (!view)
        return {};
    const DocPoint scroll = view->scrollPosition();
    return {view->chosenEditFormat(), view->caretDigit(), view->anchorDigit(), scroll.x, scroll.y};
}

void ChildFrameFactory::setViewState(QWidget* window, const WindowViewState& state)
{
    CNorviaView* view = viewOf(window);
    if (!view)
        return;
    // The format goes first, as changing it lays the text out anew, and the digits and scroll
    // position set below belong to that layout.
    if (state.editFormat != view->chosenEditFormat())
        view->onEditFormat(state.editFormat);
    view->setDigitsHeld(state.caretDigit, state.anchorDigit);
    view->setScrollPosition({state.scrollX, state.scrollY});
    view->placeCaret();
    view->viewport()->update();
}

ActiveEditorView* ChildFrameFactory::activeEditorView(QWidget* window) { return viewOf(window); }

void ChildFrameFactory::focusWindow(QWidget* window)
{
    if (CNorviaView* view = viewOf(window))
        view->setFocus();
}

bool ChildFrameFactory::activateNextPane(QWidget* window, bool)
{
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame || frame->paneCount() < 2)
        return false;
    // With two panes the next and the previous pane are the same one.
    CNorviaView* other = viewOf(window) == frame->pane(0) ? frame->pane(1) : frame->pane(0);
    other->setFocus();
    other->activate();
    return true;
}

QString ChildFrameFactory::positionText(QWidget* window)
{
    CNorviaView* view = viewOf(window);
    return view ? QString::fromStdU16String(view->statusText()) : QString();
}

QString ChildFrameFactory::caretText(QWidget* window)
{
    CNorviaView* view = viewOf(window);
    return view ? QString::fromStdU16String(view->caretStatusText()) : QString();
}

bool ChildFrameFactory::layoutPassesOverText(ReadFormat effectiveReadFormat) const
{
    // The qualified name reaches the free function; unqualified, it would find this one-argument
    // member instead.
    return norvia::layoutPassesOverText(effectiveReadFormat, shownEditFormat(env_.defaultEditFormat, effectiveReadFormat, EditFormat::Binary));
}

template <typename Visit>
void ChildFrameFactory::forEachView(Visit visit)
{
    for (const QPointer<CChildFrame>& frame : frames_) {
        // A frame closed since the last window was created is still listed, as null.
        if (!frame)
            continue;
        for (int row = 0; row < frame->paneCount(); ++row)
            visit(*frame->pane(row));
    }
}

void ChildFrameFactory::setEditorFont(const QFont& font)
{
    env_.metrics.setEditorFont(font);
    reflowAllViews();
}

void ChildFrameFactory::setLineNumbers(bool shown)
{
    if (env_.lineNumbers == shown)
        return;
    env_.lineNumbers = shown;
    reflowAllViews();
}

void ChildFrameFactory::reflowAllViews()
{
    forEachView([](CNorviaView& view) {
        view.updateScrollSizes();
        view.viewport()->update();
    });
}

void ChildFrameFactory::setColourScheme(ColourScheme scheme)
{
    env_.colourScheme = scheme;
    // The view itself too: the line number gutter beside its viewport is one of its children.
    forEachView([](CNorviaView& view) {
        view.update();
        view.viewport()->update();
    });
}

} // namespace norvia

/*
 * Shows HTML without following links itself, and passes a context menu request to the browser's
 * standard menu when it concerns selected text, otherwise to the owner's callback.
 */
#include "charinfo/pane/page_browser.h"

#include <QContextMenuEvent>

namespace norvia {

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

bool PageBrowser::isOnSelection(QPoint viewportPos) const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return false;
    const int at = cursorForPosition(viewportPos).position();
    // The end is exclusive: with a selection from 3 to 6, position 5 is on it and 6 is not.
    return at >= selection.selectionStart() && at < selection.selectionEnd();
}

void PageBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const bool onSelection = fromKeyboard ? textCursor().hasSelection() : isOnSelection(event->pos());
    if (onSelection) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    // Accepted even when no callback is set, so the event does not travel on to the parent widget.
    event->accept();
    if (!backgroundMenu)
        return;
    if (fromKeyboard)
        backgroundMenu(-1, -1);
    else
        backgroundMenu(event->globalPos().x(), event->globalPos().y());
}

} // namespace norvia

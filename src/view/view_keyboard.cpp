// The keys of the editor view: the key handler of the editing code first, then the navigation
// keys, and the text an input method commits.

#include "view/norvia_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "view/edit_format.h"

namespace norvia {

bool CNorviaView::focusNextPrevChild(bool)
{
    return false; // Tab switches the column instead
}

int CNorviaView::physicalKey(const QKeyEvent& event)
{
    // A key of the digit row is that digit whatever the layout and Shift make of it (Shift+4
    // is "$" on a US layout, the unshifted row gives symbols on AZERTY): its xkb key code,
    // 10 for "1" up to 19 for "0", says which digit it is. The keypad has other codes.
    const int key = event.key();
    const quint32 code = event.nativeScanCode();
    if ((key < Qt::Key_0 || key > Qt::Key_9) && code >= 10 && code <= 19 && !(event.modifiers() & Qt::KeypadModifier))
        return Qt::Key_0 + static_cast<int>((code - 9) % 10);
    return key;
}

void CNorviaView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (env_.keyHandler && env_.keyHandler->keyPressed(*this, physicalKey(*event), mods, event->text())) {
        event->accept();
        return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    int key = kNavNone;
    switch (event->key()) {
    case Qt::Key_Tab: key = kNavTab; break;
    case Qt::Key_Backtab: key = kNavTab; break;
    case Qt::Key_PageUp: key = kNavPageUp; break;
    case Qt::Key_PageDown: key = kNavPageDown; break;
    case Qt::Key_End: key = kNavEnd; break;
    case Qt::Key_Home: key = kNavHome; break;
    case Qt::Key_Left: key = kNavLeft; break;
    case Qt::Key_Up: key = kNavUp; break;
    case Qt::Key_Right: key = kNavRight; break;
    case Qt::Key_Down: key = kNavDown; break;
    case Qt::Key_Insert: key = kNavInsert; break;
    default: break;
    }
    if (key == kNavNone || (mods & Qt::AltModifier) || (ctrl && key != kNavHome && key != kNavEnd)) {
        event->ignore();
        return;
    }
    const bool hexColumn = isByteFormat(editFormat_) && focusColumn_ == 0;
    moveCaret(key, shift, env_.overwriteMode && hexColumn && !shift, ctrl);
    event->accept();
}

void CNorviaView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString text = event->commitString();
    if (env_.keyHandler && !text.isEmpty())
        env_.keyHandler->keyPressed(*this, 0, Qt::NoModifier, text);
    event->accept();
}

} // namespace norvia

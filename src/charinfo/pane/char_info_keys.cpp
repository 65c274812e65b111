// The keyboard and mouse handling of the character information view, ahead of its controls:
// history keys everywhere, copying from the page, and the whole address on a double click.

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "charinfo/pane/char_info_view.h"
#include "charinfo/pane/page_browser.h"

namespace norvia {
namespace {

enum class PaneKey {
    None,
    Back,
    Forward,
    Copy
};

/// What a key does in the pane when the focus is in `watched`.
PaneKey paneKeyOf(const QKeyEvent& key, bool inAddressBox, bool inPage)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Backspace:
        return modifiers == Qt::NoModifier && !inAddressBox ? PaneKey::Back : PaneKey::None;
    case Qt::Key_Back:
        return PaneKey::Back;
    case Qt::Key_Forward:
        return PaneKey::Forward;
    case Qt::Key_Left:
        return modifiers == Qt::AltModifier ? PaneKey::Back : PaneKey::None;
    case Qt::Key_Right:
        return modifiers == Qt::AltModifier ? PaneKey::Forward : PaneKey::None;
    case Qt::Key_C:
    case Qt::Key_Insert:
        return modifiers == Qt::ControlModifier && inPage ? PaneKey::Copy : PaneKey::None;
    default:
        return PaneKey::None;
    }
}

} // namespace

bool CCharInfo::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const bool inPage = watched == browser_ || watched == browser_->viewport();
        const PaneKey key = paneKeyOf(static_cast<QKeyEvent&>(*event), watched == address_, inPage);
        if (key == PaneKey::None)
            break;
        // A pane key is taken before any shortcut of the main window.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            if (key == PaneKey::Back)
                back();
            else if (key == PaneKey::Forward)
                forward();
            else
                browser_->copy();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == address_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            address_->selectAll();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace norvia

#include "app/pane_contents.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include "bookmarks/bookmarks_pane.h"
#include "charinfo/pane/char_info_caret_listener.h"
#include "charinfo/pane/char_info_view.h"
#include "charinfo/pane/help_view.h"
#include "frame/main_frame.h"
#include "framework/command_ids.h"
#include "inspector/pane/data_inspector_pane.h"
#include "view/view_environment.h"

namespace norvia {

namespace {

/// Hands the editor's caret code points to the character information view while it lives.
/// The caret may rest on several characters while one command runs (an edit places it before
/// the command has moved it on, undo places it once per view): the view shows the character
/// where it rests when the command is done, and writes a page only for that one. The page
/// waits until the windows have painted the command's change: writing and laying out a page
/// takes longer than the keystroke it follows, so the edited text shows first.
class CharInfoBridge : public QObject, public CharInfoListener {
public:
    CharInfoBridge(CCharInfo* view, ViewEnvironment& env) : QObject(view), listener_(view), env_(env)
    {
        env_.charInfoListener = this;
    }
    ~CharInfoBridge() override
    {
        if (env_.charInfoListener == this)
            env_.charInfoListener = nullptr;
    }
    bool acceptsCodePoints() const override { return listener_.acceptsCodePoints(); }
    void ShowCodePoint(uint32_t codePoint) override
    {
        pending_ = codePoint;
        if (scheduled_)
            return;
        scheduled_ = true;
        // After the events the command posted (the views' repaints among them), and after
        // update requests posted at Qt::LowEventPriority.
        QCoreApplication::postEvent(this, new QEvent(showPending()), Qt::LowEventPriority - 1);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != showPending())
            return QObject::event(event);
        scheduled_ = false;
        // The window with the focus (the editor's) paints what the command changed before the
        // page is written, whenever the window system would have asked for that paint: a
        // repaint of any part of a window paints all that is waiting in it.
        if (QWidget* focus = QApplication::focusWidget())
            focus->window()->repaint(QRect(0, 0, 1, 1));
        listener_.ShowCodePoint(pending_);
        return true;
    }

private:
    static QEvent::Type showPending()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    CharInfoCaretListener listener_;
    ViewEnvironment& env_;
    uint32_t pending_ = 0;
    bool scheduled_ = false;
};

} // namespace

QWidget* createPaneContent(int paneId, QWidget* parent, CMainFrame& frame, ViewEnvironment& env)
{
    if (paneId == ID_PANE_HELP) {
        auto* help = new CHelpView(parent);
        help->pageName = QStringLiteral("help.html");
        help->sendCommand = [&frame](int id) { frame.executeCommand(id); };
        help->openExternal = [&frame](const QUrl& url) {
            if (frame.openUrl)
                frame.openUrl(url.toString());
        };
        help->initialUpdate();
        return help;
    }
    if (paneId == ID_PANE_CHARINFO) {
        auto* info = new CCharInfo(parent);
        info->showContextMenu = [&frame](QWidget* owner, int x, int y) {
            return frame.showContextMenu(owner, IDR_POPUP_CHARINFO, x, y, true);
        };
        new CharInfoBridge(info, env);
        return info;
    }
    if (paneId == ID_PANE_INSPECTOR) {
        auto* inspector = new CDataInspector([&env] { return env.activeView; }, parent);
        inspector->setByteOrder(frame.settings().inspectorBigEndian ? ByteOrder::Big : ByteOrder::Little);
        inspector->byteOrderChanged = [&frame](ByteOrder order) {
            frame.settings().inspectorBigEndian = order == ByteOrder::Big;
        };
        return inspector;
    }
    if (paneId == ID_PANE_BOOKMARKS)
        return new CBookmarksPane([&env] { return env.activeView; }, parent);
    return nullptr;
}

} // namespace norvia

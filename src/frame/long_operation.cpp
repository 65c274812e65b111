/*
 * Keeps the program responsive to the eye, but not to input, while work runs on the GUI thread.
 * The work calls step(), which now and then looks at the clock and, after the delay, shows
 * progress and runs the event loop briefly. An application-wide event filter decides what gets
 * through meanwhile: it drops input, notes Escape and puts aside timers and some paint events. The
 * destructor hands back what was put aside. Nested operations form a chain through outer_, and the
 * outermost one holds the shared state.
 */
#include "frame/long_operation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimerEvent>

#include "language/language_table.h"

namespace norvia {

namespace {

// Shared by all operations, so a change also affects one that is already running.
int delayMs = 500;
/// Steps between two looks at the clock: a step costs a counter most of the time.
constexpr unsigned kCallsPerCheck = 8;
/// How often a shown operation paints and looks for Escape.
constexpr int64_t kRefreshMs = 50;

// The innermost live operation. Each one restores its predecessor when destroyed, so operations
// must end in the reverse order of their creation.
LongOperation* current = nullptr;

/// The status bar of the main window that `widget` is part of (a dialog: of its owner's).
QStatusBar* statusBarOf(QWidget* widget)
{
    for (QWidget* w = widget ? widget->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return main->statusBar();
    return nullptr;
}

/// Events through which the user acts on the program.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

int LongOperation::delay()
{
    return delayMs;
}

void LongOperation::setDelay(int milliseconds)
{
    delayMs = milliseconds;
}

LongOperation::LongOperation(QWidget* context) : outer_(current), context_(context)
{
    clock_.start();
    current = this;
}

LongOperation::~LongOperation()
{
    // The chain is restored before events run below, so an operation begun by one of them does not
    // link to this dying one.
    current = outer_;
    if (!shown_)
        return;
    // Input still queued reaches the filter and goes; then everything held back is released.
    QCoreApplication::processEvents();
    // The filter goes before the events are released; still installed, it could catch the resize
    // events again.
    qApp->removeEventFilter(this);
    // Override cursors form a stack, so one is restored only if announce() pushed one. An
    // operation shown by paintWhileInputWaits() may end before that.
    if (announced_) {
        QApplication::restoreOverrideCursor();
        if (statusBar_)
            statusBar_->clearMessage();
    }
    for (const QPointer<QWidget>& widget : heldWidgets_) {
        if (!widget)
            continue;
        // Old and new size are the same: the event only makes the widget redo the layout work it
        // missed.
        QResizeEvent resize(widget->size(), widget->size());
        QCoreApplication::sendEvent(widget, &resize);
        widget->update();
    }
    // Timer events are posted, not sent, so they run from the event loop and not inside this
    // destructor. A receiver deleted meanwhile has a null pointer and is skipped.
    for (const auto& [receiver, timerId] : heldTimers_)
        if (receiver)
            QCoreApplication::postEvent(receiver, new QTimerEvent(timerId));
}

LongOperation& LongOperation::outermost()
{
    LongOperation* top = this;
    while (top->outer_)
        top = top->outer_;
    return *top;
}

bool LongOperation::cancelled() const
{
    return const_cast<LongOperation*>(this)->outermost().cancelled_;
}

bool LongOperation::step(int64_t done, int64_t total)
{
    LongOperation& top = outermost();
    // A nested operation's numbers are ignored, so a search inside a replacement does not make the
    // percentage jump.
    if (&top == this) {
        done_ = done;
        total_ = total;
    }
    if (top.cancelled_)
        return false;
    // Nested steps count here too. The first call looks at the clock, then the ninth, the
    // seventeenth and so on; the others return early.
    if (top.calls_++ % kCallsPerCheck != 0)
        return true;
    const int64_t now = top.clock_.elapsed();
    if (!top.announced_) {
        if (now < delayMs)
            return true;
        if (!top.shown_)
            top.show();
        top.announce();
    } else if (now - top.lastRefresh_ < kRefreshMs) {
        return true;
    }
    top.refresh();
    // Read again because refresh() runs the event filter, where Escape may just have set the flag.
    return !top.cancelled_;
}

void LongOperation::cancelNoLongerHeard()
{
    // A cancel that was already heard stays in force; only later presses of Escape are ignored.
    // The message is renewed now because the next step may be a while away.
    LongOperation& top = outermost();
    top.cancellable_ = false;
    if (top.announced_ && top.statusBar_)
        top.statusBar_->showMessage(top.statusText());
}

void LongOperation::setHolding(bool holding)
{
    outermost().holding_ = holding;
}

void LongOperation::paintWhileInputWaits()
{
    LongOperation& top = outermost();
    if (!top.shown_)
        top.show();
    top.refresh();
}

void LongOperation::show()
{
    shown_ = true;
    // Remembered so that the filter can tell a dialog opened later by the work from one that was
    // already up.
    modalAtShow_ = QApplication::activeModalWidget();
    statusBar_ = statusBarOf(context_);
    qApp->installEventFilter(this);
}

void LongOperation::announce()
{
    announced_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void LongOperation::refresh()
{
    if (announced_ && statusBar_)
        statusBar_->showMessage(statusText());
    QCoreApplication::processEvents();
    // Taken after the events have run, so slow painting does not use up the pause before the next
    // refresh.
    lastRefresh_ = clock_.elapsed();
}

QString LongOperation::statusText() const
{
    // A total of 0 shows 0 percent and avoids the division. 50 of 200 gives 25, and a count beyond
    // the total stays at 100.
    const int percent = total_ > 0 ? static_cast<int>(std::clamp<int64_t>(done_ * 100 / total_, 0, 100)) : 0;
    return QString::fromStdU16String(languageText(cancellable_ ? "STATUS_PROGRESS" : "STATUS_PROGRESS_NO_CANCEL"))
        .arg(percent);
}

bool LongOperation::eventFilter(QObject* watched, QEvent* event)
{
    // A message that the work itself shows (a refusal) answers the user as usual.
    if (QApplication::activeModalWidget() != modalAtShow_)
        return false;
    switch (event->type()) {
    // A repeating timer can fire many times during the work; the pair of receiver and id is kept
    // once, so it is delivered once at the end.
    case QEvent::Timer: {
        const QPair<QPointer<QObject>, int> timer(watched, static_cast<QTimerEvent*>(event)->timerId());
        if (!heldTimers_.contains(timer))
            heldTimers_.append(timer);
        return true;
    }
    case QEvent::Paint:
    case QEvent::Resize:
        // Without a predicate, or while holding is off, these events pass and the widget paints as
        // usual.
        if (!holding_ || !hold_ || !hold_(watched))
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !heldWidgets_.contains(widget))
            heldWidgets_.append(widget);
        return true;
    case QEvent::Close:
        event->ignore();
        return true;
    // The key is swallowed whether or not it cancels, so Escape does not also reach the focused
    // widget.
    case QEvent::KeyPress:
        if (cancellable_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            cancelled_ = true;
        return true;
    default:
        return isUserInput(event->type());
    }
}

} // namespace norvia

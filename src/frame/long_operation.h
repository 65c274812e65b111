#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "framework/progress.h"

class QStatusBar;
class QWidget;

namespace norvia {

/// One long operation as the user sees it, for as long as the object lives. Nothing shows
/// while the work is short; once it has run for delay() its steps set the busy cursor, show
/// the progress in the status bar of the main window and keep the windows painted. Escape
/// cancels it. Input that arrives while it shows is dropped, also what
/// is still queued when it ends: it was meant for a window that did not answer.
///
/// An operation started while another runs (a search inside Replace All) is part of that one:
/// its steps keep the outer one alive and answer its cancel.
class LongOperation final : public QObject, public Progress {
public:
    /// `context` is any widget of the main window, or a dialog that belongs to it.
    explicit LongOperation(QWidget* context);
    ~LongOperation() override;
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    bool step(int64_t done, int64_t total) override;
    /// Escape is no longer heard, and the status bar stops offering it.
    void cancelNoLongerHeard() override;
    bool cancelled() const;
    /// Paint and resize events of the widgets that `hold` names wait until the operation ends
    /// (the views of a document that the work changes without telling them, or whose tables
    /// it reads): they are painted and sized again then.
    void holdBack(std::function<bool(QObject*)> hold) { hold_ = std::move(hold); }
    /// While false, nothing is held back: the work leaves the widgets' state alone for a
    /// while (a window shows the first screen of a file while the rest is read).
    void setHolding(bool holding);
    /// Input waits from now on, and the windows are painted now; the busy cursor and the
    /// progress show once the work has run for delay(), as they do without this.
    void paintWhileInputWaits();

    /// How long the work runs before it shows itself (500 ms); tests make it shorter.
    static int delay();
    static void setDelay(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LongOperation& outermost();
    /// Input waits from here on.
    void show();
    /// The busy cursor shows and the status bar the progress.
    void announce();
    void refresh();
    QString statusText() const;

    LongOperation* outer_;
    QPointer<QWidget> context_;
    bool cancelled_ = false;
    bool cancellable_ = true;
    bool shown_ = false;
    bool announced_ = false;
    bool holding_ = true;
    unsigned calls_ = 0;
    int64_t done_ = 0;
    int64_t total_ = 0;
    QElapsedTimer clock_;
    int64_t lastRefresh_ = 0;
    QPointer<QStatusBar> statusBar_;
    QPointer<QWidget> modalAtShow_;
    std::function<bool(QObject*)> hold_;
    QList<QPointer<QWidget>> heldWidgets_;
    /// Timer events held back until the end, so that no idle update or blink runs on a state
    /// that the work has not finished.
    QList<QPair<QPointer<QObject>, int>> heldTimers_;
};

/// The long operations of a main window, for the documents it shows; `hold` names the
/// widgets whose paint and resize events wait (see LongOperation::holdBack).
class LongOperationSource final : public ProgressSource {
public:
    explicit LongOperationSource(QWidget* window, std::function<bool(QObject*)> hold = {})
        : window_(window), hold_(std::move(hold))
    {
    }
    std::unique_ptr<Progress> beginProgress() override
    {
        auto operation = std::make_unique<LongOperation>(window_);
        operation->holdBack(hold_);
        return operation;
    }

private:
    QWidget* window_;
    std::function<bool(QObject*)> hold_;
};

} // namespace norvia

/*
 * Stacks one or two editor views of a single document in a vertical splitter, with message bars
 * above it. The constructor and toggleSplit() both create views through addPane(), and the
 * splitter's own widget list is the only record of the panes, so paneCount() and pane() read it
 * directly.
 */
#include "view/child_frame.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "view/norvia_view.h"

namespace norvia {

namespace {
constexpr int kMaxRows = 2;
}

CChildFrame::CChildFrame(CNorviaDoc& doc, ViewEnvironment& env, QWidget* parent)
    : QWidget(parent), doc_(doc), env_(env), box_(new QVBoxLayout(this)), splitter_(new QSplitter(Qt::Vertical, this))
{
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(0);
    box_->addWidget(splitter_);
    splitter_->setChildrenCollapsible(false);
    addPane(nullptr);
}

CNorviaView* CChildFrame::addPane(const CNorviaView* from)
{
    auto* view = new CNorviaView(doc_, env_, from);
    view->setMinimumSize(1, 1);
    // The view is created without a parent; adding it hands ownership to the splitter.
    splitter_->addWidget(view);
    view->enableSplitCommand();
    view->OnInitialUpdate();
    return view;
}

void CChildFrame::addBar(QWidget* bar)
{
    bar->setParent(this);
    // Inserting at the splitter's index puts a new bar directly above the panes, below earlier
    // bars.
    box_->insertWidget(box_->indexOf(splitter_), bar);
    bar->show();
}

int CChildFrame::paneCount() const { return splitter_->count(); }

CNorviaView* CChildFrame::pane(int row) const
{
    return row >= 0 && row < splitter_->count() ? qobject_cast<CNorviaView*>(splitter_->widget(row)) : nullptr;
}

void CChildFrame::toggleSplit(CNorviaView* from)
{
    if (splitter_->count() >= kMaxRows) {
        CNorviaView* lower = pane(1);
        lower->hide();
        // Takes the pane out of the splitter at once, so paneCount() is right even while deletion
        // is deferred.
        lower->setParent(nullptr);
        // The command may come from the lower pane itself, which is still running.
        if (lower == from)
            lower->deleteLater();
        else
            delete lower;
        return;
    }
    const int height = splitter_->height();
    addPane(from);
    // The upper pane gets the odd pixel: 101 splits into 51 and 50.
    splitter_->setSizes({height - height / 2, height / 2});
}

CChildFrame* CChildFrame::frameOf(const QWidget* view)
{
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

} // namespace norvia

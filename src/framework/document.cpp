/*
 * Keeps the list of views and broadcasts changes to them, or holds a broadcast back while a batch
 * is open and replays the last one when the outermost batch ends.
 */
#include "framework/document.h"

#include <algorithm>

namespace norvia {

void CDocument::AddView(CView* view)
{
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void CDocument::RemoveView(CView* view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CDocument::UpdateAllViews(CView* sender, int hint, CObject* hintObject)
{
    if (batchDepth_ > 0) {
        batchHeld_ = true;
        batchSender_ = sender;
        batchHint_ = hintObject ? 0 : hint;
        return;
    }
    const std::vector<CView*> snapshot = views_;
    for (CView* view : snapshot) {
        if (view == sender)
            continue;
        if (std::find(views_.begin(), views_.end(), view) == views_.end())
            continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::endUpdateBatch(bool tell)
{
    // An end without a begin returns before the decrement, so the depth never goes negative. At
    // depth 2 it falls to 1 and the kept call stays kept.
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !batchHeld_)
        return;
    // Cleared before the broadcast, since a view told below may open and end a batch itself.
    batchHeld_ = false;
    if (tell)
        UpdateAllViews(batchSender_, batchHint_, nullptr);
}

} // namespace norvia

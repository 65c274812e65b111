#pragma once

#include <string>
#include <vector>

#include "framework/command_target.h"

namespace norvia {

class CDocument;

/// What a document needs of a view: it is told about changes with a hint number and an
/// optional hint object. The sender is the view that caused the change, or none.
class CView {
public:
    virtual ~CView() = default;
    virtual void OnUpdate(CView* sender, int hint, CObject* hintObject) = 0;
};

/// The framework's document: a path, the modified flag and the views that show it.
/// Views register themselves and must remove themselves before they are destroyed.
class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    const std::string& GetPathName() const { return pathName_; }
    void SetPathName(const std::string& path) { pathName_ = path; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& views() const { return views_; }

    /// Tells every view but `sender` about a change. A view may add or remove views while
    /// it is being told; the broadcast reaches the views present when it started and still
    /// registered when their turn comes.
    void UpdateAllViews(CView* sender, int hint = 0, CObject* hintObject = nullptr);

    /// Until the matching endUpdateBatch() (batches nest), UpdateAllViews() only keeps its
    /// last call; the end of the outermost batch tells the views that one, so that a step of
    /// many changes is laid out once. A hint object does not outlive its call: a kept call
    /// that had one is told as hint 0 (lay out again).
    void beginUpdateBatch() { ++batchDepth_; }
    /// `tell`: false when the batch is given up (an exception is on its way): the views hear
    /// nothing.
    void endUpdateBatch(bool tell = true);

private:
    int batchDepth_ = 0;
    bool batchHeld_ = false;
    CView* batchSender_ = nullptr;
    int batchHint_ = 0;
    bool modified_ = false;
    std::string pathName_;
    std::vector<CView*> views_;
};

} // namespace norvia

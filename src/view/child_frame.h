#pragma once

#include <QSplitter>
#include <QWidget>

class QVBoxLayout;

namespace norvia {

class CNorviaDoc;
class CNorviaView;
struct ViewEnvironment;

/// A document window: a splitter of at most two rows of editor views of one document.
class CChildFrame : public QWidget {
    Q_OBJECT

public:
    /// A window with one view of `doc`, laid out at once.
    CChildFrame(CNorviaDoc& doc, ViewEnvironment& env, QWidget* parent = nullptr);

    /// Splits the first row in two halves, the new lower pane a view of the same document in
    /// the chosen edit format of `from`; with two rows, removes the lower one.
    void toggleSplit(CNorviaView* from);

    /// Puts `bar` (a one-line message with its buttons) above the panes; the frame owns it.
    void addBar(QWidget* bar);

    int paneCount() const;
    CNorviaView* pane(int row) const;
    /// The child frame that holds `view`, or null.
    static CChildFrame* frameOf(const QWidget* view);

private:
    CNorviaView* addPane(const CNorviaView* from);

    CNorviaDoc& doc_;
    ViewEnvironment& env_;
    QVBoxLayout* box_;
    QSplitter* splitter_;
};

} // namespace norvia

#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QColor;
class QTableWidget;
class QTimer;

namespace norvia {

class CNorviaDoc;
class CNorviaView;

/// The bookmarks pane: a row for each bookmark of the active editor view's document (its
/// offset, length, name, colour and the start of its bytes read in the document's read
/// format). A name or a colour (#RRGGBB, or nothing for the scheme's) typed into its cell
/// is kept; a double-click on a row selects the bookmark in the view. While it is shown the
/// pane looks again when the event loop is idle and refills its rows only when the document
/// or its bookmarks changed.
class CBookmarksPane : public QWidget {
    Q_OBJECT
public:
    enum Column {
        kOffset,
        kLength,
        kName,
        kColour,
        kText,
        kColumnCount
    };
    /// Characters of the text column at most.
    static constexpr int kTextChars = 24;

    /// `activeView` answers the editor view whose document the pane lists, or null.
    explicit CBookmarksPane(std::function<CNorviaView*()> activeView, QWidget* parent = nullptr);
    ~CBookmarksPane() override;

    /// Fills the rows again now when anything they show changed.
    void refresh();
    /// Selects the bookmark of row `row` in the active view and gives the view the focus.
    void goToRow(int row);

    QTableWidget* table() const { return table_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill(const CNorviaDoc* doc, const QColor& band);
    void cellEdited(int row, int column);

    std::function<CNorviaView*()> activeView_;
    QTableWidget* table_ = nullptr;
    QTimer* idleTimer_ = nullptr;
    bool filling_ = false;

    /// What the rows show now.
    struct Shown {
        const CNorviaDoc* doc = nullptr;
        uint64_t marksVersion = 0;
        uint64_t changeSerial = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    bool anyShown_ = false;
};

} // namespace norvia

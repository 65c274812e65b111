#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/active_view.h"
#include "framework/command_target.h"
#include "framework/document.h"
#include "view/format_geometry.h"
#include "view/vertical_scroll.h"
#include "view/view_environment.h"
#include "view/view_layout.h"

namespace norvia {

class CNorviaDoc;
class LineNumberGutter;

/// Where a point lies: a character (-1 for none), the hex digit inside it and the column.
struct HitResult {
    int64_t charIndex = -1;
    int digit = 0;
    bool inCharColumn = false;
    bool operator==(const HitResult&) const = default;
};

/// A point in document pixels, from the top-left corner of the content. The content of a large
/// document is taller than an int counts: its y is 64 bits. A QPoint converts to one.
struct DocPoint {
    int64_t x = 0;
    int64_t y = 0;
    constexpr DocPoint() = default;
    constexpr DocPoint(int64_t px, int64_t py) : x(px), y(py) {}
    constexpr DocPoint(QPoint p) : x(p.x()), y(p.y()) {}
    bool operator==(const DocPoint&) const = default;
    constexpr DocPoint operator-(DocPoint other) const { return {x - other.x, y - other.y}; }
    /// The point held to what a QPoint counts (a point of the client, or near it, fits).
    QPoint toPoint() const;
};

/// Navigation keys of moveCaret; 0 means no movement.
enum NavKey : int {
    kNavNone = 0,
    kNavTab,
    kNavPageUp,
    kNavPageDown,
    kNavEnd,
    kNavHome,
    kNavLeft,
    kNavUp,
    kNavRight,
    kNavDown,
    kNavInsert,
};

/// The editor view: one document in one edit format, as lines of text or as a grid of
/// address, hex and character columns. The caret, anchor and hovered character are the
/// document's, shared by all its views; the digits, the focused column and the unit tables
/// are the view's own. What differs from one edit format to another (hit testing, the
/// caret's point, movement, the status texts) is the format's own (format_geometry.h).
///
/// The work is split by concern: norvia_view.cpp (life cycle, updates, layout), view_keyboard.cpp (keys),
/// view_paint*.cpp (painting), view_caret.cpp (hit testing, caret, scrolling),
/// view_mouse.cpp (mouse, focus, scroll bars), view_movement.cpp (moveCaret),
/// view_status.cpp (status text, commands), line_number_gutter.cpp (the gutter of line
/// numbers of the text formats).
class CNorviaView : public QAbstractScrollArea, public CView, public CCmdTarget, public ActiveEditorView {
    Q_OBJECT

public:
    /// A view of `doc`. Its chosen edit format is that of `createdFrom` (the pane it was split
    /// from) or else the default edit format of `env`.
    CNorviaView(CNorviaDoc& doc, ViewEnvironment& env, const CNorviaView* createdFrom = nullptr,
                QWidget* parent = nullptr);
    ~CNorviaView() override;

    /// Resolves the edit format and lays out (an update with hint 0).
    void OnInitialUpdate();
    void OnUpdate(CView* sender, int hint, CObject* hintObject) override;

    // ---- layout ----
    void resolveAutomaticFormat();
    void layout();
    void updateScrollSizes();
    void regroupUtf8Units(int64_t at, int64_t oldCount, int64_t newCount);
    void charChanged(int64_t charIndex);
    int64_t unitToCharIndex(int64_t unit) const { return tables_.unitToCharIndex(unit); }
    UnitSpan charToUnits(int64_t ch) const { return tables_.charToUnits(ch); }
    UnitSpan lineRange(int64_t line) const { return tables_.lineRange(line); }
    UnitSpan lineOfChar(int64_t ch) const { return tables_.lineOfChar(ch); }
    std::pair<int, int> unitEdges(int64_t unit) const { return tables_.unitEdges(unit); }
    const ViewLayout& tables() const { return tables_; }
    /// The tables for the editing code to change directly (the units of the grids, then
    /// regroupUtf8Units()): they keep the units as given, so the next layout derives them anew
    /// instead of patching them.
    ViewLayout& editableTables()
    {
        laidOutSerial_ = 0;
        ++tablesVersion_;
        return tables_;
    }
    /// editableTables() for a change of the units of character `ch` in place, which leaves
    /// every cell where it was: only the rows around `ch` are painted again.
    ViewLayout& editableTablesAt(int64_t ch);
    /// Whether the tables are those of the document as it is now (false after the editing
    /// code changed them directly, until the next layout).
    bool tablesInStep() const;
    /// The editing code changed the tables directly into exactly what a layout of the document
    /// as it is now gives: the next change can be patched onto them.
    void tablesNowInStep();

    // ---- caret, selection, scrolling ----
    HitResult hitTest(QPoint point, bool clamp) const;
    /// The caret's position in document pixels (client coordinates plus scroll position).
    DocPoint caretPoint() const;
    void placeCaret();
    void createCaret();
    void scrollCaretIntoView(bool keepStarts);
    /// Moves the caret for one navigation key; `ctrl` says whether Ctrl is held (Home, End).
    void moveCaret(int key, bool extend, bool digitwise, bool ctrl);
    /// The same, reading Ctrl from the keyboard now.
    void moveCaret(int key, bool extend, bool digitwise);
    /// Scroll position in document pixels: the horizontal scroll bar's value and the view's
    /// own vertical position, which the vertical scroll bar shows (itself where the content
    /// fits the bar, else in proportion).
    DocPoint scrollPosition() const;
    /// Scrolls so that the top-left corner is at `pos`, held to the scroll range.
    void setScrollPosition(DocPoint pos)
    {
        updateScrollSizes();
        scrollTo(pos);
    }
    /// Places the caret and anchor digits at `caret` and `anchor`, each held to the digits
    /// of its character in the edit format (0 in the text formats).
    void setDigitsHeld(int caret, int anchor);
    /// Client pixels of the document point `p`.
    QPoint clientPoint(DocPoint p) const { return (p - scrollPosition()).toPoint(); }
    /// Whole-line page size: the client size rounded down to cells.
    QSize pageSize() const;

    // ---- status text and commands ----
    std::u16string statusText() const;
    /// The caret's place in the units of the edit format, the code point at the caret and the
    /// size of the selection, for the status bar pane beside statusText's.
    std::u16string caretStatusText() const;
    /// n with the language's group separator between groups of three digits.
    static std::u16string formatNumber(int64_t n);
    void onEditFormat(EditFormat chosen);
    void onUpdateEditFormat(CCmdUI& ui) const;
    /// Splits or unsplits the child frame; false when the view is not in one.
    bool onWindowSplit();
    /// Called by the child frame that hosts the view: the split command becomes the view's.
    void enableSplitCommand();

    // ---- ActiveEditorView ----
    EditFormat editFormat() const override { return editFormat_; }
    int caretDigit() const override { return caretDigit_; }
    int focusColumn() const override { return focusColumn_; }
    void setCaretAndAnchorDigit(int digit) override { caretDigit_ = anchorDigit_ = digit; }

    /// The editing code adds its commands (Edit menu, context menu) to the view's map.
    using CCmdTarget::addCommand;

    // ---- state ----
    CNorviaDoc& document() const { return doc_; }
    ViewEnvironment& environment() const { return env_; }
    EditFormat chosenEditFormat() const { return chosenEditFormat_; }
    int anchorDigit() const { return anchorDigit_; }
    void setCaretDigit(int digit) override { caretDigit_ = digit; }
    void setAnchorDigit(int digit) { anchorDigit_ = digit; }
    void setFocusColumn(int column) { focusColumn_ = column; }
    int mouseState() const { return mouseState_; }
    int64_t selStartChar() const { return selStartChar_; }
    int selStartDigit() const { return selStartDigit_; }
    void setSelStart(int64_t ch, int digit)
    {
        selStartChar_ = ch;
        selStartDigit_ = digit;
    }
    /// Whether the selection is empty (in Binary the digits count too).
    bool selectionEmpty() const;
    bool isActiveView() const { return env_.activeView == this; }
    /// Makes this the main frame's active view and repaints the views whose colours change.
    void activate();
    bool caretShown() const { return caretExists_ && caretOn_; }
    /// The caret rectangle in client coordinates (empty when there is no caret).
    QRect caretRect() const;

    // ---- line numbers (line_number_gutter.cpp) ----
    /// A row of the client that the gutter numbers: its client y and its line number
    /// (one-based, as Go To counts lines).
    struct NumberedRow {
        int y = 0;
        int64_t number = 0;
        bool operator==(const NumberedRow&) const = default;
    };
    /// Whether the view shows the gutter of line numbers: they are on and the edit format is
    /// a text format.
    bool showsLineNumbers() const;
    /// The rows in the client and the number the gutter paints on each: the rows of the text
    /// formats are the lines of the line table. Empty without the gutter.
    std::vector<NumberedRow> shownLineNumbers() const;

signals:
    /// A context menu was asked for at `globalPos` (the text-edit popup of the command bars).
    void contextMenuRequested(const QPoint& globalPos);
    /// The view scrolled vertically: the status-bar position text should follow at once.
    void verticalPositionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// The key as the editing code sees it: keys of the digit row are their digit.
    static int physicalKey(const QKeyEvent& event);
    /// Text committed by an input method goes to the key handler as typed text.
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    /// The caret rectangle for input methods.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    friend class ViewPainter;

    /// Shows, sizes or hides the gutter of line numbers as the view's state asks; nothing
    /// while it is off and was never shown.
    void updateLineNumberGutter();

    void registerCommands();
    /// Shows `built`, the tables of the edit format, as layout() shows those it builds.
    void takeLayout(ViewLayout&& built);
    /// Rows [first, end) of the client's rows (end may lie past the last row).
    struct RowSpan {
        int64_t first = 0;
        int64_t end = 0;
    };
    /// What follows every layout: the digits and the anchor collapse onto the caret, the
    /// scroll sizes and the screen follow the new tables. `changed`: the rows whose content
    /// the layout changed (none given: any of them).
    void afterLayout(std::optional<RowSpan> changed = std::nullopt);
    /// What the rows after a change keep while it stays the same: the lines of the text
    /// formats, the units of a grid that its tables hold (the UTF-8 grid counts its
    /// addresses in them).
    int64_t rowShape() const;
    /// The rows that the last change of the document, just patched into the tables, changed;
    /// `shapeBefore` is rowShape() before it.
    RowSpan rowsOfLastChange(int64_t shapeBefore) const;
    /// The row that shows character `ch`.
    int64_t rowOfChar(int64_t ch) const;
    /// The rules of the edit format shown (format_geometry.h), and what they read.
    const FormatGeometry& formatRules() const;
    FormatContext formatContext() const;
    /// Asks for a repaint of what changed since the last paint: the rows `changed` (the tables
    /// changed there, and nowhere else since they were last accounted for), and the rows of
    /// the caret where it was painted and where it is now. The repaint is decided once the
    /// event in course is handled, on the state it leaves: anything else that the screen
    /// would show differently from the last paint (a selection, colours, the scroll position,
    /// tables changed elsewhere) repaints the whole client.
    /// The tables changed once more: moves their version on, and when the rows of the change
    /// are known and the screen accounted for every change before it, counts this one as
    /// accounted for too (the caller repaints its rows). Returns whether it did.
    bool tablesChangedOnce(bool rowsKnown);
    void repaintChanged(RowSpan changed);
    void flushRepaint();
    /// Whether the client shows what the last paint showed in everything but the caret and
    /// the content of the tables.
    bool shownStateIsCurrent() const;
    void updateRows(RowSpan rows);
    void onVerticalAction(int action);
    void mouseLeft();
    void endMouseCapture();
    void destroyCaret();
    void toggleCaretBlink();
    void notifyOthers(int hint);
    /// Scrolls so that the top-left corner is at `pos` (clamped to the scroll range).
    void scrollTo(DocPoint pos);
    /// Scrolls so that the client's top is at document y `top` (clamped to the scroll range),
    /// and shows it on the vertical scroll bar.
    void setScrollTop(int64_t top);
    /// Sets the vertical scroll bar to the range and value that show the scroll position.
    void showScrollTopOnBar();
    /// Whether the tables were in step with the document before its last change, the one
    /// change since.
    bool oneChangeBehind() const;
    /// Brings the tables in step with the document by its last change when they are one change
    /// behind; false when they must be built anew. Tells `progress` (when given) how far it came.
    bool patchTables(Progress* progress);

    CNorviaDoc& doc_;
    ViewEnvironment& env_;
    ViewLayout tables_;
    /// The document's change serial the tables are in step with (0: none, build them anew).
    uint64_t laidOutSerial_ = 0;
    EditFormat chosenEditFormat_ = EditFormat::Automatic;
    EditFormat editFormat_ = EditFormat::Utf8;
    int caretDigit_ = 0;
    int anchorDigit_ = 0;
    int focusColumn_ = 0;
    int mouseState_ = 0;
    int64_t selStartChar_ = 0;
    int selStartDigit_ = 0;
    int wheelRemainder_ = 0;
    int zoomRemainder_ = 0;
    /// The gutter of line numbers, made when it is first shown.
    LineNumberGutter* gutter_ = nullptr;
    /// The vertical scroll position (document y of the client's top) and its scale on the bar.
    int64_t scrollTop_ = 0;
    VerticalScroll verticalScale_;
    /// Whether the view is setting the vertical scroll bar to show scrollTop_ (the bar's
    /// value then follows the position, not the other way round).
    bool showingScrollTop_ = false;
    bool caretExists_ = false;
    bool caretOn_ = false;
    bool blockCaret_ = false;
    int measuredFontGeneration_ = 0;
    bool inScrollSizes_ = false;
    bool scrollSizesPending_ = false;
    QTimer caretBlink_;
    /// Moves on with every change of the tables; the screen accounts for every change up to
    /// accountedVersion_ (painted, or its rows queued for painting).
    uint64_t tablesVersion_ = 1;
    uint64_t accountedVersion_ = 0;
    /// What the last paint showed besides the characters.
    struct ShownState {
        bool selection = false;
        int focusColumn = -1;
        bool active = false;
        bool focus = false;
        int64_t hover = -1;
        DocPoint scroll;
        EditFormat format = EditFormat::Automatic;
        int fontGeneration = -1;
        QSize client;
        /// The cells of a grid: how many in a row, and how wide (the UTF-8 grid's width
        /// follows its longest character).
        int columns = 0;
        int cellWidth = 0;
        bool operator==(const ShownState&) const = default;
    };
    ShownState shown_;
    /// The repaint asked for and not yet decided: rows, or the whole client. A paint of the
    /// whole client in between takes it over.
    RowSpan pendingRows_;
    bool pendingWhole_ = false;
    bool pending_ = false;
    bool repaintScheduled_ = false;
    /// Whether a paint of the whole client has set shown_ since it last went stale.
    bool shownKnown_ = false;
    /// The caret rectangle and caret row as last painted (an empty rectangle: no caret).
    QRect paintedCaret_;
    int64_t paintedCaretRow_ = -1;
    /// The row of the hovered character as last painted (-1: none).
    int64_t paintedHoverRow_ = -1;
    /// The client rectangle of row `row` (held to the pixels a QRect counts).
    QRect rowRect(int64_t row) const;
    ShownState currentState() const;
    /// Whether any character (any byte in Binary) is highlighted as selected.
    bool showsSelection() const;
};

} // namespace norvia

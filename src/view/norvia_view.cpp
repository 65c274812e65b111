// Life cycle of the editor view, its reactions to update hints and the layout steps.

#include "view/norvia_view.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

#include "document/norvia_doc.h"
#include "view/edit_format.h"

namespace norvia {

namespace {

/// Characters changed at once (old and new) from which patching them in shows a progress.
constexpr int64_t kCharsShowingProgress = 256 * 1024;

/// The end of a span of rows that runs to the last row, whatever the number of rows.
constexpr int64_t kToLastRow = std::numeric_limits<int64_t>::max();

} // namespace

// Only sets up the widget and its format; the tables are laid out by OnInitialUpdate(). The view
// joins the document as the last step, once its commands and caret timer are ready.
CNorviaView::CNorviaView(CNorviaDoc& doc, ViewEnvironment& env, const CNorviaView* createdFrom, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), env_(env)
{
    chosenEditFormat_ = createdFrom ? createdFrom->chosenEditFormat() : env.defaultEditFormat;
    if (!editFormatOfCommand(static_cast<int>(chosenEditFormat_)))
        chosenEditFormat_ = EditFormat::Automatic;
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Qt no longer clears the viewport before a paint event, so painting has to cover every pixel
    // of the region it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CNorviaView::onVerticalAction);
    // The flash time spans a shown and a hidden phase, so one phase is half of it: 1000 ms gives
    // 500.
    caretBlink_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&caretBlink_, &QTimer::timeout, this, &CNorviaView::toggleCaretBlink);
    registerCommands();
    if (env_.keyHandler)
        env_.keyHandler->attachView(*this);
    doc_.AddView(this);
}

CNorviaView::~CNorviaView()
{
    doc_.RemoveView(this);
    // activate() calls into the view it finds here, so a destroyed view must not stay behind.
    if (env_.activeView == this)
        env_.activeView = nullptr;
}

void CNorviaView::OnInitialUpdate()
{
    editFormat_ = shownEditFormat(chosenEditFormat_, doc_.effectiveReadFormat(), editFormat_);
    OnUpdate(nullptr, kHintRelayout, nullptr);
}

// Repaint, scroll and single character hints are skipped by the view that sent them; the other
// hints act on the sender too. `changed` is null when the hint brings no CUpdateCharChanged, and
// the character hints then patch nothing.
void CNorviaView::OnUpdate(CView* sender, int hint, CObject* hintObject)
{
    const bool other = sender != this;
    const auto* changed = dynamic_cast<const CUpdateCharChanged*>(hintObject);
    switch (hint) {
    case kHintRepaint:
        if (other)
            viewport()->update();
        return;
    case kHintScrollToCaret:
    case kHintScrollToCaretKeepOrigin:
        if (other)
            scrollCaretIntoView(hint == kHintScrollToCaretKeepOrigin);
        return;
    case kHintReadFormatChanged:
        if (chosenEditFormat_ == EditFormat::Automatic)
            resolveAutomaticFormat();
        else
            editFormat_ = chosenEditFormat_;
        layout();
        return;
    case kHintCharChanged:
        if (other && changed)
            changed->cutChanged ? layout() : charChanged(changed->charIndex);
        return;
    case kHintCharChangedUndo:
        if (changed)
            changed->cutChanged ? layout() : charChanged(changed->charIndex);
        caretDigit_ = anchorDigit_ = 0;
        scrollCaretIntoView(false);
        if (hasFocus())
            placeCaret();
        return;
    case kHintBlockReplaceUndo: {
        // layout() sets both digits to 0, so the caret's digit is kept here and put back
        // afterwards, with the anchor on the same digit.
        const int digit = caretDigit_;
        layout();
        caretDigit_ = anchorDigit_ = digit;
        scrollCaretIntoView(false);
        if (hasFocus())
            placeCaret();
        return;
    }
    default:
        layout();
        return;
    }
}

void CNorviaView::resolveAutomaticFormat()
{
    // The present format goes in as the fallback: a read format without an automatic choice leaves
    // it as it is.
    editFormat_ = automaticEditFormat(doc_.effectiveReadFormat(), editFormat_);
}

void CNorviaView::layout()
{
    // The layout of a command that shows its progress shows it there. A change of many
    // characters takes a while to patch in too: it shows a progress of its own. The bytes
    // have changed by then, so nothing can cancel either.
    Progress* shown = doc_.progressInCourse();
    std::unique_ptr<Progress> own;
    const ByteChange& change = doc_.lastChange();
    if (!shown && oneChangeBehind() && change.oldChars + change.newChars >= kCharsShowingProgress) {
        own = doc_.beginProgress();
        shown = own.get();
    }
    ProgressWithoutCancel progress(shown);
    Progress* steps = shown ? &progress : nullptr;
    // Tables already in step (a change that wrote the same bytes again) are what a build
    // would make.
    const bool inStep = tablesInStep() && tables_.document() == &doc_ && tables_.editFormat == editFormat_ &&
                        measuredFontGeneration_ == env_.metrics.fontGeneration();
    const int64_t shapeBefore = rowShape();
    std::optional<RowSpan> changed;
    if (inStep)
        changed = RowSpan{};
    else if (patchTables(steps))
        changed = rowsOfLastChange(shapeBefore);
    else
        tables_.build(doc_, editFormat_, &env_.metrics, steps);
    afterLayout(changed);
}

int64_t CNorviaView::rowOfChar(int64_t ch) const { return formatRules().rowOfChar(formatContext(), ch); }

const FormatGeometry& CNorviaView::formatRules() const { return formatGeometry(editFormat_); }

FormatContext CNorviaView::formatContext() const
{
    return {doc_, tables_, env_.metrics.charWidth(), env_.metrics.lineHeight()};
}

int64_t CNorviaView::rowShape() const { return isTextFormat(editFormat_) ? tables_.lineCount() : tables_.unitTextLength(); }

CNorviaView::RowSpan CNorviaView::rowsOfLastChange(int64_t shapeBefore) const
{
    const ByteChange& change = doc_.lastChange();
    const int64_t first = rowOfChar(change.firstChar);
    // With as many lines as before, the text formats show the same lines after the change
    // (every line is painted from its own characters alone). A grid shows the same cells at
    // the same addresses after a change that cut the characters as before and left as many
    // units. Otherwise every row after it moved.
    const bool rowsStay = isTextFormat(editFormat_) || !change.cutChanged;
    if (rowsStay && rowShape() == shapeBefore)
        return {first, rowOfChar(change.firstChar + change.newChars) + 1};
    return {first, kToLastRow};
}

CNorviaView::ShownState CNorviaView::currentState() const
{
    return {showsSelection(),
            focusColumn_,
            isActiveView(),
            hasFocus(),
            doc_.hoverChar(),
            scrollPosition(),
            editFormat_,
            env_.metrics.fontGeneration(),
            viewport()->size(),
            isByteFormat(editFormat_) ? tables_.columns : 0,
            isByteFormat(editFormat_) ? tables_.hexCellWidth() : 0};
}

bool CNorviaView::showsSelection() const
{
    // Binary selects the bytes between the bytes the caret's and the anchor's digits lie
    // in; every other format the characters between the caret and the anchor.
    if (editFormat_ != EditFormat::Binary)
        return doc_.caretChar() != doc_.anchorChar();
    const auto byteOf = [this](int64_t ch, int digit) {
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(ch, length, offset);
        return offset + digit / 2;
    };
    return byteOf(doc_.caretChar(), caretDigit_) != byteOf(doc_.anchorChar(), anchorDigit_);
}

bool CNorviaView::shownStateIsCurrent() const { return shownKnown_ && shown_ == currentState(); }

QRect CNorviaView::rowRect(int64_t row) const
{
    const int lh = env_.metrics.lineHeight();
    const int64_t y = 2 + row * lh - scrollTop_;
    return {0, static_cast<int>(std::clamp<int64_t>(y, INT_MIN, INT_MAX - lh)), viewport()->width(), lh};
}

void CNorviaView::updateRows(RowSpan rows)
{
    const int lh = env_.metrics.lineHeight();
    const int height = viewport()->height();
    // Rows more than a row or two away from the client fall outside it all the same: held
    // to those, they give the same pixels without overflowing.
    const int64_t firstShown = scrollTop_ / lh;
    const auto near = [&](int64_t row) { return std::clamp<int64_t>(row, firstShown - 2, firstShown + height / lh + 3); };
    const int64_t top = 2 + near(rows.first) * lh - scrollTop_;
    const int64_t bottom = 2 + near(rows.end) * lh - scrollTop_;
    const int from = static_cast<int>(std::clamp<int64_t>(top, 0, height));
    const int to = static_cast<int>(std::clamp<int64_t>(bottom, 0, height));
    if (to > from)
        viewport()->update(0, from, viewport()->width(), to - from);
}

// Gathers changed rows until the event loop runs again, so that several changes in a row cost one
// repaint. Spans merge into one that covers both: {2, 3} and {10, 11} become {2, 11}.
void CNorviaView::repaintChanged(RowSpan changed)
{
    // The tables have also changed in a way whose rows nobody reported, so the gathered span is
    // not enough.
    if (accountedVersion_ != tablesVersion_) {
        accountedVersion_ = tablesVersion_;
        pendingWhole_ = true;
    }
    pending_ = true;
    if (changed.end > changed.first) {
        if (pendingRows_.end > pendingRows_.first) {
            pendingRows_.first = std::min(pendingRows_.first, changed.first);
            pendingRows_.end = std::max(pendingRows_.end, changed.end);
        } else {
            pendingRows_ = changed;
        }
    }
    if (repaintScheduled_)
        return;
    repaintScheduled_ = true;
    // Queued with this view as its context, so Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { flushRepaint(); }, Qt::QueuedConnection);
}

void CNorviaView::flushRepaint()
{
    repaintScheduled_ = false;
    if (!std::exchange(pending_, false))
        return;
    const RowSpan rows = std::exchange(pendingRows_, RowSpan{});
    if (std::exchange(pendingWhole_, false) || !shownStateIsCurrent()) {
        viewport()->update();
        return;
    }
    updateRows(rows);
    // The caret and its character's highlight, and the highlight of the hovered character
    // (the same index may now be another character), where they were and where they are.
    for (const int64_t row : {paintedCaretRow_, paintedHoverRow_})
        if (row >= 0)
            updateRows({row, row + 1});
    viewport()->update(paintedCaret_);
    const int64_t row = rowOfChar(doc_.caretChar());
    updateRows({row, row + 1});
    viewport()->update(caretRect());
    if (doc_.hoverChar() >= 0) {
        const int64_t hoverRow = rowOfChar(doc_.hoverChar());
        updateRows({hoverRow, hoverRow + 1});
    }
}

void CNorviaView::takeLayout(ViewLayout&& built)
{
    // afterLayout() marks the tables as matching the document's present serial, so they must have
    // been built from the document as it is now.
    tables_ = std::move(built);
    afterLayout();
}

// Counts a change of the tables and tells whether a repaint by rows can cover it. With both
// versions at 7 and the rows known, both become 8. With the rows unknown only tablesVersion_ moves
// on, and later changes are then refused too until the versions meet again.
bool CNorviaView::tablesChangedOnce(bool rowsKnown)
{
    const bool accounted = rowsKnown && accountedVersion_ == tablesVersion_;
    ++tablesVersion_;
    if (accounted)
        accountedVersion_ = tablesVersion_;
    return accounted;
}

void CNorviaView::afterLayout(std::optional<RowSpan> changed)
{
    const bool byRows = tablesChangedOnce(changed.has_value());
    caretDigit_ = anchorDigit_ = 0;
    doc_.setAnchorChar(doc_.caretChar());
    if (isTextFormat(editFormat_))
        focusColumn_ = 0;
    // Both marks are set before updateScrollSizes(), which would otherwise measure the text a
    // second time after a font change.
    laidOutSerial_ = doc_.changeSerial();
    measuredFontGeneration_ = env_.metrics.fontGeneration();
    updateScrollSizes();
    if (byRows)
        repaintChanged(*changed);
    else
        viewport()->update();
}

// For callers that have brought the tables up to date themselves: layout() will then keep them
// instead of patching or building.
void CNorviaView::tablesNowInStep() { laidOutSerial_ = doc_.changeSerial(); }

bool CNorviaView::tablesInStep() const
{
    // Serial 0 marks tables that cannot be matched to any state of the document.
    return laidOutSerial_ != 0 && laidOutSerial_ == doc_.changeSerial();
}

bool CNorviaView::oneChangeBehind() const
{
    // Tables at serial 11 can take the last change when that change and the document are both at
    // 12. At 13 a change between them would be lost, so the answer is no.
    return laidOutSerial_ != 0 && doc_.lastChange().serial == doc_.changeSerial() &&
           laidOutSerial_ + 1 == doc_.changeSerial();
}

bool CNorviaView::patchTables(Progress* progress)
{
    // The patch runs only after all the checks before it hold, as it builds on tables of the same
    // document, format and font. False sends layout() to a full build.
    return oneChangeBehind() && tables_.document() == &doc_ && tables_.editFormat == editFormat_ &&
           measuredFontGeneration_ == env_.metrics.fontGeneration() &&
           tables_.patch(doc_.lastChange(), &env_.metrics, progress);
}

void CNorviaView::updateScrollSizes()
{
    // Showing or hiding a scroll bar resizes the viewport, which comes back here: the nested
    // call is deferred and the outer one runs again with the final size.
    if (inScrollSizes_) {
        scrollSizesPending_ = true;
        return;
    }
    inScrollSizes_ = true;
    // Text edges are pixels of the font they were measured with: a new font measures again.
    if (tables_.document() && measuredFontGeneration_ != env_.metrics.fontGeneration()) {
        tables_.remeasureText(env_.metrics);
        measuredFontGeneration_ = env_.metrics.fontGeneration();
    }
    updateLineNumberGutter();
    bool laidOut = false;
    for (int pass = 0; pass < 3; ++pass) {
        scrollSizesPending_ = false;
        const QSize client = viewport()->size();
        if (client.width() < 2 || client.height() < 2)
            break;
        const int cw = env_.metrics.charWidth();
        const int lh = env_.metrics.lineHeight();
        const int w = client.width() - 4;
        const int h = client.height() - 4;
        tables_.flowGrid(w, cw);
        const int64_t contentWidth = isTextFormat(editFormat_)
                                         ? int64_t(tables_.columns) * cw
                                         : (int64_t(tables_.hexCellWidth() + 1) * tables_.columns + tables_.addressCells()) * cw;
        const int64_t contentHeight = tables_.rows * lh;
        const int64_t totalWidth = contentWidth + w % cw + 4;
        const int64_t totalHeight = contentHeight + lh + h % lh + 4;
        const auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)); };
        QScrollBar* hbar = horizontalScrollBar();
        hbar->setSingleStep(cw);
        hbar->setPageStep(std::max(cw, client.width() - client.width() % cw));
        hbar->setRange(0, clampInt(totalWidth - client.width()));
        verticalScale_ = VerticalScroll(totalHeight - client.height());
        showScrollTopOnBar();
        laidOut = true;
        if (!scrollSizesPending_)
            break;
    }
    inScrollSizes_ = false;
    if (!laidOut)
        return;
    scrollCaretIntoView(false);
    if (hasFocus())
        createCaret();
    notifyOthers(kHintScrollToCaret);
}

ViewLayout& CNorviaView::editableTablesAt(int64_t ch)
{
    laidOutSerial_ = 0;
    // The character's cells may take two rows, and the UTF-16 grid draws a surrogate with
    // its neighbours: the rows of the characters on either side are painted too.
    if (tablesChangedOnce(true))
        repaintChanged({rowOfChar(std::max<int64_t>(ch - 1, 0)), rowOfChar(ch + 1) + 1});
    return tables_;
}

void CNorviaView::regroupUtf8Units(int64_t at, int64_t oldCount, int64_t newCount)
{
    editableTables().regroupUtf8Units(at, oldCount, newCount);
}

void CNorviaView::charChanged(int64_t charIndex)
{
    // Patched in place, the tables are in step with the change when they were before it.
    const bool inStep = oneChangeBehind();
    if (tables_.charChanged(charIndex)) {
        laidOutSerial_ = inStep ? doc_.changeSerial() : 0;
        if (tablesChangedOnce(true)) {
            const int64_t row = rowOfChar(charIndex);
            repaintChanged({row, row + 1});
        } else {
            viewport()->update();
        }
    } else {
        layout();
    }
}

void CNorviaView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Qt may resize the widget before the first layout, when there are no tables to fit yet.
    if (tables_.document())
        updateScrollSizes();
}

void CNorviaView::notifyOthers(int hint)
{
    // This view goes along as the sender, so its own OnUpdate() ignores the scroll hint that
    // updateScrollSizes() sends.
    doc_.UpdateAllViews(this, hint, nullptr);
}

bool CNorviaView::selectionEmpty() const
{
    // Only Binary selects by single digits: with caret and anchor on one character at digits 0 and
    // 1, the selection is empty in every other format.
    return doc_.caretChar() == doc_.anchorChar() && (editFormat_ != EditFormat::Binary || caretDigit_ == anchorDigit_);
}

void CNorviaView::activate()
{
    CNorviaView* previous = env_.activeView;
    if (previous == this)
        return;
    env_.activeView = this;
    if (previous) {
        // A mouse action still going on in the previous view is ended, since that view is no
        // longer the active one.
        if (previous->mouseState_ != 0)
            previous->endMouseCapture();
        previous->viewport()->update();
    }
    viewport()->update();
}

} // namespace norvia

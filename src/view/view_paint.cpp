// Painting of the editor view: background, address column, shading, highlights and the
// routines that draw control pictures, the replacement marker, the mark of invisible
// characters, glyphs fitted to their cells and underlines.

#include "view/view_painter.h"

#include <QPaintEvent>
#include <QScrollBar>

#include <cmath>

#include "document/norvia_doc.h"
#include "view/combining_marks.h"
#include "view/edit_format.h"

namespace norvia {

namespace {

/// Right-to-left letters stay out of the row batches: drawn in a run, they would be
/// reordered and joined.
bool isRightToLeft(uint32_t value)
{
    const QChar::Direction direction = QChar::direction(value);
    return direction == QChar::DirR || direction == QChar::DirAL;
}

} // namespace

CellTextBatch::Colour colourIndexOfValue(uint32_t value)
{
    // Control values are tested first, so a value that met both tests would take the control
    // colour.
    if (isControlValue(value))
        return CellTextBatch::kControl;
    if (isCombiningMark(value))
        return CellTextBatch::kCombining;
    return CellTextBatch::kText;
}

const QColor& colourOfIndex(const ViewColours& colours, CellTextBatch::Colour index)
{
    switch (index) {
    case CellTextBatch::kControl: return colours.control;
    case CellTextBatch::kCombining: return colours.combining;
    default: return colours.text;
    }
}

// Places text at a cell column by padding the colour's line with spaces: a line of 2 characters
// and column 5 get 3 spaces first. Columns must therefore come in rising order within a row, and
// one character must fill one cell, or what follows drifts from its column.
void CellTextBatch::add(int column, QStringView text, Colour colour)
{
    QString& line = text_[colour];
    if (line.size() < column)
        line.append(QString(column - line.size(), QLatin1Char(' ')));
    line.append(text);
}

// Draws a row as one run per colour, all starting at the same x; the padding keeps them in step.
// The lines are emptied as they are drawn, so the batch is ready for the next row.
void CellTextBatch::draw(QPainter& painter, TextRunCache& runs, const ViewColours& colours, int x, int baseline)
{
    for (int c = 0; c < kColourCount; ++c) {
        if (text_[c].isEmpty())
            continue;
        painter.setPen(colourOfIndex(colours, static_cast<Colour>(c)));
        runs.draw(painter, x, baseline, text_[c]);
        text_[c].clear();
    }
}

void CNorviaView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const ViewColours& colours = viewColours(env_.colourScheme);
    if (tables_.document())
        ViewPainter(*this, painter).draw(event->rect());
    else
        painter.fillRect(viewport()->rect(), colours.backgroundInactive);
    if (caretShown()) {
        // The caret is combined by XOR with the pixels beneath it, so it has to come after the
        // content it inverts.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caretRect(), colours.caret);
    }
    // What the screen shows after this paint, for the next change to repaint only what it
    // changes. A part painted in another state leaves the screen unknown until a whole paint.
    const bool whole = event->rect().contains(viewport()->rect());
    if (whole) {
        shown_ = currentState();
        shownKnown_ = true;
        accountedVersion_ = tablesVersion_;
        // Everything asked for so far is on the screen now.
        pending_ = pendingWhole_ = false;
        pendingRows_ = {};
    } else if (shown_ != currentState()) {
        shownKnown_ = false;
    }
    const QRect caret = caretRect();
    if (whole || event->rect().contains(caret)) {
        // An empty rectangle records that no caret is on the screen. A partial paint that does not
        // contain the caret keeps the earlier record.
        paintedCaret_ = caretShown() ? caret : QRect();
        paintedCaretRow_ = tables_.document() ? rowOfChar(doc_.caretChar()) : -1;
    }
    // -1 stands for no hovered row, either because nothing is hovered or because there is no
    // document.
    const int64_t hoverRow = tables_.document() && doc_.hoverChar() >= 0 ? rowOfChar(doc_.hoverChar()) : -1;
    if (whole || hoverRow < 0 || event->region().contains(rowRect(hoverRow)))
        paintedHoverRow_ = hoverRow;
}

// Format, scroll position, client size and cell metrics are read here once, so a painter is good
// for a single paint; paintEvent makes a new one each time.
ViewPainter::ViewPainter(const CNorviaView& view, QPainter& painter)
    : view_(view), p_(painter), c_(viewColours(view.environment().colourScheme)), doc_(view.document()), t_(view.tables()), m_(view.environment().metrics), cw_(m_.charWidth()), lh_(m_.lineHeight()), format_(view.editFormat()), active_(view.isActiveView()), scroll_(view.scrollPosition()), client_(view.viewport()->size()), editorInks_(GlyphInkCache::of(m_.editorFont())), markupInks_(GlyphInkCache::of(m_.markupFont())), replacementInks_(GlyphInkCache::of(m_.replacementFont())), editorRuns_(TextRunCache::of(m_.editorFont())), markupRuns_(TextRunCache::of(m_.markupFont())), replacementRuns_(TextRunCache::of(m_.replacementFont()))
{
}

void ViewPainter::draw(const QRect& clip)
{
    p_.save();
    p_.fillRect(QRect(QPoint(0, 0), client_), active_ ? c_.background : c_.backgroundInactive);
    p_.setFont(m_.editorFont());
    p_.setPen(c_.text);
    p_.setBackgroundMode(Qt::TransparentMode);

    const int64_t first = scroll_.y / lh_;
    // Rounded up, so that a row cut off by the lower edge counts: 105 pixels with lines of 20 give
    // 6 rows.
    const int visibleRows = (client_.height() + lh_ - 1) / lh_;
    lastRow_ = std::min<int64_t>(t_.rows, first + visibleRows);
    firstRow_ = first >= 1 ? first - 1 : 0;
    // Kept before the clip narrows the range, because the address frame is measured by the visible
    // rows and not by the painted ones.
    firstVisibleRow_ = firstRow_;
    lastVisibleRow_ = lastRow_;
    // Only the rows that meet the clip, and one more on each side for glyphs that reach past
    // their row.
    const int64_t clipFirst = (clip.top() + scroll_.y - 2) / lh_ - 1;
    // Rows start 2 pixels down, hence the -2, and the end is exclusive. With lines of 20, scroll
    // 40 and a clip from 50 to 69, the clip meets rows 4 and 5; clipFirst is 88 / 20 - 1 = 3 and
    // clipEnd is 107 / 20 + 2 = 7, so rows 3 to 6 are painted.
    const int64_t clipEnd = (clip.bottom() + scroll_.y - 2) / lh_ + 2;
    firstRow_ = std::max(firstRow_, clipFirst);
    lastRow_ = std::min(lastRow_, clipEnd);
    // The first painted row lies at or above the scroll position, one row at most: its client
    // y is small, however far down the document it lies.
    y0_ = static_cast<int>(2 + firstRow_ * lh_ - scroll_.y);
    const int x = static_cast<int>(2 - scroll_.x);

    if (isTextFormat(format_)) {
        if (format_ == EditFormat::Text)
            drawTextLines(x);
        else
            drawMarkupLines(x);
    } else if (t_.columns > 0) {
        drawAddressColumn(x);
        const int hexX = x + t_.addressCells() * cw_;
        // The shading fills whole blocks, so it must be laid before the row routines draw on top
        // of it.
        drawShading(hexX);
        switch (format_) {
        case EditFormat::Binary: drawBinaryRows(hexX); break;
        case EditFormat::Utf8: drawUtf8Rows(hexX); break;
        case EditFormat::Utf16: drawUtf16Rows(hexX); break;
        default: drawUtf32Rows(hexX); break;
        }
    }
    p_.restore();
}

void ViewPainter::drawAddressColumn(int x)
{
    // The frame spans the rows in the client, whichever of them are painted now.
    const auto shown = static_cast<int>(std::max<int64_t>(0, lastVisibleRow_ - firstVisibleRow_));
    const int top = rowY(firstVisibleRow_);
    // The frame ends half a cell into the gap after the digits.
    const int cells = t_.addressCells();
    // With 9 cells of 8 pixels the right edge is x + 17 * 8 / 2 - 1 = x + 67: 64 pixels for the 8
    // digits and 4 more for half the gap.
    const QRect frame(QPoint(x - 3, top - 1), QPoint(x + (2 * cells - 1) * cw_ / 2 - 1, top + shown * lh_));
    p_.fillRect(frame, c_.addressFill);
    p_.setPen(c_.addressFrame);
    // A one pixel outline reaches one pixel past its rectangle to the right and below, so it is
    // drawn smaller to stay on the fill.
    p_.drawRect(frame.adjusted(0, 0, -1, -1));
    for (int64_t row = firstRow_; row < lastRow_; ++row) {
        // The row's first cell counts characters in the UTF-8 grid, where they differ in length,
        // so it is turned into a unit position there. The other grids show the product itself.
        int64_t address = row * t_.columns;
        if (format_ == EditFormat::Utf8)
            address = t_.charToUnits(address).first;
        drawHex(static_cast<uint64_t>(address), cells - 1, c_.text, x, rowY(row));
    }
}

// Lays a chequered pattern of blocks, 4 rows by 4 cells, under the hex and the character columns.
// Blocks are counted from row 0 of the document, so the pattern travels with the text: if painting
// starts at row 6, the block from row 4 is filled whole.
void ViewPainter::drawShading(int hexX)
{
    // With no rows, (0 - 1) / 4 rounds to 0 and the loop would still run for block 0.
    if (lastRow_ <= firstRow_)
        return;
    const int k = t_.columns;
    const int h = t_.hexCellWidth();
    const int half = cw_ / 2;
    const int charX = hexX + k * h * cw_;
    const bool hexFocused = active_ && view_.focusColumn() == 0;
    const bool charFocused = active_ && view_.focusColumn() == 1;
    const int64_t firstBlock = firstRow_ / 4;
    const int64_t lastBlock = (lastRow_ - 1) / 4;
    const int top = rowY(firstBlock * 4);
    int bottom = top;
    for (int64_t block = firstBlock; block <= lastBlock; ++block) {
        // The last block is cut to the rows there are: of 10 rows, block 2 gets 10 - 8 = 2. The
        // last group of columns is cut in the same way.
        const auto blockRows = static_cast<int>(std::min<int64_t>(4, t_.rows - block * 4));
        const int y = rowY(block * 4);
        bottom = y + blockRows * lh_;
        for (int group = 0; group * 4 < k; ++group) {
            const int units = std::min(4, k - group * 4);
            // Gives 0 to 3: an odd block adds 2 and an odd group adds 1, so block 3 with group 2
            // takes shade 2.
            const int shade = static_cast<int>(block % 2) * 2 + group % 2;
            p_.fillRect(hexX - half + group * 4 * h * cw_, y, units * h * cw_, blockRows * lh_,
                        c_.shading(hexFocused, shade));
            p_.fillRect(charX + group * 4 * cw_, y, units * cw_, blockRows * lh_, c_.shading(charFocused, shade));
        }
    }
    p_.setPen(c_.separator);
    // This is the right edge of the hex shading, which starts half a cell to the left of the
    // digits.
    const int separatorX = hexX + k * h * cw_ - half;
    p_.drawLine(separatorX, top, separatorX, bottom - 1);
}

// The first match wins: hover, then selection, then the caret's character, then a bookmark. No
// value means that the shading stays visible.
std::optional<QColor> ViewPainter::charHighlight(int64_t ch, int column) const
{
    const int64_t caret = doc_.caretChar();
    const int64_t anchor = doc_.anchorChar();
    if (ch == doc_.hoverChar())
        return c_.hover;
    // The end is exclusive and the direction does not matter: anchor 3 with caret 7, or the
    // reverse, colours characters 3 to 6.
    if (ch >= std::min(caret, anchor) && ch < std::max(caret, anchor)) {
        // The text formats go by keyboard focus; the grids use the lighter colour in the focused
        // column of the active view.
        const bool light = isTextFormat(format_) ? view_.hasFocus() : active_ && view_.focusColumn() == column;
        return light ? c_.selection : c_.selectionDark;
    }
    if (caret == anchor && ch == caret)
        return c_.caretChar;
    // A cell at or past the end has no bytes to look up a bookmark for.
    if (doc_.bookmarks().empty() || ch >= doc_.charCount())
        return std::nullopt;
    int64_t length = 0;
    int64_t offset = 0;
    doc_.charSpan(ch, length, offset);
    // A character of length 0 is asked for as one byte, since an empty range would cover nothing.
    return bookmarkBand(offset, offset + std::max<int64_t>(length, 1));
}

// The same order as charHighlight, but in bytes of the document, so that a selection can begin or
// end inside a character. Hover and caret still colour all bytes of their character.
std::optional<QColor> ViewPainter::byteHighlight(int64_t byte, int column) const
{
    const auto spanOf = [this](int64_t ch) {
        int64_t length = 0;
        int64_t offset = 0;
        doc_.charSpan(ch, length, offset);
        return std::pair{offset, length};
    };
    if (doc_.hoverChar() >= 0) {
        const auto [offset, length] = spanOf(doc_.hoverChar());
        if (byte >= offset && byte < offset + length)
            return c_.hover;
    }
    // Two hex digits make a byte, so the digit is halved: a character at offset 10 with the caret
    // on digit 3 gives byte 11.
    const int64_t p = spanOf(doc_.caretChar()).first + view_.caretDigit() / 2;
    const int64_t q = spanOf(doc_.anchorChar()).first + view_.anchorDigit() / 2;
    if (byte >= std::min(p, q) && byte < std::max(p, q))
        return active_ && view_.focusColumn() == column ? c_.selection : c_.selectionDark;
    if (doc_.caretChar() == doc_.anchorChar() && view_.caretDigit() == view_.anchorDigit()) {
        const auto [offset, length] = spanOf(doc_.caretChar());
        if (byte >= offset && byte < offset + length)
            return c_.caretChar;
    }
    return bookmarkBand(byte, byte + 1);
}

std::optional<QColor> ViewPainter::bookmarkBand(int64_t first, int64_t end) const
{
    const Bookmark* mark = doc_.bookmarks().meeting(first, end);
    if (!mark)
        return std::nullopt;
    // The default colour is a marker that takes its shade from the current scheme; other values
    // are used as RGB, with any alpha ignored.
    if (mark->colour == Bookmark::kDefaultColour)
        return c_.bookmark;
    return QColor::fromRgb(static_cast<QRgb>(mark->colour));
}

void ViewPainter::fillHighlight(const std::optional<QColor>& color, int x, int y, int width)
{
    if (color)
        p_.fillRect(x, y, width, lh_, *color);
}

void ViewPainter::drawText(QStringView text, const QColor& color, int x, int y)
{
    p_.setPen(color);
    // y is the top of the row, while the run is drawn from its baseline, hence the ascent.
    editorRuns_.draw(p_, x, y + m_.ascent(), text);
}

void ViewPainter::drawHex(uint64_t value, int digits, const QColor& color, int x, int y)
{
    drawText(hexText(value, digits), color, x, y);
}

// Fills from the right, four bits a digit, with leading zeros: 0x1F in 4 digits is 001F. Digits
// that do not fit are dropped from the left, so 0x1A3 in 2 digits is A3.
QString hexText(uint64_t value, int digits)
{
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    QString text(digits, QLatin1Char('0'));
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[i] = QChar(kDigits[value & 15]);
    return text;
}

void ViewPainter::drawControlPicture(uint32_t c, int x, int y, bool centred)
{
    // The pictures follow the order of the control codes, so 0x0A becomes 0x240A. 0x7F lies
    // outside that run and has a picture of its own.
    drawFitted(c == 0x7F ? 0x2421 : 0x2400 + c, markupInks_, markupRuns_, m_.markupAscent(), c_.control, x,
               y, centred);
}

void ViewPainter::drawReplacementMarker(int x, int y)
{
    drawFitted(0xFFFD, replacementInks_, replacementRuns_, m_.replacementAscent(), c_.replacement, x, y,
               false);
}

void ViewPainter::drawInvisibleMark(int x, int y)
{
    QPen dotted(c_.control, 1);
    dotted.setDashPattern({1.0, 1.0});
    p_.save();
    p_.setPen(dotted);
    // The box takes the middle half of the line's height. In a cell of 8 pixels it is 5 wide, and
    // a very narrow cell still gets 1.
    p_.drawRect(x + 1, y + lh_ / 4, std::max(1, cw_ - 3), lh_ / 2);
    p_.restore();
}

// Draws one glyph by its measured ink: nothing for a blank, a dotted box for one that needs a
// mark, and otherwise the glyph moved and scaled to its cell.
void ViewPainter::drawFitted(uint32_t value, GlyphInkCache& inks, TextRunCache& runs, int ascent, const QColor& color,
                             int x, int y, bool centred)
{
    const GlyphInk& ink = inks.ink(value);
    if (ink.kind == GlyphInk::kBlank)
        return;
    if (ink.kind == GlyphInk::kNeedsMark) {
        drawInvisibleMark(x, y);
        return;
    }
    // An advance wider than the cell makes this negative: 12 in a cell of 8 gives -2. placeInCell
    // then settles the real offset and scale.
    const int preferred = centred ? (cw_ - static_cast<int>(std::lround(ink.advance))) / 2 : 0;
    const auto [pen, scale] = ink.placeInCell(preferred, cw_);
    p_.save();
    p_.setPen(color);
    // The origin moves to the glyph before scaling, so that the scale narrows the glyph alone and
    // not its distance from the left edge. The height stays as it is.
    p_.translate(x + pen, y + ascent);
    p_.scale(scale, 1.0);
    runs.draw(p_, 0, 0, glyphText(value));
    p_.restore();
}

void ViewPainter::drawWavyUnderline(int x, int y, int periods)
{
    const qreal base = y + lh_ - m_.descent();
    // A period is two half waves of half a cell each, so one period spans one cell.
    const qreal w = cw_ / 2.0;
    const qreal height = std::max(1, m_.descent() - 1);
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(QPen(c_.malformed, 1));
    qreal left = x;
    for (int i = 0; i < periods; ++i) {
        // The wave is drawn twice, one pixel apart, to make the line thicker.
        for (const qreal dy : {-1.0, 0.0}) {
            // Qt counts angles in sixteenths of a degree and negative spans run clockwise, so this
            // arc is the trough and the next one the crest.
            p_.drawArc(QRectF(left, base + dy, w - 1, height), 0, -180 * 16);
            p_.drawArc(QRectF(left + w, base + dy, w - 1, height), 180 * 16, -180 * 16);
        }
        left += 2 * w;
    }
    p_.restore();
}

void ViewPainter::drawUnderline(const QColor& color, int x, int y, int widthInChars)
{
    if (widthInChars > 0)
        p_.fillRect(x, y + lh_ - m_.descent(), widthInChars * cw_, 2, color);
}

void ViewPainter::drawCharCell(uint32_t value, int x, int y, CellTextBatch& batch, int column, bool centred)
{
    if (isControlValue(value)) {
        drawControlPicture(value, x, y, centred);
    } else if (value > 0x10FFFF) {
        drawReplacementMarker(x, y);
    } else if (isFormatCharacter(value)) {
        // The range test must come before the cast to 16 bits: 0x10041 would otherwise be cut to
        // 0x0041 and drawn as the letter A.
        drawInvisibleMark(x, y);
    } else if (value <= 0xFFFF && m_.isCellGlyph(static_cast<char16_t>(value)) && !isRightToLeft(value)) {
        const QChar c(static_cast<char16_t>(value));
        batch.add(column, QStringView(&c, 1), colourIndexOfValue(value));
    } else {
        drawFitted(value, editorInks_, editorRuns_, m_.ascent(), colourOfIndex(c_, colourIndexOfValue(value)), x, y, centred);
    }
}

} // namespace norvia

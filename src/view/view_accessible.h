#pragma once

// The editor view as assistive technologies see it: a text object whose text interface
// reads the view's characters around the caret, and whose description tells where the caret
// is in words (the offset, units and name of the character in the grids; the character or
// the line in the text formats). A screen reader hears of every caret move; nothing of it
// runs while no assistive technology listens.

#include <QAccessibleWidget>

#include <cstdint>
#include <string>
#include <utility>

namespace norvia {

class CNorviaView;

/// What the caret's place is told as: the character or the line it is on (the grids always
/// tell the character's offset and units).
enum class CaretTelling {
    Character,
    Line
};

/// The text that tells the caret's place in `view`.
std::u16string caretAnnouncement(const CNorviaView& view, CaretTelling telling);

/// "U+20AC EURO SIGN": the code point and its name from the character database.
std::u16string codePointAnnouncement(uint32_t codePoint);

class ViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ViewAccessible(CNorviaView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    /// The caret moved: sends the caret and description events; the description tells the
    /// new place.
    void caretMoved();

    // ---- QAccessibleTextInterface; offsets are UTF-16 units of the text formats' lines,
    // characters in the grids ----
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    CNorviaView& view() const;
    /// The offset of character `ch` and the character at `offset`.
    int64_t offsetOfChar(int64_t ch) const;
    int64_t charAtOffset(int64_t offset) const;
    /// The offsets [first, end) of the character, word or line around `offset`.
    std::pair<int64_t, int64_t> boundsAt(int64_t offset, QAccessible::TextBoundaryType type) const;
    /// Places the caret on character `caret` with the anchor on `anchor`, as Go To does.
    void placeSelection(int64_t anchor, int64_t caret);

    /// What the description tells since the last caret move: the line when the move came
    /// onto another line of a text format (or none was told yet), else the character.
    CaretTelling telling_ = CaretTelling::Line;
    int64_t toldLine_ = -1;
};

/// Makes the editor views known to Qt's accessibility (once, at start-up).
void installViewAccessibility();

/// The caret of `view` moved: tells assistive technologies when any listens.
void notifyViewCaretMoved(CNorviaView& view);

} // namespace norvia

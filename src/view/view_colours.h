#pragma once

#include <QColor>

#include <array>

#include "view/colour_scheme.h"

namespace norvia {

/// The colour of every role the editor view paints: one row of the table of colour schemes.
struct ViewColours {
    QColor background;         ///< the active view
    QColor backgroundInactive; ///< any other view, and a view without a document
    QColor addressFill;
    QColor addressFrame;
    QColor separator; ///< the line between the hex and the character column
    QColor hover;
    QColor selection;     ///< in the focused column of the active view, or in a focused text view
    QColor selectionDark; ///< anywhere else
    QColor caretChar;     ///< the caret's character while the selection is empty
    QColor text;
    QColor control;   ///< hex digits and pictures of control characters
    QColor combining; ///< hex digits and glyphs of combining marks
    QColor replacement;
    QColor sequenceFirst; ///< underline of the first unit of a well-formed multi-unit sequence
    QColor sequenceRest;  ///< underline of its further units
    QColor malformed;     ///< wavy underline of a malformed unit
    QColor caret;         ///< combined with the pixels under the caret by exclusive or
    QColor bookmark;      ///< the band under a bookmark's cells that has no colour of its own
    /// Shading of the grid by block parity x 2 + group parity, for the focused column of the
    /// active view and for any other column.
    std::array<QColor, 4> focusedShades;
    std::array<QColor, 4> otherShades;

    QColor shading(bool focused, int index) const { return (focused ? focusedShades : otherShades)[index & 3]; }
};

/// The row of `scheme` in the table of colour schemes.
const ViewColours& viewColours(ColourScheme scheme);

/// The colours of the Standard scheme.
namespace colours {

inline const QColor kBackground{255, 255, 255};
inline const QColor kBackgroundInactive{224, 224, 224};
inline const QColor kAddressFill{255, 224, 192};
inline const QColor kAddressFrame{255, 128, 0};
inline const QColor kSeparator{129, 119, 63};
inline const QColor kHover{255, 175, 68};
inline const QColor kSelection{173, 214, 255};
inline const QColor kSelectionDark{141, 182, 224};
inline const QColor kCaretChar{255, 243, 207};
inline const QColor kText{0, 0, 0};
inline const QColor kControl{0, 128, 0};
inline const QColor kCombining{0, 0, 192};
inline const QColor kReplacement{192, 0, 0};
inline const QColor kSequenceFirst{64, 192, 64};
inline const QColor kSequenceRest{128, 128, 255};
inline const QColor kMalformed{255, 0, 0, 255};
inline const QColor kCaret{255, 255, 255};
inline const QColor kBookmark{214, 250, 222};
inline const std::array<QColor, 4> kFocusedShades{{{255, 255, 255}, {236, 233, 216}, {236, 233, 216}, {219, 213, 181}}};
inline const std::array<QColor, 4> kOtherShades{{{224, 224, 224}, {204, 201, 184}, {204, 201, 184}, {187, 181, 149}}};

} // namespace colours

} // namespace norvia

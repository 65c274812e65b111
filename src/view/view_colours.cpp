#include "view/view_colours.h"

namespace norvia {

namespace {

const ViewColours kStandard{
    .background = colours::kBackground,
    .backgroundInactive = colours::kBackgroundInactive,
    .addressFill = colours::kAddressFill,
    .addressFrame = colours::kAddressFrame,
    .separator = colours::kSeparator,
    .hover = colours::kHover,
    .selection = colours::kSelection,
    .selectionDark = colours::kSelectionDark,
    .caretChar = colours::kCaretChar,
    .text = colours::kText,
    .control = colours::kControl,
    .combining = colours::kCombining,
    .replacement = colours::kReplacement,
    .sequenceFirst = colours::kSequenceFirst,
    .sequenceRest = colours::kSequenceRest,
    .malformed = colours::kMalformed,
    .caret = colours::kCaret,
    .bookmark = colours::kBookmark,
    .focusedShades = colours::kFocusedShades,
    .otherShades = colours::kOtherShades,
};

// Light text on a blue-grey dark, with the hues of the Standard scheme: warm shading and
// address column, a blue selection, an amber hover. Every text colour keeps 4.5:1 against
// every background it is drawn on.
const ViewColours kDark{
    .background = {30, 32, 38},
    .backgroundInactive = {44, 46, 52},
    .addressFill = {62, 44, 28},
    .addressFrame = {214, 120, 36},
    .separator = {160, 146, 88},
    .hover = {98, 62, 22},
    .selection = {34, 66, 112},
    .selectionDark = {32, 48, 84},
    .caretChar = {68, 62, 34},
    .text = {222, 222, 218},
    .control = {120, 214, 120},
    .combining = {150, 182, 255},
    .replacement = {255, 152, 142},
    .sequenceFirst = {92, 200, 92},
    .sequenceRest = {150, 150, 255},
    .malformed = {255, 96, 96},
    .caret = {255, 255, 255},
    .bookmark = {30, 66, 38},
    .focusedShades = {{{30, 32, 38}, {44, 43, 36}, {44, 43, 36}, {58, 55, 42}}},
    .otherShades = {{{44, 46, 52}, {56, 55, 48}, {56, 55, 48}, {64, 61, 50}}},
};

} // namespace

const ViewColours& viewColours(ColourScheme scheme) { return scheme == ColourScheme::Dark ? kDark : kStandard; }

} // namespace norvia

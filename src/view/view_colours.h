#pragma once

#include <QColor>

namespace norvia::colours {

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

/// Shading of the grid by block parity x 2 + group parity, for the focused column of the
/// active view or for any other column.
inline QColor shading(bool focused, int index)
{
    static const QColor focusedShades[4] = {{255, 255, 255}, {236, 233, 216}, {236, 233, 216}, {219, 213, 181}};
    static const QColor otherShades[4] = {{224, 224, 224}, {204, 201, 184}, {204, 201, 184}, {187, 181, 149}};
    return (focused ? focusedShades : otherShades)[index & 3];
}

} // namespace norvia::colours

#pragma once

#include <QPalette>

#include "frame/frame_settings.h"
#include "view/colour_scheme.h"

class QStyle;

namespace norvia {

/// The scheme a choice of Preferences stands for: "Follow the desktop" is Dark when the
/// window colour of the desktop's palette is dark.
ColourScheme colourSchemeOf(ColourChoice choice, const QPalette& desktop);

/// The palette of the skin on the Fusion style `fusion`: a light blue frame, or its dark
/// variant.
QPalette skinPalette(const QStyle& fusion, ColourScheme scheme);

} // namespace norvia

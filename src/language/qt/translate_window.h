#pragma once

class QComboBox;
class QWidget;

namespace norvia {

/// Replaces the texts of `window` and of all its descendants by their language texts: each
/// widget's window title and its "text" or "title" (labels, buttons, group boxes and the
/// like) are taken as keys, and so is the accessible name of a control that no label names.
/// Texts that are no key stay as they are.
void translateWindow(QWidget* window);

/// Replaces the text of every item of `combo` by the language text of that text, keeping
/// each item's position and item data.
void translateComboBox(QComboBox* combo);

} // namespace norvia

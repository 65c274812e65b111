#pragma once

#include <QString>
#include <QStringList>

namespace norvia {

/// A page cut for progressive display: `head` is a complete page holding everything up to
/// the first rows of its row list (the last table of class "list"), with that table closed;
/// each slice is a body holding a table of the same class with the next rows, in order. Concatenating
/// the rows of head and slices gives every row of the page exactly once.
///
/// The style sheet of the head, and `styleSheet`, lack the rules for the mouse pointer
/// (selectors with ":hover"): the text browser does not follow the pointer and would apply
/// a rule such as "tr:hover td" to every row.
struct PageSlices {
    QString head;
    QStringList slices;
    /// The rules of the page's style sheet, which the slices are read with.
    QString styleSheet;
};

/// `styleSheet` without the selectors that hold ":hover", and without rules left with none.
QString withoutPointerRules(const QString& styleSheet);

/// Cuts `page`, written as the character information pages are ("\t<tr" ... "\t</tr>\n" rows),
/// after `firstRows` list rows and then every `sliceRows` rows. A page with no more than
/// `firstRows` list rows stays whole in `head`.
PageSlices slicePage(const QString& page, int firstRows, int sliceRows);

} // namespace norvia

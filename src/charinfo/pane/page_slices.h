#pragma once

#include <QString>
#include <QStringList>

namespace norvia {

/// A page cut for progressive display: `head` is a complete page holding everything up to
/// the first rows of its row list (the last table of class "list"), with that table closed;
/// each slice is a table of the same class holding the next rows, in order. Concatenating
/// the rows of head and slices gives every row of the page exactly once.
struct PageSlices {
    QString head;
    QStringList slices;
    /// The rules of the page's style sheet, which the slices are read with.
    QString styleSheet;
};

/// Cuts `page`, written as the character information pages are ("\t<tr" ... "\t</tr>\n" rows),
/// after `firstRows` list rows and then every `sliceRows` rows. A page with no more than
/// `firstRows` list rows stays whole in `head`.
PageSlices slicePage(const QString& page, int firstRows, int sliceRows);

} // namespace norvia

#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "document/formats.h"
#include "document/line_breaks.h"

class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

namespace norvia {

class CNorviaDoc;

/// The status bar panes that tell what the active document is: the reading its bytes are read
/// by, which opens the Read Bytes As menu when clicked, and its line breaks.
class DocumentPanes : public QObject {
    Q_OBJECT
public:
    /// Adds the two panes at the right end of `bar`; a click on the reading pane shows the
    /// menu that `readMenu` gives (none: nothing).
    DocumentPanes(QStatusBar* bar, std::function<QMenu*()> readMenu);

    /// Shows what `doc` is; nothing without a document.
    void show(const CNorviaDoc* doc);
    QToolButton* readingPane() const { return reading_; }
    QLabel* lineBreaksPane() const { return lineBreaks_; }

private:
    void openReadMenu();

    std::function<QMenu*()> readMenu_;
    QToolButton* reading_;
    QLabel* lineBreaks_;
};

/// The reading as the status bar names it: "UTF-8", "UTF-16 BE", "Source Code", the code
/// page's number ("1252") for Codepage.
QString readingPaneText(ReadFormat effectiveFormat, uint32_t codePage);
/// The line breaks as the status bar names them: "LF", "CR LF", "Mixed"; empty when there
/// are none or while they are being counted (none given).
QString lineBreaksPaneText(const std::optional<LineBreakCount>& count);

} // namespace norvia

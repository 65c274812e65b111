// The context menu of the character information page and its commands.

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

#include "charinfo/pane/char_info_view.h"
#include "charinfo/pane/page_browser.h"
#include "framework/command_ids.h"
#include "language/language_table.h"

namespace norvia {
namespace {

void printWithDialog(QTextDocument& page, QWidget* parent)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        page.print(&printer);
}

} // namespace

// Either menu only returns an id, so the chosen command runs here in one place; 0, for a dismissed
// menu, matches no command.
void CCharInfo::onBackgroundMenu(int x, int y)
{
    const int chosen = showContextMenu ? showContextMenu(this, x, y) : ownContextMenu(x, y);
    runPageCommand(chosen);
}

int CCharInfo::ownContextMenu(int x, int y)
{
    QMenu menu(this);
    for (const auto& [id, key] : {std::pair{ID_CHARINFO_COPYALL, "CHARINFO_COPYALL"},
                                  std::pair{ID_CHARINFO_SELECTALL, "CHARINFO_SELECTALL"},
                                  std::pair{ID_CHARINFO_PRINT, "CHARINFO_PRINT"}}) {
        if (id == ID_CHARINFO_PRINT)
            menu.addSeparator();
        // The id travels in the action's data and is read back after exec, while the menu that
        // owns the action still exists.
        menu.addAction(QString::fromStdU16String(languageText(key)))->setData(id);
    }
    const QPoint at = x < 0 || y < 0 ? mapToGlobal(QPoint(0, 0)) : QPoint(x, y);
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

void CCharInfo::runPageCommand(int id)
{
    switch (id) {
    case ID_CHARINFO_COPYALL: {
        // A long page may still be arriving in parts; without finishing it, the copy would hold
        // only what has been appended so far.
        finishPage();
        // Select everything, copy, and leave neither a selection nor a moved view behind.
        QScrollBar* bar = browser_->verticalScrollBar();
        const int scrollTop = bar->value();
        // The copied cursor keeps the caret position, but clearSelection drops any selection the
        // user had before.
        const QTextCursor before = browser_->textCursor();
        browser_->selectAll();
        browser_->copy();
        QTextCursor unselected = before;
        unselected.clearSelection();
        browser_->setTextCursor(unselected);
        // Restored last, because setting the text cursor can scroll the view to the caret.
        bar->setValue(scrollTop);
        break;
    }
    case ID_CHARINFO_SELECTALL:
        finishPage();
        browser_->selectAll();
        break;
    case ID_CHARINFO_PRINT:
        // Printing also needs the whole document, so the remaining parts are appended first.
        finishPage();
        if (printPage)
            printPage(*browser_->document());
        else
            printWithDialog(*browser_->document(), this);
        break;
    default:
        break;
    }
}

} // namespace norvia

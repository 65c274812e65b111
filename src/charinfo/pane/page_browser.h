#pragma once

#include <QTextBrowser>

#include <functional>

namespace norvia {

/// The HTML view of the character information pane and of the help pane. A right click on
/// selected text (or the menu key while text is selected) shows the browser's own standard
/// menu; anywhere else it calls `backgroundMenu`, and shows nothing when that is unset.
class PageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageBrowser(QWidget* parent = nullptr);

    /// Called with the screen position of the click, or (-1, -1) for a menu asked for from
    /// the keyboard.
    std::function<void(int x, int y)> backgroundMenu;

    /// Whether the viewport point `pos` lies on the selected text.
    bool isOnSelection(QPoint viewportPos) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace norvia

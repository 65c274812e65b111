#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "charinfo/pane/char_info_history.h"
#include "framework/command_target.h"

class QLineEdit;
class QPushButton;
class QTextDocument;

namespace norvia {

class PageBrowser;
class ProgressivePageWriter;

/// The navigation headers a history button gives its page request.
inline constexpr QStringView kFromHistoryBack = u"From-History: Back";
inline constexpr QStringView kFromHistoryForward = u"From-History: Forward";

/// The view of the character information pane: Back, Forward, Home, the address box and Go
/// above the page. Every page is generated ("unicodeinfo:" addresses, BuildCharInfoPage) and
/// written into the page view; nothing is loaded from outside. Shows the home page when
/// created. Showing a page never moves the keyboard focus.
///
/// Commands: ID_EDIT_COPY copies the page selection (enabled while text is selected).
class CCharInfo : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CCharInfo(QWidget* parent = nullptr);
    ~CCharInfo() override;

    /// Asks for the page (kind, value). An empty `headers` asks for a new page, which is
    /// ignored when it is the page shown (a code point compared after clamping to 0..10FFFF, a
    /// block by the value as given); kFromHistoryBack / kFromHistoryForward show the current
    /// history entry after a history step.
    void ShowPage(PageKind kind, int32_t value, QStringView headers = {});
    /// The editor's caret moved onto `codePoint`.
    void ShowCodePoint(uint32_t codePoint);
    /// Whether the editor should hand code points to this view: it is shown on screen.
    bool acceptsCodePoints() const;

    void back();
    void forward();
    void home();
    /// Reads the address box and shows the page it names.
    void go();

    /// The page view's navigation to `url`: an address beginning "unicodeinfo:" is taken over
    /// and its page written; any other address is left alone. Link clicks arrive here too.
    void navigate(const QString& url, QStringView headers);

    /// Runs a command of the page's context menu (ID_CHARINFO_COPYALL, ID_CHARINFO_SELECTALL,
    /// ID_CHARINFO_PRINT); other ids do nothing.
    void runPageCommand(int id);

    /// Shows the context menu of the page background for `owner` at the screen point (x, y)
    /// (negative: the owner's top-left corner) and returns the chosen command id, 0 for none,
    /// without running it. The main frame sets it to its command bars' menu
    /// IDR_POPUP_CHARINFO; unset, the view shows a menu of its own with the same three items.
    std::function<int(QWidget* owner, int x, int y)> showContextMenu;
    /// Prints the page document with a print dialog; replaceable.
    std::function<void(QTextDocument& page)> printPage;

    const CharInfoHistory& history() const { return history_; }
    PageBrowser& browser() const { return *browser_; }
    QLineEdit& addressBox() const { return *address_; }
    QPushButton& backButton() const { return *back_; }
    QPushButton& forwardButton() const { return *forward_; }
    QPushButton& homeButton() const { return *home_; }
    /// Whether part of a long page is still being appended.
    bool pageLoading() const;
    /// Appends what is left of a long page now.
    void finishPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void writePage(PageRef page, HistoryStep step);
    void onBackgroundMenu(int x, int y);
    int ownContextMenu(int x, int y);

    CharInfoHistory history_;
    PageBrowser* browser_ = nullptr;
    ProgressivePageWriter* writer_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* home_ = nullptr;
    QPushButton* go_ = nullptr;
};

} // namespace norvia

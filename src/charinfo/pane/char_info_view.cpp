/*
 * Shows generated pages and keeps their history. Requests from the buttons, the address box and
 * the editor's caret go through ShowPage(), which turns a kind and value into an address; link
 * clicks go straight to navigate(). There the address is parsed back into a page and recorded in
 * the history, the Back and Forward buttons are updated, and writePage() has the HTML built and
 * written. The headers string travels along the whole way, because it alone tells a history step
 * from a new page.
 */
#include "charinfo/pane/char_info_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "charinfo/char_info_page.h"
#include "charinfo/pane/page_browser.h"
#include "charinfo/pane/progressive_page_writer.h"
#include "framework/command_ids.h"
#include "language/language_table.h"

namespace norvia {
namespace {

QString toQString(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// `parent` must not be null: the icon is taken from its style.
QPushButton* iconButton(QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize({16, 16});
    button->setAutoDefault(false);
    return button;
}

NavigationOrigin originOf(QStringView headers)
{
    if (headers.contains(kFromHistoryBack))
        return NavigationOrigin::Back;
    if (headers.contains(kFromHistoryForward))
        return NavigationOrigin::Forward;
    // Anything else counts as a new page, including the empty headers of link clicks.
    return NavigationOrigin::NewPage;
}

} // namespace

CCharInfo::CCharInfo(QWidget* parent) : QWidget(parent)
{
    createControls();
    addCommand(
        ID_EDIT_COPY, [this](int) { browser_->copy(); },
        [this](CCmdUI& ui) { ui.Enable(browser_->textCursor().hasSelection()); });
    // This needs the controls made above. The history is still empty, so the test for the page
    // already shown cannot drop the request.
    ShowPage(PageKind::Home, -1);
}

CCharInfo::~CCharInfo() = default;

void CCharInfo::createControls()
{
    back_ = iconButton(this, QStyle::SP_ArrowBack);
    forward_ = iconButton(this, QStyle::SP_ArrowForward);
    home_ = iconButton(this, QStyle::SP_DirHomeIcon);
    address_ = new QLineEdit(this);
    go_ = iconButton(this, QStyle::SP_MediaPlay);
    go_->setDefault(true);
    browser_ = new PageBrowser(this);
    // The writer makes itself a child of the browser, which deletes it; it needs no delete here.
    writer_ = new ProgressivePageWriter(*browser_);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home_);
    bar->addWidget(address_, 1);
    bar->addWidget(go_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    // The buttons show pictures only and no label names the address or the page: screen
    // readers tell them by these names.
    const std::pair<QWidget*, const char*> names[] = {
        {back_, "A11Y_CHARINFO_BACK"},
        {forward_, "A11Y_CHARINFO_FORWARD"},
        {home_, "A11Y_CHARINFO_HOME"},
        {address_, "A11Y_CHARINFO_ADDRESS"},
        {go_, "A11Y_CHARINFO_GO"},
        {browser_, "A11Y_CHARINFO_PAGE"},
    };
    for (const auto& [control, key] : names)
        control->setAccessibleName(toQString(languageText(key)));

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, this, &CCharInfo::back);
    connect(forward_, &QPushButton::clicked, this, &CCharInfo::forward);
    connect(home_, &QPushButton::clicked, this, &CCharInfo::home);
    connect(go_, &QPushButton::clicked, this, &CCharInfo::go);
    connect(address_, &QLineEdit::returnPressed, this, &CCharInfo::go);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { navigate(url.toString(), {}); });
    browser_->backgroundMenu = [this](int x, int y) { onBackgroundMenu(x, y); };

    // The page view and its viewport are two widgets, and eventFilter() takes either for the page
    // when it looks for the copy keys.
    for (QWidget* control : {static_cast<QWidget*>(back_), static_cast<QWidget*>(forward_),
                             static_cast<QWidget*>(home_), static_cast<QWidget*>(address_),
                             static_cast<QWidget*>(go_), static_cast<QWidget*>(browser_), browser_->viewport()})
        control->installEventFilter(this);
}

void CCharInfo::ShowPage(PageKind kind, int32_t value, QStringView headers)
{
    PageRef asked{kind, value};
    // Code points are normalized before the comparison below, so an out-of-range value equals the
    // page it is clamped to. Home always gets -1, so that any two requests for it are equal.
    if (kind == PageKind::CodePoint)
        asked = normalizePageRef(asked);
    else if (kind == PageKind::Home)
        asked.value = -1;
    // Without this, asking again for the page shown would record and write it once more. History
    // steps must come with headers: back() and forward() have already moved the current entry to
    // the page asked for, so an empty string would end here and leave the old page on screen.
    if (headers.isEmpty() && !history_.empty() && history_.current().page() == asked)
        return;
    navigate(toQString(charInfoAddress(normalizePageRef(asked))), headers);
}

void CCharInfo::ShowCodePoint(uint32_t codePoint)
{
    // Values above 0x7FFFFFFF do not fit an int32_t and become -1, while 0x110000 passes
    // unchanged; ShowPage() then normalizes both.
    const int32_t value = codePoint > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(codePoint);
    ShowPage(PageKind::CodePoint, value);
}

bool CCharInfo::acceptsCodePoints() const
{
    return isVisible();
}

void CCharInfo::back()
{
    // The step comes first, so current() is already the entry to show. With nowhere to step,
    // nothing happens.
    if (history_.stepBack())
        ShowPage(history_.current().kind, history_.current().value, kFromHistoryBack);
}

void CCharInfo::forward()
{
    if (history_.stepForward())
        ShowPage(history_.current().kind, history_.current().value, kFromHistoryForward);
}

void CCharInfo::home()
{
    ShowPage(PageKind::Home, -1);
}

void CCharInfo::go()
{
    const PageRef page = parseCharInfoAddress(address_->text().toStdU16String());
    ShowPage(page.kind, page.value);
}

void CCharInfo::navigate(const QString& url, QStringView headers)
{
    const QStringView scheme(kCharInfoScheme.data(), qsizetype(kCharInfoScheme.size()));
    if (!url.startsWith(scheme, Qt::CaseSensitive))
        return;
    const QString rest = url.mid(scheme.size());
    // The box holds the address without its scheme, the same form that go() parses.
    address_->setText(rest);
    const PageRef page = parseCharInfoAddress(rest.toStdU16String());
    // Recording must come before writePage(), which needs the entry that was left and takes the
    // new scroll position from the current one.
    const HistoryStep step = history_.record(page, originOf(headers));
    back_->setEnabled(step.shown > 0);
    forward_->setEnabled(history_.canGoForward());
    writePage(page, step);
}

void CCharInfo::writePage(PageRef page, HistoryStep step)
{
    // The scroll bar still belongs to the old page here, so its value must be saved before write()
    // replaces the document. A negative `left` means there is no entry to save it in.
    if (step.left >= 0)
        history_.setScrollTop(step.left, browser_->verticalScrollBar()->value());
    const QString html = toQString(BuildCharInfoPage(page.kind, page.value));
    writer_->write(html, history_.current().scrollTop);
}

bool CCharInfo::pageLoading() const
{
    return writer_->loading();
}

void CCharInfo::finishPage()
{
    writer_->finish();
}

} // namespace norvia

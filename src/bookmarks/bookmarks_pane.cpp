/*
 * Shows the bookmarks of the active document as a table and writes edits made in it back to the
 * document. A timer calls refresh, which compares a small snapshot of the document and its
 * counters with the one last shown and has fill rebuild the rows on a difference. Row numbers
 * double as indexes into the document's bookmark list, which is how cellEdited and goToRow find
 * their bookmark. Filling the table raises the same signal as a user's edit, so the filling_ flag
 * tells the two apart.
 */
#include "bookmarks/bookmarks_pane.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "document/bookmarks.h"
#include "document/norvia_doc.h"
#include "editing/bookmark_commands.h"
#include "language/language_table.h"
#include "view/norvia_view.h"
#include "view/view_colours.h"

namespace norvia {

namespace {

/// How often the pane looks at the active document while it is shown.
constexpr int kIdleIntervalMs = 150;

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

/// The start of the bookmark's bytes read as characters: a control character as a middle dot.
QString textOf(const CNorviaDoc& doc, const Bookmark& mark)
{
    const int64_t first = doc.charFromByte(mark.offset);
    // The end is exclusive: one past the character that holds the bookmark's last byte, and at
    // most kTextChars after the first. With one byte to a character, offset 16 and end() 20 give
    // the characters 16 to 19. The inner max keeps an empty bookmark from reaching back before its
    // own offset.
    const int64_t end = std::min(doc.charFromByte(std::max<int64_t>(mark.end() - 1, mark.offset)) + 1,
                                 first + CBookmarksPane::kTextChars);
    QString shown;
    doc.forEachCodePointIn(first, end, [&shown](int64_t, uint32_t c, uint8_t) {
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        // Values above 10FFFF and surrogates are no characters and show as U+FFFD; a line feed,
        // 0x0A, shows as U+00B7.
        if (control || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            shown += QChar(control ? 0x00B7 : 0xFFFD);
        else
            shown += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    });
    return shown;
}

QTableWidgetItem* fixedItem(const QString& shown)
{
    auto* item = new QTableWidgetItem(shown);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

CBookmarksPane::CBookmarksPane(std::function<CNorviaView*()> activeView, QWidget* parent)
    : QWidget(parent), activeView_(std::move(activeView))
{
    setObjectName(QStringLiteral("bookmarksPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setHorizontalHeaderLabels({text("BOOKMARKS_COLUMN_OFFSET"), text("BOOKMARKS_COLUMN_LENGTH"),
                                       text("BOOKMARKS_COLUMN_NAME"), text("BOOKMARKS_COLUMN_COLOUR"),
                                       text("BOOKMARKS_COLUMN_TEXT")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click goes to the bookmark; a name or colour is edited by typing or by a click
    // on the selected cell.
    table_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setToolTip(text("CAPTION_BOOKMARKS_LONG"));
    layout->addWidget(table_, 1);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { goToRow(row); });
    connect(table_, &QTableWidget::cellChanged, this, &CBookmarksPane::cellEdited);

    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(kIdleIntervalMs);
    connect(idleTimer_, &QTimer::timeout, this, &CBookmarksPane::refresh);
    refresh();
}

CBookmarksPane::~CBookmarksPane() = default;

void CBookmarksPane::refresh()
{
    // A name being typed stays as it is until its editor closes.
    for (const QWidget* editor : table_->viewport()->findChildren<QWidget*>())
        if (editor->isVisible() && editor->hasFocus())
            return;
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    Shown now;
    if (view) {
        const CNorviaDoc& doc = view->document();
        now = {&doc, doc.bookmarks().version(), doc.changeSerial()};
    }
    const QColor band = viewColours(view ? view->environment().colourScheme : ColourScheme::Standard).bookmark;
    // anyShown_ being false forces a refill even when the snapshots match, as they do after a
    // rejected edit.
    if (anyShown_ && now == shown_)
        return;
    shown_ = now;
    anyShown_ = true;
    fill(now.doc, band);
}

void CBookmarksPane::fill(const CNorviaDoc* doc, const QColor& band)
{
    // Each setItem below can raise cellChanged; without the flag cellEdited would write the cells
    // back as if typed.
    filling_ = true;
    const int selected = table_->currentRow();
    const std::vector<Bookmark> none;
    const std::vector<Bookmark>& marks = doc ? doc->bookmarks().all() : none;
    table_->setRowCount(static_cast<int>(marks.size()));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Bookmark& m = marks[i];
        const int row = static_cast<int>(i);
        // Hexadecimal in at least eight digits: 6699 becomes 00001A2B.
        table_->setItem(row, kOffset, fixedItem(QStringLiteral("%1").arg(m.offset, 8, 16, QLatin1Char('0')).toUpper()));
        table_->setItem(row, kLength, fixedItem(QString::number(m.length)));
        table_->setItem(row, kName, new QTableWidgetItem(QString::fromStdString(m.name)));
        const bool own = m.colour != Bookmark::kDefaultColour;
        auto* colour = new QTableWidgetItem(own ? QColor::fromRgb(static_cast<QRgb>(m.colour)).name().toUpper() : QString());
        colour->setBackground(own ? QColor::fromRgb(static_cast<QRgb>(m.colour)) : band);
        // White text goes on a dark colour of the bookmark's own: #000080 has lightness 64 and
        // gets white, #FFC0C0 has 223 and gets black.
        colour->setForeground(QColor(own && QColor::fromRgb(static_cast<QRgb>(m.colour)).lightness() < 128 ? Qt::white : Qt::black));
        colour->setToolTip(text("BOOKMARKS_COLOUR_HINT"));
        // The item keeps display and edit text as one value, so an editor opens with this text;
        // cellEdited reads it as the default.
        if (!own)
            colour->setData(Qt::DisplayRole, text("BOOKMARKS_DEFAULT_COLOUR"));
        table_->setItem(row, kColour, colour);
        table_->setItem(row, kText, fixedItem(textOf(*doc, m)));
    }
    // The selection is kept by row number, not by bookmark, and restored only while that row still
    // exists.
    if (selected >= 0 && selected < table_->rowCount())
        table_->setCurrentCell(selected, table_->currentColumn());
    filling_ = false;
}

void CBookmarksPane::cellEdited(int row, int column)
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    if (filling_ || !view || row < 0)
        return;
    Bookmarks& marks = view->document().bookmarks();
    const QString typed = table_->item(row, column)->text().trimmed();
    const auto index = static_cast<std::size_t>(row);
    if (column == kName) {
        marks.setName(index, typed.toStdString());
    } else if (column == kColour) {
        // #RRGGBB or a colour's name; nothing, or the default's own text, for the scheme's.
        const QColor chosen = QColor::fromString(typed);
        if (typed.isEmpty() || typed == text("BOOKMARKS_DEFAULT_COLOUR"))
            marks.setColour(index, Bookmark::kDefaultColour);
        else if (chosen.isValid())
            marks.setColour(index, chosen.rgb() & 0xFFFFFFu);
        view->document().UpdateAllViews(nullptr, kHintRepaint);
    }
    // The rows again after the edit: a colour that was not one shows what it was.
    QTimer::singleShot(0, this, [this] {
        // A rejected colour leaves the bookmark as it was, so the snapshot alone would not bring
        // the old text back. Waiting for the event loop keeps the refill from replacing items
        // while cellChanged is still being handled.
        anyShown_ = false;
        refresh();
    });
}

void CBookmarksPane::goToRow(int row)
{
    CNorviaView* view = activeView_ ? activeView_() : nullptr;
    // The rows can lag behind the active document by a timer interval, so the row is checked
    // against its bookmarks as they are now.
    if (!view || row < 0 || row >= static_cast<int>(view->document().bookmarks().size()))
        return;
    selectBookmark(*view, view->document().bookmarks().all()[static_cast<std::size_t>(row)]);
    view->setFocus();
}

void CBookmarksPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Rows may have gone stale while hidden, and the first tick comes a whole interval later.
    refresh();
    idleTimer_->start();
}

void CBookmarksPane::hideEvent(QHideEvent* event)
{
    idleTimer_->stop();
    QWidget::hideEvent(event);
}

} // namespace norvia

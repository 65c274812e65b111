/*
 * Keeps two status bar panes in step with the active document: a button naming how its bytes are
 * read and a label naming its line breaks. show() takes the state from the document, two free
 * functions turn it into text, and an empty text hides the pane. Nothing here watches the
 * document, so show() has to be called again after a change.
 */
#include "frame/document_panes.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <utility>

#include "document/codepage/codepage.h"
#include "document/norvia_doc.h"
#include "language/language_table.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

} // namespace

// Expects the format after detection has settled it. Automatic gives an empty text, which makes
// show() hide the pane.
QString readingPaneText(ReadFormat effectiveFormat, uint32_t codePage)
{
    switch (effectiveFormat) {
    case ReadFormat::Codepage: return QString::number(codepage::resolveCodePage(codePage));
    case ReadFormat::Utf8: return text("STATUS_READ_UTF8");
    case ReadFormat::Utf16: return text("STATUS_READ_UTF16");
    case ReadFormat::Utf16BE: return text("STATUS_READ_UTF16BE");
    case ReadFormat::Utf32: return text("STATUS_READ_UTF32");
    case ReadFormat::Utf32BE: return text("STATUS_READ_UTF32BE");
    case ReadFormat::SourceCode: return text("STATUS_READ_SOURCECODE");
    case ReadFormat::Automatic: break;
    }
    return QString();
}

QString lineBreaksPaneText(const std::optional<LineBreakCount>& count)
{
    // A missing count is handled like a document without line breaks: both end in an empty text.
    switch (count ? count->kind() : LineBreaks::None) {
    case LineBreaks::Lf: return text("STATUS_LINEBREAKS_LF");
    case LineBreaks::CrLf: return text("STATUS_LINEBREAKS_CRLF");
    case LineBreaks::Mixed: return text("STATUS_LINEBREAKS_MIXED");
    case LineBreaks::None: break;
    }
    return QString();
}

// The status bar is the Qt parent of this object and of both widgets, so it deletes them all.
DocumentPanes::DocumentPanes(QStatusBar* bar, std::function<QMenu*()> readMenu)
    : QObject(bar), readMenu_(std::move(readMenu)), reading_(new QToolButton(bar)), lineBreaks_(new QLabel(bar))
{
    reading_->setObjectName(QStringLiteral("paneReading"));
    reading_->setAutoRaise(true);
    // Keeps a click on the pane from taking the keyboard focus away from the editor.
    reading_->setFocusPolicy(Qt::NoFocus);
    reading_->setToolTip(text("STATUS_READ_TIP"));
    lineBreaks_->setObjectName(QStringLiteral("paneLineBreaks"));
    lineBreaks_->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(reading_);
    bar->addPermanentWidget(lineBreaks_);
    connect(reading_, &QToolButton::clicked, this, &DocumentPanes::openReadMenu);
    // Starts with both panes empty and hidden until a document is shown.
    show(nullptr);
}

void DocumentPanes::show(const CNorviaDoc* doc)
{
    const QString reading = doc ? readingPaneText(doc->effectiveReadFormat(), doc->codePage()) : QString();
    reading_->setText(reading);
    reading_->setVisible(!reading.isEmpty());
    const std::optional<LineBreakCount> count = doc ? doc->lineBreaks() : std::nullopt;
    const QString breaks = lineBreaksPaneText(count);
    lineBreaks_->setText(breaks);
    // The first placeholder gets the number of LF breaks, the second that of CR LF, which explains
    // a "Mixed" pane.
    lineBreaks_->setToolTip(count ? text("STATUS_LINEBREAKS_TIP").arg(count->lf).arg(count->crLf) : QString());
    lineBreaks_->setVisible(!breaks.isEmpty());
}

void DocumentPanes::openReadMenu()
{
    // The menu is fetched anew on each click and stays owned by whoever supplied it. An empty
    // function is tested first, since calling it would throw.
    QMenu* menu = readMenu_ ? readMenu_() : nullptr;
    if (!menu)
        return;
    // Above the pane, as a menu of the status bar opens.
    const QPoint corner = reading_->mapToGlobal(QPoint(0, 0));
    // The menu is not on screen yet, so its height comes from sizeHint(): a pane at y 700 and a
    // menu 300 high give y 400. popup() returns at once, without waiting for a choice.
    menu->popup(QPoint(corner.x(), corner.y() - menu->sizeHint().height()));
}

} // namespace norvia

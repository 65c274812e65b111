/*
 * Builds the message and the three buttons from the language table, with the names readingName
 * gives for the offered reading and the one in use. A click takes the bar away and, for the two
 * reading buttons, emits a signal that leaves the work to the receiver.
 */
#include "frame/read_format_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "frame/reading_name.h"
#include "language/language_table.h"

namespace norvia {

namespace {
QString text(const std::u16string& s) { return QString::fromStdU16String(s); }
} // namespace

CReadFormatBar::CReadFormatBar(const EncodingCandidate& offered, ReadFormat readFormat, uint32_t codePage, QWidget* parent)
    : QFrame(parent), offered_(offered)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    const QString offeredName = readingName(offered.readFormat, offered.codePage);
    // One arg call fills all three places in a single pass, so a percent sign inside a name is not
    // taken for another placeholder.
    message_ = new QLabel(text(languageText("DETECT_BAR_TEXT"))
                              .arg(offeredName, QString::number(offered.confidence), readingName(readFormat, codePage)),
                          this);
    message_->setForegroundRole(QPalette::ToolTipText);
    read_ = new QPushButton(text(languageText("DETECT_BAR_READ")).arg(offeredName), this);
    always_ = new QPushButton(text(languageText("DETECT_BAR_ALWAYS")), this);
    dismiss_ = new QPushButton(text(languageText("DETECT_BAR_DISMISS")), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(message_, 1);
    layout->addWidget(read_);
    layout->addWidget(always_);
    layout->addWidget(dismiss_);

    connect(read_, &QPushButton::clicked, this, [this] {
        hide();
        // Deletion waits for the event loop, so the bar and the clicked button outlive this
        // handler and the signal emitted below.
        deleteLater();
        emit readAsOffered();
    });
    connect(always_, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
        emit alwaysReadAsDetected();
    });
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
}

} // namespace norvia

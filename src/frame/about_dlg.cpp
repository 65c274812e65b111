#include "frame/about_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "framework/command_ids.h"
#include "language/language_table.h"
#include "language/qt/translate_window.h"

namespace norvia {

namespace {

/// A label showing `key`'s text as a link; a click emits the command instead of following it.
QLabel* linkLabel(CAboutDlg* dialog, const char* key, int command)
{
    // Escaping comes before the text enters the anchor, so a "<" or "&" in a translation shows as
    // typed instead of being read as HTML.
    const QString shown = QString::fromStdU16String(languageText(key)).toHtmlEscaped();
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(shown), dialog);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setObjectName(QString::fromLatin1(key));
    QObject::connect(label, &QLabel::linkActivated, dialog, [dialog, command] { emit dialog->openCommand(command); });
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DLGABOUT"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48)
                        : QApplication::windowIcon().pixmap(48));
    auto* version = new QLabel(QStringLiteral("DLGABOUT_VERSION"), this);
    auto* copyright = new QLabel(QStringLiteral("DLGABOUT_COPYRIGHT"), this);
    auto* website = new QLabel(QStringLiteral("DLGABOUT_WEBSITE"), this);
    auto* support = new QLabel(QStringLiteral("DLGABOUT_SUPPORT"), this);
    auto* ok = new QPushButton(QStringLiteral("DLG_OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Runs once the key-captioned widgets exist. The link labels are created further down, already
    // holding their final text.
    translateWindow(this);

    auto* grid = new QGridLayout(this);
    // The icon spans rows 0 to 3 beside the text; OK sits below in row 4.
    grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(version, 0, 1, 1, 2);
    grid->addWidget(copyright, 1, 1, 1, 2);
    grid->addWidget(website, 2, 1);
    grid->addWidget(linkLabel(this, "DLGABOUT_WEBSITE_URL", ID_HELP_HOMEPAGE), 2, 2);
    grid->addWidget(support, 3, 1);
    grid->addWidget(linkLabel(this, "DLGABOUT_SUPPORT_URL", ID_HELP_FORUMS), 3, 2);
    grid->addWidget(ok, 4, 2, Qt::AlignRight);
}

} // namespace norvia

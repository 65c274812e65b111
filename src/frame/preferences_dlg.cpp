/*
 * Edits the settings through combo boxes whose items stand in the order of the command ids, so an
 * item index plus the first id of its family is the id of the chosen format. The constructor
 * builds the widgets with language keys as texts; exec runs OnInitDialog, which has them
 * translated and loads the settings, before the dialog shows. accept copies the choices back and
 * relies on that loading having happened. Nothing is written to the settings earlier, so Cancel
 * has nothing to undo. The chosen code page lives in codePage; its read-only box just shows it
 * while the code page format is selected.
 */
#include "frame/preferences_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/code_page_dlg.h"
#include "language/qt/translate_window.h"

namespace norvia {

namespace {

// Index of the code page item in readFormat_: 1062 - 1061 = 1.
constexpr int kCodePageItem = ID_FORMAT_READ_CODEPAGE - ID_FORMAT_READ_AUTOMATIC;

QComboBox* comboWithKeys(QWidget* parent, std::initializer_list<const char*> keys)
{
    auto* combo = new QComboBox(parent);
    for (const char* key : keys)
        combo->addItem(QString::fromLatin1(key));
    return combo;
}

QLabel* rightAligned(const char* key, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(key), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CPreferencesDlg::CPreferencesDlg(FrameSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("DLGPREFERENCES"));
    // The order must follow the ids from ID_FORMAT_READ_AUTOMATIC (1061) to
    // ID_FORMAT_READ_SOURCECODE (1068): item 2, UTF-8, is 1061 + 2 = 1063. An entry moved here
    // alone would load and store the wrong format.
    readFormat_ = comboWithKeys(this, {"READFORMAT_AUTOMATIC", "READFORMAT_CODEPAGE", "READFORMAT_UTF8",
                                       "READFORMAT_UTF16", "READFORMAT_UTF16BE", "READFORMAT_UTF32",
                                       "READFORMAT_UTF32BE", "READFORMAT_SOURCECODE"});
    // Bound to the edit ids 1076 to 1082 in the same way: item 3, binary, is 1079.
    editFormat_ = comboWithKeys(this, {"EDITFORMAT_AUTOMATIC", "EDITFORMAT_TEXT", "EDITFORMAT_TEXTMARKUP",
                                       "EDITFORMAT_BINARY", "EDITFORMAT_UTF8", "EDITFORMAT_UTF16",
                                       "EDITFORMAT_UTF32"});
    // The item index is cast to and from ColourChoice, so the order must match its enumerators.
    colours_ = comboWithKeys(this, {"COLOURS_STANDARD", "COLOURS_DARK", "COLOURS_DESKTOP"});
    unmarked_ = comboWithKeys(this, {"DLGPREFERENCES_UNMARKED_1252", "DLGPREFERENCES_UNMARKED_DETECTED"});
    restoreSession_ = new QCheckBox(QStringLiteral("DLGPREFERENCES_RESTORESESSION"), this);
    codePageBox_ = new QLineEdit(this);
    codePageBox_->setReadOnly(true);
    codePageBox_->setMaximumWidth(80);
    codePageBox_->setAccessibleName(QStringLiteral("A11Y_PREFERENCES_CODEPAGE"));

    auto* readLabel = rightAligned("DLGPREFERENCES_DEFAULTREADFORMAT", this);
    readLabel->setBuddy(readFormat_);
    auto* editLabel = rightAligned("DLGPREFERENCES_DEFAULTEDITFORMAT", this);
    editLabel->setBuddy(editFormat_);
    auto* coloursLabel = rightAligned("DLGPREFERENCES_COLOURS", this);
    coloursLabel->setBuddy(colours_);
    auto* unmarkedLabel = rightAligned("DLGPREFERENCES_UNMARKED", this);
    unmarkedLabel->setBuddy(unmarked_);

    auto* ok = new QPushButton(QStringLiteral("DLG_OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("DLG_CANCEL"), this);
    connect(ok, &QPushButton::clicked, this, &CPreferencesDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CPreferencesDlg::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(readLabel, 0, 0);
    grid->addWidget(readFormat_, 0, 1);
    grid->addWidget(codePageBox_, 0, 2);
    grid->addWidget(editLabel, 1, 0);
    grid->addWidget(editFormat_, 1, 1);
    grid->addWidget(coloursLabel, 2, 0);
    grid->addWidget(colours_, 2, 1);
    grid->addWidget(unmarkedLabel, 3, 0);
    grid->addWidget(unmarked_, 3, 1);
    grid->addWidget(restoreSession_, 4, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // Held in a public member, so a caller can replace the modal dialog with another way to
    // choose. `chosen` is written after OK alone; a cancel leaves it as it was.
    askCodePage = [this](int32_t& chosen) {
        CCodePageDlg dialog(this);
        dialog.codePage = chosen;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.codePage;
        return true;
    };
}

void CPreferencesDlg::OnInitDialog()
{
    // A second call must not load the settings over choices already made, nor connect the signal
    // twice.
    if (initialised_)
        return;
    initialised_ = true;
    translateWindow(this);
    translateComboBox(readFormat_);
    translateComboBox(editFormat_);
    translateComboBox(colours_);
    // Inverse of the sum in accept: UTF-16 has id 1064, so item 1064 - 1061 = 3 is selected.
    readFormat_->setCurrentIndex(readCommandOf(settings_.defaultReadFormat) - ID_FORMAT_READ_AUTOMATIC);
    editFormat_->setCurrentIndex(editCommandOf(settings_.defaultEditFormat) - ID_FORMAT_EDIT_AUTOMATIC);
    colours_->setCurrentIndex(static_cast<int>(settings_.colours));
    translateComboBox(unmarked_);
    unmarked_->setCurrentIndex(settings_.readUnmarkedAsDetected ? 1 : 0);
    restoreSession_->setChecked(settings_.restoreSession);
    // Loaded whatever the read format is, so that accept writes an unused code page back unchanged
    // and the code page dialog can preselect it.
    codePage = static_cast<int32_t>(settings_.defaultReadFormatCodePage);
    if (settings_.defaultReadFormat == ReadFormat::Codepage)
        showCodePage();
    else
        codePageBox_->clear();
    // Connected after the initial selection, which must not open the code page dialog.
    connect(readFormat_, &QComboBox::currentIndexChanged, this, &CPreferencesDlg::onReadFormatChanged);
}

int CPreferencesDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CPreferencesDlg::showCodePage() { codePageBox_->setText(QString::number(codePage)); }

void CPreferencesDlg::onReadFormatChanged(int index)
{
    if (index != kCodePageItem) {
        // Just the display is emptied; codePage stays and is offered again when the user returns
        // to the code page item.
        codePageBox_->clear();
        return;
    }
    // Works on a copy, so codePage changes only when the choice is confirmed. After a cancel the
    // combo box stays on the code page item and the previous number is shown.
    int32_t chosen = codePage;
    if (askCodePage && askCodePage(chosen))
        codePage = chosen;
    showCodePage();
}

void CPreferencesDlg::accept()
{
    // value_or covers an id that has no format: with no current item the index is -1, which gives
    // 1060, one below the first read id.
    settings_.defaultReadFormat = readFormatOfCommand(readFormat_->currentIndex() + ID_FORMAT_READ_AUTOMATIC).value_or(ReadFormat::Automatic);
    settings_.defaultReadFormatCodePage = static_cast<uint32_t>(codePage);
    settings_.defaultEditFormat = editFormatOfCommand(editFormat_->currentIndex() + ID_FORMAT_EDIT_AUTOMATIC).value_or(EditFormat::Automatic);
    settings_.colours = static_cast<ColourChoice>(colours_->currentIndex());
    settings_.readUnmarkedAsDetected = unmarked_->currentIndex() == 1;
    settings_.restoreSession = restoreSession_->isChecked();
    // Comes last because it ends the dialog: the settings are complete by the time exec returns
    // Accepted.
    QDialog::accept();
}

} // namespace norvia

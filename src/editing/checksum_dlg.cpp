/*
 * Shows the checksums of a byte range while a BackgroundChecksums object computes them. The
 * constructor starts that work, builds a row for each checksum kind and starts a timer; poll()
 * moves the progress bar until the work has ended, then stops the timer and shows the outcome. The
 * name, value and button vectors share their index with the work's list of results, so the order
 * of kinds() must match that of values(). The registered command opens the dialog without waiting
 * for it to close.
 */
#include "editing/checksum_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "document/background_checksums.h"
#include "document/norvia_doc.h"
#include "editing/selected_bytes.h"
#include "framework/command_ids.h"
#include "language/language_table.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

/// The language key of a checksum's name as the dialog shows it.
const char* nameKey(ChecksumKind kind)
{
    switch (kind) {
    case ChecksumKind::Crc32: return "DLGCHECKSUM_CRC32";
    case ChecksumKind::Adler32: return "DLGCHECKSUM_ADLER32";
    case ChecksumKind::Md5: return "DLGCHECKSUM_MD5";
    case ChecksumKind::Sha1: return "DLGCHECKSUM_SHA1";
    case ChecksumKind::Sha256: return "DLGCHECKSUM_SHA256";
    case ChecksumKind::Sha512: return "DLGCHECKSUM_SHA512";
    case ChecksumKind::Sha3_256: return "DLGCHECKSUM_SHA3_256";
    case ChecksumKind::Blake2b512: return "DLGCHECKSUM_BLAKE2B512";
    }
    return "";
}

/// A byte offset as the editor's offsets read: eight hex digits.
QString offsetText(int64_t offset) { return QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper(); }

/// How often the dialog looks at the work.
constexpr int kPollMs = 50;

} // namespace

CChecksumDlg::CChecksumDlg(const CNorviaDoc& doc, int64_t from, int64_t to, bool selection, QWidget* parent)
    : QDialog(parent), work_(std::make_unique<BackgroundChecksums>(doc, from, to))
{
    setWindowTitle(text("DLGCHECKSUM"));
    setWindowIcon(QApplication::windowIcon());
    setSizeGripEnabled(true);

    // The selection text fills both places in a single arg() call, whose overload takes strings
    // only; hence the count goes through QString::number.
    auto* what = new QLabel(selection ? text("DLGCHECKSUM_SELECTION").arg(QString::number(work_->total()), offsetText(from))
                                      : text("DLGCHECKSUM_WHOLE").arg(work_->total()),
                            this);
    auto* grid = new QGridLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int row = 0;
    for (ChecksumKind kind : work_->kinds()) {
        auto* name = new QLabel(text(nameKey(kind)), this);
        auto* value = new QLineEdit(this);
        value->setReadOnly(true);
        value->setFont(fixed);
        auto* copy = new QPushButton(text("DLGCHECKSUM_COPY"), this);
        copy->setEnabled(false);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, this, [value] { QGuiApplication::clipboard()->setText(value->text()); });
        name->setBuddy(value);
        grid->addWidget(name, row, 0);
        grid->addWidget(value, row, 1);
        grid->addWidget(copy, row, 2);
        // The three vectors grow together, which keeps a row's index the same in each of them.
        names_.push_back(name);
        values_.push_back(value);
        copies_.push_back(copy);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    note_ = new QLabel(text("DLGCHECKSUM_WORKING"), this);
    note_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    copyAll_ = buttons->addButton(text("DLGCHECKSUM_COPYALL"), QDialogButtonBox::ActionRole);
    copyAll_->setEnabled(false);
    copyAll_->setAutoDefault(false);
    buttons->addButton(text("DLGCHECKSUM_CLOSE"), QDialogButtonBox::RejectRole);
    connect(copyAll_, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(allValues()); });
    // done() goes past the overridden reject(), so the Close button closes at once even while the
    // work runs, where Escape would only cancel it.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(Rejected); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addLayout(grid);
    layout->addWidget(progress_);
    layout->addWidget(note_);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Wide enough for the longest value, 128 hex digits.
    resize(std::max(640, QFontMetrics(fixed).horizontalAdvance(QString(130, QLatin1Char('0'))) + 200), sizeHint().height());

    // The timer must exist before the direct call to poll() below: work that has already ended
    // makes that call stop the timer and hide the progress bar. The same call spares short work
    // the first wait of 50 ms.
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &CChecksumDlg::poll);
    timer_->start(kPollMs);
    poll();
}

// Defined here because unique_ptr needs the complete BackgroundChecksums to delete it, and the
// header only declares that class.
CChecksumDlg::~CChecksumDlg() = default;

bool CChecksumDlg::ended() const { return work_->ended(); }

// The row must lie between 0 and the number of rows less one; it is used as an index directly.
QString CChecksumDlg::value(int row) const { return values_[static_cast<std::size_t>(row)]->text(); }

QString CChecksumDlg::allValues() const
{
    // Rows without a value still give a line, with an empty value. Copy All stays disabled until
    // there are results.
    QString all;
    for (std::size_t i = 0; i < values_.size(); ++i)
        all += text("DLGCHECKSUM_LINE").arg(names_[i]->text(), values_[i]->text()) + QLatin1Char('\n');
    return all;
}

void CChecksumDlg::reject()
{
    // Escape: a first press stops the work that runs, the next one closes.
    if (!work_->ended()) {
        // The timer keeps running after the cancel, so a later poll() sees the end of the work and
        // updates the note and buttons.
        work_->cancel();
        return;
    }
    QDialog::reject();
}

void CChecksumDlg::poll()
{
    if (!work_->ended()) {
        const int64_t total = work_->total();
        // Multiplying before dividing keeps the fraction that integer division would drop: 5 of 20
        // bytes gives 500 / 20 = 25. An empty range has total 0 and must not reach the division.
        progress_->setValue(total > 0 ? static_cast<int>(work_->done() * 100 / total) : 0);
        return;
    }
    timer_->stop();
    progress_->hide();
    // An error takes precedence over the results. Without an error, an empty list means that the
    // work was stopped, and a filled one leaves nothing to say, so the note goes.
    const std::vector<std::string>& values = work_->values();
    if (!work_->error().empty())
        note_->setText(text("DLGCHECKSUM_FAILED").arg(QString::fromStdString(work_->error())));
    else if (values.empty())
        note_->setText(text("DLGCHECKSUM_STOPPED"));
    else
        note_->hide();
    // After a stop there are no values, so the loop does nothing and the copy buttons stay
    // disabled.
    for (std::size_t i = 0; i < values.size() && i < values_.size(); ++i) {
        values_[i]->setText(QString::fromStdString(values[i]));
        copies_[i]->setEnabled(true);
    }
    copyAll_->setEnabled(!values.empty());
}

void registerChecksumCommand(CNorviaView& view)
{
    CNorviaView* v = &view;
    view.addCommand(
        ID_EDIT_CHECKSUM,
        [v](int) {
            const bool selection = !v->selectionEmpty();
            const auto [from, to] = selection ? selectedBytes(*v) : std::pair<int64_t, int64_t>{0, v->document().byteLength()};
            auto* dialog = new CChecksumDlg(v->document(), from, to, selection, v->window());
            // Nothing keeps the pointer to the dialog, so it deletes itself on closing; otherwise
            // each use would leave one behind until the parent window goes.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
        },
        // While a large file's first screen shows, the rest of its bytes are not there yet.
        [v](CCmdUI& ui) { ui.Enable(!v->document().holdsFirstScreenOnly()); });
}

} // namespace norvia

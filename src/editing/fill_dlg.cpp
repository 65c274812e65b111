#include "editing/fill_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "document/file_io.h"
#include "document/fill_pattern.h"
#include "document/hex_text.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "document/unwritable_text.h"
#include "editing/paste_hex_commands.h"
#include "editing/selected_bytes.h"
#include "framework/command_ids.h"
#include "language/language_table.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

/// The bytes of the dialog's pattern, encoded for character `at` of the view's document when
/// it is text; nothing, having said why, when it is refused.
std::optional<std::string> patternBytes(CNorviaView& view, const CFillDlg& dialog, int64_t at)
{
    const std::u16string typed = dialog.pattern().toStdU16String();
    if (dialog.patternIsHex()) {
        const HexText read = parseHexText(typed, 1);
        if (!read.ok()) {
            refuseEdit(view, read.fault == HexText::Fault::NoDigits ? text("EDIT_FILL_EMPTY") : hexTextFault(read));
            return std::nullopt;
        }
        return std::string(read.units.begin(), read.units.end());
    }
    const std::u32string cps = dialog.pattern().toStdU32String();
    if (cps.empty()) {
        refuseEdit(view, text("EDIT_FILL_EMPTY"));
        return std::nullopt;
    }
    const std::vector<uint32_t> points(cps.begin(), cps.end());
    const CNorviaDoc& doc = view.document();
    if (const UnwritableText lost = unwritableCodePoints(doc, at, points.data(), points.size()); lost.count > 0) {
        refuseEdit(view, text("EDIT_FILL_UNWRITABLE").arg(QString::number(lost.first, 16).toUpper().rightJustified(4, u'0')));
        return std::nullopt;
    }
    std::string bytes;
    doc.appendEncodedAt(points.data(), points.size(), at, bytes);
    return bytes;
}

} // namespace

CFillDlg::CFillDlg(bool askCount, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(text("DLGFILL"));
    setWindowIcon(QApplication::windowIcon());

    pattern_ = new QLineEdit(this);
    hex_ = new QRadioButton(text("DLGFILL_HEX"), this);
    text_ = new QRadioButton(text("DLGFILL_TEXT"), this);
    hex_->setChecked(true);
    count_ = new QSpinBox(this);
    count_->setRange(1, std::numeric_limits<int>::max());

    auto* form = new QFormLayout;
    form->addRow(text("DLGFILL_PATTERN"), pattern_);
    form->addRow(QString(), hex_);
    form->addRow(QString(), text_);
    if (askCount)
        form->addRow(text("DLGFILL_COUNT"), count_);
    else
        count_->hide();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(text("DLG_OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text("DLG_CANCEL"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CFillDlg::pattern() const { return pattern_->text(); }
bool CFillDlg::patternIsHex() const { return hex_->isChecked(); }
int64_t CFillDlg::count() const { return count_->value(); }

void fillSelection(CNorviaView& view, std::string_view pattern, int64_t count)
{
    if (pattern.empty()) {
        refuseEdit(view, text("EDIT_FILL_EMPTY"));
        return;
    }
    const auto [from, to] = selectedBytes(view);
    const auto size = static_cast<int64_t>(pattern.size());
    const int64_t room = kMaxFileSize - view.document().byteLength() + (to - from);
    int64_t length = to - from;
    if (view.selectionEmpty())
        length = count > room / size ? room + 1 : size * std::max<int64_t>(count, 0);
    // The bytes are made here, then copied into the document.
    if (length > room || !memoryFits(2 * static_cast<std::size_t>(length))) {
        refuseEdit(view, text("EDIT_FILL_TOO_LARGE"));
        return;
    }
    replaceSelectedBytes(view, repeatedPattern(pattern, static_cast<std::size_t>(length)));
}

void registerFillCommand(CNorviaView& view)
{
    CNorviaView* v = &view;
    view.addCommand(
        ID_EDIT_FILL,
        [v](int) {
            CFillDlg dialog(v->selectionEmpty(), v->window());
            if (dialog.exec() != QDialog::Accepted)
                return;
            const std::optional<std::string> pattern = patternBytes(*v, dialog, std::min(v->document().caretChar(), v->document().anchorChar()));
            if (pattern)
                fillSelection(*v, *pattern, dialog.count());
        });
}

} // namespace norvia

/*
 * Decides whether an edit goes ahead when some of its characters cannot be written in the
 * document's read format. The mayWrite functions decode the input to code points, lossToAskAbout
 * collects the ones that would be lost, and settleLoss puts the question and acts on the answer.
 * They run before the edit, since a conversion changes the document underneath it; false means the
 * edit must not be made.
 */
#include "editing/unwritable_question.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "document/norvia_doc.h"
#include "editing/run_decoding.h"
#include "editing/view_selection.h"
#include "language/language_table.h"
#include "language/reading_text.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

QString text(const char* key) { return QString::fromStdU16String(languageText(key)); }

class MessageBoxQuestion final : public UnwritableTextQuestion {
public:
    UnwritableAnswer askUnwritable(const CNorviaDoc& doc, const UnwritableText& lost) override
    {
        const QString question =
            QString::fromStdU16String(unwritableTextMessage(lost, doc.effectiveReadFormat(), doc.codePage()));
        QMessageBox box(QMessageBox::Warning, text("APP_TITLE"), question, QMessageBox::NoButton,
                        QApplication::activeWindow());
        QPushButton* convert = box.addButton(text("EDIT_UNWRITABLE_CONVERT"), QMessageBox::AcceptRole);
        QPushButton* write = box.addButton(text("EDIT_UNWRITABLE_WRITE"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(text("DLG_CANCEL"), QMessageBox::RejectRole);
        // Enter picks the answer that changes nothing.
        box.setDefaultButton(cancel);
        box.exec();
        if (box.clickedButton() == convert)
            return UnwritableAnswer::ConvertToUtf8;
        // Whatever is neither of the other two buttons counts as Cancel, so leaving the box
        // without a choice never writes.
        return box.clickedButton() == write ? UnwritableAnswer::WriteAnyway : UnwritableAnswer::Cancel;
    }
};

} // namespace

UnwritableTextQuestion& unwritableTextMessageBox()
{
    static MessageBoxQuestion question;
    return question;
}

UnwritableText lossToAskAbout(const CNorviaView& view, const uint32_t* cps, std::size_t count)
{
    const CNorviaDoc& doc = view.document();
    if (!view.environment().unwritableTextQuestion)
        return {};
    // The new text lands at the lower end of the selection, whichever way it was made: caret 12
    // and anchor 5 give 5.
    return unwritableCodePoints(doc, std::min(doc.caretChar(), doc.anchorChar()), cps, count);
}

bool settleLoss(CNorviaView& view, const UnwritableText& lost)
{
    CNorviaDoc& doc = view.document();
    // The question is used without a null check: a view that has none must not get here.
    // lossToAskAbout sees to that by reporting no loss for it.
    switch (view.environment().unwritableTextQuestion->askUnwritable(doc, lost)) {
    case UnwritableAnswer::WriteAnyway: return true;
    case UnwritableAnswer::Cancel: return false;
    case UnwritableAnswer::ConvertToUtf8: break;
    }
    // The conversion lays the views out again, which collapses the selection: the edit that
    // follows takes the one the user made. Every character stays one character, so the
    // positions hold.
    const ViewSelection selection(view);
    const ConversionOutcome outcome = doc.convertBytesTo(ReadFormat::Utf8);
    if (outcome == ConversionOutcome::TooLarge)
        QMessageBox::warning(&view, text("APP_TITLE"), text("CONVERT_TOO_LARGE"));
    // Only TooLarge has a message here; every outcome but Converted ends the edit, with the
    // selection not put back.
    if (outcome != ConversionOutcome::Converted)
        return false;
    selection.restore(view);
    return true;
}

bool mayWriteCodePoints(CNorviaView& view, const uint32_t* cps, std::size_t count)
{
    const UnwritableText lost = lossToAskAbout(view, cps, count);
    return lost.count == 0 || settleLoss(view, lost);
}

bool mayWriteUtf8Units(CNorviaView& view, std::string_view units)
{
    // Saves the decoding: a UTF-8 document takes these units unchanged, so there is nothing to
    // ask.
    if (view.document().effectiveReadFormat() == ReadFormat::Utf8)
        return true;
    const std::vector<uint32_t> cps = decodeUtf8Run(units);
    return mayWriteCodePoints(view, cps.data(), cps.size());
}

bool mayWriteUtf16Units(CNorviaView& view, std::u16string_view units)
{
    const std::vector<uint32_t> cps = decodeUtf16Run(units);
    return mayWriteCodePoints(view, cps.data(), cps.size());
}

} // namespace norvia

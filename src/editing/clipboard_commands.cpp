// Cut, Copy and Paste: the raw units of the view's edit format travel under "BinaryData".
// Other programs get plain text beside them in every format but UTF-32: always valid text,
// the selected characters as the read format decodes them, malformed ones as U+FFFD.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "editing/edit_commands.h"
#include "editing/edit_operations.h"
#include "editing/run_decoding.h"
#include "editing/unwritable_question.h"
#include "view/edit_format.h"
#include "view/norvia_view.h"

namespace norvia {

namespace {

constexpr const char* kPlainText = "text/plain";

void appendLittleEndian(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t readLittleEndian(const QByteArray& in, qsizetype at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint32_t(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return value;
}

/// Whether character `index`, `n` bytes at `b` decoded as `cp`, is a well-formed code of a
/// Unicode scalar value in the document's read format. Code page conversions and the escapes
/// of Source Code literals stand as their format decodes them; every other Source Code
/// character is UTF-8.
bool wellFormed(const CNorviaDoc& doc, int64_t index, uint32_t cp, const uint8_t* b, int64_t n)
{
    if (cp > 0x10FFFF || isSurrogate(cp))
        return false;
    switch (doc.effectiveReadFormat()) {
    case ReadFormat::SourceCode:
        if (doc.quoteStateAt(index) != 0 && b[0] == '\\')
            return true;
        [[fallthrough]];
    case ReadFormat::Utf8: {
        const int role = utf8ByteRole(b[0]);
        return (role == 0 ? 1 : role) == n && utf8EncodedLength(cp) == n;
    }
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE: return n >= 2;
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE: return n == 4;
    default: return true;
    }
}

/// The characters whose bytes lie in [from, to) as valid text; a character cut by either end
/// or not well formed is one U+FFFD. Nothing when `progress` cancels.
std::optional<QString> plainTextOfBytes(const CNorviaDoc& doc, int64_t from, int64_t to, Progress* progress)
{
    const ReadFormat format = doc.effectiveReadFormat();
    if (format == ReadFormat::Utf8) {
        // Valid UTF-8 holds no U+FFFD after decoding unless it spells one out; then its
        // characters are exactly the document's.
        std::string scratch;
        const std::string_view bytes = doc.bytesIn(from, to, scratch);
        const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (!text.contains(QChar::ReplacementCharacter))
            return text;
    }
    const int64_t first = std::max<int64_t>(0, doc.charFromByte(from));
    int64_t firstLength = 0;
    int64_t firstOffset = 0;
    doc.charSpan(first, firstLength, firstOffset);
    // The bytes of every character that meets [from, to), the last one's to its end.
    int64_t lastLength = 0;
    int64_t lastOffset = 0;
    doc.charSpan(doc.charFromByte(std::max(from, to - 1)), lastLength, lastOffset);
    std::string scratch;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(doc.bytesIn(firstOffset, lastOffset + lastLength, scratch).data()) - firstOffset;
    QString text;
    text.reserve(to - from);
    for (int64_t i = first; i < doc.charCount(); ++i) {
        int64_t n = 0;
        int64_t offset = 0;
        doc.charSpan(i, n, offset);
        if (offset >= to)
            break;
        if (progress && i % 65536 == 0 && !progress->step(offset - from, to - from))
            return std::nullopt;
        const uint8_t quote = format == ReadFormat::SourceCode ? doc.quoteStateAt(i) : 0;
        const uint32_t cp = decodeChar(format, bytes + offset, static_cast<std::size_t>(n), quote, doc.codePageTables());
        if (offset < from || offset + n > to || !wellFormed(doc, i, cp, bytes + offset, n)) {
            text.append(QChar(QChar::ReplacementCharacter));
        } else if (QChar::requiresSurrogates(cp)) {
            text.append(QChar(QChar::highSurrogate(cp)));
            text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            text.append(QChar(static_cast<char16_t>(cp)));
        }
    }
    return text;
}

bool takesPlainBytes(EditFormat format) { return format == EditFormat::Binary || format == EditFormat::Utf8; }
bool takesText(EditFormat format) { return isTextFormat(format) || format == EditFormat::Utf16; }

} // namespace

void EditCommands::onEditCopy()
{
    const CNorviaDoc& doc = view_.document();
    const ViewLayout& t = view_.tables();
    const EditFormat format = view_.editFormat();
    const int64_t start = std::min(doc.caretChar(), doc.anchorChar());
    const int64_t end = std::max(doc.caretChar(), doc.anchorChar());
    const auto offsetOf = [&doc](int64_t ch) {
        int64_t length = 0;
        int64_t offset = 0;
        doc.charSpan(ch, length, offset);
        return offset;
    };
    // the bytes whose characters the plain text shows
    int64_t fromByte = offsetOf(start);
    int64_t toByte = offsetOf(end);
    // The bytes, their units and their text are each copied for the clipboard.
    requireMemory(4 * static_cast<std::size_t>(toByte - fromByte));
    QByteArray block;
    if (format == EditFormat::Binary) {
        std::tie(fromByte, toByte) = EditOperations(view_).byteSelection();
        const std::string bytes = doc.bytesBetween(fromByte, toByte);
        block = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else if (format == EditFormat::Utf8) {
        const int64_t from = t.charToUnits(start).first;
        const int64_t to = t.charToUnits(end).first;
        const std::string units = t.utf8Bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        block = QByteArray(units.data(), static_cast<qsizetype>(units.size()));
    } else if (format == EditFormat::Utf32) {
        for (int64_t i = start; i < end && i < static_cast<int64_t>(t.utf32Chars.size()); ++i)
            appendLittleEndian(block, t.utf32Chars[static_cast<std::size_t>(i)], 4);
    } else {
        const int64_t from = t.charToUnits(start).first;
        const int64_t to = t.charToUnits(end).first;
        for (int64_t i = from; i < to; ++i)
            appendLittleEndian(block, t.utf16Text[static_cast<std::size_t>(i)], 2);
    }
    std::optional<QString> text;
    if (format != EditFormat::Utf32) {
        // Decoding a large selection is a long operation; a cancel leaves the clipboard as it was.
        const std::unique_ptr<Progress> progress = doc.beginProgress();
        text = plainTextOfBytes(doc, fromByte, toByte, progress.get());
        if (!text)
            return;
    }
    auto* data = new QMimeData;
    if (text)
        data->setText(*text);
    data->setData(kBinaryDataFormat, block);
    QGuiApplication::clipboard()->setMimeData(data);
}

void EditCommands::onEditPaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const EditFormat format = view_.editFormat();
    QByteArray block;
    if (data->hasFormat(kBinaryDataFormat)) {
        block = data->data(kBinaryDataFormat);
    } else if (takesPlainBytes(format) && data->hasFormat(kPlainText)) {
        block = data->data(kPlainText);
    } else if (takesPlainBytes(format) && data->hasText()) {
        block = data->text().toUtf8();
    } else if (takesText(format) && data->hasText()) {
        for (QChar unit : data->text())
            appendLittleEndian(block, unit.unicode(), 2);
    } else {
        return;
    }
    // The units are copied again on their way into the document and its view.
    requireMemory(2 * static_cast<std::size_t>(block.size()));
    EditOperations edit(view_);
    switch (format) {
    case EditFormat::Binary:
        edit.replaceSelectionWithBytes(reinterpret_cast<const uint8_t*>(block.constData()), static_cast<std::size_t>(block.size()));
        break;
    case EditFormat::Utf8: {
        std::string bytes = block.toStdString();
        if (mayWriteUtf8Units(view_, bytes))
            edit.replaceSelectionWithUtf8Bytes(std::move(bytes));
        break;
    }
    case EditFormat::Utf32: {
        std::vector<uint32_t> cps;
        for (qsizetype i = 0; i + 4 <= block.size(); i += 4)
            cps.push_back(readLittleEndian(block, i, 4));
        if (mayWriteCodePoints(view_, cps.data(), cps.size()))
            edit.replaceSelectionWithCodePoints(cps.data(), cps.size());
        break;
    }
    default: {
        std::u16string units;
        for (qsizetype i = 0; i + 2 <= block.size(); i += 2)
            units.push_back(static_cast<char16_t>(readLittleEndian(block, i, 2)));
        if (mayWriteUtf16Units(view_, units))
            edit.replaceSelectionWithUtf16Units(std::move(units));
        break;
    }
    }
}

void EditCommands::onUpdateEditPaste(CCmdUI& ui) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const EditFormat format = view_.editFormat();
    ui.Enable(data && (data->hasFormat(kBinaryDataFormat) || (takesPlainBytes(format) && data->hasText()) || (takesText(format) && data->hasText())));
}

} // namespace norvia

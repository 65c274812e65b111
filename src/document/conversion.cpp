#include "document/conversion.h"

#include "document/codepage/codepage.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"

namespace norvia {

namespace {

/// Calls `fn(codePoint, quoteState)` for every character of `doc` in order.
template <typename Fn>
void forEachCharacter(const CNorviaDoc& doc, Fn fn)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(doc.bytes().data());
    const int format = doc.effectiveReadFormat();
    const codepage::CodePage* codePage = doc.codePageTables();
    doc.forEachChar([&](int offset, int length, uint8_t quote) {
        fn(decodeChar(format, bytes + offset, static_cast<std::size_t>(length), quote, codePage), quote);
    });
}

/// Collects encoded characters in a small buffer and hands them to the output in blocks, so
/// that the per-character work writes to memory that is already there.
class ChunkedOutput {
public:
    explicit ChunkedOutput(std::string& out) : out_(out) { chunk_.reserve(kChunk); }
    ~ChunkedOutput() { flush(); }
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    /// The buffer to append one character to; it has room for at least 16 bytes.
    std::string& buffer()
    {
        if (chunk_.size() > kChunk - 16)
            flush();
        return chunk_;
    }
    void flush()
    {
        out_.append(chunk_);
        chunk_.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    std::string& out_;
    std::string chunk_;
};

std::string toCodePage(const CNorviaDoc& doc, uint32_t targetCodePage)
{
    const codepage::CodePage* target = codepage::CodePage::get(targetCodePage);
    if (!target)
        return {};
    std::u16string text;
    text.reserve(static_cast<std::size_t>(doc.charCount()));
    forEachCharacter(doc, [&text](uint32_t cp, uint8_t) {
        if (cp <= 0xFFFF) {
            text.push_back(static_cast<char16_t>(cp));
        } else if (cp <= 0x10FFFF) {
            const uint32_t v = cp - 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 | (v >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
        } else {
            text.push_back(u'\xFFFD');
        }
    });
    return target->fromUtf16Text(text);
}

std::string toSourceCode(const CNorviaDoc& doc)
{
    const bool fromSource = doc.effectiveReadFormat() == ID_FORMAT_READ_SOURCECODE;
    std::string out;
    out.reserve(static_cast<std::size_t>(doc.byteLength()) + 16);
    ChunkedOutput chunks(out);
    uint8_t quote = 0;
    forEachCharacter(doc, [&](uint32_t cp, uint8_t quoteState) {
        std::string& buffer = chunks.buffer();
        if (quote == 0) {
            if (cp == '"' || cp == '\'') {
                quote = static_cast<uint8_t>(cp);
                buffer.push_back(static_cast<char>(cp));
            } else {
                appendUtf8(cp, buffer);
            }
        } else if (cp == quote) {
            if (fromSource && quoteState != 0) {
                buffer.push_back('\\');
                buffer.push_back(static_cast<char>(cp));
            } else {
                buffer.push_back(static_cast<char>(cp));
                quote = 0;
            }
        } else {
            appendEscaped(cp, quote, buffer);
        }
    });
    chunks.flush();
    return out;
}

} // namespace

std::string convertCharacters(const CNorviaDoc& doc, int target, uint32_t targetCodePage)
{
    switch (target) {
    case ID_FORMAT_READ_CODEPAGE:
        return toCodePage(doc, targetCodePage);
    case ID_FORMAT_READ_SOURCECODE:
        return toSourceCode(doc);
    case ID_FORMAT_READ_UTF8:
    case ID_FORMAT_READ_UTF16:
    case ID_FORMAT_READ_UTF16BE:
    case ID_FORMAT_READ_UTF32:
    case ID_FORMAT_READ_UTF32BE: {
        std::string out;
        const std::size_t perChar = target == ID_FORMAT_READ_UTF8 ? 1 : target <= ID_FORMAT_READ_UTF16BE ? 2 : 4;
        out.reserve(static_cast<std::size_t>(doc.charCount()) * perChar);
        {
            ChunkedOutput chunks(out);
            forEachCharacter(doc, [&](uint32_t cp, uint8_t) { appendEncodedChar(target, cp, 0, nullptr, chunks.buffer()); });
        }
        return out;
    }
    default:
        return {};
    }
}

} // namespace norvia

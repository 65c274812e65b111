#include "document/conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "document/codepage/codepage.h"
#include "document/encoding_detector.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "document/unwritable_text.h"
#include "framework/progress.h"

namespace norvia {

namespace {

/// Thrown out of the walk over the characters when the user cancels a conversion; caught
/// where the conversion began, before anything was changed.
struct ConversionCancelled {};

/// Thrown, like ConversionCancelled, when the result would grow past its budget.
struct ResultTooLarge {};

/// The most bytes a conversion's result may take.
struct ResultBudget {
    std::size_t bytes;
    /// Throws ResultTooLarge when `size` bytes would be more than the budget.
    void require(std::size_t size) const
    {
        if (size > bytes)
            throw ResultTooLarge{};
    }
};

/// Characters between two steps of the progress.
constexpr int64_t kCharsPerStep = 1 << 14;

/// Calls `fn(codePoint, quoteState)` for every character of `doc` in order, telling
/// `progress` (when there is one) every kCharsPerStep characters.
template <typename Fn>
void forEachCharacter(const CNorviaDoc& doc, Progress* progress, Fn fn)
{
    const int64_t total = doc.charCount();
    for (int64_t first = 0; first < total; first += kCharsPerStep) {
        if (progress && first > 0 && !progress->step(first, total))
            throw ConversionCancelled{};
        doc.forEachCodePointIn(first, std::min(total, first + kCharsPerStep),
                               [&](int64_t, uint32_t cp, uint8_t quote) { fn(cp, quote); });
    }
}

/// For a stream of which charactersAreBytes(): calls `fn(index, byte)` for every character in
/// order, telling `progress` (when there is one) every kCharsPerStep characters.
template <typename Fn>
void forEachByteCharacter(const CNorviaDoc& doc, Progress* progress, Fn fn)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(doc.bytes().data());
    const int64_t total = doc.byteLength();
    for (int64_t start = 0; start < total; start += kCharsPerStep) {
        if (progress && start > 0 && !progress->step(start, total))
            throw ConversionCancelled{};
        const int64_t end = std::min(total, start + kCharsPerStep);
        for (int64_t i = start; i < end; ++i)
            fn(i, bytes[i]);
    }
}

/// A Unicode target of a stream of which charactersAreBytes(): each character is encoded once
/// per byte value, then the stream is written from that table. Nothing when a value takes more
/// than four bytes in the target (the general way writes it).
std::optional<std::string> bytesToUnicode(const CNorviaDoc& doc, ReadFormat target, Progress* progress, const ResultBudget& budget)
{
    struct Encoded {
        std::array<char, 4> bytes{};
        uint8_t length = 0;
    };
    std::array<Encoded, 256> table;
    const std::array<uint32_t, 256> codePoints = doc.codePointsOfBytes();
    for (std::size_t b = 0; b < 256; ++b) {
        std::string units;
        appendEncodedChar(target, codePoints[b], 0, nullptr, units);
        if (units.size() > table[b].bytes.size())
            return std::nullopt;
        std::copy(units.begin(), units.end(), table[b].bytes.begin());
        table[b].length = static_cast<uint8_t>(units.size());
    }
    std::size_t size = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(doc.bytes().data());
    for (int64_t i = 0; i < doc.byteLength(); ++i)
        size += table[bytes[i]].length;
    // Each character writes four bytes and moves on by its length: room for three more.
    budget.require(size + 3);
    std::string out(size + 3, '\0');
    char* at = out.data();
    forEachByteCharacter(doc, progress, [&](int64_t, uint8_t byte) {
        const Encoded& e = table[byte];
        std::memcpy(at, e.bytes.data(), 4);
        at += e.length;
    });
    out.resize(size);
    return out;
}

/// Collects encoded characters in a small buffer and hands them to the output in blocks, so
/// that the per-character work writes to memory that is already there.
class ChunkedOutput {
public:
    ChunkedOutput(std::string& out, const ResultBudget& budget) : out_(out), budget_(budget) { chunk_.reserve(kChunk); }
    ~ChunkedOutput()
    {
        if (std::uncaught_exceptions() == 0) // a cancelled conversion drops its output
            flush();
    }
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
        budget_.require(out_.size() + chunk_.size());
        out_.append(chunk_);
        chunk_.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    std::string& out_;
    const ResultBudget& budget_;
    std::string chunk_;
};

std::string toCodePage(const CNorviaDoc& doc, uint32_t targetCodePage, Progress* progress, const ResultBudget& budget)
{
    const codepage::CodePage* target = codepage::CodePage::get(targetCodePage);
    if (!target)
        return {};
    // The text as UTF-16 and the code page's bytes of it are held at once.
    budget.require(3 * static_cast<std::size_t>(doc.charCount()));
    std::u16string text;
    text.reserve(static_cast<std::size_t>(doc.charCount()));
    forEachCharacter(doc, progress, [&text](uint32_t cp, uint8_t) { appendUtf16Units(cp, text); });
    return target->fromUtf16Text(text);
}

/// The string literals of a Source Code target, followed character by character.
class SourceLiterals {
public:
    /// How the target writes a character.
    enum class Step {
        Plain,
        Opens,
        Closes,
        Escaped,
        EscapedQuote
    };

    explicit SourceLiterals(const CNorviaDoc& doc)
        : fromSource_(doc.effectiveReadFormat() == ReadFormat::SourceCode)
    {
    }
    /// The step of the next character (with its quote state in the document) and the quote
    /// of the literal it leaves open.
    Step next(uint32_t cp, uint8_t quoteState)
    {
        if (quote_ == 0) {
            if (cp != '"' && cp != '\'')
                return Step::Plain;
            quote_ = static_cast<uint8_t>(cp);
            return Step::Opens;
        }
        if (cp != quote_)
            return Step::Escaped;
        // A quote that was escaped inside a literal of a Source Code document stays escaped.
        if (fromSource_ && quoteState != 0)
            return Step::EscapedQuote;
        quote_ = 0;
        return Step::Closes;
    }
    uint8_t quote() const { return quote_; }

private:
    bool fromSource_;
    uint8_t quote_ = 0;
};

std::string toSourceCode(const CNorviaDoc& doc, Progress* progress, const ResultBudget& budget)
{
    std::string out;
    budget.require(static_cast<std::size_t>(doc.byteLength()) + 16);
    out.reserve(static_cast<std::size_t>(doc.byteLength()) + 16);
    ChunkedOutput chunks(out, budget);
    SourceLiterals literals(doc);
    forEachCharacter(doc, progress, [&](uint32_t cp, uint8_t quoteState) {
        std::string& buffer = chunks.buffer();
        switch (literals.next(cp, quoteState)) {
        case SourceLiterals::Step::Plain:
            appendUtf8(cp, buffer);
            break;
        case SourceLiterals::Step::Opens:
        case SourceLiterals::Step::Closes:
            buffer.push_back(static_cast<char>(cp));
            break;
        case SourceLiterals::Step::EscapedQuote:
            buffer.push_back('\\');
            buffer.push_back(static_cast<char>(cp));
            break;
        case SourceLiterals::Step::Escaped:
            appendEscaped(cp, literals.quote(), buffer);
            break;
        }
    });
    chunks.flush();
    return out;
}

/// A Unicode target, character by character (or from a table of byte values).
std::string toUnicode(const CNorviaDoc& doc, ReadFormat target, Progress* progress, const ResultBudget& budget)
{
    if (doc.charactersAreBytes())
        if (std::optional<std::string> out = bytesToUnicode(doc, target, progress, budget))
            return std::move(*out);
    std::string out;
    const std::size_t perChar = target == ReadFormat::Utf8 ? 1 : target <= ReadFormat::Utf16BE ? 2
                                                                                               : 4;
    budget.require(static_cast<std::size_t>(doc.charCount()) * perChar);
    out.reserve(static_cast<std::size_t>(doc.charCount()) * perChar);
    {
        ChunkedOutput chunks(out, budget);
        forEachCharacter(doc, progress, [&](uint32_t cp, uint8_t) {
            appendEncodedChar(target, cp, 0, nullptr, chunks.buffer());
        });
    }
    return out;
}

/// convertCharacters; throws ConversionCancelled and ResultTooLarge.
std::string convert(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage, Progress* progress,
                    const ResultBudget& budget)
{
    switch (target) {
    case ReadFormat::Codepage:
        return toCodePage(doc, targetCodePage, progress, budget);
    case ReadFormat::SourceCode:
        return toSourceCode(doc, progress, budget);
    case ReadFormat::Utf8:
    case ReadFormat::Utf16:
    case ReadFormat::Utf16BE:
    case ReadFormat::Utf32:
    case ReadFormat::Utf32BE:
        return toUnicode(doc, target, progress, budget);
    default:
        return std::string();
    }
}

/// conversionLoss, telling `progress` every kCharsPerStep characters; throws
/// ConversionCancelled when it cancels.
ConversionLoss countLoss(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage, Progress* progress)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(doc.bytes().data());
    const ReadFormat format = doc.effectiveReadFormat();
    const codepage::CodePage* source = doc.codePageTables();
    const bool toCodePage = target == ReadFormat::Codepage;
    const codepage::CodePage* targetPage = toCodePage ? codepage::CodePage::get(targetCodePage) : nullptr;

    ConversionLoss loss;
    const auto count = [&loss](int64_t index, uint32_t cp) {
        if (loss.count++ == 0) {
            loss.firstIndex = index;
            loss.firstCodePoint = cp;
        }
    };
    if (!toCodePage && target != ReadFormat::SourceCode && doc.charactersAreBytes()) {
        // Whether a character is lost depends on its byte alone.
        const std::array<uint32_t, 256> codePoints = doc.codePointsOfBytes();
        std::array<bool, 256> lostByte{};
        for (std::size_t b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            lostByte[b] = isMalformedChar(format, &byte, 1, 0, source) || writtenAsReplacement(target, codePoints[b]);
        }
        forEachByteCharacter(doc, progress, [&](int64_t index, uint8_t byte) {
            if (lostByte[byte])
                count(index, codePoints[byte]);
        });
        return loss;
    }
    // Every character is decoded once. The Unicode targets and Source Code tell a lost
    // character by its value alone; a code page is asked about the whole text at the end,
    // so its text, the character of each unit and the characters lost so far are kept.
    SourceLiterals literals(doc);
    std::vector<uint32_t> codePoints;
    std::vector<bool> lost;
    std::u16string text;
    std::vector<int64_t> unitChar;
    const int64_t total = doc.charCount();
    int64_t index = 0;
    doc.forEachChar([&](int64_t offset, int64_t length, uint8_t quote) {
        if (progress && (index + 1) % kCharsPerStep == 0 && !progress->step(index + 1, total))
            throw ConversionCancelled{};
        const auto n = static_cast<std::size_t>(length);
        const uint32_t cp = decodeChar(format, bytes + offset, n, quote, source);
        const bool malformed = isMalformedChar(format, bytes + offset, n, quote, source);
        if (toCodePage) {
            codePoints.push_back(cp);
            lost.push_back(malformed || !targetPage);
            appendUtf16Units(cp, text);
            unitChar.resize(text.size(), index);
        } else {
            // Source Code writes UTF-8 outside a literal and escapes, which hold any value,
            // inside (the literals are followed through every character).
            const bool unwritable = target == ReadFormat::SourceCode
                                        ? literals.next(cp, quote) == SourceLiterals::Step::Plain && cp >= 0x80000000u
                                        : writtenAsReplacement(target, cp);
            if (malformed || unwritable)
                count(index, cp);
        }
        ++index;
    });
    if (!toCodePage)
        return loss;

    if (targetPage) {
        std::vector<std::size_t> lostUnits;
        targetPage->fromUtf16Text(text, &lostUnits);
        for (std::size_t unit : lostUnits)
            lost[static_cast<std::size_t>(unitChar[unit])] = true;
    }
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        if (lost[i])
            count(static_cast<int64_t>(i), codePoints[i]);
    return loss;
}

} // namespace

std::optional<ConversionLoss> conversionLoss(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage,
                                             Progress* progress)
{
    try {
        return countLoss(doc, target, targetCodePage, progress);
    } catch (const ConversionCancelled&) {
        return std::nullopt;
    }
}

ConversionLoss conversionLoss(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage)
{
    return *conversionLoss(doc, target, targetCodePage, nullptr);
}

std::string convertCharacters(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage)
{
    ConversionResult result = convertCharacters(doc, target, targetCodePage, nullptr);
    if (result.outcome == ConversionOutcome::TooLarge)
        throw std::bad_alloc();
    return std::move(result.bytes);
}

ConversionResult convertCharacters(const CNorviaDoc& doc, ReadFormat target, uint32_t targetCodePage,
                                   Progress* progress, std::size_t memory)
{
    const ResultBudget budget{memory > 0 ? memory : availableMemory()};
    try {
        return {ConversionOutcome::Converted, convert(doc, target, targetCodePage, progress, budget)};
    } catch (const ConversionCancelled&) {
        return {ConversionOutcome::Cancelled, {}};
    } catch (const ResultTooLarge&) {
        return {ConversionOutcome::TooLarge, {}};
    }
}

} // namespace norvia

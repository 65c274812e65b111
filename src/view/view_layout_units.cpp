// The units of the formats that a document's bytes do not give as they stand. The UTF-16 grid
// and the text formats read their units from the document as they are needed, after one pass
// over the characters that finds the units of each and the line starts among them, through
// the document's units (DocumentUnits): a UTF-8 document over its bytes in parts at once,
// other read formats over parts of their characters at once. The UTF-16 grid of a UTF-16
// document needs no pass: its units are the document's words, cut by the document's index.
// The UTF-32 grid reads its values from the document with no pass at all. The UTF-8 grid
// encodes the code points of a document that is not UTF-8, in parts of its characters at once.

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "document/norvia_doc.h"
#include "document/read_formats.h"
#include "document/stream_parts.h"
#include "view/document_units.h"
#include "view/edit_format.h"
#include "view/layout_progress.h"
#include "view/unit_blocks.h"
#include "view/utf16_from_utf8.h"
#include "view/view_layout.h"

namespace norvia {

namespace {

/// Bytes of a UTF-8 document that the line pass reads at a time.
constexpr int64_t kWindowBytes = int64_t{32} << 20;

/// Characters read into units at a time.
constexpr int64_t kSliceChars = 64 * 1024;

/// The line starts, characters and units of a part of the characters after the first.
struct LinesPart {
    /// The units after each line feed, from the part's first unit.
    std::vector<int64_t> lineStarts;
    PartStarts starts;
    int64_t units = 0;
};

/// The UTF-8 grid's units of a part of the characters after the first.
struct Utf8Part {
    UnitBlocks<char> units;
    PartStarts starts;
    /// How many characters have 1..6 units (entry 0 unused).
    std::array<int64_t, 7> lengths{};
};

/// Appends the UTF-8 units of characters [first, end) of `doc` to `out`, telling `starts` the
/// units of each and counting their lengths in `lengths`.
template <typename Starts>
void encodeUtf8Units(const CNorviaDoc& doc, int64_t first, int64_t end, std::string& out, Starts& starts, std::array<int64_t, 7>& lengths)
{
    doc.forEachCodePointIn(first, end, [&](int64_t, uint32_t c, uint8_t) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            starts.pushCharacter(1);
            ++lengths[1];
            return;
        }
        const std::size_t start = out.size();
        appendUtf8(c, out);
        const int length = static_cast<int>(out.size() - start);
        starts.pushCharacter(length);
        ++lengths[static_cast<std::size_t>(std::clamp(length, 1, 6))];
    });
}

} // namespace

void ViewLayout::buildUtf8()
{
    if (buildUtf8FromBytes() || progress_->cancelled())
        return;
    const CNorviaDoc& doc = *doc_;
    const int64_t n = charCount();
    ByteStore::Building building(utf8Bytes);
    std::string& units = building.text;
    // Reserved memory that is never written costs nothing: room for characters of three
    // bytes (a code page's letters) without moving the units while they are made.
    building.reserve(3 * static_cast<std::size_t>(n));
    const std::size_t count = characterParts();
    std::vector<Utf8Part> later(count - 1);
    {
        UnitStarts starts(unitMap_);
        std::vector<std::string> slices(count - 1);
        const bool done = inCharacterParts(count, [&](std::size_t k, int64_t first, int64_t end) {
            if (k == 0) {
                encodeUtf8Units(doc, first, end, units, starts, utf8Lengths_);
                return;
            }
            Utf8Part& part = later[k - 1];
            std::string& slice = slices[k - 1];
            slice.clear();
            encodeUtf8Units(doc, first, end, slice, part.starts, part.lengths);
            part.units.append(slice.data(), slice.size());
        });
        if (!done)
            return;
        for (Utf8Part& part : later) {
            part.units.moveTo(units);
            part.starts.handTo(starts);
            for (std::size_t length = 1; length < part.lengths.size(); ++length)
                utf8Lengths_[length] += part.lengths[length];
        }
    }
    recountMaxUtf8Length();
}

void ViewLayout::deriveUtf16()
{
    textSource_ = std::make_unique<DocumentUnits>(*doc_);
    // A UTF-16 document cuts its characters as its words group: a surrogate pair of whole
    // words is one character, every other word and a last odd byte one each.
    if (!layoutPassesOverText(doc_->effectiveReadFormat(), editFormat)) {
        documentCut_.set(*doc_, 2);
        utf16Text.derive(*textSource_, documentCut_);
        return;
    }
    mapUtf16Units();
    utf16Text.derive(*textSource_, unitMap_);
    if (isTextFormat(editFormat))
        recountLongestLine();
}

void ViewLayout::mapUtf16Units()
{
    if (!passOverUnits() && !progress_->cancelled()) {
        textSource_->decodeCodePoints();
        passOverUnits();
    }
    // The grid flows its units into rows of its own.
    if (!isTextFormat(editFormat)) {
        lineStarts.clear();
        lineStarts.shrink_to_fit();
    }
}

void ViewLayout::overwriteUtf16Unit(int64_t u, char16_t unit)
{
    // A whole word written over keeps its role (the editing code sees to that), so the
    // document takes it as it stands and cuts its characters as before.
    if (documentCut_.isSet() && 2 * u + 2 > doc_->byteLength()) {
        LayoutProgress tracker(nullptr, 1);
        progress_ = &tracker;
        documentCut_.clear();
        mapUtf16Units();
        utf16Text.derive(*textSource_, unitMap_);
        progress_ = nullptr;
    }
    utf16Text.overwrite(static_cast<std::size_t>(u), unit);
}

void ViewLayout::deriveUtf32()
{
    codePointSource_ = std::make_unique<DocumentCodePoints>(*doc_);
    oneValueEach_.setIdentity(charCount());
    utf32Chars.derive(*codePointSource_, oneValueEach_);
}

bool ViewLayout::fitsTheCut(int64_t chars, int64_t units)
{
    if (unitMap_.chars() == chars && unitMap_.units() == units && !progress_->cancelled())
        return true;
    unitMap_.clear();
    return false;
}

bool ViewLayout::passOverUnits()
{
    const int64_t n = charCount();
    std::vector<int64_t> lines{0};
    const bool identity = textSource_->charactersAreUnits();
    int64_t units = 0;
    bool done = true;
    {
        UnitStarts starts(unitMap_);
        if (textSource_->readsUtf8()) {
            const int64_t size = doc_->byteLength();
            // Windows of the bytes where they lie, each ending where a character starts: up to
            // the end of a piece of the stream, or the one character that runs on past it.
            std::string scratch;
            const auto window = [this, size, &scratch](int64_t offset) {
                int64_t end = std::min(size, offset + kWindowBytes);
                doc_->forEachByteSpan(offset, end, [&end](int64_t at, std::string_view bytes) {
                    end = at + static_cast<int64_t>(bytes.size());
                    return false;
                });
                if (end < size) {
                    int64_t length = 0;
                    int64_t start = 0;
                    doc_->charSpan(doc_->charFromByte(end), length, start);
                    end = start > offset ? start : start + length;
                }
                return doc_->bytesIn(offset, end, scratch);
            };
            const auto goOn = [this](int64_t offset) { return progress_->goOn(offset); };
            progress_->beginPass(size);
            done = findUtf8LineStarts(window, size, starts, lines, goOn, maxParts) > 0;
            starts.flush();
            units = unitMap_.units();
        } else {
            done = findLinesInParts(identity ? nullptr : &starts, lines, units);
        }
    }
    lineStarts.assign(lines);
    if (identity)
        unitMap_.setIdentity(n);
    if (!done || !fitsTheCut(n, units))
        return false;
    // Every character one unit: the map keeps nothing.
    if (!unitMap_.isIdentity() && unitMap_.chars() == unitMap_.units())
        unitMap_.setIdentity(n);
    return true;
}

std::size_t ViewLayout::characterParts() const
{
    return std::max<std::size_t>(1, std::min(partsFor(static_cast<std::size_t>(doc_->byteLength()), maxParts),
                                             static_cast<std::size_t>(charCount() / kSliceChars)));
}

bool ViewLayout::inCharacterParts(std::size_t count, const std::function<void(std::size_t, int64_t, int64_t)>& slice)
{
    const int64_t n = charCount();
    std::atomic<bool> stop = false;
    progress_->beginPass(n);
    runParts(count, [&](std::size_t k) {
        const int64_t from = n * static_cast<int64_t>(k) / static_cast<int64_t>(count);
        const int64_t to = n * static_cast<int64_t>(k + 1) / static_cast<int64_t>(count);
        try {
            for (int64_t first = from; first < to && !stop.load(std::memory_order_relaxed); first += kSliceChars) {
                // The first part, on this thread, shows the progress of all.
                if (k == 0 && !progress_->goOn((first - from) * static_cast<int64_t>(count))) {
                    stop = true;
                    return;
                }
                slice(k, first, std::min(to, first + kSliceChars));
            }
        } catch (...) {
            stop = true;
            throw;
        }
    });
    return !stop;
}

bool ViewLayout::findLinesInParts(UnitStarts* starts, std::vector<int64_t>& allLines, int64_t& units)
{
    const std::size_t count = characterParts();
    std::vector<LinesPart> later(count - 1);
    std::vector<std::u16string> slices(count);
    const bool done = inCharacterParts(count, [&](std::size_t k, int64_t first, int64_t end) {
        // The first part goes into the tables.
        std::u16string& slice = slices[k];
        std::vector<int64_t>& lines = k == 0 ? allLines : later[k - 1].lineStarts;
        int64_t& partUnits = k == 0 ? units : later[k - 1].units;
        slice.clear();
        if (k == 0)
            textSource_->appendUnits(first, end, slice, starts);
        else
            textSource_->appendUnits(first, end, slice, starts ? &later[k - 1].starts : nullptr);
        forEachLineFeed(slice, [&](std::size_t j) { lines.push_back(partUnits + static_cast<int64_t>(j) + 1); });
        partUnits += static_cast<int64_t>(slice.size());
    });
    if (!done)
        return false;
    for (LinesPart& part : later) {
        for (const int64_t start : part.lineStarts)
            allLines.push_back(units + start);
        units += part.units;
        if (starts)
            part.starts.handTo(*starts);
    }
    return true;
}

} // namespace norvia

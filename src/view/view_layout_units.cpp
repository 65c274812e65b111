// The units of the UTF-16 formats: the UTF-16 grid keeps them, the text formats find their
// line starts among them and read them from the document again as they are needed. Either
// is one pass over the characters, through the document's units (DocumentUnits): UTF-8 over
// its bytes in parts at once, the text formats' other read formats over parts of their
// characters at once.

#include <atomic>
#include <string>
#include <vector>

#include "document/norvia_doc.h"
#include "document/stream_parts.h"
#include "view/document_units.h"
#include "view/edit_format.h"
#include "view/layout_progress.h"
#include "view/utf16_from_utf8.h"
#include "view/view_layout.h"

namespace norvia {

namespace {

/// Characters read into units at a time.
constexpr int kSliceChars = 64 * 1024;

/// The line starts, characters and units of a part of the characters after the first.
struct LinesPart {
    /// The units after each line feed, from the part's first unit.
    std::vector<int32_t> lineStarts;
    StartWords words;
    WordStarts starts{words};
    int units = 0;
};

} // namespace

void ViewLayout::buildUtf16()
{
    textSource_ = std::make_unique<DocumentUnits>(*doc_);
    Utf16Text::Building building(utf16Text);
    // Reserved memory that is never written costs nothing: room for every character as a
    // surrogate pair without moving the units while they are made.
    building.reserve(2 * static_cast<std::size_t>(charCount()));
    if (!passOverUnits(&building.text) && !progress_->cancelled()) {
        building.text.clear();
        textSource_->decodeCodePoints();
        passOverUnits(&building.text);
    }
    textSource_.reset();
}

void ViewLayout::deriveText()
{
    textSource_ = std::make_unique<DocumentUnits>(*doc_);
    if (!passOverUnits(nullptr) && !progress_->cancelled()) {
        textSource_->decodeCodePoints();
        passOverUnits(nullptr);
    }
    utf16Text.derive(*textSource_, unitMap);
    recountLongestLine();
}

bool ViewLayout::passOverUnits(std::u16string* keep)
{
    const int n = charCount();
    const bool findLines = keep == nullptr;
    if (findLines)
        lineStarts.assign(1, 0);
    const bool identity = textSource_->charactersAreUnits();
    int units = 0;
    bool done = true;
    {
        UnitStarts starts(unitMap);
        // The readers on other threads find the bytes in one block.
        const std::string_view bytes = doc_->bytes();
        if (textSource_->readsUtf8()) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
            const auto size = static_cast<int>(bytes.size());
            const auto goOn = [this](int64_t offset) { return progress_->goOn(offset); };
            progress_->beginPass(size);
            done = (findLines ? findUtf8LineStarts(p, size, starts, lineStarts, goOn, maxParts)
                              : decodeUtf8ToUtf16(p, size, *keep, starts, goOn, maxParts)) > 0;
            starts.flush();
            units = unitMap.units();
        } else if (findLines) {
            done = findLinesInParts(identity ? nullptr : &starts, units);
        } else {
            progress_->inSlices(n, [&](int first, int end) {
                const std::size_t before = keep->size();
                textSource_->appendUnits(first, end, *keep, identity ? nullptr : &starts);
                units += static_cast<int>(keep->size() - before);
            });
        }
    }
    if (identity)
        unitMap.setIdentity(n);
    if (!done || !fitsTheCut(n, units))
        return false;
    // Every character one unit: the map keeps nothing.
    if (!unitMap.isIdentity() && unitMap.chars() == unitMap.units())
        unitMap.setIdentity(n);
    return true;
}

bool ViewLayout::findLinesInParts(UnitStarts* starts, int& units)
{
    const int n = charCount();
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(partsFor(static_cast<std::size_t>(doc_->byteLength()), maxParts),
                                                                             static_cast<std::size_t>(n / kSliceChars)));
    std::vector<LinesPart> later(count - 1);
    std::atomic<bool> stop = false;
    progress_->beginPass(n);
    runParts(count, [&](std::size_t k) {
        const int from = static_cast<int>(static_cast<int64_t>(n) * static_cast<int64_t>(k) / static_cast<int64_t>(count));
        const int to = static_cast<int>(static_cast<int64_t>(n) * static_cast<int64_t>(k + 1) / static_cast<int64_t>(count));
        // The first part, on this thread, goes into the tables and shows the progress of all.
        std::vector<int32_t>& lines = k == 0 ? lineStarts : later[k - 1].lineStarts;
        int partUnits = 0;
        std::u16string slice;
        try {
            for (int first = from; first < to && !stop.load(std::memory_order_relaxed); first += kSliceChars) {
                if (k == 0 && !progress_->goOn(static_cast<int64_t>(first - from) * static_cast<int64_t>(count))) {
                    stop = true;
                    return;
                }
                const int end = std::min(to, first + kSliceChars);
                slice.clear();
                if (k == 0)
                    textSource_->appendUnits(first, end, slice, starts);
                else
                    textSource_->appendUnits(first, end, slice, starts ? &later[k - 1].starts : nullptr);
                forEachLineFeed(slice, [&](std::size_t j) { lines.push_back(partUnits + static_cast<int32_t>(j) + 1); });
                partUnits += static_cast<int>(slice.size());
            }
        } catch (...) {
            stop = true;
            throw;
        }
        (k == 0 ? units : later[k - 1].units) = partUnits;
    });
    if (stop)
        return false;
    for (LinesPart& part : later) {
        for (const int32_t start : part.lineStarts)
            lineStarts.push_back(units + start);
        units += part.units;
        if (starts) {
            part.starts.flush();
            part.words.appendTo(*starts);
        }
    }
    return true;
}

} // namespace norvia

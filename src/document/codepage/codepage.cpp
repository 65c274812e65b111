/*
 * Converts text between UTF-16 and the bytes of one code page, mostly by table lookup. Instances
 * come from get(), which builds each page's tables once and hands out the same object afterwards.
 * Decoding cuts the input into one- or two-byte characters and looks each up, leaving longer UTF-8
 * and GB18030 input to ICU. Both encoding paths end in Impl::appendUnit(), whose result tells
 * whether the unit kept its identity. Surrogate pairs bypass it, because the tables cover single
 * units only.
 */
#include "document/codepage/codepage.h"

#include "document/codepage/codepage_tables.h"
#include "document/read_formats.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace norvia::codepage {

namespace {

/// The default character of every supported code page.
constexpr char kDefaultChar = '?';

// Writes the bytes of an `encode` entry, highest first: 0x41 gives 41, 0x82A0 gives 82 A0. Entries
// hold 1, 2 or 4 bytes, so there is no three-byte case, and kNoBytes must be filtered out
// beforehand.
void appendPacked(uint32_t packed, std::string& out)
{
    if (packed > 0xFFFFFF) {
        out += static_cast<char>(packed >> 24);
        out += static_cast<char>(packed >> 16);
    }
    if (packed > 0xFF)
        out += static_cast<char>(packed >> 8);
    out += static_cast<char>(packed);
}

/// The four GB18030 bytes of a supplementary code point (an arithmetic range of the standard).
void appendGb18030Supplementary(uint32_t c, std::string& out)
{
    // The offset is split into mixed-radix digits, last byte first, with radices 10, 126 and 10.
    // U+1F600 has offset 62976, which gives 94 39 FC 36.
    uint32_t index = c - 0x10000;
    const uint32_t b4 = 0x30 + index % 10;
    index /= 10;
    const uint32_t b3 = 0x81 + index % 126;
    index /= 126;
    const uint32_t b2 = 0x30 + index % 10;
    const uint32_t b1 = 0x90 + index / 10;
    for (uint32_t b : {b1, b2, b3, b4})
        out += static_cast<char>(b);
}

} // namespace

struct CodePage::Impl : CodePageTables {
    /// Appends the bytes of one unit; false when it was written as the default character
    /// or as U+FFFD (a lone surrogate in UTF-8).
    bool appendUnit(char16_t unit, std::string& out) const;
};

bool CodePage::Impl::appendUnit(char16_t unit, std::string& out) const
{
    // UTF-8 must be handled before the lookup, because its `encode` table is empty.
    if (kind == CodePageKind::utf8) {
        appendUtf8(U16_IS_SURROGATE(unit) ? kReplacement : unit, out);
        return !U16_IS_SURROGATE(unit);
    }
    const uint32_t packed = encode[unit];
    if (packed == kNoBytes) {
        out += kDefaultChar;
        return false;
    }
    appendPacked(packed, out);
    return true;
}

CodePage::CodePage(uint32_t number) : number_(number), impl_(std::make_unique<Impl>())
{
    // The entry is used at once, so `number` must be in the catalog and already resolved from 0.
    const CodePageEntry* entry = findCodePageEntry(number);
    displayName_ = entry->displayName;
    for (int b = 0; b < 256; ++b) {
        leadBytes_[b] = isCatalogLeadByte(number, static_cast<uint8_t>(b));
        hasLeadBytes_ = hasLeadBytes_ || leadBytes_[b];
    }
    impl_->build(*entry);
}

// Defined here because destroying `impl_` needs the complete Impl, which the header only declares.
CodePage::~CodePage() = default;

const CodePage* CodePage::get(uint32_t number)
{
    static std::mutex mutex;
    static std::map<uint32_t, std::unique_ptr<CodePage>> cache;
    // Resolving first lets 0 and the ANSI page's own number share one cache entry.
    number = resolveCodePage(number);
    // Held while the tables are built, so two threads asking for a new page cannot build it twice.
    // Entries are never erased, which keeps returned pointers valid.
    const std::lock_guard lock(mutex);
    auto it = cache.find(number);
    if (it == cache.end()) {
        if (!installedCodePages().count(number))
            return nullptr;
        it = cache.emplace(number, std::unique_ptr<CodePage>(new CodePage(number))).first;
    }
    return it->second.get();
}

int CodePage::toUtf16(const uint8_t* bytes, std::size_t count, char16_t* out, int capacity) const
{
    if (count == 0 || capacity <= 0)
        return 0;
    const Impl& impl = *impl_;
    // A single character needs no ICU call. In UTF-8 a lone byte from 80 up gives U+FFFD here.
    if (count == 1 || (count == 2 && impl.pairs[bytes[0]])) {
        out[0] = impl.decodeChar(bytes, static_cast<int>(count));
        return 1;
    }
    if (impl.kind == CodePageKind::utf8) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out), capacity, &length,
                             reinterpret_cast<const char*>(bytes), static_cast<int32_t>(count),
                             kReplacement, nullptr, &status);
        // On overflow ICU reports the full length needed, so it is capped to the units that fit.
        return U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR ? 0 : std::min(length, capacity);
    }
    if (number_ == 54936) {
        // Four-byte GB18030 sequences are not in the tables: ICU decodes them.
        ConverterPtr converter = openConverter(impl.converterName);
        if (!converter)
            return 0;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out), capacity,
                                             reinterpret_cast<const char*>(bytes),
                                             static_cast<int32_t>(count), &status);
        return U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR ? 0 : std::min(length, capacity);
    }
    int written = 0;
    std::size_t pos = 0;
    while (pos < count && written < capacity) {
        // A lead byte at the end of the input, or before a zero byte, counts as one character, so
        // the loop always advances.
        const int length = charLength(bytes + pos, count - pos);
        out[written++] = impl.decodeChar(bytes + pos, length);
        pos += static_cast<std::size_t>(length);
    }
    return written;
}

std::string CodePage::fromUtf16Unit(char16_t unit) const
{
    std::string out;
    impl_->appendUnit(unit, out);
    return out;
}

bool CodePage::writesUnit(char16_t unit) const
{
    // The bytes are discarded; only the result separates a real '?' from one standing in for a
    // missing character.
    std::string scratch;
    return impl_->appendUnit(unit, scratch);
}

std::string CodePage::fromUtf16Text(std::u16string_view text, std::vector<std::size_t>* lost) const
{
    const Impl& impl = *impl_;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i];
        const std::size_t start = i;
        if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            const uint32_t c = U16_GET_SUPPLEMENTARY(unit, text[i + 1]);
            i += 2;
            if (impl.kind == CodePageKind::utf8) {
                appendUtf8(c, out);
            } else if (number_ == 54936) {
                appendGb18030Supplementary(c, out);
            } else {
                // The whole pair becomes one default character and is reported once, at its first
                // unit.
                out += kDefaultChar;
                if (lost)
                    lost->push_back(start);
            }
            continue;
        }
        ++i;
        if (U16_IS_SURROGATE(unit)) {
            if (!impl.appendUnit(unit, out) && lost)
                lost->push_back(start);
            continue;
        }
        // Precomposed characters preferred: a base followed by combining marks becomes the
        // canonical composite as long as the code page has it. UTF-8 and GB18030 carry every
        // character as it stands (Windows refuses the composite check for them and would
        // convert nothing), so their text is not composed.
        UChar32 base = unit;
        const bool compose = impl.kind != CodePageKind::utf8 && number_ != 54936;
        // Combining marks start at U+0300: below that no category lookup is needed.
        while (compose && nfc && i < text.size() && text[i] >= 0x300 && !U16_IS_SURROGATE(text[i]) && (U_GET_GC_MASK(text[i]) & U_GC_M_MASK)) {
            const UChar32 composite = unorm2_composePair(nfc, base, text[i]);
            // Stopping leaves `i` on the mark, which is then encoded on its own. In 1252, e +
            // U+0302 + U+0301 composes to EA, but U+1EBF is not in the page, so the last mark
            // becomes '?' and index 2 is reported lost.
            if (composite < 0 || composite > 0xFFFF || !impl.canEncode(static_cast<char16_t>(composite)))
                break;
            base = composite;
            ++i;
        }
        if (!impl.appendUnit(static_cast<char16_t>(base), out) && lost)
            lost->push_back(start);
    }
    return out;
}

} // namespace norvia::codepage

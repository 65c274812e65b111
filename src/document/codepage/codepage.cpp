#include "document/codepage/codepage.h"

#include "document/codepage/codepage_catalog.h"
#include "document/codepage/codepage_corrections.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <mutex>
#include <vector>

namespace norvia::codepage {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr uint32_t kNoBytes = 0xFFFFFFFF;
constexpr char kDefaultChar = '?';

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

/// ICU's decoding of exactly one character's bytes, or U+FFFD when the bytes are not one
/// mapped character that gives a single UTF-16 unit.
char16_t icuDecodeOne(UConverter* converter, const uint8_t* bytes, std::size_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter);
    UChar out[4];
    UChar* target = out;
    const char* source = reinterpret_cast<const char*>(bytes);
    ucnv_toUnicode(converter, &target, out + 4, &source, source + count, nullptr, true, &status);
    if (U_FAILURE(status) || target - out != 1 || out[0] == kReplacement || U16_IS_SURROGATE(out[0]))
        return kReplacement;
    return out[0];
}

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

void appendUtf8(uint32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The four GB18030 bytes of a supplementary code point (an arithmetic range of the standard).
void appendGb18030Supplementary(uint32_t c, std::string& out)
{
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

struct CodePage::Impl {
    CodePageKind kind = CodePageKind::singleByte;
    const char* converterName = nullptr;
    /// Decoding of a one-byte character; U+FFFD for a lone lead byte and unmapped bytes.
    std::array<char16_t, 256> single{};
    /// Decoding of a two-byte character, one table of 256 trail bytes per lead byte.
    std::array<std::unique_ptr<std::array<char16_t, 256>>, 256> pairs;
    /// The bytes of each BMP unit packed big-endian (1, 2 or 4 bytes), kNoBytes when the code
    /// page lacks it. Empty for UTF-8, which is encoded by rule.
    std::vector<uint32_t> encode;

    char16_t decodeChar(const uint8_t* p, int length) const
    {
        if (length == 2 && pairs[p[0]])
            return (*pairs[p[0]])[p[1]];
        return single[p[0]];
    }

    void buildDecode(uint32_t number, UConverter* converter);
    void takeJisRowsFromShiftJis();
    void buildEncode(UConverter* converter);
    void appendUnit(char16_t unit, std::string& out) const;
    bool canEncode(char16_t unit) const { return encode.empty() || encode[unit] != kNoBytes; }
};

void CodePage::Impl::buildDecode(uint32_t number, UConverter* converter)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        if (kind == CodePageKind::utf8) {
            single[b] = b < 0x80 ? static_cast<char16_t>(b) : kReplacement;
        } else if (isCatalogLeadByte(number, byte)) {
            single[b] = kReplacement;
            auto table = std::make_unique<std::array<char16_t, 256>>();
            for (int t = 0; t < 256; ++t) {
                const uint8_t pair[2] = {byte, static_cast<uint8_t>(t)};
                (*table)[t] = icuDecodeOne(converter, pair, 2);
            }
            pairs[b] = std::move(table);
        } else {
            single[b] = icuDecodeOne(converter, &byte, 1);
            if (single[b] == kReplacement && b >= 0x80 && kind == CodePageKind::singleByte)
                single[b] = unassignedByteUnit(number, byte);
        }
    }
    // Every control byte is the control of the same value in every Windows code page.
    for (int b = 0; b < 0x20; ++b)
        single[b] = static_cast<char16_t>(b);
    single[0x7F] = 0x7F;
    if (number == 51932)
        takeJisRowsFromShiftJis();
    for (const DecodeCorrection& c : decodeCorrections(number)) {
        for (int i = 0; i < c.count; ++i) {
            const int bytes = c.bytes + i;
            const auto unit = static_cast<char16_t>(c.unit == kReplacement ? c.unit : c.unit + i);
            if (bytes < 0x100)
                single[bytes] = unit;
            else if (pairs[bytes >> 8])
                (*pairs[bytes >> 8])[bytes & 0xFF] = unit;
        }
    }
}

void CodePage::Impl::takeJisRowsFromShiftJis()
{
    // Windows derives 51932 from 932: each JIS X 0208 pair of EUC (A1-FE, A1-FE) decodes
    // like the same JIS position in Shift-JIS, including the NEC and user-defined rows.
    ConverterPtr converter = openConverter(findCodePageEntry(932)->converterName);
    if (!converter)
        return;
    Impl shiftJis;
    shiftJis.kind = CodePageKind::doubleByte;
    shiftJis.buildDecode(932, converter.get());
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        if (!pairs[lead])
            continue;
        const int row = lead - 0x80;  // 0x21..0x7E
        const int sjisLead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int cell = trail - 0x80;
            const int sjisTrail = (row & 1) ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
            const uint8_t sjis[2] = {static_cast<uint8_t>(sjisLead), static_cast<uint8_t>(sjisTrail)};
            (*pairs[lead])[trail] = shiftJis.decodeChar(sjis, 2);
        }
    }
}

void CodePage::Impl::buildEncode(UConverter* converter)
{
    if (kind == CodePageKind::utf8)
        return;
    encode.assign(0x10000, kNoBytes);

    // ICU's round-trip mapping of every BMP character, in one pass; offsets tell which input
    // unit each output byte belongs to. Characters without a round-trip mapping are skipped.
    std::vector<UChar> units;
    units.reserve(0x10000);
    for (uint32_t u = 0; u < 0x10000; ++u)
        if (!U16_IS_SURROGATE(u))
            units.push_back(static_cast<UChar>(u));
    std::vector<char> bytes(units.size() * 4 + 16);
    std::vector<int32_t> offsets(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter, false);
    ucnv_resetFromUnicode(converter);
    char* target = bytes.data();
    const UChar* source = units.data();
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, units.data() + units.size(),
                     offsets.data(), true, &status);
    if (U_SUCCESS(status)) {
        const std::size_t produced = static_cast<std::size_t>(target - bytes.data());
        std::size_t i = 0;
        while (i < produced) {
            const int32_t offset = offsets[i];
            std::size_t end = i;
            uint32_t packed = 0;
            while (end < produced && offsets[end] == offset)
                packed = (packed << 8) | static_cast<uint8_t>(bytes[end++]);
            const std::size_t length = end - i;
            const char16_t unit = units[static_cast<std::size_t>(offset)];
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + i);
            // Keep ICU's choice only where our decoding gives the unit back: a byte whose
            // decoding was corrected no longer encodes the unit ICU assigns to it.
            const bool cuttable = length == 1 || (length == 2 && pairs[p[0]]);
            if ((cuttable && decodeChar(p, static_cast<int>(length)) == unit) || length == 4)
                encode[unit] = packed;
            i = end;
        }
    }
    // Every remaining decoding encodes back, first bytes first.
    for (int b = 0; b < 256; ++b) {
        if (pairs[b]) {
            for (int t = 0; t < 256; ++t) {
                const char16_t unit = (*pairs[b])[t];
                if (unit != kReplacement && encode[unit] == kNoBytes)
                    encode[unit] = static_cast<uint32_t>((b << 8) | t);
            }
        } else if (single[b] != kReplacement && encode[single[b]] == kNoBytes) {
            encode[single[b]] = static_cast<uint32_t>(b);
        }
    }
}

void CodePage::Impl::appendUnit(char16_t unit, std::string& out) const
{
    if (kind == CodePageKind::utf8) {
        appendUtf8(U16_IS_SURROGATE(unit) ? kReplacement : unit, out);
        return;
    }
    const uint32_t packed = encode[unit];
    if (packed == kNoBytes)
        out += kDefaultChar;
    else
        appendPacked(packed, out);
}

CodePage::CodePage(uint32_t number) : number_(number), impl_(std::make_unique<Impl>())
{
    const CodePageEntry* entry = findCodePageEntry(number);
    displayName_ = entry->displayName;
    impl_->kind = entry->kind;
    impl_->converterName = entry->converterName;
    for (int b = 0; b < 256; ++b)
        leadBytes_[b] = isCatalogLeadByte(number, static_cast<uint8_t>(b));
    ConverterPtr converter = openConverter(entry->converterName);
    impl_->buildDecode(number, converter.get());
    impl_->buildEncode(converter.get());
}

CodePage::~CodePage() = default;

const CodePage* CodePage::get(uint32_t number)
{
    static std::mutex mutex;
    static std::map<uint32_t, std::unique_ptr<CodePage>> cache;
    number = resolveCodePage(number);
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

std::string CodePage::fromUtf16Text(std::u16string_view text) const
{
    const Impl& impl = *impl_;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i];
        if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            const uint32_t c = U16_GET_SUPPLEMENTARY(unit, text[i + 1]);
            i += 2;
            if (impl.kind == CodePageKind::utf8)
                appendUtf8(c, out);
            else if (number_ == 54936)
                appendGb18030Supplementary(c, out);
            else
                out += kDefaultChar;
            continue;
        }
        ++i;
        if (U16_IS_SURROGATE(unit)) {
            impl.appendUnit(unit, out);
            continue;
        }
        // Precomposed characters preferred: a base followed by combining marks becomes the
        // canonical composite as long as the code page has it. UTF-8 and GB18030 carry every
        // character as it stands (Windows refuses the composite check for them and would
        // convert nothing), so their text is not composed.
        UChar32 base = unit;
        const bool compose = impl.kind != CodePageKind::utf8 && number_ != 54936;
        while (compose && nfc && i < text.size() && !U16_IS_SURROGATE(text[i]) && (U_GET_GC_MASK(text[i]) & U_GC_M_MASK)) {
            const UChar32 composite = unorm2_composePair(nfc, base, text[i]);
            if (composite < 0 || composite > 0xFFFF || !impl.canEncode(static_cast<char16_t>(composite)))
                break;
            base = composite;
            ++i;
        }
        impl.appendUnit(static_cast<char16_t>(base), out);
    }
    return out;
}

} // namespace norvia::codepage

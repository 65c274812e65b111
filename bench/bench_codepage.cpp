// Code page services: the per-call cost of get, the next-character step and the decoding of
// one character (the document's hot paths), and whole-text conversion. Each benchmark checks
// its result once before it times it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/codepage/codepage.h"
#include "target_table.h"

namespace {

using norvia::codepage::CodePage;

std::vector<uint8_t> sampleBytes(std::size_t size, bool doubleByte)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(size + 1);
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        if (doubleByte && i % 3 == 0) {
            bytes.push_back(0x82); // hiragana in 932
            bytes.push_back(static_cast<uint8_t>(0x9F + i % 80));
        } else {
            bytes.push_back(static_cast<uint8_t>(0x20 + i % 224));
        }
    }
    return bytes;
}

void BM_Get(benchmark::State& state)
{
    const CodePage* page = CodePage::get(1252);
    if (!page || page != CodePage::get(1252) || page->fromUtf16Unit(u'\u20AC') != "\x80") {
        state.SkipWithError("code page 1252 is not found or not the same each time");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CodePage::get(1252));
}
BENCHMARK(BM_Get);

/// The first unit a code page byte sequence should decode to where the benchmark's text makes
/// it certain, or -1: 1252's single bytes, and 932's hiragana (82 9F to 82 F1).
int expectedUnit(uint32_t number, const uint8_t* bytes, int length)
{
    if (number == 1252 && length == 1 && (bytes[0] < 0x80 || bytes[0] >= 0xA0))
        return bytes[0];
    if (number == 1252 && length == 1 && bytes[0] == 0x80)
        return 0x20AC;
    if (number == 932 && length == 2 && bytes[0] == 0x82 && bytes[1] >= 0x9F && bytes[1] <= 0xF1)
        return 0x3041 + bytes[1] - 0x9F;
    return -1;
}

/// Walks the text once as decodeAll does: every step stays within the text and is one or two
/// bytes long, and the characters whose decoding is certain decode to it. Empty when sound.
std::string checkDecoding(uint32_t number, const std::vector<uint8_t>& bytes)
{
    const CodePage* page = CodePage::get(number);
    std::size_t checked = 0;
    char16_t unit[4];
    for (std::size_t pos = 0; pos < bytes.size();) {
        const int length = page->charLength(&bytes[pos], bytes.size() - pos);
        if (length < 1 || length > 2 || pos + static_cast<std::size_t>(length) > bytes.size())
            return "a character step leaves the text at byte " + std::to_string(pos);
        const int expected = expectedUnit(number, &bytes[pos], length);
        if (expected >= 0) {
            if (page->toUtf16(&bytes[pos], static_cast<std::size_t>(length), unit, 4) < 1 || unit[0] != expected)
                return "a character decodes wrongly at byte " + std::to_string(pos);
            ++checked;
        }
        pos += static_cast<std::size_t>(length);
    }
    return checked * 10 >= bytes.size() / (number == 932 ? 3 : 1) ? "" : "too few characters could be checked";
}

/// Cutting and decoding every character of a 1 MiB text, as the document does.
void decodeAll(benchmark::State& state, uint32_t number, bool doubleByte)
{
    const CodePage* page = CodePage::get(number);
    const std::vector<uint8_t> bytes = sampleBytes(1 << 20, doubleByte);
    if (const std::string fault = checkDecoding(number, bytes); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    for (auto _ : state) {
        uint32_t sum = 0;
        std::size_t pos = 0;
        char16_t unit[4];
        while (pos < bytes.size()) {
            const int length = page->charLength(&bytes[pos], bytes.size() - pos);
            page->toUtf16(&bytes[pos], static_cast<std::size_t>(length), unit, 4);
            sum += unit[0];
            pos += static_cast<std::size_t>(length);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_DecodeSingleByte(benchmark::State& state) { decodeAll(state, 1252, false); }
BENCHMARK(BM_DecodeSingleByte);

void BM_DecodeDoubleByte(benchmark::State& state) { decodeAll(state, 932, true); }
BENCHMARK(BM_DecodeDoubleByte);

void BM_EncodeUnit(benchmark::State& state)
{
    const CodePage* page = CodePage::get(932);
    // Hiragana U+3041 to U+3093 are 82 9F to 82 F1 in 932.
    for (char16_t c = 0x3041; c <= 0x3093; ++c)
        if (page->fromUtf16Unit(c) != std::string{'\x82', static_cast<char>(0x9F + c - 0x3041)}) {
            state.SkipWithError("a hiragana letter is not encoded as in 932");
            return;
        }
    char16_t unit = 0x3041;
    for (auto _ : state) {
        benchmark::DoNotOptimize(page->fromUtf16Unit(unit));
        unit = unit == 0x3093 ? 0x3041 : static_cast<char16_t>(unit + 1);
    }
}
BENCHMARK(BM_EncodeUnit);

void BM_ConvertText(benchmark::State& state)
{
    const CodePage* page = CodePage::get(1252);
    // e + combining acute composes to the precomposed letter, which 1252 has (E9).
    std::u16string text;
    std::string expected;
    for (int i = 0; text.size() < (1u << 20); ++i) {
        text += i % 8 == 0 ? u"e\u0301" : u"abc\u00E9 ";
        expected += i % 8 == 0 ? "\xE9" : "abc\xE9 ";
    }
    if (page->fromUtf16Text(text) != expected) {
        state.SkipWithError("the text is not converted to the expected 1252 bytes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(page->fromUtf16Text(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConvertText);

} // namespace

NORVIA_BENCH_MAIN();

// Code page services: the per-call cost of get, the next-character step and the decoding of
// one character (the document's hot paths), and whole-text conversion.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/codepage/codepage.h"

namespace {

using norvia::codepage::CodePage;

std::vector<uint8_t> sampleBytes(std::size_t size, bool doubleByte)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(size + 1);
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        if (doubleByte && i % 3 == 0) {
            bytes.push_back(0x82);  // hiragana in 932
            bytes.push_back(static_cast<uint8_t>(0x9F + i % 80));
        } else {
            bytes.push_back(static_cast<uint8_t>(0x20 + i % 224));
        }
    }
    return bytes;
}

void BM_Get(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CodePage::get(1252));
}
BENCHMARK(BM_Get);

/// Cutting and decoding every character of a 1 MiB text, as the document does.
void decodeAll(benchmark::State& state, uint32_t number, bool doubleByte)
{
    const CodePage* page = CodePage::get(number);
    const std::vector<uint8_t> bytes = sampleBytes(1 << 20, doubleByte);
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
    std::u16string text;
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += i % 8 == 0 ? u"e\u0301" : u"abc\u00E9 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(page->fromUtf16Text(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConvertText);

} // namespace

BENCHMARK_MAIN();

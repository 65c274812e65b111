// SHA-256 and CRC-32 of a large file through the document, beside the tools made for them on
// this machine: sha256sum on the same file, and zlib's crc32 over the same bytes in one
// buffer. 256 MB by default, 1 GB with NORVIA_BENCH_1GB=1. Each figure is the best of the
// runs; the ratios (the document's time over the tool's) are the targets.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "document/checksums.h"
#include "document/norvia_doc.h"
#include "target_table.h"

namespace norvia {
namespace {

std::size_t fileSize()
{
    const char* huge = std::getenv("NORVIA_BENCH_1GB");
    return huge && std::string(huge) == "1" ? std::size_t(1) << 30 : std::size_t(256) << 20;
}

/// Seconds that fn() takes.
template <typename Fn>
double secondsOf(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// What `command` prints on stdout.
std::string outputOf(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

std::string crcHex(uint32_t crc)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

/// Small same-length edits spread over the document, so that its bytes lie in many pieces.
constexpr int kEdits = 16;
std::size_t editAt(int k, std::size_t size) { return size / kEdits * static_cast<std::size_t>(k) + 12345; }

void BM_HashRates(benchmark::State& state)
{
    const std::size_t size = fileSize();
    std::string bytes(size, '\0');
    std::mt19937_64 rng(7);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t word = rng();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("norvia-bench-hash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "data.bin").string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    const std::string sha256sum = "sha256sum '" + path + "'";

    // Correctness first: the document's SHA-256 is sha256sum's, its CRC-32 zlib's.
    const std::string expectedSha = outputOf(sha256sum).substr(0, 64);
    const auto hashFile = [&path](ChecksumKind kind) {
        CNorviaDoc doc;
        doc.loadFile(path, {ReadFormat::Codepage, 1252});
        return checksumsOf(doc, 0, doc.byteLength(), std::span(&kind, 1)).value().front();
    };
    CNorviaDoc edited;
    edited.loadFile(path, {ReadFormat::Codepage, 1252});
    for (int k = 0; k < kEdits; ++k) {
        edited.changeBytes(static_cast<int64_t>(editAt(k, size)), 4, "edit");
        bytes.replace(editAt(k, size), 4, "edit");
    }
    const ChecksumKind crc = ChecksumKind::Crc32;
    const auto crcOfDocument = [&edited, crc] { return checksumsOf(edited, 0, edited.byteLength(), std::span(&crc, 1)).value().front(); };
    const auto crcOfBuffer = [&bytes] { return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size())); };
    if (expectedSha.size() != 64 || hashFile(ChecksumKind::Sha256) != expectedSha) {
        state.SkipWithError("the document's SHA-256 is not sha256sum's");
    } else if (edited.bytePieceCount() < 2 * kEdits || crcOfDocument() != crcHex(crcOfBuffer())) {
        state.SkipWithError("the document's CRC-32 is not zlib's");
    }

    double documentSha = 1e9, toolSha = 1e9, documentCrc = 1e9, bufferCrc = 1e9;
    for (auto _ : state) {
        documentSha = std::min(documentSha, secondsOf([&] { benchmark::DoNotOptimize(hashFile(ChecksumKind::Sha256)); }));
        toolSha = std::min(toolSha, secondsOf([&] { benchmark::DoNotOptimize(outputOf(sha256sum)); }));
        documentCrc = std::min(documentCrc, secondsOf([&] { benchmark::DoNotOptimize(crcOfDocument()); }));
        bufferCrc = std::min(bufferCrc, secondsOf([&] { benchmark::DoNotOptimize(crcOfBuffer()); }));
    }
    const double mb = static_cast<double>(size) / 1e6;
    state.counters["MB"] = mb;
    state.counters["doc_sha256_MBps"] = mb / documentSha;
    state.counters["sha256sum_MBps"] = mb / toolSha;
    state.counters["sha256_ratio"] = documentSha / toolSha;
    state.counters["doc_crc32_MBps"] = mb / documentCrc;
    state.counters["zlib_crc32_MBps"] = mb / bufferCrc;
    state.counters["crc32_ratio"] = documentCrc / bufferCrc;
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_HashRates)->Unit(benchmark::kMillisecond)->Iterations(3);
NORVIA_BENCH_TARGET("BM_HashRates", "SHA-256 of a file through the document, over sha256sum's time", "sha256_ratio", 1.3, "x");
NORVIA_BENCH_TARGET("BM_HashRates", "CRC-32 of a document of pieces, over zlib's time on one buffer", "crc32_ratio", 1.3, "x");

} // namespace
} // namespace norvia

NORVIA_BENCH_MAIN();

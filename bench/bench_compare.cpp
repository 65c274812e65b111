// Compares of two files: two 100 MB files of random bytes with 1,000 small edits (inserts,
// deletes, changes) aligned by bytes, the edits found where they were made; with
// NORVIA_BENCH_1GB=1 two 1 GB files with 100 edits; a 100 MB text in 1252 against its UTF-8
// form compared as characters (no difference). cmp, diff --binary and git diff --no-index
// --stat run on the same pairs as anchors, each with the ratio of the compare's time to
// theirs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_util.h"
#include "document/compare/byte_compare.h"
#include "document/compare/char_compare.h"
#include "document/norvia_doc.h"
#include "target_table.h"

namespace norvia {
namespace {

namespace fs = std::filesystem;

/// One edit of A, at `at` in A: `removed` bytes of A gave way to `added` bytes.
struct Edit {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
};

/// Two files on disk, B made from A by `edits`.
struct FilePair {
    fs::path a;
    fs::path b;
    std::vector<Edit> edits;
    std::size_t size = 0;
};

/// The folder of the files compared, removed at the end.
const fs::path& scratchDir()
{
    static const struct Scratch {
        Scratch() : dir(fs::temp_directory_path() / ("norvia-bench-compare-" + std::to_string(::getpid())))
        {
            fs::create_directories(dir);
        }
        ~Scratch()
        {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
        fs::path dir;
    } scratch;
    return scratch.dir;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Random bytes of `size`, and a copy with `count` edits of 1 to 16 bytes spread over it
/// (at least 64 bytes apart); a changed byte always differs from the one it replaces.
FilePair makeBytePair(const char* name, std::size_t size, int count)
{
    FilePair pair;
    pair.size = size;
    std::mt19937_64 rng(size + static_cast<std::size_t>(count));
    std::string a(size, '\0');
    for (std::size_t k = 0; k + 8 <= size; k += 8) {
        const uint64_t r = rng();
        std::memcpy(&a[k], &r, 8);
    }
    std::vector<std::size_t> places;
    for (int k = 0; k < count; ++k)
        places.push_back(rng() % (size - 64));
    std::sort(places.begin(), places.end());
    std::string b;
    b.reserve(size + 16 * static_cast<std::size_t>(count));
    std::size_t from = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        const std::size_t at = std::max(places[k], from + 64);
        if (at + 32 > size)
            break;
        b.append(a, from, at - from);
        const std::size_t length = 1 + rng() % 16;
        Edit edit{at, 0, 0};
        switch (k % 3) {
        case 0: // insert
            for (std::size_t i = 0; i < length; ++i)
                b.push_back(static_cast<char>(rng()));
            edit.added = length;
            break;
        case 1: // delete
            edit.removed = length;
            break;
        default: // change
            for (std::size_t i = 0; i < length; ++i)
                b.push_back(static_cast<char>(a[at + i] ^ static_cast<char>(1 + rng() % 255)));
            edit.removed = edit.added = length;
            break;
        }
        pair.edits.push_back(edit);
        from = at + edit.removed;
    }
    b.append(a, from, std::string::npos);
    pair.a = scratchDir() / (std::string(name) + "-a");
    pair.b = scratchDir() / (std::string(name) + "-b");
    writeFile(pair.a, a);
    writeFile(pair.b, b);
    return pair;
}

/// How many of the edits a difference was found in, when every difference lies in an edit.
/// A difference lies in an edit when its A range lies within the edit's, widened by the
/// bytes that may equal its neighbours (an inserted run may start a little further on).
std::size_t editsFound(const compare::Alignment& result, const std::vector<Edit>& edits, bool& onlyInEdits)
{
    constexpr std::size_t kSlack = 16;
    std::size_t found = 0;
    std::size_t e = 0;
    onlyInEdits = true;
    std::size_t lastFound = SIZE_MAX;
    for (const compare::Difference& d : result.differences) {
        const auto from = static_cast<std::size_t>(d.aFrom);
        const auto to = static_cast<std::size_t>(d.aEnd());
        while (e < edits.size() && edits[e].at + edits[e].removed + kSlack < from)
            ++e;
        if (e == edits.size() || from + kSlack < edits[e].at || to > edits[e].at + edits[e].removed + kSlack) {
            onlyInEdits = false;
            continue;
        }
        if (lastFound != e)
            ++found;
        lastFound = e;
    }
    return found;
}

void load(CNorviaDoc& doc, const fs::path& path, ReadFormat format, uint32_t codePage)
{
    if (doc.loadFile(path.string(), {format, codePage}) != FileError::None)
        std::abort();
}

/// The seconds of the last compare of each pair, for the anchors' ratios.
double& lastCompareSeconds(const std::string& pair)
{
    static std::map<std::string, double> seconds;
    return seconds[pair];
}

FilePair& bytePair(bool huge)
{
    static FilePair small = makeBytePair("100mb", 100 * 1000 * 1000, 1000);
    if (!huge)
        return small;
    static FilePair large = makeBytePair("1gb", 1000 * 1000 * 1000, 100);
    return large;
}

bool hugeWanted() { return std::getenv("NORVIA_BENCH_1GB") && std::string(std::getenv("NORVIA_BENCH_1GB")) == "1"; }

void BM_CompareBytes(benchmark::State& state)
{
    const bool huge = state.range(0) == 1;
    if (huge && !hugeWanted()) {
        state.SkipWithError("set NORVIA_BENCH_1GB=1 to compare 1 GB files");
        return;
    }
    const FilePair& pair = bytePair(huge);
    CNorviaDoc a;
    CNorviaDoc b;
    load(a, pair.a, ReadFormat::Codepage, 1252);
    load(b, pair.b, ReadFormat::Codepage, 1252);
    compare::Alignment result;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = compare::compareBytes(a, b);
        lastCompareSeconds(huge ? "1gb" : "100mb") = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool onlyInEdits = false;
    const std::size_t found = editsFound(result, pair.edits, onlyInEdits);
    state.counters["edits"] = static_cast<double>(pair.edits.size());
    state.counters["edits_found"] = static_cast<double>(found);
    state.counters["differences"] = static_cast<double>(result.differences.size());
    if (!result.aligned || found != pair.edits.size() || !onlyInEdits)
        state.SkipWithError("the differences are not the edits made");
}
BENCHMARK(BM_CompareBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
NORVIA_BENCH_TARGET("BM_CompareBytes/0", "compare two 100 MB files with 1,000 edits by bytes", "time", 2, "s");
NORVIA_BENCH_TARGET("BM_CompareBytes/1", "compare two 1 GB files with 100 edits by bytes", "time", 10, "s");

/// Two unrelated files of 100 MB of random bytes: the compare gives up aligning within its
/// bounds and compares them position by position. The memory it takes beyond the two
/// documents is counted.
void BM_CompareUnrelated(benchmark::State& state)
{
    static const FilePair pair = [] {
        FilePair p = makeBytePair("unrelated", 100 * 1000 * 1000, 0);
        std::mt19937_64 rng(99);
        std::string other(p.size, '\0');
        for (std::size_t k = 0; k + 8 <= other.size(); k += 8) {
            const uint64_t r = rng();
            std::memcpy(&other[k], &r, 8);
        }
        writeFile(p.b, other);
        return p;
    }();
    CNorviaDoc a;
    CNorviaDoc b;
    load(a, pair.a, ReadFormat::Codepage, 1252);
    load(b, pair.b, ReadFormat::Codepage, 1252);
    compare::Alignment result;
    bench::resetPeak();
    const long long before = bench::residentBytes();
    for (auto _ : state)
        result = compare::compareBytes(a, b);
    state.counters["extra_mb"] = static_cast<double>(bench::peakResidentBytes() - before) / 1e6;
    state.counters["differences"] = static_cast<double>(result.differences.size());
    if (result.aligned)
        state.SkipWithError("unrelated files were aligned");
}
BENCHMARK(BM_CompareUnrelated)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
NORVIA_BENCH_TARGET("BM_CompareUnrelated", "give up on two unrelated 100 MB files", "time", 2, "s");

/// A 100 MB text in 1252 and the same text in UTF-8.
struct TextPair {
    fs::path cp1252;
    fs::path utf8;
};

const TextPair& textPair()
{
    static const TextPair pair = [] {
        // "The quick brown fox ... café crème brûlée €42 «Ça va?»" in 1252 and in UTF-8.
        const std::string line1252 = "The quick brown fox jumps over the lazy dog; caf\xE9 cr\xE8me br\xFBl\xE9"
                                     "e \x80"
                                     "42 \xAB\xC7"
                                     "a va?\xBB\n";
        const std::string lineUtf8 = "The quick brown fox jumps over the lazy dog; caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                     "e \xE2\x82\xAC"
                                     "42 \xC2\xAB\xC3\x87"
                                     "a va?\xC2\xBB\n";
        const std::size_t lines = 100 * 1000 * 1000 / line1252.size();
        std::string a;
        std::string b;
        a.reserve(lines * line1252.size());
        b.reserve(lines * lineUtf8.size());
        for (std::size_t k = 0; k < lines; ++k) {
            a += line1252;
            b += lineUtf8;
        }
        TextPair p{scratchDir() / "text-1252", scratchDir() / "text-utf8"};
        writeFile(p.cp1252, a);
        writeFile(p.utf8, b);
        return p;
    }();
    return pair;
}

void BM_CompareChars1252Utf8(benchmark::State& state)
{
    const TextPair& pair = textPair();
    CNorviaDoc a;
    CNorviaDoc b;
    load(a, pair.cp1252, ReadFormat::Codepage, 1252);
    load(b, pair.utf8, ReadFormat::Utf8, 0);
    compare::CharComparison result;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = compare::compareChars(a, b);
        lastCompareSeconds("text") = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["char_differences"] = static_cast<double>(result.differences.size());
    state.counters["mb"] = static_cast<double>(a.byteLength()) / 1e6;
    if (!result.differences.empty() || !result.complete)
        state.SkipWithError("the same text in two encodings has character differences");
}
BENCHMARK(BM_CompareChars1252Utf8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
NORVIA_BENCH_TARGET("BM_CompareChars1252Utf8", "compare a 100 MB 1252 text with its UTF-8 form by characters", "time", 3, "s");

/// The anchors: a command of another tool on the same pair, with the ratio of the
/// compare's time to the command's.
void BM_Anchor(benchmark::State& state, const char* command, const char* which)
{
    const bool huge = std::string(which) == "1gb";
    if (huge && !hugeWanted()) {
        state.SkipWithError("set NORVIA_BENCH_1GB=1 to compare 1 GB files");
        return;
    }
    fs::path a;
    fs::path b;
    if (std::string(which) == "text") {
        a = textPair().cp1252;
        b = textPair().utf8;
    } else {
        a = bytePair(huge).a;
        b = bytePair(huge).b;
    }
    const std::string line = std::string(command) + " '" + a.string() + "' '" + b.string() + "' >/dev/null 2>&1";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(line.c_str());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status == -1 || WEXITSTATUS(status) > 1)
            state.SkipWithError("the command did not run");
    }
    if (lastCompareSeconds(which) > 0)
        state.counters["compare_per_anchor"] = lastCompareSeconds(which) / seconds;
}
BENCHMARK_CAPTURE(BM_Anchor, cmp_100mb, "cmp", "100mb")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, diff_100mb, "diff --binary", "100mb")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, git_diff_100mb, "git diff --no-index --stat", "100mb")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, cmp_1gb, "cmp", "1gb")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, diff_1gb, "diff --binary", "1gb")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, git_diff_1gb, "git diff --no-index --stat", "1gb")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, cmp_text, "cmp", "text")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, diff_text, "diff --binary", "text")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_Anchor, git_diff_text, "git diff --no-index --stat", "text")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
} // namespace norvia

NORVIA_BENCH_MAIN();
